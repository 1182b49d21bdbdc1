"""The map tile sets: the shared set (map/tiles.png + map/tiles.tsx: the tutorial map and
the tools) and one set per chapter of fifty levels (map/tiles_1 .. map/tiles_10), each an
80 x 80 tile picture in 4 columns with its .tsx, plus the tile-sized box the level's light
mask stamps over every blocking cell (res/build_box.png). The looks are in tile_themes.py,
the painters in tile_floors.py and tile_blocks.py.

Tile ids as the maps use them (global ids with firstgid 1; see content/README.md), the same
roles in every set:
 1 wall (the collision layer's wall)   9 crates      10 cabinet    11 hedge   12 pillar
 2..4 main floor (plain, cracked, drain)           5..6 wooden planks          7 carpet
 8 harlequin tiles  13..14 grass   15 setts (doorways, corridors)   16 metal plate
"""

import math
import random

import paint as P
import tile_blocks as B
import tile_floors as F
import tile_themes

USED_BY = "level maps (tileset) and the level's light mask (`res/build_box.png`)"


TILE = F.TILE
COLUMNS = 4
NAMES = ["wall", "flag", "flag_cracked", "flag_drain", "planks", "planks_knots", "carpet",
         "checker", "crates", "cabinet", "hedge", "pillar", "grass", "grass_flowers",
         "cobbles", "metal"]
# Ids by role, for the readability check (check_tiles.py).
WALL = 1
FLOORS = [2, 3, 4, 5, 6, 7, 8, 13, 14, 15, 16]
PROPS = [9, 10, 11, 12]

PAINTERS = {
    "wall": B.wall,
    "flag": lambda ctx, rnd, pal: F.main_floor(ctx, rnd, pal, "plain"),
    "flag_cracked": lambda ctx, rnd, pal: F.main_floor(ctx, rnd, pal, "cracked"),
    "flag_drain": lambda ctx, rnd, pal: F.main_floor(ctx, rnd, pal, "drain"),
    "planks": lambda ctx, rnd, pal: F.planks(ctx, rnd, pal, False),
    "planks_knots": lambda ctx, rnd, pal: F.planks(ctx, rnd, pal, True),
    "carpet": F.carpet,
    "checker": lambda ctx, rnd, pal: F.harlequin(ctx, pal),
    "crates": B.crates,
    "cabinet": B.cabinet,
    "hedge": B.bush,
    "pillar": B.pillar,
    "grass": lambda ctx, rnd, pal: F.grass(ctx, rnd, pal, False),
    "grass_flowers": lambda ctx, rnd, pal: F.grass(ctx, rnd, pal, True),
    "cobbles": F.setts,
    "metal": lambda ctx, rnd, pal: F.metal(ctx, pal),
}


def draw_tileset(pal):
    rows = math.ceil(len(NAMES) / COLUMNS)
    c = P.Canvas(TILE * COLUMNS, TILE * rows)
    for i, name in enumerate(NAMES):
        ctx = c.ctx
        ctx.save()
        ctx.translate((i % COLUMNS) * TILE, (i // COLUMNS) * TILE)
        ctx.rectangle(0, 0, TILE, TILE)
        ctx.clip()
        PAINTERS[name](ctx, random.Random(1000 + i), pal)
        ctx.restore()
    return c


def tsx(name):
    rows = math.ceil(len(NAMES) / COLUMNS)
    tiles = "".join(
        f' <tile id="{i}">\n  <properties>\n   <property name="name" value="{n}"/>\n'
        f'  </properties>\n </tile>\n' for i, n in enumerate(NAMES))
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<tileset version="1.10" tiledversion="1.10.2" name="{name}" tilewidth="{TILE}" '
            f'tileheight="{TILE}" tilecount="{len(NAMES)}" columns="{COLUMNS}">\n'
            f' <image source="{name}.png" width="{TILE * COLUMNS}" height="{TILE * rows}"/>\n'
            f'{tiles}</tileset>\n')


def build_box():
    c = P.Canvas(TILE, TILE)
    c.ctx.set_source_rgb(1, 1, 1)
    c.ctx.paint()
    return c


def jobs():
    # One job per set: the eleven pictures draw in parallel.
    return [(build_set, (name,)) for name, _ in tile_themes.SETS] + [(build_light_box, ())]


def build_set(out, name):
    pal = dict(tile_themes.SETS)[name]
    out.png(f"map/{name}.png", draw_tileset(pal))
    out.text(f"map/{name}.tsx", tsx(name))


def build_light_box(out):
    out.png("res/build_box.png", build_box())
