#!/usr/bin/python3
"""Tests of the atlas packing (atlas.py), used by CTest:

    atlas_test.py

A picture packed late goes into room the others left and moves none of them, or gets a
sheet of its own; a large frame with see-through edges lists its opaque middle."""

import json
import os
import shutil
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import cairo  # noqa: E402

import atlas  # noqa: E402


def picture(root, rel, w, h, opaque_from=None):
    """A w x h picture, half-transparent, with an opaque rectangle (x, y, w, h) in it."""
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    ctx = cairo.Context(s)
    ctx.set_source_rgba(0.2, 0.4, 0.6, 0.5)
    ctx.paint()
    if opaque_from:
        ctx.set_operator(cairo.OPERATOR_SOURCE)
        ctx.set_source_rgba(0.9, 0.1, 0.1, 1)
        ctx.rectangle(*opaque_from)
        ctx.fill()
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    s.write_to_png(path)
    return rel


class AtlasTest(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="nv_atlas_test_")
        self.late = atlas.LATE

    def tearDown(self):
        atlas.LATE = self.late
        shutil.rmtree(self.root)

    def table(self, files):
        for name in os.listdir(self.root):
            if name in ("atlas", atlas.TABLE):
                shutil.rmtree(os.path.join(self.root, name), ignore_errors=True)
        atlas.build(self.root, files)
        with open(os.path.join(self.root, atlas.TABLE), encoding="utf-8") as f:
            return {a["file"]: a for a in json.load(f)["atlases"]}

    def test_a_late_picture_moves_no_other_frame(self):
        # Five 60-pixel-tall pictures of falling widths leave room beside the narrow ones.
        files = [picture(self.root, f"res/hud/p{i}.png", 200 - 30 * i, 60) for i in range(5)]
        atlas.LATE = ()
        before = self.table(files)
        for size, sheets in ((20, 1), (400, 2)):
            with self.subTest(size=size):
                late = picture(self.root, "res/hud/late.png", size, size)
                atlas.LATE = (late,)
                after = self.table(files + [late])
                self.assertEqual(len(after), sheets)
                first = after["atlas/hud_0.png"]
                self.assertEqual(first["size"], before["atlas/hud_0.png"]["size"])
                for rel, rect in before["atlas/hud_0.png"]["frames"].items():
                    self.assertEqual(first["frames"][rel], rect)
                # Where it went (the first sheet's room, or a sheet of its own), it meets
                # no other frame's padded rectangle.
                where = next(a for a in after.values() if late in a["frames"])
                x, y, w, h = where["frames"][late]
                for rel, (ox, oy, ow, oh) in where["frames"].items():
                    if rel != late:
                        self.assertFalse(x - 2 < ox + ow + 2 and ox - 2 < x + w + 2 and
                                         y - 2 < oy + oh + 2 and oy - 2 < y + h + 2, rel)
                self.assertEqual(where is first, sheets == 1)

    def test_large_frames_list_their_opaque_middle(self):
        frame = picture(self.root, "res/panel/frame.png", 300, 260, (20, 30, 250, 200))
        small = picture(self.root, "res/panel/small.png", 100, 100, (10, 10, 80, 80))
        mostly_clear = picture(self.root, "res/panel/clear.png", 300, 300, (0, 0, 100, 100))
        entry = self.table([frame, small, mostly_clear])["atlas/panel_0.png"]
        self.assertEqual(entry["inner"], {frame: [20, 30, 250, 200]})


if __name__ == "__main__":
    unittest.main()
