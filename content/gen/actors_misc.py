"""The door ("res/roles/Node_Door_0.csb"), the diamond ("res/roles/Node_Zuan_0.csb") and
the hero's hit flash ("res/roles/Node_player_hurt.csb").

Door: animation0 opens it once (30 frames), animation1 flashes the opened door once (30),
animation2 glows for good (60, loop); animation3 shows it shut (loop).
Diamond: animation0 twinkles (36 frames a cycle; a diamond waits one cycle before it flies),
animation1 is the flight (45 frames, longer than the 20-frame flight so the flight itself
ends it), animation2 idles (loop), animation3 bursts and vanishes (14 frames, once).
"""

import math

import common_ui as U
import csb as C
import paint as P

USED_BY = "level: the door, the diamonds, the hero's hit effect (effect 12)"


def door_pic(stage):
    """stage 0 shut, 1 ajar, 2 open; an 80 x 80 hatch in a stone frame seen from above."""
    c = P.Canvas(80, 80)
    ctx = c.ctx
    P.rounded_rect(ctx, 2, 2, 76, 76, 8)
    P.set_color(ctx, P.INK)
    ctx.fill()
    P.rounded_rect(ctx, 5, 5, 70, 70, 6)
    ctx.set_source(P.vgrad(5, 75, [(0, P.rgb("#5d6b8f")), (1, P.rgb("#36425f"))]))
    ctx.fill()
    # the opening: teal light spills out as the hatch opens
    P.rounded_rect(ctx, 13, 13, 54, 54, 4)
    P.set_color(ctx, P.rgb("#06231f"))
    ctx.fill()
    if stage > 0:
        P.glow(ctx, 40, 40, 30 + stage * 6, P.TEAL, 0.45 + 0.2 * stage)
    gap = (0, 10, 22)[stage]
    for side in (-1, 1):
        w = 27 - gap * 0.8
        x0 = 40 + gap if side > 0 else 13
        P.rounded_rect(ctx, x0, 13, w, 54, 3)
        P.set_color(ctx, P.INK)
        ctx.set_line_width(2)
        ctx.stroke_preserve()
        ctx.set_source(P.vgrad(13, 67, [(0, P.rgb("#8a5e36")), (1, P.rgb("#5a3a1e"))]))
        ctx.fill()
        P.set_color(ctx, P.rgb("#3a2412"))
        for i in range(1, 4):
            ctx.rectangle(x0 + 2, 13 + i * 13.5, w - 4, 1.5)
        ctx.fill()
    if stage == 0:
        P.set_color(ctx, P.GOLD)
        ctx.arc(40, 40, 3.5, 0, 2 * math.pi)
        ctx.fill()
    return c


def gem_pic(size=40):
    c = P.Canvas(size, size)
    P.gem(c.ctx, size / 2, size / 2, size * 0.8)
    return c


def trail_pic():
    c = P.Canvas(60, 24)
    ctx = c.ctx
    ctx.move_to(60, 6)
    ctx.line_to(0, 12)
    ctx.line_to(60, 18)
    ctx.close_path()
    g = P.cairo.LinearGradient(0, 0, 60, 0)
    g.add_color_stop_rgba(0, 1, 0.85, 0.4, 0)
    g.add_color_stop_rgba(1, 1, 0.85, 0.4, 0.8)
    ctx.set_source(g)
    ctx.fill()
    return c


def hurt_burst():
    c = P.Canvas(120, 120)
    ctx = c.ctx
    P.glow(ctx, 60, 60, 58, P.ROSE, 0.7)
    for i in range(10):
        a = i * math.pi / 5 + 0.2
        ctx.move_to(60 + 18 * math.cos(a - 0.12), 60 + 18 * math.sin(a - 0.12))
        ctx.line_to(60 + 54 * math.cos(a), 60 + 54 * math.sin(a))
        ctx.line_to(60 + 18 * math.cos(a + 0.12), 60 + 18 * math.sin(a + 0.12))
        ctx.close_path()
        P.set_color(ctx, P.rgb("#ffd0c8"), 0.9)
        ctx.fill()
    return c


def jobs():
    return [(build_door, ()), (build_zuan, ()), (build_hurt, ())]


def build_door(out):
    for s in range(3):
        out.png(f"res/roles/door_{s}.png", door_pic(s))
    out.png("res/roles/glow_teal.png", U.glow_pic(128, P.TEAL))
    d, g = "Sprite_door", "Sprite_glow"
    a = C.Anims({(d, "image"): "res/roles/door_0.png", (g, "opacity"): 0,
                 (g, "scale"): [1, 1]})
    a.add("animation0", 30, {(d, "image"): [(0, "res/roles/door_0.png"),
                                            (12, "res/roles/door_1.png"),
                                            (24, "res/roles/door_2.png")],
                             (g, "opacity"): [(0, 0), (30, 160)]})
    a.add("animation1", 30, {(d, "image"): [(0, "res/roles/door_2.png")],
                             (g, "opacity"): [(0, 160, "sineOut"), (10, 255, "sineIn"),
                                              (30, 170)],
                             (g, "scale"): [(0, [1, 1], "sineOut"), (10, [1.3, 1.3]),
                                            (30, [1, 1])]})
    a.add("animation2", 60, {(d, "image"): [(0, "res/roles/door_2.png")],
                             (g, "opacity"): [(0, 170, "sineOut"), (30, 100, "sineIn"),
                                              (60, 170)]})
    a.add("animation3", 30)
    root = C.node("Node_Door", (0, 0), [
        C.sprite(g, "res/roles/glow_teal.png", (0, 0), opacity=0, blend="additive"),
        C.sprite(d, "res/roles/door_0.png", (0, 0)),
    ])
    out.csb("res/roles/Node_Door_0.csb", C.scene(root, a.timeline()))


def build_zuan(out):
    out.png("res/roles/zuan.png", gem_pic(40))
    out.png("res/roles/zuan_trail.png", trail_pic())
    gem, tr, sp = "Sprite_gem", "Sprite_trail", "Sprite_spark"
    a = C.Anims({(gem, "scale"): [1, 1], (gem, "opacity"): 255, (tr, "visible"): False,
                 (sp, "opacity"): 0, (sp, "scale"): [0.5, 0.5]})
    twinkle = {(gem, "scale"): [(0, [1, 1], "sineOut"), (18, [1.15, 1.15], "sineIn"),
                                (36, [1, 1])],
               (sp, "opacity"): [(0, 0), (14, 230), (26, 0)],
               (sp, "scale"): [(0, [0.4, 0.4]), (20, [0.8, 0.8])]}
    a.add("animation0", 36, twinkle)
    a.add("animation1", 45, {(tr, "visible"): [(0, True)],
                             (gem, "scale"): [(0, [1.1, 1.1]), (45, [0.7, 0.7])]})
    a.add("animation2", 36, twinkle)
    a.add("animation3", 14, {(gem, "opacity"): [(0, 255), (10, 0)],
                             (gem, "scale"): [(0, [1, 1]), (10, [1.5, 1.5])],
                             (sp, "opacity"): [(0, 255), (14, 0)],
                             (sp, "scale"): [(0, [0.6, 0.6]), (14, [1.6, 1.6])]})
    root = C.node("Node_Zuan", (0, 0), [
        C.sprite(tr, "res/roles/zuan_trail.png", (-8, 0), anchor=[1, 0.5], visible=False,
                 blend="additive"),
        C.sprite(gem, "res/roles/zuan.png", (0, 0), rotation=90),
        C.sprite(sp, U.SPARK, (6, 6), opacity=0, blend="additive"),
    ])
    out.csb("res/roles/Node_Zuan_0.csb", C.scene(root, a.timeline()))


def build_hurt(out):
    out.png("res/roles/hurt_burst.png", hurt_burst())
    out.png("res/roles/ring_red.png", U.ring(120, P.ROSE))
    b, r = "Sprite_burst", "Sprite_ring"
    tl = C.Timeline()
    tl.anim("animation0", 0, 30)
    tl.track(b, "scale", [(0, [0.4, 0.4], "sineOut"), (10, [1.0, 1.0]), (30, [1.1, 1.1])])
    tl.track(b, "opacity", [(0, 255), (12, 220), (30, 0)])
    tl.track(r, "scale", [(0, [0.3, 0.3], "sineOut"), (24, [1.2, 1.2])])
    tl.track(r, "opacity", [(0, 255), (24, 0)])
    root = C.node("Node_Hurt", (0, 0), [
        C.sprite(b, "res/roles/hurt_burst.png", (0, 0), blend="additive"),
        C.sprite(r, "res/roles/ring_red.png", (0, 0)),
    ])
    out.csb("res/roles/Node_player_hurt.csb", C.scene(root, tl))
