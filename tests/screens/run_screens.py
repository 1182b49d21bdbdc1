#!/usr/bin/env python3
"""The game on phone and tablet screens of several shapes (both design resolutions and
their fit policies): the home screen with its first panel, and a level with its HUD. On
each, every tree built from a scene file must lie inside the visible area (the dump's
"screen" section), and the screenshot must have the screen's size and show drawn content
where the HUD and panels are.

    run_screens.py --nightvane BIN --tool NIGHTVANE_TOOL --workdir DIR
"""
import argparse
import json
import os
import shutil
import subprocess
import sys

SIZES = ["720x1280", "720x1520", "1080x2340", "1536x2048"]
# name: (runner options, script, the main layer of the last dump)
RUNS = {
    "home": ([], "frames 400\ndump\nscreenshot shot.png\n", "LayerMainUI"),
    "level": (["--level", "1"], "frames 200\ndump\nscreenshot shot.png\n", "LayerKiller"),
}


def pixels(tool, png, points):
    args = [tool, "png-pixel", png] + [str(v) for p in points for v in p]
    out = subprocess.run(args, capture_output=True, text=True, timeout=60).stdout
    return [tuple(line.split()[:3]) if line != "outside" else None for line in out.splitlines()]


def check(opts, size, name):
    args, script, scene = RUNS[name]
    work = os.path.join(opts.workdir, f"{name}_{size}")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    with open(os.path.join(work, "script.txt"), "w", encoding="utf-8") as f:
        f.write(script)
    proc = subprocess.run([opts.nightvane, "--headless", "--size", size, "--data-dir",
                           os.path.join(work, "data"), "--script", "script.txt"] + args,
                          cwd=work, capture_output=True, text=True, timeout=300)
    problems = []
    if proc.returncode != 0:
        return [f"exit status {proc.returncode}: {proc.stderr.strip()[-300:]}"]
    dumps = [json.loads(l) for l in proc.stdout.splitlines() if l.startswith("{")]
    if not dumps:
        return ["no dump"]
    dump = dumps[-1]
    if dump["scene"] != scene:
        problems.append(f"scene {dump['scene']}, expected {scene}")
    vx, vy, vw, vh = dump["screen"]["visible"]
    files = dump["screen"]["files"]
    if not files:
        problems.append("no scene-file tree on screen")
    width, height = (int(v) for v in size.split("x"))
    png = os.path.join(work, "shot.png")
    for file, (x0, y0, x1, y1) in files.items():
        if x0 < vx - 0.5 or y0 < vy - 0.5 or x1 > vx + vw + 0.5 or y1 > vy + vh + 0.5:
            problems.append(f"{file} covers [{x0}, {y0}, {x1}, {y1}], outside the visible "
                            f"[{vx}, {vy}, {vx + vw}, {vy + vh}]")
            continue
        # Design points to screenshot pixels (top-left origin); a row of samples across the
        # middle of the tree's box must show more than one colour.
        row = (y0 + y1) / 2
        py = min(height - 1, int(height - (row - vy) * height / vh))
        points = [(min(width - 1, int((x0 + (x1 - x0) * k / 16 - vx) * width / vw)), py)
                  for k in range(1, 16)]
        seen = pixels(opts.tool, png, points)
        if None in seen or len(seen) != len(points):
            problems.append(f"{png} is not {size} or cannot be read")
        elif len(set(seen)) < 2:
            problems.append(f"{file}: nothing drawn across row {py} of the screenshot")
    return problems


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--nightvane", required=True)
    ap.add_argument("--tool", required=True)
    ap.add_argument("--workdir", required=True)
    opts = ap.parse_args()
    opts.nightvane = os.path.abspath(opts.nightvane)
    opts.tool = os.path.abspath(opts.tool)
    failed = 0
    for size in SIZES:
        for name in RUNS:
            problems = check(opts, size, name)
            print(f"{size} {name}: {'ok' if not problems else 'FAILED'}")
            for p in problems:
                print(f"  {p}")
            failed += bool(problems)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
