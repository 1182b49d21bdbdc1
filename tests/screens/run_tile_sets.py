#!/usr/bin/env python3
"""Every map tile set the content ships draws as the level's map: the small map of
maps/map_2.tmx, pointed at each set in turn, must show that set's own wall tile on a wall
cell inside the guard's cone (the light mask cuts the cone off there, whatever the set) and
its own floor tile on unlit floor, with the same draw calls and quads for every set (one
batch for the map; the mask and the mini-map do not depend on the picture), at most 8.

    run_tile_sets.py --nightvane BIN --tool NIGHTVANE_TOOL --sets RES/map --workdir DIR
"""
import argparse
import json
import os
import shutil
import subprocess
import sys

SETS = ["tiles"] + [f"tiles_{k}" for k in range(1, 11)]
# Map points (origin bottom-left) and the texel of the set's picture drawn there: the wall
# cell covers x 240..320, y 400..480 and lies in the cone of the guard at (200, 360);
# (500, 180) is floor far from every cone. Picture rows count from the top.
WALL_POINT, WALL_TEXEL = (300, 420), (60, 60)           # gid 1 at (0, 0)
FLOOR_POINT, FLOOR_TEXEL = (500, 180), (80 + 20, 60)    # gid 2 at (80, 0)
SCRIPT = "frames 40\ndump\nscreenshot shot.png\n"
MAX_DRAW_CALLS = 8
TOLERANCE = 4  # per channel; the map draws its texels one to one at 720 x 1280


def pixels(tool, png, points):
    args = [tool, "png-pixel", png] + [str(v) for p in points for v in p]
    out = subprocess.run(args, capture_output=True, text=True, timeout=60).stdout.splitlines()
    if len(out) != len(points) or any("outside" in line for line in out):
        raise RuntimeError(f"{png}: cannot read pixels {points}")
    rgb = [[int(v) for v in line.split()[:3]] for line in out]
    return [sum(c[i] for c in rgb) / len(rgb) for i in range(3)]


def patch(x, y):
    return [(x + dx, y + dy) for dx in (-6, 0, 6) for dy in (-6, 0, 6)]


def play(opts, name):
    """Runs the level on the map pointed at the set; returns its last dump and screenshot."""
    work = os.path.join(opts.workdir, name)
    maps = os.path.join(work, "res", "map")
    os.makedirs(maps)
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "maps", "map_2.tmx"), encoding="utf-8") as f:
        tmx = f.read().replace('source="tiles.tsx"', f'source="{name}.tsx"')
    with open(os.path.join(maps, "map_2.tmx"), "w", encoding="utf-8") as f:
        f.write(tmx)
    for ext in ("tsx", "png"):
        shutil.copy(os.path.join(opts.sets, f"{name}.{ext}"), maps)
    with open(os.path.join(work, "script.txt"), "w", encoding="utf-8") as f:
        f.write(SCRIPT)
    proc = subprocess.run([os.path.abspath(opts.nightvane), "--headless", "--level", "2",
                           "--res", os.path.abspath(work), "--data-dir", "data",
                           "--script", "script.txt"],
                          cwd=work, capture_output=True, text=True, timeout=300)
    if proc.returncode != 0:
        raise RuntimeError(f"exit status {proc.returncode}: {proc.stderr.strip()[-300:]}")
    dumps = [json.loads(l) for l in proc.stdout.splitlines() if l.startswith("{")]
    if not dumps or not dumps[-1].get("level") or len(dumps[-1]["level"]["enemies"]) != 1:
        raise RuntimeError("the level with one guard did not run")
    return dumps[-1], os.path.join(work, "shot.png")


def check_set(opts, name):
    dump, shot = play(opts, name)
    tool = os.path.abspath(opts.tool)
    cam = dump["level"]["camera"]
    picture = os.path.join(opts.sets, f"{name}.png")
    problems = []
    for what, point, texel in (("wall", WALL_POINT, WALL_TEXEL),
                               ("floor", FLOOR_POINT, FLOOR_TEXEL)):
        seen = pixels(tool, shot, patch(point[0] + cam[0], 1280 - (point[1] + cam[1])))
        drawn = pixels(tool, picture, patch(*texel))
        if max(abs(a - b) for a, b in zip(seen, drawn)) > TOLERANCE:
            problems.append(f"{name}: the {what} shows {[round(v) for v in seen]}, "
                            f"the set's {what} tile is {[round(v) for v in drawn]}")
    render = dump["render"]
    if render["drawCalls"] > MAX_DRAW_CALLS:
        problems.append(f"{name}: {render['drawCalls']} draw calls, at most {MAX_DRAW_CALLS}")
    return problems, (render["drawCalls"], render["quads"])


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--nightvane", required=True)
    ap.add_argument("--tool", required=True)
    ap.add_argument("--sets", required=True, help="the built res/map folder")
    ap.add_argument("--workdir", required=True)
    opts = ap.parse_args()
    shutil.rmtree(opts.workdir, ignore_errors=True)
    os.makedirs(opts.workdir)
    problems, figures = [], {}
    for name in SETS:
        try:
            found, figures[name] = check_set(opts, name)
            problems += found
        except RuntimeError as e:
            problems.append(f"{name}: {e}")
    if len(set(figures.values())) > 1:
        problems.append(f"draw calls and quads differ between sets: {figures}")
    for p in problems:
        print(p)
    print("ok" if not problems else "FAILED")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
