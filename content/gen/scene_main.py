"""The home screen "Scene_UI_Main.csb" and its hero animation "Node_Act_main.csb".

Layout (design 720 x 1280, root at the origin): the title and the settings button
(Button_1) in "Node_title" at the top, the hero on a rooftop with a guard's searchlight
("ProjectNode_Role", animations "animation0" the entrance, then "animation1" looping),
the PLAY button (Button_0, with the level number "AtlasLabel_lv"), the roles entry
(Button_4: the diamond bar "LoadingBar_zuan" and "AtlasLabel_zuan" toward the next role,
and a pedestal at (425, 85) where the home screen puts the selected role), and the three
daily-task rows: containers "Node_Task_1..3" for the task nodes and the claim buttons
"Button_T_1..3" with the award in "AtlasLabel_num" (the third box is the free-diamonds
video)."""

import math

import common_ui as U
import csb as C
import effects
import fonts as F
import paint as P
import scene_logo

USED_BY = "home screen (`LayerMainUI`)"


TASK_ROWS = [278, 186, 94]      # y of the three task rows, box 0 first
PLAY_AT, ROLES_AT = (360, 645), (360, 462)


def play_button():
    w, h = 400, 170

    def content(c, cx, cy, state):
        col = P.WHITE if state != "disabled" else (0.8, 0.8, 0.8)
        P.text(c.ctx, "PLAY", cx, cy - 22, 70, col)
        P.text(c.ctx, "LEVEL", cx - 10, cy + 42, 28, P.rgb("#fff1c8"), align="right")
    return P.button_set(w, h, "amber", content)


def roles_button():
    w, h = 600, 170

    def content(c, cx, cy, state):
        ctx = c.ctx
        P.text(ctx, "ROLES", 200, 36, 36, P.WHITE)
        P.gem(ctx, 92, 78, 30)
        ctx.set_source_surface(U.bar(False).surface, 50, 108)
        ctx.paint()
        # the pedestal where the selected role stands
        ctx.set_source(P.rgrad(425, 92, 10, 72, [(0, P.TEAL + (0.55,)), (1, P.TEAL + (0.0,))]))
        ctx.arc(425, 88, 72, 0, 2 * math.pi)
        ctx.fill()
        ctx.save()
        ctx.translate(425, 112)
        ctx.scale(1, 0.35)
        ctx.arc(0, 0, 62, 0, 2 * math.pi)
        ctx.restore()
        P.set_color(ctx, P.INK, 0.5)
        ctx.fill()
        # The pedestal shows the role in use; the bar counts toward the next one.
        P.text(ctx, "YOUR HERO", 540, 30, 18, P.GOLD, align="right")
    return P.button_set(w, h, "teal", content)


def claim_button(video):
    w, h = 190, 80

    def content(c, cx, cy, state):
        ctx = c.ctx
        col = P.WHITE if state != "disabled" else (0.8, 0.8, 0.8)
        if video:
            P.play_icon(ctx, 36, cy - 2, 36)
            P.text(ctx, "FREE", 118, 22, 22, col)
            P.gem(ctx, 86, 50, 24)
        else:
            P.text(ctx, "CLAIM", cx, 22, 24, col)
            P.gem(ctx, 54, 50, 26)
    return P.button_set(w, h, "amber" if not video else "rose", content)


def settings_button():
    def content(c, cx, cy, state):
        P.gear_icon(c.ctx, cx, cy, 50)
    return P.button_set(86, 90, "slate", content, r=24)


def task_plate():
    c = P.plate(690, 86, P.NIGHT2, P.SLATE, 22)
    return c


def header():
    c = P.Canvas(400, 50)
    ctx = c.ctx
    P.text(ctx, "DAILY TASKS", 200, 25, 30, P.GOLD)
    for x0, x1 in ((10, 90), (310, 390)):
        ctx.set_line_width(3)
        P.set_color(ctx, P.GOLD, 0.6)
        ctx.move_to(x0, 25)
        ctx.line_to(x1, 25)
        ctx.stroke()
    return c


def hero_act_frames():
    """The hero crouched on the roof with its cape in two wind positions."""
    frames = []
    for k in range(2):
        c = P.Canvas(300, 320)
        ctx = c.ctx
        base = scene_logo.hooded(ledge=False)
        ctx.set_source_surface(base.surface, 0, 0)
        ctx.paint()
        # the cape tip flutters
        P.set_color(ctx, P.rgb("#04060e"))
        ctx.move_to(60, 240)
        ctx.curve_to(30, 250 + k * 10, 0, 255 - k * 20, -5, 270 + k * 8)
        ctx.line_to(40, 280)
        ctx.close_path()
        ctx.fill()
        frames.append(c)
    return frames


def searchlight():
    c = P.Canvas(520, 260)
    ctx = c.ctx
    ctx.move_to(0, 130)
    ctx.line_to(520, 0)
    ctx.line_to(520, 260)
    ctx.close_path()
    g = P.cairo.LinearGradient(0, 0, 520, 0)
    g.add_color_stop_rgba(0, 0.6, 1, 0.92, 0.55)
    g.add_color_stop_rgba(1, 0.6, 1, 0.92, 0.0)
    ctx.set_source(g)
    ctx.fill()
    return c


def rooftop():
    """The roof the hero crouches on and the guard tower whose lamp sweeps the night."""
    c = P.Canvas(720, 330)
    ctx = c.ctx
    dark, edge = P.rgb("#070b18"), P.rgb("#26345a")
    # tower on the left, its lamp at the top
    ctx.rectangle(30, 40, 60, 290)
    P.set_color(ctx, dark)
    ctx.fill()
    ctx.move_to(16, 48)
    ctx.line_to(60, 10)
    ctx.line_to(104, 48)
    ctx.close_path()
    ctx.fill()
    P.set_color(ctx, edge)
    ctx.rectangle(88, 50, 2, 280)
    ctx.fill()
    # the roof: a ridge with tiles catching the moon
    ctx.move_to(150, 330)
    ctx.line_to(220, 250)
    ctx.line_to(560, 250)
    ctx.line_to(660, 330)
    ctx.close_path()
    P.set_color(ctx, dark)
    ctx.fill()
    P.set_color(ctx, edge)
    ctx.set_line_width(3)
    ctx.move_to(220, 250)
    ctx.line_to(560, 250)
    ctx.stroke()
    ctx.set_line_width(1.5)
    for i in range(1, 6):
        y = 250 + i * 15
        P.set_color(ctx, edge, 0.6 - i * 0.08)
        ctx.move_to(220 - i * 13, y)
        ctx.line_to(560 + i * 19, y)
        ctx.stroke()
    # chimney
    ctx.rectangle(470, 200, 36, 52)
    P.set_color(ctx, dark)
    ctx.fill()
    P.set_color(ctx, edge)
    ctx.rectangle(504, 200, 2, 52)
    ctx.fill()
    return c


def lamp():
    c = P.Canvas(60, 60)
    ctx = c.ctx
    P.glow(ctx, 30, 30, 30, P.TEAL, 0.8)
    P.set_color(ctx, P.rgb("#e8fffb"))
    ctx.arc(30, 30, 8, 0, 2 * math.pi)
    ctx.fill()
    return c


def not_saved_notice():
    """The strip shown while the game cannot save: small, under the title, out of the way
    of every button."""
    return effects.banner(520, 74, [("PROGRESS CANNOT BE SAVED", 26, P.CREAM)], P.ROSE)


def jobs():
    return [(build_main, ()), (build_act, ())]


def build_main(out):
    play = U.write_button(out, "res/ui_main/btn_play", play_button())
    roles = U.write_button(out, "res/ui_main/btn_roles", roles_button())
    claim = U.write_button(out, "res/ui_main/btn_claim", claim_button(False))
    claim_video = U.write_button(out, "res/ui_main/btn_claim_video", claim_button(True))
    gear = U.write_button(out, "res/ui_main/btn_settings", settings_button())
    out.png("res/ui_main/task_plate.png", task_plate())
    out.png("res/ui_main/tasks_header.png", header())
    out.png("res/ui_main/title_small.png", scene_logo.title_picture(64))
    out.png("res/ui_main/notice_not_saved.png", not_saved_notice())
    kids = [
        C.sprite("Sprite_bg", scene_logo.BG, (360, 0), anchor=[0.5, 0]),
        C.node("Node_title", (0, 0), [
            C.sprite("Sprite_title", "res/ui_main/title_small.png", (330, 1196)),
            C.button("Button_1", (650, 1196), tag=1, **gear),
        ]),
        C.file("ProjectNode_Role", "Node_Act_main.csb", (360, 790)),
        C.button("Button_0", PLAY_AT, tag=0, children=[
            C.atlas("AtlasLabel_lv", (204, 50), F.LEVEL, "1", anchor=[0, 0.5], scale=0.68),
        ], **play),
        C.button("Button_4", ROLES_AT, tag=4, children=[
            # the bar's picture has the track's size, its fill inset like the track's slot
            C.loadingbar("LoadingBar_zuan", U.BAR_FILL, (200, 48), 10, "left"),
            # Authored at 0.6: the diamonds' arrival pops it to 0.72 and back to 0.6.
            C.atlas("AtlasLabel_zuan", (112, 92), F.ZUAN_BIG, "100/1000", anchor=[0, 0.5],
                    scale=0.6),
        ], **roles),
        C.sprite("Sprite_tasks_header", "res/ui_main/tasks_header.png", (360, 342)),
        # Shown by the screen only while progress cannot be saved.
        C.sprite("Sprite_not_saved", "res/ui_main/notice_not_saved.png", (360, 1118),
                 visible=False),
    ]
    for b, y in enumerate(TASK_ROWS):
        pics = claim_video if b == 2 else claim
        kids.append(C.sprite(f"Sprite_task_bg_{b + 1}", "res/ui_main/task_plate.png", (360, y)))
        kids.append(C.node(f"Node_Task_{b + 1}", (28, y)))
        kids.append(C.button(f"Button_T_{b + 1}", (590, y), tag=b, children=[
            C.atlas("AtlasLabel_num", (108 if b == 2 else 76, 30), F.AWARD, "50",
                    anchor=[0, 0.5]),
        ], **pics))
    root = C.node("Scene_UI_Main", (0, 0), kids, size=[720, 1280])
    out.csb("Scene_UI_Main.csb", C.scene(root, C.Timeline().anim("animation0", 0, 0)))


def build_act(out):
    frames = hero_act_frames()
    for k, f in enumerate(frames):
        out.png(f"res/ui_main/hero_act_{k}.png", f)
    out.png("res/ui_main/searchlight.png", searchlight())
    out.png("res/ui_main/lamp.png", lamp())
    out.png("res/ui_main/rooftop.png", rooftop())
    hero, beam, eye = "Sprite_hero_act", "Sprite_searchlight", "Sprite_lamp"
    a = C.Anims({(hero, "position"): [40, 0], (hero, "opacity"): 255,
                 (hero, "image"): "res/ui_main/hero_act_0.png",
                 (beam, "rotation"): -10, (beam, "opacity"): 255, (eye, "opacity"): 255})
    a.add("animation0", 60, {(hero, "position"): [(0, [40, 160], "sineOut"), (40, [40, 0])],
                             (hero, "opacity"): [(0, 0), (24, 255)],
                             (beam, "opacity"): [(0, 0), (60, 255)],
                             (eye, "opacity"): [(0, 0), (60, 255)]})
    a.add("animation1", 240, {
        (beam, "rotation"): [(0, -10, "sineOut"), (120, 22, "sineIn"), (240, -10)],
        (hero, "image"): C.steps(["res/ui_main/hero_act_0.png", "res/ui_main/hero_act_1.png"] * 6,
                                 20),
        (eye, "opacity"): [(0, 255, "sineOut"), (60, 160, "sineIn"), (120, 255, "sineOut"),
                           (180, 160, "sineIn"), (240, 255)]})
    # The roof's ridge runs along the node's origin; the tower lamp is at (-300, 210).
    root = C.node("Node_Act_main", (0, 0), [
        C.sprite("Sprite_rooftop", "res/ui_main/rooftop.png", (0, -80), anchor=[0.5, 0]),
        C.sprite(beam, "res/ui_main/searchlight.png", (-300, 210), anchor=[0, 0.5],
                 rotation=-20, blend="additive"),
        C.sprite(eye, "res/ui_main/lamp.png", (-300, 210), blend="additive"),
        C.sprite(hero, "res/ui_main/hero_act_0.png", (40, 0), anchor=[0.5, 0.0625],
                 scale=0.75),
    ])
    out.csb("Node_Act_main.csb", C.scene(root, a.timeline()))
