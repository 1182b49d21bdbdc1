"""Guard scene files: "res/roles/Node_Enemy_%d.csb" for the seven kinds and
"res/roles/Node_Enemy_Reward.csb". The level turns "Node_Body" and "Node_light" to the
guard's facing and moves "Node_light" into its light layer, so the cone ("Sprite_light",
apex at the node's origin, pointing along +x, 240 px long and 90 degrees wide: the guard's
sight) is cut off by walls. Animations by number:
  0 standing (90, loop)   1 walking (40 a cell, loop)   2 walking on alarm (20, loop)
  3 raising the gun (RAISE frames, then the guard shoots if the hero is still in sight)
  4 shooting (SHOT frames a shot, loop)   5 dying (40, once)
The raise is the warning: from the sighting, with its "!" and gun_ready sound, to the first
shot a player has RAISE frames (over half a second) to step out of the cone.
The cone is teal while the guard is calm and turns red when it has seen the hero.
On reward levels a guard notices the hero within 480 px all round (through walls) while it
is not walking, so "Node_Enemy_Reward.csb"'s "Sprite_light" is a ring of that radius centred
on the guard ("res/roles/light_ring.png", drawn small and scaled up), dimmed while it walks.
"""

import math

import csb as C
import figures
import paint as P

USED_BY = "level: the guards (`ObjectEnemy`)"


CONE_R = 240
CONE_W, CONE_H = 250, 2 * int(CONE_R * math.sin(math.radians(45))) + 12
CALM = [120, 255, 225]
# The first shot lands RAISE frames after the sighting: half a second and a frame, so that
# a player who sees the "!" has time to react however the frames are counted.
RAISE = 31
SHOT = 30
ALERT = [255, 96, 80]


def cone():
    c = P.Canvas(CONE_W, CONE_H)
    ctx = c.ctx
    ax, ay = 0, CONE_H / 2
    ctx.move_to(ax, ay)
    ctx.arc(ax, ay, CONE_R, -math.pi / 4, math.pi / 4)
    ctx.close_path()
    ctx.set_source(P.rgrad(ax, ay, 0, CONE_R, [(0, (1, 1, 1, 0.55)), (0.55, (1, 1, 1, 0.32)),
                                                (0.9, (1, 1, 1, 0.16)), (1, (1, 1, 1, 0.0))]))
    ctx.fill_preserve()
    # brighter rim along the two edges so the sight line reads clearly
    ctx.set_line_width(2)
    ctx.set_source(P.rgrad(ax, ay, 0, CONE_R, [(0, (1, 1, 1, 0.5)), (1, (1, 1, 1, 0.0))]))
    ctx.stroke()
    return c


RING_R = 480  # the reward guards' reach all round
RING_PIC = 240  # the ring's picture, scaled up by RING_SCALE
RING_SCALE = 2 * RING_R / RING_PIC


def ring():
    """A bright rim at the picture's edge, with a faint band just inside it: scaled up, the
    rim lies on the reach (a hero inside it is noticed). The middle stays clear, so that the
    rings of many guards overlap as lines rather than a wash of light."""
    c = P.Canvas(RING_PIC, RING_PIC)
    ctx = c.ctx
    r = RING_PIC / 2
    ctx.arc(r, r, r - 1, 0, 2 * math.pi)
    ctx.set_source(P.rgrad(r, r, 0, r, [(0, (1, 1, 1, 0.0)), (0.78, (1, 1, 1, 0.0)),
                                       (0.97, (1, 1, 1, 0.22)), (1, (1, 1, 1, 0.0))]))
    ctx.fill()
    ctx.set_line_width(1.5)
    ctx.arc(r, r, r - 2, 0, 2 * math.pi)
    ctx.set_source_rgba(1, 1, 1, 0.85)
    ctx.stroke()
    return c


def alert_mark():
    c = P.Canvas(44, 60)
    ctx = c.ctx
    P.rounded_rect(ctx, 4, 4, 36, 52, 14)
    P.set_color(ctx, P.INK)
    ctx.fill()
    P.rounded_rect(ctx, 7, 7, 30, 46, 12)
    ctx.set_source(P.vgrad(7, 53, [(0, P.rgb("#ffd25e")), (1, P.rgb("#e84a2a"))]))
    ctx.fill()
    P.text(ctx, "!", 22, 30, 36, P.WHITE, shadow=False)
    return c


def muzzle_flash():
    c = P.Canvas(48, 40)
    ctx = c.ctx
    P.glow(ctx, 14, 20, 20, P.GOLD, 0.9)
    P.star(ctx, 18, 20, 16, P.rgb("#fff2a0"), outline=None, inner=0.35, points=6)
    return c


def jobs():
    return [(build_shared, ())] + [(build_guard, (k,)) for k in range(len(figures.GUARDS))] + \
        [(build_guard, ("Reward",))]


def build_shared(out):
    out.png("res/roles/light_cone.png", cone())
    out.png("res/roles/light_ring.png", ring())
    out.png("res/roles/guard_alert.png", alert_mark())
    out.png("res/roles/guard_flash.png", muzzle_flash())


def pic(kind, pose):
    return f"res/roles/enemy_{kind}_{pose}.png"


def build_guard(out, kind):
    look = figures.REWARD_GUARD if kind == "Reward" else figures.GUARDS[kind]
    # a faint warm halo marks guards on a dark floor, as the teal one marks the hero
    look = dict(look, halo=(1.0, 0.45, 0.35) if kind != "Reward" else (1.0, 0.8, 0.35),
                halo_alpha=0.26)
    for pose in ("stand", "walk_a", "walk_b", "aim", "down"):
        out.png(pic(kind, pose), figures.draw_figure(look, pose))
    body, light, alert, flash = "Sprite_body", "Sprite_light", "Sprite_alert", "Sprite_flash"
    calm = CALM if kind != "Reward" else [255, 214, 110]
    reward = kind == "Reward"
    k = RING_SCALE if reward else 1  # the light's own scale
    # A walking reward guard notices nothing: its ring dims while it walks.
    walk_dim = {(light, "opacity"): [(0, 70)]} if reward else {}
    a = C.Anims({(body, "image"): pic(kind, "stand"), (body, "opacity"): 255,
                 (body, "position"): [0, 0],
                 (light, "color"): calm, (light, "opacity"): 200, (light, "scale"): [k, k],
                 (alert, "visible"): False, (alert, "scale"): [1, 1],
                 (flash, "visible"): False})
    walk = [pic(kind, "walk_a"), pic(kind, "stand"), pic(kind, "walk_b"), pic(kind, "stand")]
    a.add("animation0", 90, {(light, "opacity"): [(0, 200, "sineOut"), (45, 165, "sineIn"),
                                                   (90, 200)]})
    a.add("animation1", 40, {(body, "image"): C.steps(walk, 10), **walk_dim})
    a.add("animation2", 20, {(body, "image"): C.steps(walk, 5), (light, "color"): [(0, ALERT)],
                             (light, "opacity"): [(0, 215)], **walk_dim})
    a.add("animation3", RAISE, {(body, "image"): [(0, pic(kind, "aim"))],
                             (light, "color"): [(0, calm), (10, ALERT)],
                             (light, "opacity"): [(0, 210), (10, 235)],
                             (alert, "visible"): [(0, True)],
                             (alert, "scale"): [(0, [0.2, 0.2], "sineOut"), (8, [1.2, 1.2]),
                                                (14, [1, 1])]})
    a.add("animation4", SHOT, {(body, "image"): [(0, pic(kind, "aim"))],
                             (body, "position"): [(0, [-5, 0], "sineOut"), (8, [0, 0])],
                             (flash, "visible"): [(0, True), (5, False)],
                             (light, "color"): [(0, ALERT)], (light, "opacity"): [(0, 235)]})
    a.add("animation5", 40, {(body, "image"): [(0, pic(kind, "down"))],
                             (body, "opacity"): [(0, 255), (40, 170)],
                             (light, "opacity"): [(0, 200), (20, 0)],
                             (light, "scale"): [(0, [k, k]), (20, [0.4 * k, 0.4 * k])]})
    root = C.node("Node_Enemy", (0, 0), [
        C.node("Node_light", (0, 0), [
            C.sprite(light, "res/roles/light_ring.png", (0, 0), anchor=[0.5, 0.5], scale=k,
                     color=calm, opacity=200, blend="additive") if reward else
            C.sprite(light, "res/roles/light_cone.png", (0, 0), anchor=[0, 0.5],
                     color=calm, opacity=200, blend="additive")]),
        C.node("Node_Body", (0, 0), [
            C.sprite(flash, "res/roles/guard_flash.png", (44, 0), anchor=[0, 0.5],
                     visible=False, blend="additive"),
            C.sprite(body, pic(kind, "stand"), (0, 0)),
        ]),
        C.sprite(alert, "res/roles/guard_alert.png", (0, 58), visible=False),
    ])
    out.csb(f"res/roles/Node_Enemy_{kind}.csb", C.scene(root, a.timeline()))
