"""The daily-task description nodes "res/ui_task/Node_task_%d.csb", one per task 0..16:
an icon, what to do and how many (the words), and the progress "AtlasLabel_num" that the
home screen fills with "count/needed". The node's origin is the left end of its row."""

import csb as C
import fonts as F
import paint as P

USED_BY = "home screen: daily-task boxes"


# (words, icon) by task number; the counts match the game's task table.
TASKS = [
    ("TAKE DOWN 10 GUARDS", "skull"), ("TAKE DOWN 20 GUARDS", "skull"),
    ("TAKE DOWN 30 GUARDS", "skull"), ("TAKE DOWN 40 GUARDS", "skull"),
    ("TAKE DOWN 50 GUARDS", "skull"),
    ("WIN 1 LEVEL", "flag"), ("WIN 2 LEVELS", "flag"), ("WIN 3 LEVELS", "flag"),
    ("WIN 4 LEVELS", "flag"),
    ("EARN 40 DIAMONDS IN LEVELS", "gem"), ("EARN 60 DIAMONDS IN LEVELS", "gem"),
    ("EARN 80 DIAMONDS IN LEVELS", "gem"), ("EARN 100 DIAMONDS IN LEVELS", "gem"),
    ("EARN 120 DIAMONDS IN LEVELS", "gem"),
    ("WIN A LEVEL AT FULL LIFE", "heart"), ("FINISH A LEVEL UNTOUCHED", "heart"),
    ("WATCH A VIDEO FOR FREE DIAMONDS", "video"),
]


def icon_picture(kind):
    c = P.Canvas(56, 56)
    ctx = c.ctx
    P.rounded_rect(ctx, 2, 2, 52, 52, 14)
    P.set_color(ctx, P.INK, 0.7)
    ctx.fill()
    if kind == "skull":
        P.skull_icon(ctx, 28, 28, 40)
    elif kind == "gem":
        P.gem(ctx, 28, 29, 40)
    elif kind == "video":
        P.play_icon(ctx, 28, 28, 42)
    elif kind == "heart":
        ctx.move_to(28, 44)
        ctx.curve_to(4, 28, 12, 8, 28, 20)
        ctx.curve_to(44, 8, 52, 28, 28, 44)
        ctx.close_path()
        P.set_color(ctx, P.INK)
        ctx.set_line_width(4)
        ctx.stroke_preserve()
        P.set_color(ctx, P.ROSE)
        ctx.fill()
    elif kind == "flag":
        ctx.set_line_width(4)
        P.set_color(ctx, P.CREAM)
        ctx.move_to(16, 46)
        ctx.line_to(16, 10)
        ctx.stroke()
        ctx.move_to(18, 11)
        ctx.line_to(44, 18)
        ctx.line_to(18, 27)
        ctx.close_path()
        P.set_color(ctx, P.TEAL)
        ctx.fill()
    return c


def jobs():
    return [(build_icons, ())] + [(build_task, (t,)) for t in range(len(TASKS))]


def build_icons(out):
    for kind in ("skull", "flag", "gem", "heart", "video"):
        out.png(f"res/ui_task/icon_{kind}.png", icon_picture(kind))


def build_task(out, task):
    words, icon = TASKS[task]
    pic = f"res/ui_task/task_{task}.png"
    out.png(pic, P.text_picture(words, 25, P.CREAM, max_w=380, pad=4))
    root = C.node(f"Node_task_{task}", (0, 0), [
        C.sprite("Sprite_icon", f"res/ui_task/icon_{icon}.png", (34, 0)),
        C.sprite("Sprite_desc", pic, (70, 13), anchor=[0, 0.5]),
        C.atlas("AtlasLabel_num", (76, -20), F.COUNT, "0/10", anchor=[0, 0.5], scale=0.85),
    ])
    out.csb(f"res/ui_task/Node_task_{task}.csb", C.scene(root))
