#!/usr/bin/python3
"""Tests of the tile sets' readability check (check_tiles.py), used by CTest:

    check_tiles_test.py --res DIR

The built sets pass; a set whose doorway tile is painted as its wall, or whose picture is
missing or too small, fails with one line naming the set and the fault."""

import argparse
import os
import shutil
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import cairo  # noqa: E402

import check_tiles  # noqa: E402
from tiles import TILE, COLUMNS  # noqa: E402

RES = ""


def copy_tile(png, src_gid, dst_gid, out):
    """The picture with tile dst_gid painted over by tile src_gid."""
    surface = cairo.ImageSurface.create_from_png(png)
    ctx = cairo.Context(surface)
    sx, sy = ((src_gid - 1) % COLUMNS) * TILE, ((src_gid - 1) // COLUMNS) * TILE
    dx, dy = ((dst_gid - 1) % COLUMNS) * TILE, ((dst_gid - 1) // COLUMNS) * TILE
    copy = cairo.ImageSurface(cairo.FORMAT_ARGB32, TILE, TILE)
    c2 = cairo.Context(copy)
    c2.set_source_surface(surface, -sx, -sy)
    c2.paint()
    ctx.set_source_surface(copy, dx, dy)
    ctx.rectangle(dx, dy, TILE, TILE)
    ctx.fill()
    surface.write_to_png(out)


class TileReadability(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="nv-tiles-")
        os.makedirs(os.path.join(self.tmp, "map"))

    def tearDown(self):
        shutil.rmtree(self.tmp)

    def test_every_built_set_reads_at_a_glance(self):
        names = check_tiles.set_names()
        self.assertEqual(len(names), 11, "the shared set and ten chapter sets")
        self.assertEqual(check_tiles.check(RES), [])

    def test_doorway_drawn_as_wall_fails_naming_set_and_pair(self):
        out = os.path.join(self.tmp, "map", "tiles_4.png")
        copy_tile(os.path.join(RES, "map", "tiles_4.png"), 1, 15, out)
        problems = check_tiles.check(self.tmp, ["tiles_4"])
        wall_pairs = [p for p in problems if "wall (gid 1)" in p]
        self.assertEqual(len(wall_pairs), 1, problems)
        self.assertIn("tile set tiles_4: wall (gid 1) and cobbles (gid 15)", wall_pairs[0])

    def test_prop_drawn_as_floor_fails(self):
        out = os.path.join(self.tmp, "map", "tiles.png")
        copy_tile(os.path.join(RES, "map", "tiles.png"), 5, 9, out)
        problems = check_tiles.check(self.tmp, ["tiles"])
        self.assertTrue(any("planks (gid 5) and crates (gid 9)" in p for p in problems),
                        problems)

    def test_missing_or_short_picture_is_one_line(self):
        self.assertEqual(len(check_tiles.check(self.tmp, ["tiles_2"])), 1)
        cairo.ImageSurface(cairo.FORMAT_ARGB32, 320, 160).write_to_png(
            os.path.join(self.tmp, "map", "tiles_3.png"))
        problems = check_tiles.check(self.tmp, ["tiles_3"])
        self.assertEqual(len(problems), 1)
        self.assertIn("tile set tiles_3", problems[0])
        self.assertIn("too small", problems[0])


if __name__ == "__main__":
    ap = argparse.ArgumentParser()
    ap.add_argument("--res", required=True)
    a, rest = ap.parse_known_args()
    RES = a.res
    unittest.main(argv=[sys.argv[0]] + rest)
