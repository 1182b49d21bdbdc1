"""Painters of the blocking map tiles (80 x 80) in the colours of a tile set's palette (see
tile_themes.py): the wall (gid 1) in one of several builds, and the cover props (gids 9..12:
crates, a tall cabinet, a bush, a pillar) in the set's own kinds. Relies on paint.py and
the floor helpers of tile_floors.py.

A wall is seen from above as the top of a solid mass; a prop stands on a dark patch of its
own, so it sits on any floor and reads as a thing in the way.
"""

import math

import paint as P
from tile_floors import TILE, course, fill, speckle, veil


# ---------------------------------------------------------------------------------------
# Walls


def _masonry(ctx, rnd, pal):
    """Courses of dressed blocks of uneven length: the wall reads as one mass of masonry and
    no cell shows as a square slab."""
    fill(ctx, pal["wall_mortar"])
    rows, shortest, longest = pal.get("wall_courses", (4, 22, 44))
    h = TILE / rows

    def block(x, y, w, bh, f):
        P.rounded_rect(ctx, x + 1, y + 1, w - 2, bh - 2, 2.5)
        ctx.set_source(P.vgrad(y, y + bh, [(0, P.shade(pal["wall_a"], f)),
                                           (1, P.shade(pal["wall_b"], f))]))
        ctx.fill()
        # lit top edge and shaded lower edge give each block a little height
        P.set_color(ctx, pal["wall_hi"], 0.3)
        ctx.rectangle(x + 2, y + 1.5, w - 4, 1.5)
        ctx.fill()
        P.set_color(ctx, pal["wall_mortar"], 0.8)
        ctx.rectangle(x + 2, y + bh - 3, w - 4, 2)
        ctx.fill()
    for row in range(rows):
        course(rnd, row * h, h, shortest, longest, block)
    speckle(ctx, rnd, 30, pal["wall_hi"], 0.04, 0.12, 0.5, 1.2)


def _frosted(ctx, rnd, pal):
    """Masonry under snow: drifts on every course, the blocks' lower edges still dark."""
    _masonry(ctx, rnd, pal)
    rows = pal.get("wall_courses", (4, 22, 44))[0]
    h = TILE / rows
    for row in range(rows):
        y = row * h
        P.set_color(ctx, pal["wall_frost"], 0.85)
        ctx.move_to(0, y + 1)
        x = 0
        while x < TILE:
            step = rnd.uniform(8, 16)
            ctx.line_to(x + step / 2, y + rnd.uniform(h * 0.2, h * 0.4))
            x += step
            ctx.line_to(x, y + 1)
        ctx.close_path()
        ctx.fill()
    speckle(ctx, rnd, 25, P.WHITE, 0.2, 0.5, 0.4, 1.0)


def _hedge_wall(ctx, rnd, pal):
    """A tall clipped hedge: dense leaves to every edge, so a run of cells is one hedge."""
    fill(ctx, pal["wall_mortar"])
    for _ in range(60):
        x, y = rnd.uniform(-4, 84), rnd.uniform(-4, 84)
        r = rnd.uniform(7, 12)
        ctx.set_source(P.rgrad(x - r * 0.3, y - r * 0.3, 0, r,
                               [(0, pal["wall_a"]), (1, pal["wall_b"])]))
        ctx.arc(x, y, r, 0, 2 * math.pi)
        ctx.fill()
    speckle(ctx, rnd, 40, pal["wall_hi"], 0.15, 0.35)


def _plate_wall(ctx, rnd, pal):
    """Riveted steel bulkhead with a hazard band across it."""
    ctx.set_source(P.vgrad(0, TILE, [(0, pal["wall_a"]), (1, pal["wall_b"])]))
    ctx.rectangle(0, 0, TILE, TILE)
    ctx.fill()
    P.set_color(ctx, pal["wall_mortar"])
    ctx.rectangle(0, 39, TILE, 2)
    ctx.fill()
    # the band: a narrow strip of diagonal stripes that meet at the tile's sides, so a run
    # of wall is one band and a column of wall does not read as a ladder
    ctx.save()
    ctx.rectangle(0, 36, TILE, 8)
    ctx.clip()
    P.set_color(ctx, pal["wall_stripe_a"])
    ctx.paint()
    P.set_color(ctx, pal["wall_stripe_b"])
    for i in range(-1, 9):
        x = i * 10
        ctx.move_to(x, 44)
        ctx.line_to(x + 5, 44)
        ctx.line_to(x + 13, 36)
        ctx.line_to(x + 8, 36)
        ctx.close_path()
        ctx.fill()
    ctx.restore()
    for y in (8, 72):
        for x in (8, 28, 52, 72):
            P.set_color(ctx, pal["wall_hi"])
            ctx.arc(x, y, 2.2, 0, 2 * math.pi)
            ctx.fill()
    P.set_color(ctx, pal["wall_hi"], 0.35)
    ctx.rectangle(0, 0, TILE, 1.5)
    ctx.fill()


def _marble_wall(ctx, rnd, pal):
    """Smooth pale marble in long blocks, veined, with a gilt line along each course."""
    fill(ctx, pal["wall_mortar"])

    def block(x, y, w, h, f):
        P.rounded_rect(ctx, x + 1, y + 1, w - 2, h - 2, 1.5)
        ctx.set_source(P.vgrad(y, y + h, [(0, P.shade(pal["wall_a"], f)),
                                          (1, P.shade(pal["wall_b"], f))]))
        ctx.fill()
        P.set_color(ctx, pal["wall_mortar"], 0.35)
        ctx.set_line_width(0.9)
        ctx.move_to(x + 2, y + rnd.uniform(3, h - 3))
        ctx.curve_to(x + w * 0.4, y + rnd.uniform(1, h - 1), x + w * 0.6,
                     y + rnd.uniform(1, h - 1), x + w - 2, y + rnd.uniform(3, h - 3))
        ctx.stroke()
    for row in range(2):
        course(rnd, row * 40, 40, 30, 50, block)
    P.set_color(ctx, pal["wall_hi"], 0.9)
    for y in (0.5, 39.5):
        ctx.rectangle(0, y, TILE, 1.5)
    ctx.fill()


def _shelf_wall(ctx, rnd, pal):
    """A wall of tall bookcases seen from above: dark tops with the books' spines showing at
    the front edge of every shelf."""
    fill(ctx, pal["wall_mortar"])
    for row in range(4):
        y = row * 20
        ctx.set_source(P.vgrad(y, y + 20, [(0, pal["wall_a"]), (1, pal["wall_b"])]))
        ctx.rectangle(0, y + 1, TILE, 18)
        ctx.fill()
        # The spines along the shelf's front edge only, in muted colours: a run of wall
        # stays one dark mass of wood and does not flicker like a floor pattern.
        x = 0.0
        while x < TILE:
            w = rnd.choice([4, 5, 6, 7])
            P.set_color(ctx, P.mix(rnd.choice(pal["books"]), pal["wall_b"], 0.45))
            ctx.rectangle(x, y + 14, w - 1, 4)
            ctx.fill()
            x += w
        P.set_color(ctx, pal["wall_hi"], 0.4)
        ctx.rectangle(0, y + 1, TILE, 1.5)
        ctx.fill()


WALLS = {"masonry": _masonry, "frosted": _frosted, "hedge": _hedge_wall,
         "plate": _plate_wall, "marble": _marble_wall, "shelves": _shelf_wall}


def wall(ctx, rnd, pal):
    WALLS[pal["wall_style"]](ctx, rnd, pal)


# ---------------------------------------------------------------------------------------
# Cover props


def _shadow_floor(ctx, pal):
    """The ground under a prop: dark and plain, so the prop sits on any floor."""
    ctx.set_source(P.rgrad(40, 44, 10, 60, [(0, pal["shadow_a"]), (1, pal["shadow_b"])]))
    ctx.rectangle(0, 0, TILE, TILE)
    ctx.fill()


def _crates(ctx, rnd, pal):
    for (x, y, s) in ((4, 4, 40), (38, 30, 40), (6, 44, 32)):
        P.rounded_rect(ctx, x, y, s, s, 3)
        P.set_color(ctx, P.INK)
        ctx.fill()
        P.rounded_rect(ctx, x + 2, y + 2, s - 4, s - 4, 2)
        ctx.set_source(P.vgrad(y, y + s, [(0, pal["crate_a"]), (1, pal["crate_b"])]))
        ctx.fill()
        P.set_color(ctx, pal["crate_strap"])
        ctx.set_line_width(3)
        ctx.move_to(x + 5, y + 5)
        ctx.line_to(x + s - 5, y + s - 5)
        ctx.move_to(x + s - 5, y + 5)
        ctx.line_to(x + 5, y + s - 5)
        ctx.stroke()
        ctx.set_line_width(2)
        ctx.rectangle(x + 5, y + 5, s - 10, s - 10)
        ctx.stroke()


def _barrels(ctx, rnd, pal, a="crate_a", b="crate_b", hoop="crate_strap"):
    """Three barrels seen from above: round lids with hoops."""
    for (x, y, r) in ((24, 24, 19), (56, 34, 18), (30, 58, 17)):
        P.set_color(ctx, P.INK)
        ctx.arc(x, y, r + 1.5, 0, 2 * math.pi)
        ctx.fill()
        ctx.set_source(P.rgrad(x - r * 0.3, y - r * 0.3, 1, r,
                               [(0, pal[a]), (1, pal[b])]))
        ctx.arc(x, y, r, 0, 2 * math.pi)
        ctx.fill()
        P.set_color(ctx, pal[hoop])
        ctx.set_line_width(2.5)
        ctx.arc(x, y, r - 3, 0, 2 * math.pi)
        ctx.stroke()
        ctx.set_line_width(1.5)
        ctx.arc(x, y, r * 0.45, 0, 2 * math.pi)
        ctx.stroke()


def _cabinet_books(ctx, rnd, pal):
    P.rounded_rect(ctx, 3, 3, 74, 74, 4)
    ctx.set_source(P.vgrad(0, TILE, [(0, pal["cab_a"]), (1, pal["cab_b"])]))
    ctx.fill()
    for i in range(3):
        y = 8 + i * 23
        P.set_color(ctx, pal["cab_inner"])
        ctx.rectangle(8, y, 64, 19)
        ctx.fill()
        x = 10
        while x < 68:
            w = rnd.choice([5, 6, 7, 8])
            P.set_color(ctx, rnd.choice(pal["books"]))
            ctx.rectangle(x, y + rnd.uniform(1, 4), w - 1, 15)
            ctx.fill()
            x += w


def _machine(ctx, rnd, pal):
    """A machine housing: a steel box with a fan grille and pipes."""
    P.rounded_rect(ctx, 4, 4, 72, 72, 5)
    P.set_color(ctx, P.INK)
    ctx.fill()
    P.rounded_rect(ctx, 6, 6, 68, 68, 4)
    ctx.set_source(P.vgrad(0, TILE, [(0, pal["cab_a"]), (1, pal["cab_b"])]))
    ctx.fill()
    P.set_color(ctx, pal["cab_inner"])
    ctx.arc(40, 40, 22, 0, 2 * math.pi)
    ctx.fill()
    P.set_color(ctx, pal["cab_light"])
    ctx.set_line_width(2.5)
    for k in range(4):
        a = k * math.pi / 2 + 0.4
        ctx.move_to(40, 40)
        ctx.line_to(40 + 19 * math.cos(a), 40 + 19 * math.sin(a))
    ctx.stroke()
    for (x, y) in ((12, 12), (68, 12), (12, 68), (68, 68)):
        ctx.arc(x, y, 2.4, 0, 2 * math.pi)
        ctx.fill()


def _sarcophagus(ctx, rnd, pal):
    """A stone coffin with a carved lid, long side across the cell."""
    P.rounded_rect(ctx, 6, 14, 68, 52, 8)
    P.set_color(ctx, P.INK)
    ctx.fill()
    P.rounded_rect(ctx, 8, 16, 64, 48, 7)
    ctx.set_source(P.vgrad(16, 64, [(0, pal["cab_a"]), (1, pal["cab_b"])]))
    ctx.fill()
    P.set_color(ctx, pal["cab_inner"], 0.8)
    ctx.set_line_width(2)
    P.rounded_rect(ctx, 14, 22, 52, 36, 5)
    ctx.stroke()
    ctx.move_to(28, 40)
    ctx.line_to(52, 40)
    ctx.move_to(40, 28)
    ctx.line_to(40, 52)
    ctx.stroke()


def _chimney(ctx, rnd, pal):
    """A brick chimney stack with two pots, seen from above."""
    P.rounded_rect(ctx, 8, 14, 64, 52, 3)
    P.set_color(ctx, P.INK)
    ctx.fill()
    ctx.set_source(P.vgrad(16, 64, [(0, pal["cab_a"]), (1, pal["cab_b"])]))
    ctx.rectangle(10, 16, 60, 48)
    ctx.fill()
    P.set_color(ctx, pal["cab_inner"], 0.7)
    for y in (28, 40, 52):
        ctx.rectangle(10, y, 60, 1.5)
    ctx.fill()
    for x in (27, 53):
        P.set_color(ctx, pal["cab_light"])
        ctx.arc(x, 40, 10, 0, 2 * math.pi)
        ctx.fill()
        P.set_color(ctx, P.INK)
        ctx.arc(x, 40, 6, 0, 2 * math.pi)
        ctx.fill()


CABINETS = {"books": _cabinet_books, "machine": _machine, "sarcophagus": _sarcophagus,
            "chimney": _chimney,
            "barrels": lambda ctx, rnd, pal: _barrels(ctx, rnd, pal, "cab_a", "cab_b",
                                                      "cab_inner")}
CRATES = {"crates": _crates, "barrels": _barrels}


def crates(ctx, rnd, pal):
    _shadow_floor(ctx, pal)
    CRATES[pal.get("crate_style", "crates")](ctx, rnd, pal)
    veil(ctx, pal["night"], 0.2)


def cabinet(ctx, rnd, pal):
    _shadow_floor(ctx, pal)
    CABINETS[pal.get("cab_style", "books")](ctx, rnd, pal)
    veil(ctx, pal["night"], 0.2)


def bush(ctx, rnd, pal):
    """A round shrub of leaves (snow-laden, thorny or clipped, by the palette)."""
    _shadow_floor(ctx, pal)
    for _ in range(26):
        x, y = rnd.uniform(6, 74), rnd.uniform(6, 74)
        r = rnd.uniform(10, 16)
        ctx.set_source(P.rgrad(x - r * 0.3, y - r * 0.3, 0, r,
                               [(0, pal["bush_a"]), (1, pal["bush_b"])]))
        ctx.arc(x, y, r, 0, 2 * math.pi)
        ctx.fill()
    speckle(ctx, rnd, 20, pal["bush_hi"], 0.1, 0.35)


def pillar(ctx, rnd, pal):
    _shadow_floor(ctx, pal)
    P.set_color(ctx, P.INK, 0.6)
    ctx.arc(42, 44, 34, 0, 2 * math.pi)
    ctx.fill()
    ctx.set_source(P.rgrad(32, 30, 2, 36, [(0, pal["pillar_a"]), (1, pal["pillar_b"])]))
    ctx.arc(40, 40, 33, 0, 2 * math.pi)
    ctx.fill()
    P.set_color(ctx, P.INK, 0.4)
    ctx.set_line_width(2)
    ctx.arc(40, 40, 24, 0, 2 * math.pi)
    ctx.stroke()
