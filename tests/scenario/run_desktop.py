#!/usr/bin/env python3
"""Opens the desktop runner's window (the engine demo with --demo, else the game), lets it
render frames, closes it through the window system's quit event, and checks that it shut
down cleanly. Without a display it runs under
xvfb-run; without xvfb-run it is skipped (exit 77)."""
import re
import sys
import tempfile

sys.dont_write_bytecode = True  # no cache folder written into the source tree
from desktop_window import SKIP, run_window  # noqa: E402


def main():
    nightvane = sys.argv[1]
    app = sys.argv[2:]  # "--demo", or nothing for the game
    frames = 60
    with tempfile.TemporaryDirectory() as data:
        # A virtual screen of known size when possible, so the fit can be checked.
        ran = run_window([nightvane] + app +
                         ["--data-dir", data, "--quit-after-frames", str(frames)])
    if ran is None:
        return SKIP
    proc, xvfb = ran
    if proc.returncode != 0:
        print(f"exit status {proc.returncode}, expected 0", file=sys.stderr)
        return 1
    m = re.search(r"window closed after (\d+) frames", proc.stdout + proc.stderr)
    if not m or int(m.group(1)) != frames:
        print(f"expected the window to close after {frames} frames", file=sys.stderr)
        return 1
    m = re.search(r"window (\d+)x(\d+) for a 720x1280 frame", proc.stdout + proc.stderr)
    if not m:
        print("window size line missing", file=sys.stderr)
        return 1
    w, h = int(m.group(1)), int(m.group(2))
    # The 1024-pixel-high screen cannot hold 1280 rows: shrunk, keeping the shape.
    if xvfb and h >= 1024 or abs(w / h - 720 / 1280) > 0.01:
        print(f"window {w}x{h} does not fit the screen with the frame's shape", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
