#!/usr/bin/env python3
"""Guard cones show what the guard sees: on the small map of maps/map_2.tmx a guard faces
right with one wall cell on the upper half of its cone. The floor behind that wall, inside
the cone's angle and reach, must look exactly like unlit floor; floor in open view on the
lower half must be lit.

    run_sight.py --nightvane BIN --tool NIGHTVANE_TOOL --res RES_DIR --workdir DIR
"""
import argparse
import json
import os
import shutil
import subprocess
import sys

# Map points (origin bottom-left), all at the same place inside their floor tile so the
# floor picture under them is the same. The guard stands at (200, 360), the wall cell
# covers x 240..320, y 400..480.
BEHIND_WALL = (340, 420)  # 152 px from the guard, 23 degrees up: the wall is in between
OPEN_VIEW = (340, 260)    # 172 px, 35 degrees down: nothing in between
UNLIT = (500, 180)        # far outside every cone and glow
SCRIPT = "frames 40\ndump\nscreenshot shot.png\n"  # the guard stands still for 61 frames


def patch(tool, png, point, camera, height, spread=6):
    """Mean colour of a 3 x 3 patch of pixels `spread` apart around a map point."""
    x = int(point[0] + camera[0])
    y = int(height - (point[1] + camera[1]))
    pts = [(x + dx, y + dy) for dx in (-spread, 0, spread) for dy in (-spread, 0, spread)]
    args = [tool, "png-pixel", png] + [str(v) for p in pts for v in p]
    out = subprocess.run(args, capture_output=True, text=True, timeout=60).stdout.splitlines()
    if len(out) != len(pts) or "outside" in out:
        raise RuntimeError(f"{png}: cannot read pixels around {x},{y}")
    rgb = [[int(v) for v in line.split()[:3]] for line in out]
    return [sum(c[i] for c in rgb) / len(rgb) for i in range(3)]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--nightvane", required=True)
    ap.add_argument("--tool", required=True)
    ap.add_argument("--res", required=True)
    ap.add_argument("--workdir", required=True)
    opts = ap.parse_args()
    shutil.rmtree(opts.workdir, ignore_errors=True)
    os.makedirs(opts.workdir)
    with open(os.path.join(opts.workdir, "script.txt"), "w", encoding="utf-8") as f:
        f.write(SCRIPT)
    proc = subprocess.run([os.path.abspath(opts.nightvane), "--headless", "--level", "2",
                           "--res", os.path.abspath(opts.res), "--data-dir", "data",
                           "--script", "script.txt"],
                          cwd=opts.workdir, capture_output=True, text=True, timeout=300)
    if proc.returncode != 0:
        print(f"exit status {proc.returncode}: {proc.stderr.strip()[-300:]}")
        return 1
    dumps = [json.loads(l) for l in proc.stdout.splitlines() if l.startswith("{")]
    level = dumps[-1].get("level") if dumps else None
    if not level or len(level["enemies"]) != 1:
        print("the level with one guard did not run")
        return 1
    guard = level["enemies"][0]
    if (guard["x"], guard["y"], guard["facing"]) != (200.0, 360.0, 0.0):
        print(f"the guard is not where the fixture puts it: {guard}")
        return 1
    png = os.path.join(opts.workdir, "shot.png")
    camera = level["camera"]
    behind, open_view, unlit = (patch(os.path.abspath(opts.tool), png, p, camera, 1280)
                                for p in (BEHIND_WALL, OPEN_VIEW, UNLIT))
    problems = []
    if max(abs(a - b) for a, b in zip(behind, unlit)) > 4:
        problems.append(f"floor behind the wall is lit: {behind}, unlit floor {unlit}")
    if open_view[1] - unlit[1] < 15:
        problems.append(f"floor in open view is not lit: {open_view}, unlit floor {unlit}")
    for p in problems:
        print(p)
    print("ok" if not problems else "FAILED")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
