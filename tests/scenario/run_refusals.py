#!/usr/bin/env python3
"""Command lines and files the runner must refuse, or survive, with a clear word.

Each case runs `nightvane --headless` (or `nightvane-tool`) in a fresh folder and checks its
exit status, a piece of its standard error, that it ended within the time allowed (a run
that blocks on a FIFO fails here rather than hanging the suite) and what it left behind.
"""
import argparse
import os
import resource
import shutil
import stat
import subprocess
import sys
import time

TIMEOUT = 120


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--nightvane", required=True)
    parser.add_argument("--tool", required=True)
    parser.add_argument("--workdir", required=True)
    args = parser.parse_args()

    shutil.rmtree(args.workdir, ignore_errors=True)
    os.makedirs(args.workdir)
    failures = []

    def case(name, command, expect_exit, stderr_has, script=None, setup=None, check=None,
             file_limit=None, stdin_bytes=None):
        work = os.path.join(args.workdir, name.replace(" ", "_"))
        data = os.path.join(work, "data")
        os.makedirs(data)
        if setup:
            setup(work, data)
        argv = [a.format(work=work, data=data) for a in command]
        if script is not None:
            with open(os.path.join(work, "script.txt"), "w", encoding="utf-8") as f:
                f.write(script)

        def limit():
            if file_limit is not None:
                resource.setrlimit(resource.RLIMIT_FSIZE, (file_limit, file_limit))

        stdin = subprocess.DEVNULL
        if stdin_bytes is not None:
            stdin = open(os.path.join(work, "stdin.txt"), "w+b")
            stdin.write(stdin_bytes)
            stdin.seek(0)
        try:
            run = subprocess.run(argv, cwd=work, stdin=stdin, capture_output=True,
                                 text=True, errors="replace", timeout=TIMEOUT, preexec_fn=limit)
        except subprocess.TimeoutExpired:
            failures.append(f"{name}: did not end within {TIMEOUT} s")
            return
        finally:
            if stdin_bytes is not None:
                stdin.close()
        problems = []
        if run.returncode < 0:
            problems.append(f"ended by signal {-run.returncode}")
        elif (run.returncode != 0) != (expect_exit != 0) or (
                expect_exit > 0 and run.returncode != expect_exit):
            problems.append(f"exit status {run.returncode}, expected {expect_exit}")
        for text in stderr_has:
            if text not in run.stderr:
                problems.append(f"stderr lacks {text!r}")
        if check:
            problems += check(work, data)
        if problems:
            failures.append(f"{name}: " + "; ".join(problems) + "\n--- stderr:\n" +
                            run.stderr[-2000:])
        else:
            print(f"ok: {name}")

    game = [args.nightvane, "--headless", "--data-dir", "{data}", "--date", "2026-03-01",
            "--host", "full=0"]
    record = "nightvane_rms_db"
    # Enough frames for the logo to hand over to the home screen, whose build saves.
    to_first_save = "frames 250\n"

    def fifo_at(name):
        return lambda work, data: os.mkfifo(os.path.join(data, name))

    def kind(path):
        try:
            mode = os.lstat(path).st_mode
        except FileNotFoundError:
            return "nothing"
        if stat.S_ISFIFO(mode):
            return "fifo"
        return "file" if stat.S_ISREG(mode) else "other"

    def expect_kinds(**kinds):
        def check(work, data):
            out = []
            for name, want in kinds.items():
                name = name.replace("_tmp", ".tmp")
                got = kind(os.path.join(data, name))
                if got != want:
                    out.append(f"{name} is {got}, expected {want}")
            return out
        return check

    # Failures that used to be reported as success.
    case("screenshot to a full disk", game + ["--size", "8x8", "--script", "{work}/script.txt"],
         1, ["/dev/full"], script="frames 1\nscreenshot /dev/full\n")
    case("script is a directory", game + ["--script", "{work}"], 2, ["is a directory"])
    case("res does not exist", game + ["--res", "/nonexistent", "--script", "{work}/script.txt"],
         2, ["--res /nonexistent"], script="frames 1\n")
    case("res is a file", game + ["--res", "/etc/passwd", "--script", "{work}/script.txt"], 2,
         ["--res /etc/passwd"], script="frames 1\n")
    case("unknown autoplay player", game + ["--autoplay", "1", "--player", "sneaky"], 2,
         ["--player: expected person, careful or rush"])
    case("reaction time not a number of seconds", game + ["--autoplay", "1", "--reaction", "-1"],
         2, ["--reaction: expected seconds"])
    # Limits that keep a run's memory bounded, each refused before anything is played.
    case("window larger than 8192 a side", game + ["--size", "16384x16384"], 2,
         ["--size: expected WxH up to 8192 a side"])
    case("script on stdin beyond the script limit", game, 2,
         ["script <stdin>: cannot be read (more than the 4194304 bytes allowed"],
         stdin_bytes=b"frames 1\n" * (600 * 1024))
    case("save-dump of a directory", [args.tool, "save-dump", "{data}"], 1, ["not a regular file"])

    # The save record's place: the game plays on and neither blocks nor replaces anything.
    case("FIFO in the record's place", game + ["--script", "{work}/script.txt"], 0,
         ["not being saved"], script=to_first_save, setup=fifo_at(record),
         check=expect_kinds(nightvane_rms_db="fifo", nightvane_rms_db_tmp="nothing"))
    case("FIFO at the staging name", game + ["--script", "{work}/script.txt"], 0, [],
         script=to_first_save, setup=fifo_at(record + ".tmp"),
         check=expect_kinds(nightvane_rms_db="file", nightvane_rms_db_tmp="nothing"))
    # A file where the data folder should be holds no record: the game plays on with its
    # saves pending (not with saving off for good), so they land once the folder is there.
    case("a file at the data folder's place",
         game[:2] + ["--data-dir", "{work}/datafile"] + game[4:] + ["--script", "{work}/script.txt"],
         0, ["Not a directory; the progress is kept and saved at the next chance"],
         script=to_first_save,
         setup=lambda work, data: open(os.path.join(work, "datafile"), "w").close(),
         check=lambda work, data: [] if os.path.isfile(os.path.join(work, "datafile")) else
         ["the file in the folder's place was touched"])
    # `ulimit -f 1`: the first save fails like a full disk instead of ending the game.
    case("file-size limit at the first save", game + ["--script", "{work}/script.txt"], 0,
         ["File too large"], script=to_first_save, file_limit=1024,
         check=expect_kinds(nightvane_rms_db="nothing", nightvane_rms_db_tmp="nothing"))

    failures += two_copies(args, game, record, to_first_save)
    if failures:
        print("\n".join(failures), file=sys.stderr)
        return 1
    return 0


def two_copies(args, game, record, to_first_save):
    """A second copy of the game on a folder the first one plays on: it says so in one line,
    plays on, and saves nothing; the first copy's saves all work."""
    name = "two copies on one data folder"
    work = os.path.join(args.workdir, "two_copies")
    data = os.path.join(work, "data")
    os.makedirs(data)
    argv = [a.replace("{data}", data) for a in game]
    first_script = os.path.join(work, "first.txt")
    with open(first_script, "w", encoding="utf-8") as f:
        # Long enough to outlast the second copy; it is ended once that one is done.
        f.write(to_first_save + "frames 100\n" * 3000)
    second_script = os.path.join(work, "second.txt")
    with open(second_script, "w", encoding="utf-8") as f:
        f.write(to_first_save + "press Button_Close\nframes 5\n")
    first = subprocess.Popen(argv + ["--script", first_script], cwd=work,
                             stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                             stderr=subprocess.PIPE, text=True, errors="replace")
    problems = []
    try:
        path = os.path.join(data, record)
        for _ in range(600):
            if os.path.exists(path) or first.poll() is not None:
                break
            time.sleep(0.1)
        before = open(path, "rb").read() if os.path.exists(path) else None
        if before is None:
            problems.append("the first copy wrote no record")
        second = subprocess.run(argv + ["--script", second_script], cwd=work,
                                stdin=subprocess.DEVNULL, capture_output=True, text=True,
                                errors="replace", timeout=TIMEOUT)
        if first.poll() is not None:
            problems.append("the first copy ended before the second was done")
        if second.returncode != 0:
            problems.append(f"second copy: exit status {second.returncode}")
        said = second.stderr.count("in use by another copy of the game")
        if said != 1:
            problems.append(f"second copy said it cannot save {said} times, not once")
        if "not written" in second.stderr:
            problems.append("second copy tried to save")
        if before is not None and open(path, "rb").read() != before:
            problems.append("the second copy changed the record")
    finally:
        first.terminate()
        _, first_err = first.communicate(timeout=TIMEOUT)
    for text in ("not written", "cannot be locked", "in use by another copy"):
        if text in first_err:
            problems.append(f"first copy logged {text!r}")
    if problems:
        return [f"{name}: " + "; ".join(problems) + "\n--- second copy's stderr:\n" +
                second.stderr[-2000:]]
    print(f"ok: {name}")
    return []


if __name__ == "__main__":
    sys.exit(main())
