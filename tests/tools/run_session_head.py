#!/usr/bin/env python3
"""The head of a recorded session's script, replayed headless: its `options` line sets the
session's options under the command line's, its `save` line puts that record (or none) in
the data folder before launch, and a malformed or misplaced head line is refused with one
line naming the script and the line.

  run_session_head.py NIGHTVANE WORKDIR
"""
import json
import os
import shutil
import subprocess
import sys


def run(nightvane, work, name, script, args=()):
    path = os.path.join(work, f"{name}.txt")
    with open(path, "w") as f:
        f.write(script)
    data = os.path.join(work, f"data_{name}")
    proc = subprocess.run([nightvane, "--headless", "--script", path, "--data-dir", data]
                          + list(args), capture_output=True, text=True, timeout=300)
    dumps = [json.loads(l) for l in proc.stdout.splitlines() if l.startswith("{")]
    return proc, dumps, data


def main():
    nightvane, work = sys.argv[1:3]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)

    # Options from the head; the command line's --level wins over the head's.
    proc, d, _ = run(nightvane, work, "options",
                     "options --seed 3 --level 7 --date 2026-03-01\nsave none\nframes 5\ndump\n",
                     ["--level", "12"])
    if proc.returncode != 0 or d[0]["data"]["curMapID"] != 11:
        sys.exit(f"the head's options under the command line's: {proc.stderr[-2000:]}")

    # A record in the head: a stale record in the data folder is replaced by it, byte for
    # byte, before launch (tutorial 3 and 250 diamonds, the rest as written).
    record = bytearray(1287)
    record[0] = 3
    record[24:28] = (250).to_bytes(4, "little")
    record[50:54] = (1).to_bytes(4, "little")  # role 0 owned
    os.makedirs(os.path.join(work, "data_save"))
    with open(os.path.join(work, "data_save", "nightvane_rms_db"), "wb") as f:
        f.write(b"\x07" * 1287)
    proc, d, data = run(nightvane, work, "save",
                        f"save {record.hex()}\nframes 1\ndump\n")
    if proc.returncode != 0 or d[0]["data"]["curZuan"] != 250 or \
            d[0]["data"]["teachIndex"] != 3:
        sys.exit(f"the head's record was not the one played from: {proc.stderr[-2000:]}")

    # `save none`: the session began with no record at all.
    proc, d, data = run(nightvane, work, "none", "save none\nframes 1\ndump\n")
    if proc.returncode != 0 or d[0]["data"]["curZuan"] != 100 or \
            os.path.exists(os.path.join(data, "nightvane_rms_db")):
        sys.exit("`save none` did not start from no record")

    # Refusals: (script, what stderr says, exit status).
    bad = [
        ("options --data-dir /tmp\n", "--data-dir is not an option a session starts with", 2),
        ("options --seed many\n", "--seed: not a number", 2),
        ("save 0g\n", "expected: save HEX", 2),
        ("frames 1\noptions --seed 3\n", "only at the start of a script", 1),
    ]
    for i, (script, says, status) in enumerate(bad):
        proc, _, _ = run(nightvane, work, f"bad{i}", script)
        if proc.returncode != status or says not in proc.stderr or f"bad{i}.txt" not in proc.stderr:
            sys.exit(f"{script!r}: exit {proc.returncode}, stderr:\n{proc.stderr[-1500:]}")
    # The window's own options are refused headless.
    proc = subprocess.run([nightvane, "--headless", "--record", os.path.join(work, "r.txt")],
                          input="", capture_output=True, text=True, timeout=60)
    if proc.returncode != 2 or "for the desktop window" not in proc.stderr:
        sys.exit(f"--record was not refused headless: {proc.stderr[-1000:]}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
