#!/usr/bin/env python3
"""The desktop game playing `--map FILE.tmx` sees an edit of the file within a second: the
level is built again from it with the view where it was (the hero back on its cell), and
the screenshots before and after show the new floor. An edit that breaks the map leaves
the level playing as it was and prints the map checker's lines, and so does a save cut
short, which no longer reads. The map is drawn by hand
here; the window runs under xvfb-run (skipped without it and without a display, exit 77).

  run_map_reload.py NIGHTVANE RES WORKDIR
"""
import json
import os
import shutil
import subprocess
import sys
import time
import zlib

sys.dont_write_bytecode = True
import handmap  # noqa: E402
from window import SKIP, window_command, window_env  # noqa: E402

# A hall taller than the screen, so the view scrolls with the hero; one guard far up it.
HALL = ["#########", "#...v...#"] + ["#.......#"] * 16 + ["#...P...#", "#########"]
CARPET = 7  # the edit lays carpet over the flagstones and moves the guard to the left
EDITED = ["#########", "#.v.....#"] + HALL[2:]
# The guard walled in: the checker refuses the map.
BROKEN = ["#########", "#.v#....#", "####....#"] + HALL[3:]

FEED = """
frames 20
tap 400 900
frames 150
screenshot {work}/before.png
dump
frames 60
screenshot {work}/after.png
dump
frames 60
screenshot {work}/broken.png
dump
frames 60
screenshot {work}/cut.png
dump
frames 5
"""


def png_pixels(path):
    """RGBA rows of an 8-bit RGBA PNG as the runner writes it (no interlace)."""
    data = open(path, "rb").read()
    pos, idat, w, h = 8, b"", 0, 0
    while pos < len(data):
        n = int.from_bytes(data[pos:pos + 4], "big")
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h = int.from_bytes(body[:4], "big"), int.from_bytes(body[4:8], "big")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw, rows, prev, stride = zlib.decompress(idat), [], bytearray(w * 4), w * 4
    for y in range(h):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b, c = prev[i], prev[i - 4] if i >= 4 else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return w, h, rows


def changed_share(a, b):
    """The share of pixels that differ between two screenshots of one size."""
    wa, ha, ra = png_pixels(a)
    wb, hb, rb = png_pixels(b)
    if (wa, ha) != (wb, hb):
        return 1.0
    diff = sum(1 for y in range(ha) for x in range(0, wa * 4, 4) if ra[y][x:x + 3] != rb[y][x:x + 3])
    return diff / (wa * ha)


def wait_for(path, proc, limit=60):
    end = time.time() + limit
    while not os.path.exists(path):
        if proc.poll() is not None or time.time() > end:
            sys.exit(f"the window never wrote {path}")
        time.sleep(0.005)


def main():
    nightvane, res, work = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    work = os.path.abspath(work)
    hall = handmap.write(os.path.join(work, "maps"), HALL, res, name="hall.tmx")
    feed = os.path.join(work, "feed.txt")
    with open(feed, "w") as f:
        f.write(FEED.format(work=work))
    cmd = window_command([nightvane, "--map", hall, "--data-dir", os.path.join(work, "data"),
                          "--play-script", feed])
    if cmd is None:
        return SKIP
    out, err = open(os.path.join(work, "out.txt"), "w"), open(os.path.join(work, "err.txt"), "w")
    proc = subprocess.Popen(cmd, stdout=out, stderr=err, env=window_env())
    # Each edit is saved as soon as the screenshot before it is on disk: the next one comes
    # 60 frames (one second) later.
    wait_for(os.path.join(work, "before.png"), proc)
    handmap.save(hall, handmap.tmx(EDITED, floor=CARPET))
    wait_for(os.path.join(work, "after.png"), proc)
    handmap.save(hall, handmap.tmx(BROKEN, floor=CARPET))
    # Then a save cut short: the map no longer reads at all.
    wait_for(os.path.join(work, "broken.png"), proc)
    handmap.save(hall, handmap.tmx(EDITED, floor=CARPET)[:300])
    proc.wait(timeout=120)
    out.close()
    err.close()
    stdout = open(os.path.join(work, "out.txt")).read()
    stderr = open(os.path.join(work, "err.txt")).read()
    if proc.returncode != 0:
        sys.exit(f"the window ended with {proc.returncode}\n{stderr[-3000:]}")
    before, after, broken, cut = [json.loads(l)["level"] for l in stdout.splitlines()
                                  if l.startswith("{")]

    # The guard walks its beat along its column: the edit put it in column 2, from 4.
    column = lambda lv: lv["enemies"][0]["row"]  # noqa: E731
    hero = lambda lv: (lv["hero"]["row"], lv["hero"]["col"])  # noqa: E731
    if column(before) != 4 or column(after) != 2:
        sys.exit(f"the guard walked column {column(before)}, then {column(after)}: no rebuild")
    if hero(after) != hero(before) or after["camera"] != before["camera"] or \
            before["camera"] == [40, 0]:
        sys.exit(f"the view moved: hero {hero(before)} -> {hero(after)}, "
                 f"camera {before['camera']} -> {after['camera']}")
    if stderr.count("hall.tmx changed: the level is built again") != 1:
        sys.exit("the level was not built again once, for the good edit alone")
    # The carpet covers most of the screen.
    share = changed_share(os.path.join(work, "before.png"), os.path.join(work, "after.png"))
    if share < 0.3:
        sys.exit(f"only {share:.0%} of the window changed with the new floor")

    # The broken edit: the checker's line, and the edited level plays on.
    if f"{hall}: Enemy1 at (2, 18) cannot be reached from the hero's spawn" not in stderr:
        sys.exit(f"the checker's line is missing:\n{stderr[-2000:]}")
    if column(broken) != 2 or hero(broken) != hero(after) or broken["won"] or broken["lost"]:
        sys.exit(f"the broken edit did not leave the level as it was: {broken}")
    unreadable = [l for l in stderr.splitlines() if l.startswith(f"{hall}: ") and "XML" in l]
    if not unreadable or column(cut) != 2 or hero(cut) != hero(after) or cut["lost"]:
        sys.exit(f"a map cut short: no reader's line, or the level did not play on:\n"
                 f"{stderr[-2000:]}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
