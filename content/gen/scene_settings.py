"""The settings panel "Scene_UI_Set.csb": "Panel_bg", the close button Button_0, the
switches Button_1 (sound effects), Button_2 (music), Button_3 (vibration), whose pictures
the panel swaps between "res/setting/*_on.png" and "*_off.png", and Button_4, which opens
the rate dialog. Each switch picture carries its icon, its name and an ON/OFF toggle."""

import math

import common_ui as U
import csb as C
import paint as P

USED_BY = "settings panel (`LayerPause`)"


SWITCH = (460, 110)


def _speaker(ctx, cx, cy, s, on):
    P.set_color(ctx, P.CREAM)
    ctx.move_to(cx - s * 0.4, cy - s * 0.15)
    ctx.line_to(cx - s * 0.2, cy - s * 0.15)
    ctx.line_to(cx + s * 0.05, cy - s * 0.38)
    ctx.line_to(cx + s * 0.05, cy + s * 0.38)
    ctx.line_to(cx - s * 0.2, cy + s * 0.15)
    ctx.line_to(cx - s * 0.4, cy + s * 0.15)
    ctx.close_path()
    ctx.fill()
    ctx.set_line_width(s * 0.07)
    if on:
        for r in (0.2, 0.34):
            ctx.arc(cx + s * 0.08, cy, s * r, -0.9, 0.9)
            ctx.stroke()
    else:
        P.set_color(ctx, P.ROSE)
        ctx.move_to(cx + s * 0.15, cy - s * 0.15)
        ctx.line_to(cx + s * 0.4, cy + s * 0.15)
        ctx.move_to(cx + s * 0.4, cy - s * 0.15)
        ctx.line_to(cx + s * 0.15, cy + s * 0.15)
        ctx.stroke()


def _note(ctx, cx, cy, s, on):
    P.set_color(ctx, P.CREAM)
    ctx.set_line_width(s * 0.08)
    ctx.move_to(cx - s * 0.12, cy + s * 0.25)
    ctx.line_to(cx - s * 0.12, cy - s * 0.32)
    ctx.line_to(cx + s * 0.3, cy - s * 0.4)
    ctx.line_to(cx + s * 0.3, cy + s * 0.17)
    ctx.stroke()
    for x, y in ((cx - s * 0.22, cy + s * 0.27), (cx + s * 0.2, cy + s * 0.19)):
        ctx.save()
        ctx.translate(x, y)
        ctx.scale(1.3, 1)
        ctx.arc(0, 0, s * 0.1, 0, 2 * math.pi)
        ctx.restore()
        ctx.fill()
    if not on:
        P.set_color(ctx, P.ROSE)
        ctx.set_line_width(s * 0.08)
        ctx.move_to(cx - s * 0.4, cy + s * 0.4)
        ctx.line_to(cx + s * 0.4, cy - s * 0.4)
        ctx.stroke()


def _phone(ctx, cx, cy, s, on):
    P.rounded_rect(ctx, cx - s * 0.18, cy - s * 0.32, s * 0.36, s * 0.64, s * 0.06)
    P.set_color(ctx, P.CREAM)
    ctx.fill()
    P.rounded_rect(ctx, cx - s * 0.12, cy - s * 0.24, s * 0.24, s * 0.42, s * 0.03)
    P.set_color(ctx, P.NIGHT2)
    ctx.fill()
    ctx.set_line_width(s * 0.06)
    P.set_color(ctx, P.CREAM if on else P.ROSE)
    for side in (-1, 1):
        for k in (0.28, 0.4):
            if on:
                ctx.move_to(cx + side * s * k, cy - s * 0.18)
                ctx.line_to(cx + side * s * (k + 0.04), cy)
                ctx.line_to(cx + side * s * k, cy + s * 0.18)
                ctx.stroke()
    if not on:
        ctx.move_to(cx - s * 0.4, cy + s * 0.4)
        ctx.line_to(cx + s * 0.4, cy - s * 0.4)
        ctx.stroke()


def switch_picture(label, icon, on):
    w, h = SWITCH
    c = P.Canvas(w, h)
    ctx = c.ctx
    P.rounded_rect(ctx, 4, 8, w - 8, h - 12, 30)
    P.set_color(ctx, P.INK, 0.6)
    ctx.fill()
    P.rounded_rect(ctx, 4, 4, w - 8, h - 12, 30)
    P.set_color(ctx, P.INK)
    ctx.fill()
    P.rounded_rect(ctx, 8, 8, w - 16, h - 20, 26)
    ctx.set_source(P.vgrad(8, h - 12, [(0, P.SLATE), (1, P.NIGHT3)]))
    ctx.fill()
    ctx.arc(58, h / 2 - 4, 34, 0, 2 * math.pi)
    P.set_color(ctx, P.NIGHT1)
    ctx.fill()
    icon(ctx, 58, h / 2 - 4, 54, on)
    P.text(ctx, label, 108, h / 2 - 4, 30, P.CREAM, align="left", max_w=190)
    # the toggle
    tx, ty, tw, th = w - 142, h / 2 - 26, 118, 44
    P.rounded_rect(ctx, tx, ty, tw, th, 22)
    P.set_color(ctx, P.INK)
    ctx.fill()
    P.rounded_rect(ctx, tx + 3, ty + 3, tw - 6, th - 6, 19)
    ctx.set_source(P.vgrad(ty, ty + th, [(0, P.rgb("#5ff0c8")), (1, P.TEAL_D)]) if on else
                   P.vgrad(ty, ty + th, [(0, P.rgb("#5a6078")), (1, P.rgb("#33384a"))]))
    ctx.fill()
    knob = tx + tw - 22 if on else tx + 22
    ctx.arc(knob, ty + th / 2, 17, 0, 2 * math.pi)
    P.set_color(ctx, P.INK)
    ctx.fill()
    ctx.arc(knob, ty + th / 2, 14, 0, 2 * math.pi)
    P.set_color(ctx, P.WHITE)
    ctx.fill()
    P.text(ctx, "ON" if on else "OFF", tx + (38 if on else tw - 40), ty + th / 2, 18,
           P.WHITE if on else P.rgb("#c8ccd8"))
    return c


def jobs():
    return [(build_settings, ())]


def build_settings(out):
    for key, label, icon in (("sound", "SOUND", _speaker), ("music", "MUSIC", _note),
                             ("shock", "VIBRATION", _phone)):
        for on in (True, False):
            out.png(f"res/setting/{key}_{'on' if on else 'off'}.png",
                    switch_picture(label, icon, on))
    out.png("res/setting/frame.png", P.frame(580, 760, "SETTINGS"))

    def rate_content(c, cx, cy, state):
        P.star(c.ctx, cx - 100, cy, 24, P.GOLD, lw=3)
        P.text(c.ctx, "RATE US", cx + 24, cy, 36, P.WHITE)
    rate = U.write_button(out, "res/setting/btn_rate", P.button_set(400, 110, "amber",
                                                                   rate_content))
    switches = []
    for i, key in ((1, "sound"), (2, "music"), (3, "shock")):
        y = 810 - (i - 1) * 136
        on = f"res/setting/{key}_on.png"
        switches.append(C.button(f"Button_{i}", (360, y), on, on, on, tag=i))
    root = C.node("Scene_UI_Set", (0, 0), [
        C.dim_background(),
        C.sprite("Sprite_frame", "res/setting/frame.png", (360, 640)),
        U.close_button("Button_0", (596, 980), tag=0),
        *switches,
        C.button("Button_4", (360, 385), tag=4, **rate),
    ], size=[720, 1280])
    out.csb("Scene_UI_Set.csb", C.scene(root, C.Timeline().anim("animation0", 0, 0)))
