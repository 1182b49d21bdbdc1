#!/usr/bin/env python3
"""What the level draws to teach its rules, read from screenshots on small fixture maps and
on the tutorial's own map:

- the alarm's mark: after a kill, the HUD's red alarm pill shows where the bar was plain;
- a reward level's sight: one guard facing up in an open hall lights a band just inside
  480 px all round it, and the floor in front of it looks like the floor behind it (a ring,
  no cone);
- the tutorial's cones: under the overlay's dark, the floor inside the first guard's cone is
  lit and the floor outside every cone is dark.

    run_level_marks.py --nightvane BIN --tool NIGHTVANE_TOOL --res RES_DIR --workdir DIR
"""
import argparse
import json
import os
import shutil
import subprocess
import sys

from run_sight import patch

# Every map point below lies at the centre of a floor tile, so the floor under each is the
# same picture.
ALARM_AT = (500, 1189)  # screen: the alarm pill's red, above its bar, right of its word
RING_GUARD = (440, 840)
RING_BAND = (120, 520)     # 453 px from the guard: inside the ring's rim
RING_CLEAR = (360, 680)    # 179 px: the ring's clear middle
RING_OUTSIDE = (120, 440)  # 512 px: beyond the reach
RING_FRONT, RING_BACK = (440, 1000), (440, 680)  # 160 px ahead of and behind the guard
# The tutorial's own map: its first guard stands at (840, 360) facing up.
TEACH_IN_CONE = (840, 520)   # 160 px in front of it
TEACH_DARK = (440, 600)      # the same floor, outside every cone


def run(opts, name, args, script):
    work = os.path.join(opts.workdir, name)
    os.makedirs(work)
    with open(os.path.join(work, "script.txt"), "w", encoding="utf-8") as f:
        f.write(script)
    proc = subprocess.run([os.path.abspath(opts.nightvane), "--headless", *args, "--res",
                           os.path.abspath(opts.res), "--data-dir", "data", "--seed", "1",
                           "--script", "script.txt"],
                          cwd=work, capture_output=True, text=True, timeout=300)
    if proc.returncode != 0:
        raise RuntimeError(f"{name}: exit status {proc.returncode}: {proc.stderr[-300:]}")
    dumps = [json.loads(line) for line in proc.stdout.splitlines() if line.startswith("{")]
    return work, dumps


def colour(opts, png, point, camera=(0, 0), spread=6):
    return patch(os.path.abspath(opts.tool), png, point, camera, 1280, spread)


def redness(rgb):
    return rgb[0] - rgb[1]


def brightness(rgb):
    return sum(rgb) / 3


def check_alarm(opts):
    # The fixture's guard faces right at (200, 360); the hero comes from below and behind it.
    work, dumps = run(opts, "alarm", ["--level", "2"],
                      "frames 5\ndump\nscreenshot calm.png\ntap 240 1040\nframes 150\ndump\n"
                      "screenshot alarm.png\n")
    if not dumps[-1]["level"]["alarm"] or dumps[-1]["level"]["killCount"] != 1:
        return [f"alarm: the kill did not raise the alarm: {dumps[-1]['level']}"]
    calm = colour(opts, os.path.join(work, "calm.png"), ALARM_AT, spread=2)
    alarm = colour(opts, os.path.join(work, "alarm.png"), ALARM_AT, spread=2)
    if redness(alarm) < 100 or redness(calm) > 60:
        return [f"alarm: no red mark on the HUD during the alarm: {alarm}, before it {calm}"]
    return []


def check_ring(opts):
    work, dumps = run(opts, "ring", ["--level", "10"], "frames 40\ndump\nscreenshot shot.png\n")
    level = dumps[-1]["level"]
    guard = level["enemies"][0]
    if (guard["x"], guard["y"]) != RING_GUARD or guard["state"] == 1:
        return [f"ring: the guard is not standing where the fixture puts it: {guard}"]
    png, cam = os.path.join(work, "shot.png"), level["camera"]
    band, clear, outside, front, back = (colour(opts, png, p, cam) for p in (
        RING_BAND, RING_CLEAR, RING_OUTSIDE, RING_FRONT, RING_BACK))
    problems = []
    if brightness(band) - max(brightness(clear), brightness(outside)) < 12:
        problems.append(f"ring: no band of light inside 480 px: {band}, middle {clear}, "
                        f"outside {outside}")
    if max(abs(a - b) for a, b in zip(front, back)) > 4:
        problems.append(f"ring: the floor ahead of the guard is lit unlike the floor behind "
                        f"it (a cone): {front} ahead, {back} behind")
    return problems


def check_teach(opts):
    work, dumps = run(opts, "teach", ["--level", "teach"],
                      "frames 40\ndump\nscreenshot shot.png\n")
    if dumps[-1]["layers"] != ["LayerTeach"]:
        return [f"teach: no tutorial overlay: {dumps[-1]['layers']}"]
    png, cam = os.path.join(work, "shot.png"), dumps[-1]["level"]["camera"]
    lit, dark = colour(opts, png, TEACH_IN_CONE, cam), colour(opts, png, TEACH_DARK, cam)
    if brightness(lit) - brightness(dark) < 30:
        return [f"teach: the guard's cone does not show through the overlay: {lit} in it, "
                f"{dark} outside"]
    return []


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--nightvane", required=True)
    ap.add_argument("--tool", required=True)
    ap.add_argument("--res", required=True)
    ap.add_argument("--workdir", required=True)
    opts = ap.parse_args()
    shutil.rmtree(opts.workdir, ignore_errors=True)
    os.makedirs(opts.workdir)
    problems = check_alarm(opts) + check_ring(opts) + check_teach(opts)
    for p in problems:
        print(p)
    print("ok" if not problems else "FAILED")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
