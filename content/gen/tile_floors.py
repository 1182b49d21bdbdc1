"""Painters of the walkable map tiles (80 x 80), each in the colours of a tile set's palette
(see tile_themes.py): flagstones and the other main floors, planks, carpet, harlequin tiles,
grass, setts and metal plate. Relies on paint.py.

Every floor tiles seamlessly with every other: nothing crosses a tile's edge but mortar or
a seam, because the map is drawn from one picture and a stretched tile samples a little of
its neighbour's edge. No stone is a square, which a wide screen would stretch into an
oblong.
"""

import math

import paint as P

TILE = 80


def fill(ctx, col):
    ctx.set_source_rgb(*col)
    ctx.rectangle(0, 0, TILE, TILE)
    ctx.fill()


def veil(ctx, col, a):
    """A wash over the whole tile (moonlight on a floor, shade on a prop)."""
    if a > 0:
        P.set_color(ctx, col, a)
        ctx.rectangle(0, 0, TILE, TILE)
        ctx.fill()


def speckle(ctx, rnd, n, col, a0, a1, r0=0.6, r1=1.6):
    for _ in range(n):
        x, y = rnd.uniform(0, TILE), rnd.uniform(0, TILE)
        P.set_color(ctx, col, rnd.uniform(a0, a1))
        ctx.arc(x, y, rnd.uniform(r0, r1), 0, 2 * math.pi)
        ctx.fill()


def row_joints(rnd, shortest, longest):
    """Stone lengths for one course across the tile, summing to the tile width. Uneven
    lengths keep any single stone from reading as a square."""
    lengths = []
    while sum(lengths) < TILE - longest:
        lengths.append(rnd.randint(shortest, longest))
    rest = TILE - sum(lengths)
    if rest < shortest:
        lengths[-1] += rest
    else:
        lengths.append(rest)
    return lengths


def course(rnd, y, h, shortest, longest, stone):
    """Lays one course of stones across the tile, starting and ending on a joint at the
    tile's sides, where only mortar may meet the neighbour."""
    x = 0
    for length in row_joints(rnd, shortest, longest):
        stone(x, y, length, h, rnd.uniform(0.9, 1.1))
        x += length


def _cracks(ctx, pal):
    ctx.set_line_width(1.4)
    P.set_color(ctx, pal["crack"], 0.75)
    ctx.move_to(48, 8)
    ctx.line_to(56, 20)
    ctx.line_to(53, 30)
    ctx.line_to(62, 36)
    ctx.move_to(10, 52)
    ctx.line_to(20, 58)
    ctx.line_to(24, 72)
    ctx.stroke()


def _drain(ctx, pal):
    # A long grate across the middle: bars read as a grate at any width.
    P.rounded_rect(ctx, 22, 32, 36, 18, 3)
    P.set_color(ctx, P.INK)
    ctx.fill()
    P.set_color(ctx, pal["drain"])
    for i in range(6):
        ctx.rectangle(25.5 + i * 5.4, 34.5, 2.6, 13)
        ctx.fill()


def _flag_stones(ctx, rnd, pal):
    fill(ctx, pal["floor_bg"])

    def stone(x, y, w, h, f):
        P.rounded_rect(ctx, x + 1.5, y + 1.5, w - 3, h - 3, 3)
        ctx.set_source(P.vgrad(y, y + h, [(0, P.shade(pal["floor_a"], f)),
                                          (1, P.shade(pal["floor_b"], f))]))
        ctx.fill()
    for (y, h) in ((0, 30), (30, 22), (52, 28)):
        course(rnd, y, h, 18, 40, stone)
    speckle(ctx, rnd, 40, pal["floor_speck"], 0.04, 0.12)


def _concrete(ctx, rnd, pal):
    """Poured floor: one even ground with a seam on the tile's edges, stains and grit."""
    ctx.set_source(P.vgrad(0, TILE, [(0, pal["floor_a"]), (1, pal["floor_b"])]))
    ctx.rectangle(0, 0, TILE, TILE)
    ctx.fill()
    for _ in range(3):
        x, y, r = rnd.uniform(10, 70), rnd.uniform(10, 70), rnd.uniform(8, 16)
        ctx.set_source(P.rgrad(x, y, 0, r, [(0, pal["floor_bg"] + (0.35,)),
                                            (1, pal["floor_bg"] + (0.0,))]))
        ctx.arc(x, y, r, 0, 2 * math.pi)
        ctx.fill()
    speckle(ctx, rnd, 70, pal["floor_speck"], 0.05, 0.15, 0.4, 1.0)
    P.set_color(ctx, pal["floor_bg"], 0.9)
    ctx.rectangle(0, 0, TILE, 1.5)
    ctx.rectangle(0, 0, 1.5, TILE)
    ctx.fill()


def _slabs(ctx, rnd, pal):
    """Polished slabs in two courses, each with a thin vein across it."""
    fill(ctx, pal["floor_bg"])

    def slab(x, y, w, h, f):
        P.rounded_rect(ctx, x + 1, y + 1, w - 2, h - 2, 1.5)
        ctx.set_source(P.vgrad(y, y + h, [(0, P.shade(pal["floor_a"], f)),
                                          (1, P.shade(pal["floor_b"], f))]))
        ctx.fill()
        P.set_color(ctx, pal["floor_speck"], 0.25)
        ctx.set_line_width(0.9)
        ctx.move_to(x + 3, y + rnd.uniform(4, h - 4))
        ctx.curve_to(x + w * 0.3, y + rnd.uniform(2, h - 2), x + w * 0.7,
                     y + rnd.uniform(2, h - 2), x + w - 3, y + rnd.uniform(4, h - 4))
        ctx.stroke()
    course(rnd, 0, 40, 30, 50, slab)
    course(rnd, 40, 40, 30, 50, slab)


def _earth(ctx, rnd, pal):
    """Packed earth with pebbles: the floor of tunnels and old vaults."""
    fill(ctx, pal["floor_a"])
    for _ in range(14):
        x, y, r = rnd.uniform(0, TILE), rnd.uniform(0, TILE), rnd.uniform(6, 14)
        P.set_color(ctx, pal["floor_b"], 0.35)
        ctx.arc(x, y, r, 0, 2 * math.pi)
        ctx.fill()
    for _ in range(12):
        x, y = rnd.uniform(4, 76), rnd.uniform(4, 76)
        P.set_color(ctx, pal["floor_speck"], rnd.uniform(0.25, 0.5))
        ctx.save()
        ctx.translate(x, y)
        ctx.scale(rnd.uniform(1.6, 3.0), rnd.uniform(1.0, 2.0))
        ctx.arc(0, 0, 1, 0, 2 * math.pi)
        ctx.restore()
        ctx.fill()


def _snow(ctx, rnd, pal):
    """Trodden snow under the moon: soft drifts and a few footprints."""
    fill(ctx, pal["floor_a"])
    for _ in range(10):
        x, y, r = rnd.uniform(0, TILE), rnd.uniform(0, TILE), rnd.uniform(10, 22)
        ctx.set_source(P.rgrad(x, y, 0, r, [(0, pal["floor_b"] + (0.5,)),
                                            (1, pal["floor_b"] + (0.0,))]))
        ctx.arc(x, y, r, 0, 2 * math.pi)
        ctx.fill()
    for (x, y) in ((24, 20), (32, 34), (52, 52), (60, 66)):
        P.set_color(ctx, pal["floor_bg"], 0.35)
        ctx.save()
        ctx.translate(x, y)
        ctx.scale(1.0, 1.7)
        ctx.arc(0, 0, 3, 0, 2 * math.pi)
        ctx.restore()
        ctx.fill()
    speckle(ctx, rnd, 30, pal["floor_speck"], 0.1, 0.3, 0.4, 1.0)


MAIN_FLOORS = {"flag": _flag_stones, "concrete": _concrete, "slabs": _slabs, "earth": _earth,
               "snow": _snow}


def main_floor(ctx, rnd, pal, variant):
    """The set's main floor (gids 2..4): plain, cracked or with a drain."""
    MAIN_FLOORS[pal["floor_style"]](ctx, rnd, pal)
    if variant == "cracked":
        _cracks(ctx, pal)
    elif variant == "drain":
        _drain(ctx, pal)


def planks(ctx, rnd, pal, knots):
    for row in range(4):
        y = row * 20
        f = rnd.uniform(0.9, 1.1)
        ctx.set_source(P.vgrad(y, y + 20, [(0, P.shade(pal["plank_a"], f)),
                                           (1, P.shade(pal["plank_b"], f))]))
        ctx.rectangle(0, y, TILE, 20)
        ctx.fill()
        P.set_color(ctx, pal["plank_gap"], 0.8)
        ctx.rectangle(0, y + 19, TILE, 1.5)
        ctx.fill()
        joint = (row * 37 + 13) % TILE
        ctx.rectangle(joint, y, 1.5, 20)
        ctx.fill()
        P.set_color(ctx, pal["plank_grain"], 0.25)
        for g in range(3):
            gy = y + 4 + g * 5 + rnd.uniform(-1, 1)
            ctx.rectangle(0, gy, TILE, 0.8)
            ctx.fill()
    if knots:
        for (x, y) in ((22, 30), (60, 68)):
            P.set_color(ctx, pal["plank_gap"], 0.7)
            ctx.save()
            ctx.translate(x, y)
            ctx.scale(1.8, 1.0)
            ctx.arc(0, 0, 3, 0, 2 * math.pi)
            ctx.restore()
            ctx.fill()
    veil(ctx, pal["night"], 0.35)


def carpet(ctx, rnd, pal):
    fill(ctx, pal["carpet_bg"])
    P.set_color(ctx, pal["carpet_fg"])
    for (x, y) in ((0, 0), (80, 0), (0, 80), (80, 80), (40, 40)):
        ctx.move_to(x, y - 14)
        ctx.line_to(x + 14, y)
        ctx.line_to(x, y + 14)
        ctx.line_to(x - 14, y)
        ctx.close_path()
        ctx.fill()
    P.set_color(ctx, pal["carpet_trim"], 0.4)
    ctx.set_line_width(1.5)
    # small diamond outlines between the large ones (rings would stretch into ovals)
    for (x, y) in ((40, 0), (0, 40), (80, 40), (40, 80)):
        ctx.move_to(x, y - 7)
        ctx.line_to(x + 7, y)
        ctx.line_to(x, y + 7)
        ctx.line_to(x - 7, y)
        ctx.close_path()
        ctx.stroke()
    speckle(ctx, rnd, 30, P.rgb("#000000"), 0.05, 0.15)


def harlequin(ctx, pal):
    """Diamonds of two colours: a diamond widened by a wide screen is still a diamond."""
    fill(ctx, pal["chk_dark"])
    ctx.set_source_rgb(*pal["chk_light"])
    for i in range(0, 5, 2):
        for j in range(0, 5, 2):
            x, y = i * 20, j * 20
            ctx.move_to(x, y - 20)
            ctx.line_to(x + 20, y)
            ctx.line_to(x, y + 20)
            ctx.line_to(x - 20, y)
            ctx.close_path()
            ctx.fill()
    P.set_color(ctx, P.WHITE, 0.05)
    ctx.rectangle(0, 0, TILE, TILE / 2)
    ctx.fill()


def grass(ctx, rnd, pal, flowers):
    fill(ctx, pal["grass_bg"])
    ctx.set_line_width(1.3)
    for _ in range(90):
        x, y = rnd.uniform(0, TILE), rnd.uniform(0, TILE)
        P.set_color(ctx, P.mix(pal["grass_a"], pal["grass_b"], rnd.random()),
                    rnd.uniform(0.5, 0.9))
        ctx.move_to(x, y)
        ctx.line_to(x + rnd.uniform(-2, 2), y - rnd.uniform(3, 6))
        ctx.stroke()
    if flowers:
        for _ in range(6):
            x, y = rnd.uniform(8, 72), rnd.uniform(8, 72)
            P.set_color(ctx, rnd.choice(pal["flowers"]), 0.8)
            ctx.arc(x, y, 1.8, 0, 2 * math.pi)
            ctx.fill()


def setts(ctx, rnd, pal):
    """The floor of doorways, corridors and yard paths: small setts in five courses,
    in a colour of their own so a doorway reads as a way through the wall."""
    fill(ctx, pal["sett_bg"])

    def sett(x, y, w, h, f):
        P.rounded_rect(ctx, x + 1.5, y + 1.5, w - 3, h - 3, 3)
        P.set_color(ctx, P.shade(pal["sett"], f))
        ctx.fill()
        P.set_color(ctx, P.WHITE, 0.06)
        P.rounded_rect(ctx, x + 3, y + 2.5, w - 6, 4, 1.5)
        ctx.fill()
    for row in range(5):
        course(rnd, row * 16, 16, 11, 22, sett)


def metal(ctx, pal):
    ctx.set_source(P.vgrad(0, TILE, [(0, pal["metal_a"]), (1, pal["metal_b"])]))
    ctx.rectangle(0, 0, TILE, TILE)
    ctx.fill()
    P.set_color(ctx, P.INK, 0.6)
    ctx.rectangle(0, 0, TILE, 1.5)
    ctx.rectangle(0, 0, 1.5, TILE)
    ctx.fill()
    P.set_color(ctx, pal["metal_tread"])
    for i in range(4):
        for j in range(4):
            ctx.save()
            ctx.translate(10 + i * 20, 10 + j * 20)
            ctx.rotate(math.pi / 4 if (i + j) % 2 else -math.pi / 4)
            ctx.rectangle(-5, -1.2, 10, 2.4)
            ctx.restore()
            ctx.fill()
    for (x, y) in ((5, 5), (75, 5), (5, 75), (75, 75)):
        P.set_color(ctx, pal["metal_rivet"])
        ctx.arc(x, y, 2, 0, 2 * math.pi)
        ctx.fill()
