"""The online-time panel "Scene_UI_Online.csb": "Panel_bg", the close button Button_0,
the progress bar "LoadingBar_line" over the 30 minutes, and the six rewards "Node_1..6"
(5, 10, 15, 20, 25 and 30 minutes; 50, 200, 500, 1000, 2000 and 3000 diamonds). Each
reward node holds its card, the claim "Button", the lock "Sprite_Lock" (still counting),
the stamp "Sprite_get" (claimed) and the time left "AtlasLabel_time" ("mm/ss", drawn
with a colon)."""

import common_ui as U
import csb as C
import fonts as F
import paint as P

USED_BY = "online-time panel (`LayerOnline`)"


REWARDS = [(5, 50), (10, 200), (15, 500), (20, 1000), (25, 2000), (30, 3000)]
CARD = (190, 250)


def card(minutes, gems):
    w, h = CARD
    c = P.plate(w, h, P.NIGHT3, P.TEAL_D, 22)
    ctx = c.ctx
    P.text(ctx, f"{minutes} MIN", w / 2, 34, 26, P.GOLD)
    if gems >= 500:
        ctx.save()
        ctx.translate(w / 2 - 48, 54)
        ctx.scale(0.8, 0.8)
        ctx.set_source_surface(U.gem_pile().surface, 0, 0)
        ctx.paint()
        ctx.restore()
    else:
        P.gem(ctx, w / 2, 90, 56)
    P.text(ctx, str(gems), w / 2, 144, 30, P.rgb("#fff1c8"))
    return c


def bar_track():
    c = P.Canvas(580, 40)
    ctx = c.ctx
    P.rounded_rect(ctx, 0, 4, 580, 32, 16)
    P.set_color(ctx, P.INK)
    ctx.fill()
    P.rounded_rect(ctx, 4, 8, 572, 24, 12)
    P.set_color(ctx, P.rgb("#0b1226"))
    ctx.fill()
    return c


def bar_fill():
    c = P.Canvas(572, 24)
    ctx = c.ctx
    P.rounded_rect(ctx, 0, 0, 572, 24, 12)
    ctx.set_source(P.vgrad(0, 24, [(0, P.rgb("#8ff8e4")), (1, P.TEAL_D)]))
    ctx.fill()
    P.rounded_rect(ctx, 6, 3, 560, 7, 4)
    P.set_color(ctx, P.WHITE, 0.35)
    ctx.fill()
    return c


def jobs():
    return [(build_online, ())]


def build_online(out):
    out.png("res/online/frame.png", P.frame(660, 900, "ONLINE REWARDS", 40))
    out.png("res/online/hint.png", P.text_picture("Stay in the game to collect diamonds",
                                                  24, P.STEEL, max_w=560))
    out.png("res/online/bar_track.png", bar_track())
    out.png("res/online/bar_fill.png", bar_fill())
    claim = U.write_button(out, "res/online/btn_claim",
                           P.label_button(150, 70, "amber", "CLAIM", 26))
    kids = [C.dim_background(), C.sprite("Sprite_frame", "res/online/frame.png", (360, 640)),
            C.sprite("Sprite_hint", "res/online/hint.png", (360, 960)),
            U.close_button("Button_0", (636, 1040), tag=0),
            C.sprite("Sprite_bar_track", "res/online/bar_track.png", (360, 900)),
            C.loadingbar("LoadingBar_line", "res/online/bar_fill.png", (360, 900), 0, "left")]
    for i, (minutes, gems) in enumerate(REWARDS):
        out.png(f"res/online/card_{i + 1}.png", card(minutes, gems))
        x = [160, 360, 560][i % 3]
        y = [720, 440][i // 3]
        kids.append(C.node(f"Node_{i + 1}", (x, y), [
            C.sprite("Sprite_card", f"res/online/card_{i + 1}.png", (0, 0)),
            C.atlas("AtlasLabel_time", (0, -50), F.TIME, f"{minutes:02d}/00", anchor=[0.5, 0.5]),
            C.sprite("Sprite_Lock", U.LOCK, (0, -96), scale=0.7),
            C.sprite("Sprite_get", U.STAMP, (0, -96), scale=0.8, visible=False),
            C.button("Button", (0, -98), tag=i + 1, visible=False, **claim),
        ]))
    root = C.node("Scene_UI_Online", (0, 0), kids, size=[720, 1280])
    out.csb("Scene_UI_Online.csb", C.scene(root, C.Timeline().anim("animation0", 0, 0)))
