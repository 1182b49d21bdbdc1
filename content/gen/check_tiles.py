#!/usr/bin/python3
"""Checks that every map tile set reads at a glance: the wall against every floor (the
doorways' setts included), and every floor against every cover prop. Run by the content
build after it draws the sets (a failing set fails the build) and by CTest on the built
tree:

    check_tiles.py --res DIR [SET...]

A glance at a cell on the phone takes in its average colour: the cell is 80 design pixels,
about a centimetre on a phone held at arm's length, too small for a texture to tell a floor
from a wall. So each tile is averaged in linear light (as the eye blends it) and two tiles
are compared by
- their luminance contrast, (lighter + 0.05) / (darker + 0.05) on relative luminance, the
  measure of lightness that also holds for a colour-blind player and under the red alarm
  cones, and
- their colour distance, Delta E in CIELAB (about 2 is the least a trained eye sees side
  by side; 20 and more reads as another colour at once).
A pair fails when it is too close on both counts; one line per failing pair names the set,
the two tiles and the figures. Exit status 1 on any failure.
"""

import argparse
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from tiles import COLUMNS, FLOORS, NAMES, PROPS, TILE, WALL  # noqa: E402

# A wall must stand apart from a floor by a lot: the map's shape is read from it. Today's
# doorway setts, which read as wall, measured a contrast of 1.46 and a Delta E of 12.5.
WALL_CONTRAST, WALL_DELTA_E = 1.6, 22.0
# A prop is also told by its outline and shadow; its colour needs a smaller margin.
PROP_CONTRAST, PROP_DELTA_E = 1.4, 15.0


def _linear(c):
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


_LINEAR = [_linear(v / 255.0) for v in range(256)]


def tile_means(path):
    """The average linear-light colour of each tile of a set's picture, by gid (1-based)."""
    import cairo
    surface = cairo.ImageSurface.create_from_png(path)
    w, h, stride = surface.get_width(), surface.get_height(), surface.get_stride()
    data = surface.get_data()
    means = {}
    for i in range(len(NAMES)):
        x0, y0 = (i % COLUMNS) * TILE, (i // COLUMNS) * TILE
        if x0 + TILE > w or y0 + TILE > h:
            raise ValueError(f"{os.path.basename(path)} is {w} x {h}: too small for "
                             f"{len(NAMES)} tiles of {TILE} in {COLUMNS} columns")
        r = g = b = 0.0
        for y in range(y0, y0 + TILE):
            row = data[y * stride + x0 * 4:y * stride + (x0 + TILE) * 4]
            # cairo keeps pixels as native-endian ARGB words: B, G, R, A in memory here
            b += sum(_LINEAR[v] for v in row[0::4])
            g += sum(_LINEAR[v] for v in row[1::4])
            r += sum(_LINEAR[v] for v in row[2::4])
        n = TILE * TILE
        means[i + 1] = (r / n, g / n, b / n)
    return means


def luminance(c):
    return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2]


def lab(c):
    """CIELAB (D65) of a linear-light sRGB colour."""
    x = (0.4124 * c[0] + 0.3576 * c[1] + 0.1805 * c[2]) / 0.95047
    y = 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2]
    z = (0.0193 * c[0] + 0.1192 * c[1] + 0.9505 * c[2]) / 1.08883

    def f(t):
        return t ** (1.0 / 3.0) if t > 0.008856 else 7.787 * t + 16.0 / 116.0
    return 116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))


def contrast(a, b):
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def delta_e(a, b):
    return math.dist(lab(a), lab(b))


def pair_problems(name, means):
    """One text per pair of the set that is too close to tell apart."""
    problems = []

    def judge(a, b, min_contrast, min_delta_e):
        cr, de = contrast(means[a], means[b]), delta_e(means[a], means[b])
        if cr < min_contrast and de < min_delta_e:
            problems.append(
                f"tile set {name}: {NAMES[a - 1]} (gid {a}) and {NAMES[b - 1]} (gid {b}) "
                f"are too alike to tell apart at a glance: contrast {cr:.2f} (at least "
                f"{min_contrast}) and colour distance {de:.1f} (at least {min_delta_e})")
    for floor in FLOORS:
        judge(WALL, floor, WALL_CONTRAST, WALL_DELTA_E)
    for floor in FLOORS:
        for prop in PROPS:
            judge(floor, prop, PROP_CONTRAST, PROP_DELTA_E)
    return problems


def check_set(png_path):
    name = os.path.splitext(os.path.basename(png_path))[0]
    try:
        means = tile_means(png_path)
    except Exception as e:  # a missing or damaged picture is one line too
        return [f"tile set {name}: cannot read {png_path}: {e}"]
    return pair_problems(name, means)


def set_names():
    from tile_themes import SETS
    return [name for name, _ in SETS]


def check(root, names=None):
    problems = []
    for name in names or set_names():
        problems.extend(check_set(os.path.join(root, "map", name + ".png")))
    return problems


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--res", required=True, help="the built res tree")
    ap.add_argument("sets", nargs="*", help="set names (default: every set the build draws)")
    a = ap.parse_args()
    problems = check(a.res, a.sets)
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
