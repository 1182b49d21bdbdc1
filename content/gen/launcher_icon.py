#!/usr/bin/python3
"""Draws the app's launcher icon as an Android resource tree: an adaptive icon (a night
floor behind, the hero in a guard's teal cone of sight in front, and a one-colour layer
for themed icons) and the plain square and round pictures older launchers show.

    launcher_icon.py --out DIR     (writes DIR/mipmap-*/ and DIR/mipmap-anydpi-v26/)

The app's Gradle file adds DIR to the app's resources. Drawn with cairo like every other
picture, so two runs write the same bytes.
"""

import argparse
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import cairo  # noqa: E402

import figures  # noqa: E402
import paint as P  # noqa: E402

# Pixels per dp at each density the store asks icons for.
DENSITIES = {"mdpi": 1.0, "hdpi": 1.5, "xhdpi": 2.0, "xxhdpi": 3.0, "xxxhdpi": 4.0}
LAYER_DP = 108  # an adaptive icon's layers; the launcher's mask shows the middle 72 dp
LEGACY_DP = 48

ADAPTIVE_XML = """<?xml version="1.0" encoding="utf-8"?>
<adaptive-icon xmlns:android="http://schemas.android.com/apk/res/android">
    <background android:drawable="@mipmap/ic_launcher_background" />
    <foreground android:drawable="@mipmap/ic_launcher_foreground" />
    <monochrome android:drawable="@mipmap/ic_launcher_monochrome" />
</adaptive-icon>
"""


def floor(ctx, size):
    """The level's floor at night: deep blue, lighter in the middle, with faint tiles."""
    ctx.set_source(P.rgrad(size * 0.5, size * 0.45, 0, size * 0.75,
                           [(0, P.NIGHT3 + (1,)), (0.6, P.NIGHT1 + (1,)), (1, P.NIGHT0 + (1,))]))
    ctx.paint()
    P.set_color(ctx, P.SLATE, 0.18)
    ctx.set_line_width(max(1.0, size / 216))
    step = size / 6
    for i in range(1, 6):
        ctx.move_to(i * step, 0)
        ctx.line_to(i * step, size)
        ctx.move_to(0, i * step)
        ctx.line_to(size, i * step)
    ctx.stroke()


def cone(ctx, size, colour, alpha):
    """A guard's cone of sight from the top right corner, down onto the hero."""
    ax, ay = size * 0.86, size * 0.14
    reach = size * 0.78
    aim = math.atan2(size * 0.56 - ay, size * 0.44 - ax)
    ctx.move_to(ax, ay)
    ctx.arc(ax, ay, reach, aim - math.radians(24), aim + math.radians(24))
    ctx.close_path()
    ctx.set_source(P.rgrad(ax, ay, 0, reach, [(0, colour + (alpha,)), (0.7, colour + (alpha * 0.45,)),
                                               (1, colour + (0,))]))
    ctx.fill()


def hero(ctx, size, scale):
    """The first role standing, as the level draws it, in the middle of the safe zone."""
    look = dict(figures.ROLES[0], halo=(0.55, 0.95, 0.88))
    picture = figures.draw_figure(look, "stand").surface
    ctx.save()
    ctx.translate(size * 0.5, size * 0.52)
    ctx.scale(scale, scale)
    ctx.rotate(-math.pi / 2)  # the role faces right; on the icon it looks up
    ctx.set_source_surface(picture, -picture.get_width() / 2, -picture.get_height() / 2)
    ctx.get_source().set_filter(cairo.FILTER_BEST)  # the 100-pixel figure is enlarged
    ctx.paint()
    ctx.restore()


def background(px):
    c = P.Canvas(px, px)
    floor(c.ctx, px)
    return c


def foreground(px):
    c = P.Canvas(px, px)
    cone(c.ctx, px, P.TEAL, 0.55)
    hero(c.ctx, px, px / 108 * 0.62)
    return c


def monochrome(px):
    """The foreground's shapes in one opaque colour; the launcher tints it."""
    c = P.Canvas(px, px)
    src = foreground(px).surface
    c.ctx.set_source_rgba(1, 1, 1, 1)
    c.ctx.mask_surface(src, 0, 0)
    return c


def legacy(px, round_mask):
    """The square (rounded) or round picture of launchers before adaptive icons."""
    layer = int(round(px * LAYER_DP / 72))  # the 72 dp the mask shows fill the picture
    c = P.Canvas(px, px)
    ctx = c.ctx
    if round_mask:
        ctx.arc(px / 2, px / 2, px / 2 - 0.5, 0, 2 * math.pi)
    else:
        P.rounded_rect(ctx, 0.5, 0.5, px - 1, px - 1, px * 0.18)
    ctx.clip()
    off = (px - layer) / 2
    for surface in (background(layer).surface, foreground(layer).surface):
        ctx.set_source_surface(surface, off, off)
        ctx.paint()
    return c


def write(path, canvas):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(canvas.png_bytes())


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True)
    out = parser.parse_args().out
    for name, f in DENSITIES.items():
        folder = os.path.join(out, "mipmap-" + name)
        layer = int(round(LAYER_DP * f))
        write(os.path.join(folder, "ic_launcher_background.png"), background(layer))
        write(os.path.join(folder, "ic_launcher_foreground.png"), foreground(layer))
        write(os.path.join(folder, "ic_launcher_monochrome.png"), monochrome(layer))
        size = int(round(LEGACY_DP * f))
        write(os.path.join(folder, "ic_launcher.png"), legacy(size, False))
        write(os.path.join(folder, "ic_launcher_round.png"), legacy(size, True))
    anydpi = os.path.join(out, "mipmap-anydpi-v26")
    os.makedirs(anydpi, exist_ok=True)
    for name in ("ic_launcher.xml", "ic_launcher_round.xml"):
        with open(os.path.join(anydpi, name), "w") as f:
            f.write(ADAPTIVE_XML)
    return 0


if __name__ == "__main__":
    sys.exit(main())
