#!/usr/bin/env python3
"""`nightvane --headless --map FILE.tmx`: a map drawn by hand here plays as a level, with
the rules of --level N (a normal level by default), its tileset read beside it; a tileset
outside the map's folder is refused with one line naming the map, and a missing map is
refused before anything starts.

  run_map_play.py NIGHTVANE RES WORKDIR
"""
import json
import os
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True
import handmap  # noqa: E402


def run(nightvane, args, script):
    return subprocess.run([nightvane, "--headless"] + args, input=script, capture_output=True,
                          text=True, timeout=300)


def dumps(proc):
    return [json.loads(line) for line in proc.stdout.splitlines() if line.startswith("{")]


def fail(why, proc=None):
    if proc:
        sys.stderr.write(proc.stdout[-3000:] + proc.stderr[-3000:])
    sys.exit(why)


def main():
    nightvane, res, work = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    room = handmap.write(os.path.join(work, "maps"), handmap.ROOM, res)

    # The room as a normal level, then as level 10 (a reward level's rules), from another
    # working directory: the map's own folder holds its tileset.
    for level, reward in ((None, False), ("10", True)):
        args = ["--map", room, "--data-dir", os.path.join(work, f"data{level}")]
        if level:
            args += ["--level", level]
        proc = run(nightvane, args, "frames 60\ndump\n")
        d = dumps(proc)
        if proc.returncode != 0 or len(d) != 1 or d[0]["scene"] != "LayerKiller":
            fail(f"--map {room} --level {level}: the level did not run", proc)
        lv, data = d[0]["level"], d[0]["data"]
        # The hero spawns at (4, 1) and steps up one cell; the guard stands at (4, 8).
        if (lv["hero"]["row"], lv["hero"]["col"]) != (4, 2) or lv["enemyTotal"] != 1:
            fail(f"hero at {lv['hero']}, {lv['enemyTotal']} guards: not the drawn room", proc)
        if (lv["enemies"][0]["row"], lv["enemies"][0]["col"]) != (4, 8):
            fail(f"guard at {lv['enemies'][0]}: not where the room has it", proc)
        if data["isRewardMode"] != reward or data["curMapID"] != int(level or 1) - 1:
            fail(f"--level {level}: reward {data['isRewardMode']}, curMapID {data['curMapID']}")

    # A tileset that lies outside the map's folder (and every content root) is refused: one
    # line names the map and the fault, and the game leaves the level instead of crashing.
    outside = os.path.join(work, "outside")
    os.makedirs(os.path.join(outside, "maps"))
    for f in ("tiles.tsx", "tiles.png"):
        shutil.copyfile(os.path.join(res, "map", f), os.path.join(outside, f))
    sneaky = os.path.join(outside, "maps", "sneaky.tmx")
    handmap.save(sneaky, handmap.tmx(handmap.ROOM, tileset="../tiles.tsx"))
    proc = run(nightvane, ["--map", sneaky, "--data-dir", os.path.join(work, "data_out")],
               "frames 10\ndump\n")
    lines = [l for l in proc.stderr.splitlines() if "sneaky.tmx" in l and "outside" in l]
    if not lines or any(x["scene"] == "LayerKiller" and "level" in x and
                        x["level"]["enemyTotal"] for x in dumps(proc)):
        fail("a tileset outside the map's folder was not refused", proc)

    # A map that is not there stops the runner before it starts, naming the file.
    missing = os.path.join(work, "nowhere.tmx")
    proc = run(nightvane, ["--map", missing], "dump\n")
    if proc.returncode != 2 or f"--map {missing}: no such file" not in proc.stderr:
        fail("a missing --map file was not refused", proc)
    return 0


if __name__ == "__main__":
    sys.exit(main())
