"""The logo scene "Scene_Logo.csb": the night backdrop, the title and a hooded figure
under the moon; its timeline (240 frames, the time the logo stays up) fades them in and
then holds."""

import math

import common_ui as U
import csb as C
import paint as P

USED_BY = "logo screen (`LayerLogo`); its backdrop also on the home screen"


BG = "res/ui_main/bg_night.png"
TITLE = "res/ui_main/title.png"


def title_picture(size=104):
    c = P.text_picture("NIGHTVANE", size, fill_grad=[(0, P.WHITE), (0.55, P.rgb("#bff7ee")),
                                                     (1, P.TEAL)], pad=14)
    return c


def _silhouette(ctx, col):
    P.set_color(ctx, col)
    # cape
    ctx.move_to(150, 110)
    ctx.curve_to(90, 140, 40, 200, 10, 290)
    ctx.curve_to(70, 270, 120, 280, 170, 300)
    ctx.line_to(190, 200)
    ctx.close_path()
    ctx.fill()
    # body, crouched
    ctx.move_to(140, 110)
    ctx.curve_to(200, 110, 220, 180, 210, 250)
    ctx.line_to(240, 300)
    ctx.line_to(120, 300)
    ctx.curve_to(120, 240, 110, 160, 140, 110)
    ctx.fill()
    # hood
    ctx.arc(165, 90, 40, 0, 2 * math.pi)
    ctx.fill()
    ctx.move_to(130, 80)
    ctx.curve_to(120, 40, 150, 30, 175, 45)
    ctx.line_to(150, 90)
    ctx.fill()


def hooded(ledge=True):
    """A side-view silhouette of the hero crouched on a ledge, cape in the wind, with a
    rim of moonlight on its right side so it stands out from the night sky."""
    c = P.Canvas(300, 320)
    ctx = c.ctx
    ctx.save()
    ctx.translate(3, -2)
    _silhouette(ctx, P.rgb("#9fd8ff") + (0.55,))
    ctx.restore()
    _silhouette(ctx, P.rgb("#04060e"))
    # glowing eyes
    for x in (178, 194):
        P.glow(ctx, x, 92, 12, P.TEAL, 0.9)
        P.set_color(ctx, P.rgb("#e8fffb"))
        ctx.arc(x, 92, 2.6, 0, 2 * math.pi)
        ctx.fill()
    if ledge:
        ctx.rectangle(0, 298, 300, 22)
        P.set_color(ctx, P.rgb("#0b1226"))
        ctx.fill()
    return c


def jobs():
    return [(build_logo, ())]


def build_logo(out):
    out.png(BG, U.night_sky())
    out.png(TITLE, title_picture())
    out.png("res/ui_main/hooded.png", hooded())
    out.png("res/ui_main/subtitle.png", P.text_picture("A STEALTH TALE OF THE NIGHT", 28,
                                                       P.rgb("#9fb7e0")))
    out.png("res/ui_main/loading.png", P.text_picture("LOADING...", 24, P.STEEL))
    tl = C.Timeline()
    tl.anim("animation0", 0, 240)
    tl.track("Sprite_title", "opacity", [(0, 0), (20, 0), (70, 255)])
    tl.track("Sprite_title", "scale", [(0, [0.85, 0.85]), (20, [0.85, 0.85], "sineOut"),
                                       (70, [1, 1])])
    tl.track("Sprite_hood", "position", [(0, [360, 250], "sineOut"), (60, [360, 320])])
    tl.track("Sprite_hood", "opacity", [(0, 0), (50, 255)])
    tl.track("Sprite_sub", "opacity", [(0, 0), (60, 0), (100, 255)])
    tl.track("Sprite_loading", "opacity", [(0, 0), (100, 0), (130, 255, "sineIn"),
                                           (160, 90, "sineOut"), (190, 255, "sineIn"),
                                           (220, 90)])
    root = C.node("Scene_Logo", (0, 0), [
        C.sprite("Sprite_bg", BG, (360, 0), anchor=[0.5, 0]),
        C.sprite("Sprite_hood", "res/ui_main/hooded.png", (360, 320), opacity=0),
        C.sprite("Sprite_title", TITLE, (360, 820), opacity=0),
        C.sprite("Sprite_sub", "res/ui_main/subtitle.png", (360, 730), opacity=0),
        C.sprite("Sprite_loading", "res/ui_main/loading.png", (360, 110), opacity=0),
    ], size=[720, 1280])
    out.csb("Scene_Logo.csb", C.scene(root, tl))
