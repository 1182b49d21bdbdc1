"""The tutorial overlays "Layer_Teach_ID_0..2.csb". The root spans the design screen;
"Panel_bg" darkens it everywhere except under "Sprite_sencil" (a round hole the overlay
moves onto the highlighted cell) and under "res/teach/cone_hole.png", a solid copy of a
guard's sight (apex at its left middle, pointing along +x, as "res/roles/light_cone.png")
that the overlay lays over each living guard's cone so the cones show through the dark, "Node_Click" is the tapping hand on that cell, a hint
says what to do, and "Button_Continue" skips the step. The timeline (90 frames, looping)
pulses the hint and the ring around the hole."""

import math

import cairo

import actors_enemies as E

import common_ui as U
import csb as C
import paint as P

USED_BY = "tutorial overlays (`LayerTeach`)"


# The tutorial map puts a guard on the first and the last highlighted cell.
HINTS = [
    ("TAP THE GUARD", "Reach him outside his light to take him down"),
    ("WELL DONE! MOVE ON", "Tap a cell and the hero walks there"),
    ("ONE MORE GUARD", "Tap him and strike before he sees you"),
]


def hole():
    c = P.Canvas(120, 120)
    ctx = c.ctx
    P.rounded_rect(ctx, 6, 6, 108, 108, 30)
    P.set_color(ctx, P.WHITE)
    ctx.fill()
    return c


def cone_hole():
    c = P.Canvas(E.CONE_W, E.CONE_H)
    ctx = c.ctx
    ax, ay = 0, E.CONE_H / 2
    ctx.move_to(ax, ay)
    ctx.arc(ax, ay, E.CONE_R, -math.pi / 4, math.pi / 4)
    ctx.close_path()
    P.set_color(ctx, P.WHITE)
    ctx.fill()
    return c


def target_marks(size, col):
    """Four corner brackets around the hole, with a soft glow behind them."""
    c = P.Canvas(size, size)
    ctx = c.ctx
    P.glow(ctx, size / 2, size / 2, size / 2, col, 0.15)
    inset, arm, r = 8, size * 0.26, 16
    ctx.set_line_width(8)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    P.set_color(ctx, col)
    for sx in (1, -1):
        for sy in (1, -1):
            ctx.save()
            ctx.translate(size / 2, size / 2)
            ctx.scale(sx, sy)
            edge = size / 2 - inset
            ctx.move_to(-edge, -edge + arm)
            ctx.line_to(-edge, -edge + r)
            ctx.arc(-edge + r, -edge + r, r, 3.14159, 4.71239)
            ctx.line_to(-edge + arm, -edge)
            ctx.restore()
            ctx.stroke()
    return c


def hint_picture(title, sub):
    c = P.Canvas(600, 150)
    ctx = c.ctx
    P.rounded_rect(ctx, 4, 4, 592, 142, 30)
    P.set_color(ctx, P.INK, 0.85)
    ctx.fill()
    P.rounded_rect(ctx, 8, 8, 584, 134, 26)
    P.set_color(ctx, P.TEAL_D)
    ctx.set_line_width(4)
    ctx.stroke()
    P.text(ctx, title, 300, 56, 36, P.GOLD, max_w=560)
    P.text(ctx, sub, 300, 106, 24, P.CREAM, max_w=560)
    return c


def jobs():
    return [(build_shared, ())] + [(build_teach, (i,)) for i in range(3)]


def build_shared(out):
    out.png("res/teach/hole.png", hole())
    out.png("res/teach/cone_hole.png", cone_hole())
    out.png("res/teach/ring.png", target_marks(150, P.TEAL))
    U.write_button(out, "res/teach/btn_skip", P.label_button(180, 76, "slate", "SKIP", 30))


def build_teach(out, step):
    title, sub = HINTS[step]
    out.png(f"res/teach/hint_{step}.png", hint_picture(title, sub))
    tl = C.Timeline()
    tl.anim("animation0", 0, 90)
    tl.track("Sprite_hint", "scale", [(0, [1, 1], "sineOut"), (45, [1.04, 1.04], "sineIn"),
                                      (90, [1, 1])])
    tl.track("Sprite_ring", "scale", [(0, [1.15, 1.15], "sineOut"), (45, [0.95, 0.95], "sineIn"),
                                      (90, [1.15, 1.15])])
    skip = {s: f"res/teach/btn_skip_{s}.png" for s in ("normal", "pressed", "disabled")}
    root = C.node(f"Layer_Teach_ID_{step}", (0, 0), [
        C.panel("Panel_bg", (0, -200), (720, 1900), (2, 4, 12), 175, anchor=[0, 0]),
        C.sprite("Sprite_sencil", "res/teach/hole.png", (360, 640)),
        C.node("Node_Click", (360, 640), [
            C.sprite("Sprite_ring", "res/teach/ring.png", (0, 0), blend="additive"),
            C.file("ProjectNode_hand", "Node_Click.csb", (0, 0), autoplay="animation0"),
        ]),
        C.sprite("Sprite_hint", f"res/teach/hint_{step}.png", (360, 1040)),
        C.button("Button_Continue", (610, 70), tag=0, **skip),
    ], size=[720, 1280])
    out.csb(f"Layer_Teach_ID_{step}.csb", C.scene(root, tl))
