"""Runs the desktop runner in a window for these tests: under xvfb-run on a 1280x1024
virtual screen when there is one, else on the display in use; quietly (the caller reads the
output). Returns None when there is neither: the test then exits with SKIP."""
import os
import shutil
import subprocess

SKIP = 77


def window_command(argv):
    """The command that shows `argv` in a window, or None when no window can be had."""
    xvfb = shutil.which("xvfb-run")
    if xvfb:
        return [xvfb, "-a", "-s", "-screen 0 1280x1024x24"] + list(argv)
    if os.environ.get("DISPLAY") or os.environ.get("WAYLAND_DISPLAY"):
        return list(argv)
    print("skipped: no display and no xvfb-run (install the xvfb package)")
    return None


def window_env():
    env = dict(os.environ)
    env.setdefault("LIBGL_ALWAYS_SOFTWARE", "1")
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    return env


def run_window(argv, timeout=300):
    cmd = window_command(argv)
    if cmd is None:
        return None
    return subprocess.run(cmd, capture_output=True, text=True, timeout=timeout, env=window_env())
