"""Path arrows: "res/path_dir/Node_Dir_%d.csb" (a chevron pointing along direction d) and
"res/path_dir/Node_Dir_End_%d.csb" (the last arrow, with a target ring on the destination
cell one step further along d). Directions: 0 left, 1 right, 2 down, 3 up, 4 left-up,
5 left-down, 6 right-up, 7 right-down; the timeline ("animation0", 40 frames) pulses them."""

import math

import csb as C
import paint as P

USED_BY = "level: path arrows"


STEP = [(-1, 0), (1, 0), (0, -1), (0, 1), (-1, 1), (-1, -1), (1, 1), (1, -1)]
CELL = 80


def rotation(d):
    dx, dy = STEP[d]
    # clockwise degrees for a picture pointing right; y is up in the scene
    return round(-math.degrees(math.atan2(dy, dx)))


def chevron():
    c = P.Canvas(48, 48)
    ctx = c.ctx
    ctx.set_line_cap(1)
    ctx.set_line_join(1)
    for lw, col, a in ((11, P.INK, 0.6), (6, P.TEAL, 1.0)):
        ctx.move_to(14, 10)
        ctx.line_to(32, 24)
        ctx.line_to(14, 38)
        ctx.set_line_width(lw)
        P.set_color(ctx, col, a)
        ctx.stroke()
    return c


def target():
    c = P.Canvas(72, 72)
    ctx = c.ctx
    P.glow(ctx, 36, 36, 34, P.TEAL, 0.35)
    for r, lw in ((26, 5), (12, 4)):
        ctx.arc(36, 36, r, 0, 2 * math.pi)
        P.set_color(ctx, P.INK, 0.6)
        ctx.set_line_width(lw + 3)
        ctx.stroke_preserve()
        P.set_color(ctx, P.TEAL)
        ctx.set_line_width(lw)
        ctx.stroke()
    return c


def jobs():
    return [(build_arrows, ())]


def build_arrows(out):
    out.png("res/path_dir/chevron.png", chevron())
    out.png("res/path_dir/target.png", target())
    for d in range(8):
        for end in (False, True):
            tl = C.Timeline()
            tl.anim("animation0", 0, 40)
            tl.track("Sprite_arrow", "opacity", [(0, 150, "sineOut"), (20, 255, "sineIn"),
                                                 (40, 150)])
            tl.track("Sprite_arrow", "scale", [(0, [0.9, 0.9], "sineOut"), (20, [1.05, 1.05],
                                                                            "sineIn"),
                                               (40, [0.9, 0.9])])
            kids = [C.sprite("Sprite_arrow", "res/path_dir/chevron.png", (0, 0),
                             rotation=rotation(d), opacity=150)]
            if end:
                dx, dy = STEP[d]
                kids.append(C.sprite("Sprite_target", "res/path_dir/target.png",
                                     (dx * CELL, dy * CELL)))
                tl.track("Sprite_target", "scale", [(0, [1, 1], "sineOut"),
                                                    (20, [0.82, 0.82], "sineIn"), (40, [1, 1])])
            name = f"res/path_dir/Node_Dir_{'End_' if end else ''}{d}.csb"
            out.csb(name, C.scene(C.node("Node_Dir", (0, 0), kids), tl))
