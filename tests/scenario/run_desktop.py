#!/usr/bin/env python3
"""Opens the desktop runner's window (the engine demo with --demo, else the game), lets it
render frames, closes it through the window system's quit event, and checks that it shut
down cleanly. Without a display it runs under
xvfb-run; without xvfb-run it is skipped (exit 77)."""
import os
import re
import shutil
import subprocess
import sys
import tempfile

SKIP = 77


def main():
    nightvane = sys.argv[1]
    app = sys.argv[2:]  # "--demo", or nothing for the game
    frames = 60
    env = dict(os.environ)
    env.setdefault("LIBGL_ALWAYS_SOFTWARE", "1")
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    with tempfile.TemporaryDirectory() as data:
        cmd = [nightvane] + app + ["--data-dir", data, "--quit-after-frames", str(frames)]
        # A virtual screen of known size when possible, so the fit can be checked.
        xvfb = shutil.which("xvfb-run")
        if xvfb:
            cmd = [xvfb, "-a", "-s", "-screen 0 1280x1024x24"] + cmd
        elif not env.get("DISPLAY") and not env.get("WAYLAND_DISPLAY"):
            print("skipped: no display and no xvfb-run (install the xvfb package)")
            return SKIP
        proc = subprocess.run(cmd, capture_output=True, text=True, timeout=300, env=env)
    sys.stdout.write(proc.stdout)
    sys.stderr.write(proc.stderr)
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
