#!/usr/bin/env python3
"""Starts the game in the desktop runner's window, lets it run past the logo's four
seconds, closes it, and checks that the home screen was reached: its first build records
the day of the first visit in the save record. Without a display it runs under xvfb-run;
without xvfb-run it is skipped (exit 77)."""
import json
import os
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # no cache folder written into the source tree
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from desktop_window import SKIP, run_window  # noqa: E402

FRAMES = 420  # the logo's 240 frames and the ad cover's second and a half, with room


def main():
    nightvane, tool = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as data:
        ran = run_window([nightvane, "--data-dir", data, "--quit-after-frames", str(FRAMES)])
        if ran is None:
            return SKIP
        proc = ran[0]
        if proc.returncode != 0:
            print(f"exit status {proc.returncode}, expected 0", file=sys.stderr)
            return 1
        record = os.path.join(data, "nightvane_rms_db")
        if not os.path.exists(record):
            print("no save record: the home screen was never built", file=sys.stderr)
            return 1
        dump = subprocess.run([tool, "save-dump", record], capture_output=True, text=True,
                              timeout=60)
        saved = json.loads(dump.stdout)
    if saved.get("firstAllDays", 0) <= 0 or saved.get("taskBox") != [0, 5, 16]:
        print(f"the save record does not show a first home visit: {dump.stdout}",
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
