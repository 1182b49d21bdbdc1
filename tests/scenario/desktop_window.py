"""Runs the desktop runner in a window: under xvfb-run on a 1280x1024 virtual screen when
there is one, else on the display in use. Shared by the desktop window scenarios."""
import os
import shutil
import subprocess
import sys

SKIP = 77


def run_window(argv, timeout=300):
    """Runs `argv` (the runner and its options) in a window and echoes its output.

    Returns (completed process, whether it ran under xvfb-run), or None after printing why
    when there is no display and no xvfb-run: the caller then exits with SKIP."""
    env = dict(os.environ)
    env.setdefault("LIBGL_ALWAYS_SOFTWARE", "1")
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    cmd = list(argv)
    xvfb = shutil.which("xvfb-run")
    if xvfb:
        cmd = [xvfb, "-a", "-s", "-screen 0 1280x1024x24"] + cmd
    elif not env.get("DISPLAY") and not env.get("WAYLAND_DISPLAY"):
        print("skipped: no display and no xvfb-run (install the xvfb package)")
        return None
    proc = subprocess.run(cmd, capture_output=True, text=True, timeout=timeout, env=env)
    sys.stdout.write(proc.stdout)
    sys.stderr.write(proc.stderr)
    return proc, bool(xvfb)
