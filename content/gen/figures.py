"""Top-down figures: the hero's twenty roles and the guards, drawn facing +x (right), as
the level turns them with their node's rotation. One function draws a figure in a pose:
"stand", "walk_a", "walk_b" (feet and arms swung), "aim" (guards, gun raised), "down"
(defeated, slumped with the head turned aside)."""

import math

import paint as P

SIZE = 100  # canvas; the figure spans about 70 px, a little less than an 80 px cell


def _ellipse(ctx, cx, cy, rx, ry):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(rx, ry)
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()


def _blob(ctx, cx, cy, rx, ry, fill, outline=P.INK, lw=2.5, light=None):
    _ellipse(ctx, cx, cy, rx, ry)
    if outline is not None:
        P.set_color(ctx, outline)
        ctx.set_line_width(lw)
        ctx.stroke_preserve()
    if light is not None:
        ctx.set_source(P.rgrad(cx - rx * 0.35, cy - ry * 0.35, 0, max(rx, ry) * 1.2,
                               [(0, light), (1, fill)]))
    else:
        P.set_color(ctx, fill)
    ctx.fill()


def _swing(pose):
    return {"walk_a": 1.0, "walk_b": -1.0}.get(pose, 0.0)


def draw_figure(look, pose):
    """look: a dict with body, trim, skin, head (headgear kind), gear (its colour), cape
    (colour or None), eyes, weapon ("dagger", "katana", "gun", "heavy", "staff", "none"),
    extra (tail, sack, ...)."""
    c = P.Canvas(SIZE, SIZE)
    ctx = c.ctx
    cx, cy = 50.0, 50.0
    s = _swing(pose)
    down = pose == "down"
    body, trim = look["body"], look.get("trim", P.shade(look["body"], 0.6))
    if down:
        body, trim = P.mix(body, P.NIGHT2, 0.45), P.mix(trim, P.NIGHT2, 0.45)
    wide = look.get("wide", 1.0)

    # ground shadow; the hero also gets a faint halo so it reads on a dark floor
    ctx.set_source(P.rgrad(cx, cy + 3, 0, 36, [(0, (0, 0, 0, 0.45)), (1, (0, 0, 0, 0))]))
    ctx.arc(cx, cy + 3, 36, 0, 2 * math.pi)
    ctx.fill()
    if look.get("halo") and not down:
        hc = look["halo"]
        strength = look.get("halo_alpha", 0.38)
        ctx.set_source(P.rgrad(cx, cy, 20, 46, [(0, hc + (strength,)),
                                                (0.6, hc + (strength * 0.42,)),
                                                (1, hc + (0.0,))]))
        ctx.arc(cx, cy, 46, 0, 2 * math.pi)
        ctx.fill()

    # cape or tail trails behind (toward -x) and sways with the walk
    cape = look.get("cape")
    if cape is not None:
        col = P.mix(cape, P.NIGHT2, 0.45) if down else cape
        sway = s * 4
        ctx.move_to(cx - 2, cy - 19 * wide)
        ctx.curve_to(cx - 20, cy - 26 * wide + sway, cx - 33, cy - 16 + sway, cx - 34, cy + sway)
        ctx.curve_to(cx - 33, cy + 16 + sway, cx - 20, cy + 26 * wide + sway, cx - 2,
                     cy + 19 * wide)
        ctx.close_path()
        P.set_color(ctx, P.INK)
        ctx.set_line_width(2.5)
        ctx.stroke_preserve()
        ctx.set_source(P.vgrad(cy - 26, cy + 26, [(0, P.shade(col, 1.2)), (1, P.shade(col, 0.7))]))
        ctx.fill()
        # folds
        P.set_color(ctx, P.shade(col, 0.55), 0.8)
        ctx.set_line_width(1.5)
        for dy in (-9, 0, 9):
            ctx.move_to(cx - 8, cy + dy * 0.8)
            ctx.line_to(cx - 30, cy + dy * 1.3 + sway)
        ctx.stroke()
    extra = look.get("extra")
    if extra == "tail":
        ctx.set_line_cap(1)
        for lw, col in ((8, P.INK), (5, body)):
            ctx.set_line_width(lw)
            P.set_color(ctx, col)
            ctx.move_to(cx - 10, cy)
            ctx.curve_to(cx - 26, cy + 4 + s * 6, cx - 30, cy - 14 - s * 4, cx - 40, cy - 10)
            ctx.stroke()
    if extra == "sack":
        _blob(ctx, cx - 20, cy, 15, 17, P.rgb("#8a6a3a"), light=P.rgb("#c49a5a"))
        P.gem(ctx, cx - 22, cy - 14, 12)
        P.gem(ctx, cx - 14, cy - 10, 10)

    # feet step forward and back
    if not down:
        for side in (-1, 1):
            fx = cx + 3 + 9 * s * side
            fy = cy + side * 10 * wide
            _blob(ctx, fx, fy, 7, 5, P.rgb("#1a1a24"), lw=2)

    # body: shoulders seen from above
    bw, bh = 15 * wide, 22 * wide
    _blob(ctx, cx - 2, cy, bw, bh, body, light=P.shade(body, 1.35))
    P.set_color(ctx, trim)
    ctx.set_line_width(3)
    ctx.move_to(cx - 2, cy - bh + 3)
    ctx.line_to(cx - 2, cy + bh - 3)
    ctx.stroke()
    if look.get("epaulettes"):
        for side in (-1, 1):
            _blob(ctx, cx - 2, cy + side * (bh - 5), 6, 4, look["epaulettes"], lw=1.5)

    # arms and hands, swinging opposite to the feet; the weapon hand leads
    weapon = look.get("weapon", "dagger")
    aim = pose == "aim" or weapon in ("gun", "heavy") and pose != "down"
    skin = look.get("skin", P.rgb("#e0b48a"))
    glove = look.get("glove", P.shade(body, 0.7))
    for side in (-1, 1):
        hx = cx + 12 - 6 * s * side
        hy = cy + side * (bh - 2)
        if aim:
            hx, hy = cx + 18, cy + side * 6
        if down:
            hx, hy = cx + 4, cy + side * (bh + 4)
        P.set_color(ctx, P.INK)
        ctx.set_line_width(9)
        ctx.set_line_cap(1)
        ctx.move_to(cx - 2, cy + side * (bh - 6))
        ctx.line_to(hx, hy)
        ctx.stroke()
        P.set_color(ctx, P.shade(body, 0.85))
        ctx.set_line_width(5.5)
        ctx.move_to(cx - 2, cy + side * (bh - 6))
        ctx.line_to(hx, hy)
        ctx.stroke()
        _blob(ctx, hx, hy, 4.5, 4.5, glove, lw=2)
    if not down:
        _weapon(ctx, weapon, cx, cy, bh, s, aim, look)

    # head and headgear
    hx, hy = cx + 4, cy
    if down:
        hx, hy = cx + 2, cy + 6
    _head(ctx, look, hx, hy, skin, down)
    return c


def _weapon(ctx, weapon, cx, cy, bh, s, aim, look):
    blade = look.get("blade", P.rgb("#d8e4f4"))
    if weapon == "dagger":
        hx, hy = cx + 12 - 6 * s, cy + (bh - 2)
        ctx.save()
        ctx.translate(hx, hy)
        ctx.move_to(0, -2.5)
        ctx.line_to(17, 0)
        ctx.line_to(0, 2.5)
        ctx.close_path()
        P.set_color(ctx, P.INK)
        ctx.set_line_width(2)
        ctx.stroke_preserve()
        P.set_color(ctx, blade)
        ctx.fill()
        ctx.restore()
    elif weapon == "katana":
        hx, hy = cx + 12 + 6 * s, cy - (bh - 2)
        ctx.save()
        ctx.translate(hx, hy)
        ctx.rotate(0.35)
        ctx.rectangle(0, -2, 30, 4)
        P.set_color(ctx, P.INK)
        ctx.set_line_width(2)
        ctx.stroke_preserve()
        P.set_color(ctx, blade)
        ctx.fill()
        ctx.restore()
    elif weapon == "staff":
        hx, hy = cx + 12 + 6 * s, cy - (bh - 2)
        ctx.set_line_cap(1)
        for lw, col in ((6, P.INK), (3.5, P.rgb("#8a6a45"))):
            ctx.set_line_width(lw)
            P.set_color(ctx, col)
            ctx.move_to(hx - 10, hy + 2)
            ctx.line_to(hx + 22, hy - 6)
            ctx.stroke()
        P.glow(ctx, hx + 23, hy - 6, 9, look.get("orb", P.TEAL), 0.9)
        _blob(ctx, hx + 23, hy - 6, 3.5, 3.5, P.WHITE, lw=1)
    elif weapon in ("gun", "heavy"):
        big = weapon == "heavy"
        gx = cx + 18 if aim else cx + 12
        ln = 34 if big else 26
        ctx.rectangle(gx - 2, cy - (4 if big else 3), ln, 8 if big else 6)
        P.set_color(ctx, P.INK)
        ctx.set_line_width(2)
        ctx.stroke_preserve()
        P.set_color(ctx, P.rgb("#3a4150"))
        ctx.fill()
        ctx.rectangle(gx + 2, cy - 1, ln - 6, 2)
        P.set_color(ctx, P.rgb("#7a8396"))
        ctx.fill()


def _eyes(ctx, hx, hy, col, down, r=2.2, spread=5.0, fwd=7.0):
    if down:
        P.set_color(ctx, P.INK)
        ctx.set_line_width(1.6)
        for dy in (-spread, spread):
            ctx.move_to(hx + fwd - 2, hy + dy - 2)
            ctx.line_to(hx + fwd + 2, hy + dy + 2)
            ctx.move_to(hx + fwd + 2, hy + dy - 2)
            ctx.line_to(hx + fwd - 2, hy + dy + 2)
        ctx.stroke()
        return
    for dy in (-spread, spread):
        P.glow(ctx, hx + fwd, hy + dy, r * 2.6, col, 0.55)
        _blob(ctx, hx + fwd, hy + dy, r, r, P.shade(col, 1.5), outline=None)


def _head(ctx, look, hx, hy, skin, down):
    kind = look.get("head", "hood")
    gear = look.get("gear", P.NIGHT3)
    if down:
        gear = P.mix(gear, P.NIGHT2, 0.45)
    eyes = look.get("eyes", P.TEAL)
    r = 12.5
    if kind in ("hood", "ears", "leafhood"):
        _blob(ctx, hx - 1, hy, r + 2, r + 2, gear, light=P.shade(gear, 1.4))
        # the face opening toward the front
        _blob(ctx, hx + 6, hy, 6.5, 8.5, P.shade(skin, 0.35), outline=None)
        _eyes(ctx, hx - 1, hy, eyes, down, fwd=9, spread=3.6, r=1.8)
        if kind == "ears":
            for side in (-1, 1):
                ctx.move_to(hx - 2, hy + side * 8)
                ctx.line_to(hx - 12, hy + side * 17)
                ctx.line_to(hx + 4, hy + side * 13)
                ctx.close_path()
                P.set_color(ctx, P.INK)
                ctx.set_line_width(2)
                ctx.stroke_preserve()
                P.set_color(ctx, gear)
                ctx.fill()
        if kind == "leafhood":
            for i, a in enumerate((-2.2, -1.4, 1.4, 2.2, 3.0)):
                x, y = hx - 1 + 15 * math.cos(a), hy + 15 * math.sin(a)
                _blob(ctx, x, y, 4.5, 3, P.rgb("#6fbf5a") if i % 2 else P.rgb("#3f8f4a"), lw=1.2)
        return
    if kind == "mask":
        _blob(ctx, hx - 1, hy, r + 2, r + 2, gear, light=P.shade(gear, 1.4))
        _blob(ctx, hx + 5, hy, 7, 9, P.rgb("#f2efe6"), lw=1.5)
        _eyes(ctx, hx - 1, hy, eyes, down, fwd=8, spread=3.6, r=1.6)
        return
    # a bare head under the hat, helmet or band
    hair = look.get("hair", P.rgb("#2b1d16"))
    _blob(ctx, hx, hy, r, r, skin, light=P.shade(skin, 1.3))
    _blob(ctx, hx - 3, hy, r - 2, r - 0.5, hair, outline=None)
    if kind in ("bandana", "topknot", "headband"):
        P.set_color(ctx, gear)
        ctx.set_line_width(4.5)
        ctx.arc(hx, hy, r - 2, -1.9, 1.9)
        ctx.stroke()
        if kind == "bandana":
            for dy, ln in ((-3, 14), (3, 11)):
                ctx.move_to(hx - r + 1, hy)
                ctx.line_to(hx - r - ln, hy + dy * 2)
            ctx.set_line_width(4)
            ctx.stroke()
        if kind == "topknot":
            _blob(ctx, hx - 6, hy, 5, 5, hair, lw=2)
    elif kind == "cap":
        _blob(ctx, hx - 1, hy, r + 0.5, r + 0.5, gear, light=P.shade(gear, 1.4))
        ctx.move_to(hx + 6, hy - 11)
        ctx.curve_to(hx + 22, hy - 8, hx + 22, hy + 8, hx + 6, hy + 11)
        ctx.close_path()
        P.set_color(ctx, P.INK)
        ctx.set_line_width(2)
        ctx.stroke_preserve()
        P.set_color(ctx, P.shade(gear, 0.7))
        ctx.fill()
        if look.get("badge"):
            _blob(ctx, hx + 4, hy, 3, 3, look["badge"], lw=1)
    elif kind == "beret":
        _blob(ctx, hx - 3, hy + 2, r + 2, r + 1, gear, light=P.shade(gear, 1.4))
        _blob(ctx, hx - 3, hy + 2, 2, 2, P.shade(gear, 0.6), outline=None)
    elif kind in ("helmet", "knight", "riot"):
        _blob(ctx, hx - 1, hy, r + 2.5, r + 2.5, gear, light=P.shade(gear, 1.6))
        if kind == "knight":
            P.set_color(ctx, look.get("crest", P.ROSE))
            ctx.set_line_width(5)
            ctx.move_to(hx - 14, hy)
            ctx.line_to(hx + 10, hy)
            ctx.stroke()
        elif kind == "riot":
            ctx.arc(hx - 1, hy, r + 2.5, -1.0, 1.0)
            P.set_color(ctx, look.get("visor", P.TEAL), 0.85)
            ctx.set_line_width(6)
            ctx.stroke()
        else:
            P.set_color(ctx, P.shade(gear, 0.6))
            ctx.set_line_width(1.5)
            ctx.arc(hx - 1, hy, r - 3, 0, 2 * math.pi)
            ctx.stroke()
    elif kind == "hat":
        _blob(ctx, hx - 1, hy, r + 9, r + 9, P.shade(gear, 0.8), light=P.shade(gear, 1.2))
        _blob(ctx, hx - 1, hy, r - 1, r - 1, gear, light=P.shade(gear, 1.5))
        P.set_color(ctx, look.get("band", P.ROSE))
        ctx.set_line_width(2.5)
        ctx.arc(hx - 1, hy, r - 1, 0, 2 * math.pi)
        ctx.stroke()
        if look.get("feather"):
            ctx.move_to(hx - 4, hy - 8)
            ctx.curve_to(hx - 14, hy - 16, hx - 24, hy - 12, hx - 28, hy - 18)
            P.set_color(ctx, look["feather"])
            ctx.set_line_width(3.5)
            ctx.stroke()
    elif kind == "tricorn":
        ctx.move_to(hx + 16, hy)
        ctx.line_to(hx - 12, hy - 17)
        ctx.line_to(hx - 12, hy + 17)
        ctx.close_path()
        P.set_color(ctx, P.INK)
        ctx.set_line_width(2.5)
        ctx.stroke_preserve()
        P.set_color(ctx, gear)
        ctx.fill()
        _blob(ctx, hx - 2, hy, 8, 8, P.shade(gear, 1.3), lw=1.5)
        _blob(ctx, hx + 6, hy, 2.5, 2.5, P.GOLD, outline=None)
    elif kind == "wizard":
        _blob(ctx, hx - 1, hy, r + 8, r + 8, P.shade(gear, 0.75))
        for i in range(3):
            rr = r + 3 - i * 4.5
            _blob(ctx, hx - 1 + i, hy, rr, rr, P.shade(gear, 0.9 + i * 0.18), lw=1.5)
        P.star(ctx, hx + 2, hy, 4, P.GOLD, lw=1)
    elif kind == "crown":
        _blob(ctx, hx - 2, hy, r - 1, r - 1, look.get("hair", P.rgb("#5a3a1a")), outline=None)
        for i in range(7):
            a = i * 2 * math.pi / 7
            x, y = hx - 2 + (r - 1) * math.cos(a), hy + (r - 1) * math.sin(a)
            P.set_color(ctx, P.INK)
            ctx.arc(x, y, 4.2, 0, 2 * math.pi)
            ctx.fill()
            P.set_color(ctx, P.GOLD)
            ctx.arc(x, y, 3, 0, 2 * math.pi)
            ctx.fill()
        P.set_color(ctx, P.GOLD)
        ctx.set_line_width(3)
        ctx.arc(hx - 2, hy, r - 1, 0, 2 * math.pi)
        ctx.stroke()
        _blob(ctx, hx - 2, hy, 3, 3, P.ROSE, lw=1)
    elif kind == "robot":
        P.rounded_rect(ctx, hx - 13, hy - 13, 26, 26, 5)
        P.set_color(ctx, P.INK)
        ctx.set_line_width(2.5)
        ctx.stroke_preserve()
        ctx.set_source(P.rgrad(hx - 5, hy - 5, 0, 22, [(0, P.rgb("#c9d3e6")), (1, gear)]))
        ctx.fill()
        ctx.rectangle(hx + 6, hy - 9, 5, 18)
        P.set_color(ctx, eyes)
        ctx.fill()
        P.glow(ctx, hx + 9, hy, 14, eyes, 0.4)
        P.set_color(ctx, P.INK)
        ctx.set_line_width(2)
        ctx.move_to(hx - 6, hy)
        ctx.line_to(hx - 16, hy - 10)
        ctx.stroke()
        _blob(ctx, hx - 16, hy - 10, 3, 3, P.ROSE, lw=1)
        return
    elif kind == "mohawk":
        for i in range(6):
            x = hx - 12 + i * 4.5
            ctx.move_to(x - 3, hy - 3)
            ctx.line_to(x + 1, hy)
            ctx.line_to(x - 3, hy + 3)
        P.set_color(ctx, gear)
        ctx.set_line_width(4)
        ctx.stroke()
    elif kind == "turban":
        _blob(ctx, hx - 2, hy, r + 3, r + 3, gear, light=P.shade(gear, 1.3))
        P.set_color(ctx, P.shade(gear, 0.7))
        ctx.set_line_width(2)
        for i in range(3):
            ctx.arc(hx - 2, hy, r - 2 - i * 3.5, -2.2 + i * 0.5, 1.5 + i * 0.5)
            ctx.stroke()
        _blob(ctx, hx + 8, hy - 2, 2.6, 2.6, look.get("jewel", P.TEAL), lw=1)
    elif kind == "jester":
        _blob(ctx, hx - 1, hy, r + 1, r + 1, gear, light=P.shade(gear, 1.4))
        for side, col in ((-1, gear), (1, look.get("gear2", P.GOLD))):
            ctx.move_to(hx - 2, hy + side * 4)
            ctx.curve_to(hx - 14, hy + side * 16, hx - 22, hy + side * 14, hx - 26, hy + side * 20)
            ctx.line_to(hx - 4, hy + side * 11)
            ctx.close_path()
            P.set_color(ctx, P.INK)
            ctx.set_line_width(2)
            ctx.stroke_preserve()
            P.set_color(ctx, col)
            ctx.fill()
            _blob(ctx, hx - 26, hy + side * 20, 3.5, 3.5, P.GOLD, lw=1.2)
    elif kind == "bald":
        _blob(ctx, hx, hy, r, r, skin, light=P.shade(skin, 1.3))
        if look.get("shades"):
            P.set_color(ctx, P.INK)
            ctx.set_line_width(4)
            ctx.arc(hx, hy, r - 1, -0.9, 0.9)
            ctx.stroke()
            return
    _eyes(ctx, hx, hy, eyes, down, fwd=10, spread=4.5, r=1.6)


# The twenty roles of the hero, in role-number order. Each differs in colour, headgear
# and cape, so players tell them apart on the roles screen and on the map.
ROLES = [
    dict(name="SHADE", body=P.rgb("#2b3550"), gear=P.rgb("#394a72"), head="hood",
         cape=P.rgb("#1f2a48"), eyes=P.TEAL),
    dict(name="FOX", body=P.rgb("#7a3a1c"), gear=P.rgb("#e0742a"), head="ears",
         cape=None, eyes=P.GOLD, extra="tail"),
    dict(name="VIPER", body=P.rgb("#1f4a2e"), gear=P.rgb("#2f8a4a"), head="hood",
         cape=P.rgb("#173d26"), eyes=P.rgb("#e8f05a")),
    dict(name="RAVEN", body=P.rgb("#1c1a26"), gear=P.rgb("#26232f"), head="hat",
         cape=P.rgb("#3a2450"), band=P.rgb("#6a3fd0"), feather=P.rgb("#9a7ad8")),
    dict(name="EMBER", body=P.rgb("#2a2a33"), gear=P.rgb("#d8343f"), head="bandana",
         cape=None, eyes=P.AMBER, weapon="katana"),
    dict(name="FROST", body=P.rgb("#8fb4d8"), gear=P.rgb("#e4f0fa"), head="hood",
         cape=P.rgb("#5f8fc8"), eyes=P.rgb("#7fe8ff"), blade=P.rgb("#bff4ff")),
    dict(name="MONK", body=P.rgb("#d8782a"), gear=P.rgb("#a0401a"), head="topknot",
         cape=None, hair=P.rgb("#3a2416"), weapon="staff", orb=P.AMBER),
    dict(name="KNIGHT", body=P.rgb("#8a94a8"), gear=P.rgb("#b8c2d6"), head="knight",
         cape=P.rgb("#b02a34"), crest=P.ROSE, weapon="katana"),
    dict(name="JESTER", body=P.rgb("#5a2f8a"), gear=P.rgb("#8a3fd0"), gear2=P.GOLD,
         head="jester", cape=None, trim=P.GOLD),
    dict(name="PHANTOM", body=P.rgb("#15131c"), gear=P.rgb("#1e1b26"), head="mask",
         cape=P.rgb("#8a1424"), eyes=P.ROSE),
    dict(name="RONIN", body=P.rgb("#27306a"), gear=P.rgb("#e8e8f0"), head="headband",
         cape=None, hair=P.rgb("#111118"), weapon="katana", trim=P.rgb("#b02a34")),
    dict(name="WITCH", body=P.rgb("#3a1f5a"), gear=P.rgb("#5a2f8a"), head="wizard",
         cape=P.rgb("#6a3fd0"), weapon="staff", orb=P.rgb("#c89aff")),
    dict(name="CORSAIR", body=P.rgb("#6a2228"), gear=P.rgb("#3a2a1e"), head="tricorn",
         cape=None, trim=P.GOLD, weapon="katana"),
    dict(name="AUTOMATON", body=P.rgb("#6a7488"), gear=P.rgb("#8a94a8"), head="robot",
         cape=None, eyes=P.ROSE, trim=P.rgb("#3a4150"), glove=P.rgb("#4a5266")),
    dict(name="KING", body=P.rgb("#8a2a4a"), gear=P.GOLD, head="crown",
         cape=P.rgb("#5a1a7a"), trim=P.GOLD, weapon="katana", blade=P.GOLD),
    dict(name="NIGHTCAT", body=P.rgb("#24242c"), gear=P.rgb("#33333f"), head="ears",
         cape=None, eyes=P.rgb("#b8f05a"), extra="tail"),
    dict(name="BANDIT", body=P.rgb("#5a4a3a"), gear=P.rgb("#3a3a44"), head="cap",
         cape=P.rgb("#4a3a2a"), eyes=P.AMBER, badge=P.ROSE),
    dict(name="DRUID", body=P.rgb("#3a4a22"), gear=P.rgb("#5a3a22"), head="leafhood",
         cape=P.rgb("#2f5a2a"), eyes=P.rgb("#b8f05a"), weapon="staff",
         orb=P.rgb("#9fff7a")),
    dict(name="SPARK", body=P.rgb("#e0c030"), gear=P.rgb("#3fe0f0"), head="mohawk",
         cape=None, trim=P.rgb("#1a1a20"), hair=P.rgb("#1a1a20")),
    dict(name="NOMAD", body=P.rgb("#8a6a42"), gear=P.rgb("#e0cfa0"), head="turban",
         cape=P.rgb("#b0905a"), jewel=P.ROSE, weapon="katana"),
]

# The guards: seven kinds and the reward guard, each in its own uniform, gun forward.
GUARDS = [
    dict(name="WATCHMAN", body=P.rgb("#4a5a78"), gear=P.rgb("#243050"), head="cap",
         weapon="gun", badge=P.GOLD, eyes=P.WHITE),
    dict(name="SOLDIER", body=P.rgb("#4a5a2a"), gear=P.rgb("#5f7036"), head="helmet",
         weapon="gun", eyes=P.WHITE),
    dict(name="RIOT", body=P.rgb("#22252e"), gear=P.rgb("#33373f"), head="riot",
         weapon="gun", visor=P.TEAL, wide=1.1),
    dict(name="BERET", body=P.rgb("#5a4030"), gear=P.rgb("#b02a34"), head="beret",
         weapon="gun", eyes=P.WHITE),
    dict(name="OFFICER", body=P.rgb("#1f2a4a"), gear=P.rgb("#141c34"), head="cap",
         weapon="gun", badge=P.GOLD, epaulettes=P.GOLD, eyes=P.WHITE),
    dict(name="AGENT", body=P.rgb("#15151a"), gear=P.rgb("#15151a"), head="bald",
         weapon="gun", shades=True, trim=P.rgb("#e8e8f0"), skin=P.rgb("#c8946a")),
    dict(name="HEAVY", body=P.rgb("#4a3a5a"), gear=P.rgb("#5a4a6a"), head="helmet",
         weapon="heavy", wide=1.25, eyes=P.WHITE),
]
REWARD_GUARD = dict(name="GOLD GUARD", body=P.rgb("#c8962a"), gear=P.rgb("#f0c040"),
                    head="cap", weapon="none", extra="sack", badge=P.ROSE, eyes=P.WHITE,
                    trim=P.rgb("#7a5a10"))
