#!/usr/bin/env python3
"""Frame times and uploads as a phone would have them: plays the screen tour, the demo and
levels 1, 250 and 499 started from the home screen in the headless runner, with uploads
spread over frames and saves written while frames go on, as on a phone (NV_SPREAD_UPLOADS=1,
NV_WRITE_IN_BACKGROUND=1), and prints for each run the game
thread's longest frame and 99th percentile (its own time, in ms, split into decoding,
game step, drawing preparation and GL submission: the `timings` line), the longest frame
outside the GL driver (every phase but the submission; on the steady clock, which also
counts what other processes and blocking calls such as a save's sync take from the thread,
and on the thread's CPU clock, which counts only what it ran), the PNG decodes the game thread ran
itself, the largest upload of one frame, the frames held while pictures went up, and the
most draw calls. Then, for each stop of the run (each `dump`), what the stretch of play
since the previous stop cost (frames held, longest frame, longest outside the GL driver)
and the GPU memory of the pictures uploaded there: as they are (RGBA8888), with the opaque
pictures and the opaque frames of atlases (moved into an atlas of their own) in RGB565, with
every picture in a 16-bit format, and in ETC2.

    frame_figures.py --nightvane BIN --tool NIGHTVANE_TOOL --workdir DIR [--level N]...
"""
import argparse
import json
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
# A day on which the login reward is already claimed, so home opens with no panel.
DATE, DAY = "2026-03-01", 739675


def level_script(level):
    """Launch, home, the play button, then the level walked about for ten seconds."""
    taps = "".join(f"tap {x} {y}\nframes 90\n" for x, y in
                   [(360, 900), (200, 400), (560, 700), (360, 300), (120, 1000), (600, 200)])
    return (f"#args --date {DATE} --host full=0\nframes 245\ndump\npress Button_0\nframes 2\n"
            f"dump\n{taps}dump\ntimings\n"), {"curMapID": level - 1, "teachIndex": 3,
                                               "firstAllDays": DAY, "lastAllDays": DAY,
                                               "last7AllDays": DAY}


def with_timings(script_text):
    """The script with a timings line after every dump, and one at its end."""
    lines = []
    for line in script_text.splitlines():
        lines.append(line)
        if line.strip() == "dump":
            lines.append("timings")
    if lines[-1].strip() != "timings":
        lines.append("timings")
    return "\n".join(lines) + "\n"


def mb(n):
    return n / 1048576


def print_stops(name, lines):
    """One line per stop: the dump's screen, then what its timings line says."""
    screen = None
    for line in lines:
        if "scene" in line:
            screen = "+".join([line["scene"]] + line.get("layers", []))
        elif "sinceLast" in line and screen is not None:
            w, m = line["sinceLast"], line["textures"]
            print(f"  {name} at {screen}: {w['frames']} frames, {w['heldFrames']} held, longest "
                  f"{w['longest']:.2f} ms, outside GL {w['longestOutsideGL']:.2f} ms "
                  f"(CPU {w['longestOutsideGLCpu']:.2f} ms); textures "
                  f"{mb(m['rgba8888']):.1f} MB in {m['count']} (opaque {mb(m['opaque']):.1f} MB, opaque "
                  f"frames in atlases {mb(m['opaqueFrames']):.1f} MB;"
                  f" opaque as RGB565 {mb(m['opaqueAs565']):.1f} MB, all 16-bit "
                  f"{mb(m['sixteenBit']):.1f} MB, ETC2 {mb(m['etc2']):.1f} MB); the panel's kept "
                  f"backdrop {mb(m['backdrop']):.1f} MB")
            screen = None


def run(opts, name, script_text, save=None):
    work = os.path.join(opts.workdir, name)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(os.path.join(work, "data"))
    script = os.path.join(work, "script.txt")
    with open(script, "w", encoding="utf-8") as f:
        f.write(with_timings(script_text))
    if save is not None:
        source = os.path.join(work, "save.json")
        with open(source, "w", encoding="utf-8") as f:
            json.dump(save, f)
        subprocess.run([opts.tool, "save-write", source,
                        os.path.join(work, "data", "nightvane_rms_db")], check=True)
    args = []
    for line in script_text.splitlines():
        if line.startswith("#args"):
            args += line.split()[1:]
    env = dict(os.environ, NV_SPREAD_UPLOADS="1", NV_WRITE_IN_BACKGROUND="1")
    proc = subprocess.run([os.path.abspath(opts.nightvane), "--headless", "--data-dir", "data",
                           "--script", script] + args, cwd=work, env=env, capture_output=True,
                          text=True, timeout=900)
    lines = [json.loads(l) for l in proc.stdout.splitlines() if l.startswith("{")]
    timing = next((l for l in reversed(lines) if "frameTimes" in l), None)
    dumps = [l for l in lines if "render" in l]
    if proc.returncode != 0 or timing is None:
        print(f"{name}: the run failed ({proc.returncode}): {proc.stderr[-500:]}")
        return False
    t, u = timing["frameTimes"], timing["uploads"]
    calls = max((d["render"]["drawCalls"] for d in dumps), default=0)
    split = lambda s: " ".join(f"{k} {s[k]:.2f}" for k in ("decode", "step", "prepare", "submit"))
    print(f"{name}: {t['frames']} frames; longest {t['longest']:.2f} ms ({split(t['longestSplit'])});"
          f" p99 {t['p99']:.2f} ms ({split(t['p99Split'])}); largest upload of a frame "
          f"{u['largestFrame'] / 1048576:.2f} MB; {u['heldFrames']} frames held; "
          f"most draw calls {calls}")
    print(f"{name}: longest outside the GL driver {t['longestOutsideGL']:.2f} ms "
          f"({split(t['longestOutsideGLSplit'])}); p99 {t['p99OutsideGL']:.2f} ms; "
          f"on the thread's CPU clock {t['longestOutsideGLCpu']:.2f} ms")
    print(f"{name}: decodes on the game thread: {timing['decodes']['gameThread']}")
    formats = timing["textures"]["formats"]
    print(f"{name}: compressed formats the GL context takes: " +
          ", ".join(f"{k} {'yes' if formats[k] else 'no'}" for k in ("etc1", "etc2Rgb", "etc2Rgba")))
    print_stops(name, lines)
    return True


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--nightvane", required=True)
    ap.add_argument("--tool", required=True)
    ap.add_argument("--workdir", required=True)
    ap.add_argument("--level", type=int, action="append")
    opts = ap.parse_args()
    opts.workdir = os.path.abspath(opts.workdir)
    os.makedirs(opts.workdir, exist_ok=True)
    ok = True
    for name, path in (("tour", os.path.join(HERE, "screens_tour.txt")),
                       ("demo", os.path.join(HERE, "..", "scripts", "demo.txt"))):
        with open(path, encoding="utf-8") as f:
            ok = run(opts, name, f.read()) and ok
    for level in opts.level or [1, 250, 499]:
        text, save = level_script(level)
        ok = run(opts, f"level_{level}", text, save) and ok
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
