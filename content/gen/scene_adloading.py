"""The ad cover "Scene_AD_Loading.csb": a full-screen dark cover (root at the origin, as
added by the game, tall enough for tall screens) with a spinner and "LOADING". One pass
of its timeline is 60 frames: the cover asks for the advertisement after one second."""

import math

import csb as C
import paint as P

USED_BY = "ad cover (`LayerAdLoading`)"


def spinner():
    c = P.Canvas(120, 120)
    ctx = c.ctx
    for i in range(12):
        a = i * math.pi / 6
        ctx.set_line_cap(1)
        ctx.set_line_width(9)
        P.set_color(ctx, P.TEAL, 0.15 + 0.85 * i / 11)
        ctx.move_to(60 + 30 * math.cos(a), 60 + 30 * math.sin(a))
        ctx.line_to(60 + 48 * math.cos(a), 60 + 48 * math.sin(a))
        ctx.stroke()
    return c


def jobs():
    return [(build_cover, ())]


def build_cover(out):
    out.png("res/effects/spinner.png", spinner())
    out.png("res/effects/word_loading.png", P.text_picture("LOADING", 34, P.CREAM))
    tl = C.Timeline()
    tl.anim("animation0", 0, 60)
    tl.track("Sprite_spinner", "rotation", [(0, 0), (60, 360)])
    tl.track("Sprite_word", "opacity", [(0, 255, "sineOut"), (30, 120, "sineIn"), (60, 255)])
    root = C.node("Scene_AD_Loading", (0, 0), [
        C.panel("Panel_cover", (0, -200), (720, 1900), (5, 8, 18), 235, anchor=[0, 0]),
        C.sprite("Sprite_spinner", "res/effects/spinner.png", (360, 680)),
        C.sprite("Sprite_word", "res/effects/word_loading.png", (360, 570)),
    ], size=[720, 1280])
    out.csb("Scene_AD_Loading.csb", C.scene(root, tl))
