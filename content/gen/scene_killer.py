"""The level's head-up display "Scene_UI_Killer.csb" and the mini-map's scan animation
"Node_min_map_ani.csb". The HUD root spans the 720 x 1280 design from (0, 0); the level
moves it up on tall screens. "Panel_min_map" is 86 x 90 with its origin at its
bottom-left, which is the space the level places "Sprite_hero" and the guard dots in
("res/gamerun/minmap/p_enemy.png"), over the walls it paints at the start of a level
into "res/gamerun/minmap/walls.png": a clear picture that only keeps room for them in the
level's atlas, where the packing left room (so no other frame moves), one and a half times
the mini-map's size: a screen of up to 1.5 pixels a design unit shows them pixel for pixel,
a denser one a little enlarged. "LoadingBar_life" shows the hero's life; "Sprite_alarm"
(hidden until the level shows it) marks a running alarm, "LoadingBar_alarm" its time left."""

import math

import csb as C
import fonts as F
import paint as P

USED_BY = "level HUD and mini-map (`LayerKiller`)"


MINI = (86, 90)
# Every piece of the HUD lies at y >= 1160, inside the top bar: when the camera rests at
# the top of a map, that is over the map's two top rows (the top 40 px hidden above the
# screen), which the maps keep free of guards; anywhere else it lies over rows more than
# 500 px above the hero, out of every guard's reach of it.
MINI_AT = (610, 1174)  # bottom-left corner of the mini-map on the design screen
PILL_Y = 1236  # the centre line of the two pills
LIFE_Y = 1178  # the life bar under the level pill, the alarm mark under the kill counter
KILL_X = 316  # the kill counter's left edge, clear of the start banners at the left


def top_bar():
    # See-through: the map's top strip (and a guard standing in it) shows under the bar;
    # only the pills on it hide what lies below.
    c = P.Canvas(720, 120)
    ctx = c.ctx
    ctx.set_source(P.vgrad(0, 120, [(0, P.NIGHT0 + (0.45,)), (0.6, P.NIGHT1 + (0.18,)),
                                    (1, P.NIGHT1 + (0.0,))]))
    ctx.rectangle(0, 0, 720, 120)
    ctx.fill()
    return c


PILL_H = 64


def pill(w, word=None, skull=False):
    """One of the top bar's two pills, the level's and the kill counter's; the level
    counts each as a piece of the HUD that hides the map under it."""
    c = P.Canvas(w + 4, PILL_H + 4)
    ctx = c.ctx
    P.rounded_rect(ctx, 2, 2, w, PILL_H, PILL_H / 2)
    P.set_color(ctx, P.INK, 0.55)
    ctx.fill()
    P.rounded_rect(ctx, 5, 5, w - 6, PILL_H - 6, PILL_H / 2 - 3)
    P.set_color(ctx, P.TEAL_D, 0.55)
    ctx.set_line_width(3)
    ctx.stroke()
    if word:
        P.text(ctx, word, 66, 2 + PILL_H / 2, 28, P.GOLD)
    if skull:
        P.skull_icon(ctx, 48, 2 + PILL_H / 2, 40)
    return c


LIFE_BAR = (150, 14)  # the fill, drawn white: the level tints it by the hero's life


def life_track():
    w, h = LIFE_BAR[0] + 52, LIFE_BAR[1] + 14
    c = P.Canvas(w, h)
    ctx = c.ctx
    P.rounded_rect(ctx, 1, 1, w - 2, h - 2, (h - 2) / 2)
    P.set_color(ctx, P.INK, 0.7)
    ctx.fill()
    P.rounded_rect(ctx, 44, 7, LIFE_BAR[0], LIFE_BAR[1], LIFE_BAR[1] / 2)
    P.set_color(ctx, P.NIGHT3, 0.9)
    ctx.fill()
    heart(ctx, 22, h / 2, 11)
    return c


def heart(ctx, cx, cy, r):
    ctx.move_to(cx, cy + r)
    ctx.curve_to(cx - 2.2 * r, cy - 0.2 * r, cx - 0.9 * r, cy - 1.7 * r, cx, cy - 0.6 * r)
    ctx.curve_to(cx + 0.9 * r, cy - 1.7 * r, cx + 2.2 * r, cy - 0.2 * r, cx, cy + r)
    ctx.close_path()
    P.set_color(ctx, P.ROSE)
    ctx.fill_preserve()
    P.set_color(ctx, P.INK)
    ctx.set_line_width(1.5)
    ctx.stroke()


def life_fill():
    c = P.Canvas(*LIFE_BAR)
    P.rounded_rect(c.ctx, 0, 0, LIFE_BAR[0], LIFE_BAR[1], LIFE_BAR[1] / 2)
    c.ctx.set_source(P.vgrad(0, LIFE_BAR[1], [(0, P.WHITE + (1,)), (1, (0.78, 0.78, 0.78, 1))]))
    c.ctx.fill()
    return c


ALARM_BAR = (120, 10)  # the time the alarm has left


def alarm_mark():
    """The alarm's mark: a red pill with a siren lamp and the word, shown while the alarm
    runs (the guards hurry and some hunt); the bar under the word is the time left."""
    w, h = 250, 34
    c = P.Canvas(w, h)
    ctx = c.ctx
    P.rounded_rect(ctx, 1, 1, w - 2, h - 2, (h - 2) / 2)
    P.set_color(ctx, P.INK, 0.8)
    ctx.fill()
    P.rounded_rect(ctx, 3, 3, w - 6, h - 6, (h - 6) / 2)
    ctx.set_source(P.vgrad(3, h - 3, [(0, P.rgb("#ff6a4d")), (1, P.rgb("#b3261e"))]))
    ctx.fill()
    # the lamp: a dome with two rays
    cx, cy = 22, h / 2 + 2
    ctx.arc(cx, cy, 9, math.pi, 2 * math.pi)
    ctx.close_path()
    P.set_color(ctx, P.rgb("#ffe08a"))
    ctx.fill_preserve()
    P.set_color(ctx, P.INK)
    ctx.set_line_width(1.5)
    ctx.stroke()
    ctx.rectangle(cx - 11, cy, 22, 4)
    ctx.fill()
    ctx.set_line_width(2)
    P.set_color(ctx, P.rgb("#ffe08a"))
    for dx in (-1, 1):
        ctx.move_to(cx + dx * 12, cy - 8)
        ctx.line_to(cx + dx * 16, cy - 12)
        ctx.stroke()
    P.text(ctx, "ALARM", 72, h / 2, 20, P.WHITE)
    bx = w - ALARM_BAR[0] - 14
    P.rounded_rect(ctx, bx, (h - ALARM_BAR[1]) / 2, ALARM_BAR[0], ALARM_BAR[1], ALARM_BAR[1] / 2)
    P.set_color(ctx, P.INK, 0.6)
    ctx.fill()
    return c


def alarm_fill():
    c = P.Canvas(*ALARM_BAR)
    P.rounded_rect(c.ctx, 0, 0, ALARM_BAR[0], ALARM_BAR[1], ALARM_BAR[1] / 2)
    P.set_color(c.ctx, P.rgb("#ffe08a"))
    c.ctx.fill()
    return c


WALLS_ROOM = 1.5  # pixels a design unit the mini-map's walls picture has room for


def walls_room():
    return P.Canvas(round(MINI[0] * WALLS_ROOM), round(MINI[1] * WALLS_ROOM))  # clear


def mini_frame():
    c = P.Canvas(MINI[0] + 24, MINI[1] + 24)
    ctx = c.ctx
    P.rounded_rect(ctx, 2, 2, c.w - 4, c.h - 4, 12)
    P.set_color(ctx, P.INK)
    ctx.fill()
    P.rounded_rect(ctx, 5, 5, c.w - 10, c.h - 10, 10)
    P.set_color(ctx, P.TEAL_D)
    ctx.fill()
    ctx.set_operator(P.cairo.OPERATOR_CLEAR)
    ctx.rectangle(12, 12, MINI[0], MINI[1])
    ctx.fill()
    return c


def dot(col, r):
    c = P.Canvas(r * 4, r * 4)
    P.glow(c.ctx, r * 2, r * 2, r * 2, col, 0.6)
    c.ctx.arc(r * 2, r * 2, r, 0, 2 * math.pi)
    P.set_color(c.ctx, P.shade(col, 1.3))
    c.ctx.fill()
    return c


def hero_mark():
    c = P.Canvas(22, 22)
    ctx = c.ctx
    ctx.move_to(20, 11)
    ctx.line_to(3, 3)
    ctx.line_to(7, 11)
    ctx.line_to(3, 19)
    ctx.close_path()
    P.set_color(ctx, P.INK)
    ctx.set_line_width(2.5)
    ctx.stroke_preserve()
    P.set_color(ctx, P.AMBER)
    ctx.fill()
    return c


def scan_line():
    c = P.Canvas(MINI[0], 10)
    ctx = c.ctx
    ctx.set_source(P.vgrad(0, 10, [(0, P.TEAL + (0.0,)), (0.7, P.TEAL + (0.55,)),
                                   (1, P.TEAL + (0.0,))]))
    ctx.rectangle(0, 0, MINI[0], 10)
    ctx.fill()
    return c


def jobs():
    return [(build_hud, ()), (build_minimap_ani, ())]


def build_hud(out):
    out.png("res/gamerun/hud_top.png", top_bar())
    out.png("res/gamerun/pill_lv.png", pill(230, word="LEVEL"))
    out.png("res/gamerun/pill_kill.png", pill(250, skull=True))
    out.png("res/gamerun/minmap/frame.png", mini_frame())
    out.png("res/gamerun/minmap/p_enemy.png", dot(P.ROSE, 3))
    out.png("res/gamerun/minmap/p_hero.png", hero_mark())
    out.png("res/gamerun/minmap/walls.png", walls_room())
    out.png("res/gamerun/life_track.png", life_track())
    out.png("res/gamerun/life_fill.png", life_fill())
    out.png("res/gamerun/alarm_mark.png", alarm_mark())
    out.png("res/gamerun/alarm_fill.png", alarm_fill())
    panel = P.Canvas(*MINI)
    panel.ctx.set_source_rgba(8 / 255, 22 / 255, 34 / 255, 0.96)
    panel.ctx.paint()
    out.png("res/gamerun/minmap/panel.png", panel)
    cx, cy = MINI_AT[0] + MINI[0] / 2, MINI_AT[1] + MINI[1] / 2
    root = C.node("Scene_UI_Killer", (0, 0), [
        C.sprite("Sprite_top", "res/gamerun/hud_top.png", (360, 1220)),
        C.sprite("Sprite_pill_lv", "res/gamerun/pill_lv.png", (16 + 230 / 2, PILL_Y)),
        C.sprite("Sprite_pill_kill", "res/gamerun/pill_kill.png", (KILL_X + 250 / 2, PILL_Y)),
        C.atlas("AtlasLabel_Lv", (134, PILL_Y), F.LEVEL, "1", anchor=[0, 0.5], scale=0.7),
        C.atlas("AtlasLabel_enemy_num", (KILL_X + 76, PILL_Y), F.COUNT, "0/1", anchor=[0, 0.5],
                scale=1.1),
        # The hero's life, under the level pill; the level sets and tints the fill.
        C.sprite("Sprite_life_track", "res/gamerun/life_track.png", (117, LIFE_Y), children=[
            C.loadingbar("LoadingBar_life", "res/gamerun/life_fill.png",
                         (44 + LIFE_BAR[0] / 2, 7 + LIFE_BAR[1] / 2), percent=100),
        ]),
        # Shown by the level while the alarm runs; its bar is the time left.
        C.sprite("Sprite_alarm", "res/gamerun/alarm_mark.png", (KILL_X + 125, LIFE_Y),
                 visible=False, children=[
            C.loadingbar("LoadingBar_alarm", "res/gamerun/alarm_fill.png",
                         (250 - 14 - ALARM_BAR[0] / 2, 17), percent=100),
        ]),
        # The panel is white with a dark picture: the engine passes a node's colour and
        # opacity on to its children, and the hero mark and guard dots live in the panel.
        C.panel("Panel_min_map", MINI_AT, list(MINI), (255, 255, 255), 255, anchor=[0, 0],
                image="res/gamerun/minmap/panel.png", children=[
            C.file("ProjectNode_m", "Node_min_map_ani.csb", (0, 0)),
            C.sprite("Sprite_hero", "res/gamerun/minmap/p_hero.png", (43, 45), z=1),
        ]),
        C.sprite("Sprite_min_frame", "res/gamerun/minmap/frame.png", (cx, cy)),
    ])
    out.csb("Scene_UI_Killer.csb", C.scene(root, C.Timeline().anim("animation0", 0, 0)))


def build_minimap_ani(out):
    out.png("res/gamerun/minmap/scan.png", scan_line())
    tl = C.Timeline()
    tl.anim("animation0", 0, 120)
    tl.track("Sprite_scan", "position", [(0, [43, 0]), (120, [43, 90])])
    tl.track("Sprite_scan", "opacity", [(0, 0), (20, 255), (100, 255), (120, 0)])
    root = C.node("Node_min_map_ani", (0, 0), [
        C.sprite("Sprite_scan", "res/gamerun/minmap/scan.png", (43, 0), opacity=0)])
    out.csb("Node_min_map_ani.csb", C.scene(root, tl))
