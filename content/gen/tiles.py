"""The map tileset (map/tiles.png + map/tiles.tsx, 80 x 80 tiles, 4 columns) and the
tile-sized box the level's light mask stamps over every blocking cell (res/build_box.png).

Tile ids as the maps use them (global ids with firstgid 1; see content/README.md):
 1 stone wall (the collision layer's wall)   9 crates      10 cabinet    11 hedge   12 pillar
 2..4 flagstones (plain, cracked, drain)     5..6 wooden planks          7 carpet
 8 chequered tiles   13..14 grass   15 cobbles   16 metal plate
Floors tile seamlessly; the blocking pictures (1, 9..12) read as solid from above.
"""

import math
import random

import paint as P

USED_BY = "level maps (tileset) and the level's light mask (`res/build_box.png`)"


TILE = 80
COLUMNS = 4
NAMES = ["wall", "flag", "flag_cracked", "flag_drain", "planks", "planks_knots", "carpet",
         "checker", "crates", "cabinet", "hedge", "pillar", "grass", "grass_flowers",
         "cobbles", "metal"]


def _speckle(ctx, rnd, n, col, a0, a1, r0=0.6, r1=1.6):
    for _ in range(n):
        x, y = rnd.uniform(0, TILE), rnd.uniform(0, TILE)
        P.set_color(ctx, col, rnd.uniform(a0, a1))
        ctx.arc(x, y, rnd.uniform(r0, r1), 0, 2 * math.pi)
        ctx.fill()


def _flag(ctx, rnd, variant):
    base = P.rgb("#141d31")
    ctx.set_source_rgb(*base)
    ctx.rectangle(0, 0, TILE, TILE)
    ctx.fill()
    # 2 x 2 flagstones with mortar lines on the tile edges and the middle, so they tile.
    for (x, y) in ((0, 0), (40, 0), (0, 40), (40, 40)):
        f = rnd.uniform(0.92, 1.1)
        P.rounded_rect(ctx, x + 2, y + 2, 36, 36, 4)
        ctx.set_source(P.vgrad(y, y + 40, [(0, P.shade(P.rgb("#25334f"), f)),
                                           (1, P.shade(P.rgb("#1e2a44"), f))]))
        ctx.fill()
    _speckle(ctx, rnd, 40, P.rgb("#8fa3c9"), 0.04, 0.12)
    if variant == "cracked":
        ctx.set_line_width(1.4)
        P.set_color(ctx, P.INK, 0.7)
        ctx.move_to(48, 8)
        ctx.line_to(56, 20)
        ctx.line_to(53, 30)
        ctx.line_to(62, 36)
        ctx.move_to(10, 52)
        ctx.line_to(20, 58)
        ctx.line_to(24, 72)
        ctx.stroke()
    if variant == "drain":
        P.rounded_rect(ctx, 24, 24, 32, 32, 5)
        P.set_color(ctx, P.INK)
        ctx.fill()
        P.set_color(ctx, P.rgb("#3d4f74"))
        for i in range(5):
            ctx.rectangle(28 + i * 5.4, 27, 2.6, 26)
            ctx.fill()


def _planks(ctx, rnd, knots):
    for row in range(4):
        y = row * 20
        f = rnd.uniform(0.9, 1.1)
        ctx.set_source(P.vgrad(y, y + 20, [(0, P.shade(P.rgb("#4a3427"), f)),
                                           (1, P.shade(P.rgb("#3a281e"), f))]))
        ctx.rectangle(0, y, TILE, 20)
        ctx.fill()
        P.set_color(ctx, P.rgb("#140c08"), 0.8)
        ctx.rectangle(0, y + 19, TILE, 1.5)
        ctx.fill()
        joint = (row * 37 + 13) % TILE
        ctx.rectangle(joint, y, 1.5, 20)
        ctx.fill()
        P.set_color(ctx, P.rgb("#7a5a40"), 0.25)
        for g in range(3):
            gy = y + 4 + g * 5 + rnd.uniform(-1, 1)
            ctx.rectangle(0, gy, TILE, 0.8)
            ctx.fill()
    if knots:
        for (x, y) in ((22, 30), (60, 68)):
            P.set_color(ctx, P.rgb("#22160f"), 0.8)
            ctx.save()
            ctx.translate(x, y)
            ctx.scale(1.8, 1.0)
            ctx.arc(0, 0, 3, 0, 2 * math.pi)
            ctx.restore()
            ctx.fill()
    # Night tint: the whole floor sits in moonlight.
    P.set_color(ctx, P.rgb("#0b1330"), 0.35)
    ctx.rectangle(0, 0, TILE, TILE)
    ctx.fill()


def _carpet(ctx, rnd):
    ctx.set_source_rgb(*P.rgb("#2e1426"))
    ctx.rectangle(0, 0, TILE, TILE)
    ctx.fill()
    P.set_color(ctx, P.rgb("#45203a"))
    for (x, y) in ((0, 0), (80, 0), (0, 80), (80, 80), (40, 40)):
        ctx.move_to(x, y - 14)
        ctx.line_to(x + 14, y)
        ctx.line_to(x, y + 14)
        ctx.line_to(x - 14, y)
        ctx.close_path()
        ctx.fill()
    P.set_color(ctx, P.rgb("#b08a50"), 0.4)
    ctx.set_line_width(1.5)
    for (x, y) in ((40, 0), (0, 40), (80, 40), (40, 80)):
        ctx.arc(x, y, 6, 0, 2 * math.pi)
        ctx.stroke()
    _speckle(ctx, rnd, 30, P.rgb("#000000"), 0.05, 0.15)


def _checker(ctx):
    for i in range(4):
        for j in range(4):
            c = P.rgb("#1f3f4a") if (i + j) % 2 == 0 else P.rgb("#15263a")
            ctx.set_source_rgb(*c)
            ctx.rectangle(i * 20, j * 20, 20, 20)
            ctx.fill()
    P.set_color(ctx, P.WHITE, 0.05)
    ctx.rectangle(0, 0, TILE, TILE / 2)
    ctx.fill()


def _grass(ctx, rnd, flowers):
    ctx.set_source_rgb(*P.rgb("#13302a"))
    ctx.rectangle(0, 0, TILE, TILE)
    ctx.fill()
    ctx.set_line_width(1.3)
    for _ in range(90):
        x, y = rnd.uniform(0, TILE), rnd.uniform(0, TILE)
        P.set_color(ctx, P.mix(P.rgb("#1f5a44"), P.rgb("#2f7a58"), rnd.random()),
                    rnd.uniform(0.5, 0.9))
        ctx.move_to(x, y)
        ctx.line_to(x + rnd.uniform(-2, 2), y - rnd.uniform(3, 6))
        ctx.stroke()
    if flowers:
        for _ in range(6):
            x, y = rnd.uniform(8, 72), rnd.uniform(8, 72)
            P.set_color(ctx, rnd.choice([P.rgb("#9fb7ff"), P.rgb("#e7d9ff"), P.TEAL]), 0.8)
            ctx.arc(x, y, 1.8, 0, 2 * math.pi)
            ctx.fill()


def _cobbles(ctx, rnd):
    ctx.set_source_rgb(*P.rgb("#141b2c"))
    ctx.rectangle(0, 0, TILE, TILE)
    ctx.fill()
    for row in range(5):
        off = 8 if row % 2 else 0
        for col in range(-1, 5):
            x, y = col * 16 + off, row * 16
            f = rnd.uniform(0.85, 1.15)
            P.rounded_rect(ctx, x + 1.5, y + 1.5, 13, 13, 5)
            P.set_color(ctx, P.shade(P.rgb("#34405c"), f))
            ctx.fill()
            P.set_color(ctx, P.WHITE, 0.06)
            P.rounded_rect(ctx, x + 3, y + 2.5, 9, 4, 2)
            ctx.fill()


def _metal(ctx):
    ctx.set_source(P.vgrad(0, TILE, [(0, P.rgb("#37445e")), (1, P.rgb("#29344b"))]))
    ctx.rectangle(0, 0, TILE, TILE)
    ctx.fill()
    P.set_color(ctx, P.INK, 0.6)
    ctx.rectangle(0, 0, TILE, 1.5)
    ctx.rectangle(0, 0, 1.5, TILE)
    ctx.fill()
    P.set_color(ctx, P.rgb("#566684"))
    for i in range(4):
        for j in range(4):
            ctx.save()
            ctx.translate(10 + i * 20, 10 + j * 20)
            ctx.rotate(math.pi / 4 if (i + j) % 2 else -math.pi / 4)
            ctx.rectangle(-5, -1.2, 10, 2.4)
            ctx.restore()
            ctx.fill()
    for (x, y) in ((5, 5), (75, 5), (5, 75), (75, 75)):
        P.set_color(ctx, P.rgb("#8090ae"))
        ctx.arc(x, y, 2, 0, 2 * math.pi)
        ctx.fill()


def _wall(ctx, rnd):
    """A raised stone block seen from above: dark sides, a lighter top slab."""
    ctx.set_source_rgb(*P.rgb("#090d1a"))
    ctx.rectangle(0, 0, TILE, TILE)
    ctx.fill()
    P.rounded_rect(ctx, 1, 1, 78, 78, 6)
    ctx.set_source(P.vgrad(0, TILE, [(0, P.rgb("#36436a")), (1, P.rgb("#1a2238"))]))
    ctx.fill()
    P.rounded_rect(ctx, 7, 5, 66, 64, 5)
    ctx.set_source(P.vgrad(5, 69, [(0, P.rgb("#52628c")), (1, P.rgb("#3a4870"))]))
    ctx.fill()
    # mortar seams on the top slab
    P.set_color(ctx, P.rgb("#222b45"), 0.9)
    ctx.rectangle(7, 36, 66, 2)
    ctx.rectangle(40, 5, 2, 31)
    ctx.rectangle(22, 38, 2, 31)
    ctx.rectangle(56, 38, 2, 31)
    ctx.fill()
    _speckle(ctx, rnd, 30, P.rgb("#c7d4f0"), 0.04, 0.12, 0.5, 1.2)
    P.set_color(ctx, P.rgb("#9fb0d8"), 0.35)
    ctx.rectangle(8, 5, 64, 2)
    ctx.fill()


def _shadow_floor(ctx):
    """The floor under an obstacle: dark and plain, so the obstacle sits on any floor."""
    ctx.set_source(P.rgrad(40, 44, 10, 60, [(0, P.rgb("#080b14")), (1, P.rgb("#141b2c"))]))
    ctx.rectangle(0, 0, TILE, TILE)
    ctx.fill()


def _crates(ctx, rnd):
    _shadow_floor(ctx)
    for (x, y, s) in ((4, 4, 40), (38, 30, 40), (6, 44, 32)):
        P.rounded_rect(ctx, x, y, s, s, 3)
        P.set_color(ctx, P.INK)
        ctx.fill()
        P.rounded_rect(ctx, x + 2, y + 2, s - 4, s - 4, 2)
        ctx.set_source(P.vgrad(y, y + s, [(0, P.rgb("#8a6237")), (1, P.rgb("#5e3f22"))]))
        ctx.fill()
        P.set_color(ctx, P.rgb("#3a2614"))
        ctx.set_line_width(3)
        ctx.move_to(x + 5, y + 5)
        ctx.line_to(x + s - 5, y + s - 5)
        ctx.move_to(x + s - 5, y + 5)
        ctx.line_to(x + 5, y + s - 5)
        ctx.stroke()
        ctx.set_line_width(2)
        ctx.rectangle(x + 5, y + 5, s - 10, s - 10)
        ctx.stroke()
    P.set_color(ctx, P.rgb("#0b1330"), 0.3)
    ctx.rectangle(0, 0, TILE, TILE)
    ctx.fill()


def _cabinet(ctx, rnd):
    ctx.set_source_rgb(*P.rgb("#0a0d18"))
    ctx.rectangle(0, 0, TILE, TILE)
    ctx.fill()
    P.rounded_rect(ctx, 3, 3, 74, 74, 4)
    ctx.set_source(P.vgrad(0, TILE, [(0, P.rgb("#5b4030")), (1, P.rgb("#3b281d"))]))
    ctx.fill()
    for i in range(3):
        y = 8 + i * 23
        P.set_color(ctx, P.rgb("#24170f"))
        ctx.rectangle(8, y, 64, 19)
        ctx.fill()
        x = 10
        while x < 68:
            w = rnd.choice([5, 6, 7, 8])
            P.set_color(ctx, rnd.choice([P.rgb("#6b2f3a"), P.rgb("#2f4f6b"), P.rgb("#6b5a2f"),
                                         P.rgb("#3d6b4f"), P.rgb("#7a7a8a")]))
            ctx.rectangle(x, y + rnd.uniform(1, 4), w - 1, 15)
            ctx.fill()
            x += w
    P.set_color(ctx, P.rgb("#0b1330"), 0.3)
    ctx.rectangle(0, 0, TILE, TILE)
    ctx.fill()


def _hedge(ctx, rnd):
    ctx.set_source_rgb(*P.rgb("#0b1d18"))
    ctx.rectangle(0, 0, TILE, TILE)
    ctx.fill()
    for _ in range(26):
        x, y = rnd.uniform(6, 74), rnd.uniform(6, 74)
        r = rnd.uniform(10, 16)
        ctx.set_source(P.rgrad(x - r * 0.3, y - r * 0.3, 0, r,
                               [(0, P.rgb("#3f8a5e")), (1, P.rgb("#163d2c"))]))
        ctx.arc(x, y, r, 0, 2 * math.pi)
        ctx.fill()
    _speckle(ctx, rnd, 20, P.rgb("#9fe0b0"), 0.1, 0.3)


def _pillar(ctx, rnd):
    _shadow_floor(ctx)
    P.set_color(ctx, P.INK, 0.6)
    ctx.arc(42, 44, 34, 0, 2 * math.pi)
    ctx.fill()
    ctx.set_source(P.rgrad(32, 30, 2, 36, [(0, P.rgb("#9aa9cc")), (1, P.rgb("#3e4c70"))]))
    ctx.arc(40, 40, 33, 0, 2 * math.pi)
    ctx.fill()
    P.set_color(ctx, P.INK, 0.4)
    ctx.set_line_width(2)
    ctx.arc(40, 40, 24, 0, 2 * math.pi)
    ctx.stroke()


def draw_tileset():
    rows = math.ceil(len(NAMES) / COLUMNS)
    c = P.Canvas(TILE * COLUMNS, TILE * rows)
    for i, name in enumerate(NAMES):
        ctx = c.ctx
        ctx.save()
        ctx.translate((i % COLUMNS) * TILE, (i // COLUMNS) * TILE)
        ctx.rectangle(0, 0, TILE, TILE)
        ctx.clip()
        rnd = random.Random(1000 + i)
        {
            "wall": lambda: _wall(ctx, rnd),
            "flag": lambda: _flag(ctx, rnd, "plain"),
            "flag_cracked": lambda: _flag(ctx, rnd, "cracked"),
            "flag_drain": lambda: _flag(ctx, rnd, "drain"),
            "planks": lambda: _planks(ctx, rnd, False),
            "planks_knots": lambda: _planks(ctx, rnd, True),
            "carpet": lambda: _carpet(ctx, rnd),
            "checker": lambda: _checker(ctx),
            "crates": lambda: _crates(ctx, rnd),
            "cabinet": lambda: _cabinet(ctx, rnd),
            "hedge": lambda: _hedge(ctx, rnd),
            "pillar": lambda: _pillar(ctx, rnd),
            "grass": lambda: _grass(ctx, rnd, False),
            "grass_flowers": lambda: _grass(ctx, rnd, True),
            "cobbles": lambda: _cobbles(ctx, rnd),
            "metal": lambda: _metal(ctx),
        }[name]()
        ctx.restore()
    return c


def tsx():
    rows = math.ceil(len(NAMES) / COLUMNS)
    tiles = "".join(
        f' <tile id="{i}">\n  <properties>\n   <property name="name" value="{n}"/>\n'
        f'  </properties>\n </tile>\n' for i, n in enumerate(NAMES))
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<tileset version="1.10" tiledversion="1.10.2" name="tiles" tilewidth="{TILE}" '
            f'tileheight="{TILE}" tilecount="{len(NAMES)}" columns="{COLUMNS}">\n'
            f' <image source="tiles.png" width="{TILE * COLUMNS}" height="{TILE * rows}"/>\n'
            f'{tiles}</tileset>\n')


def build_box():
    c = P.Canvas(TILE, TILE)
    c.ctx.set_source_rgb(1, 1, 1)
    c.ctx.paint()
    return c


def jobs():
    return [(build_tiles, ())]


def build_tiles(out):
    out.png("map/tiles.png", draw_tileset())
    out.text("map/tiles.tsx", tsx())
    out.png("res/build_box.png", build_box())
