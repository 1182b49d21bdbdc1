"""The hero's role scene files "res/roles/Node_Player_%d.csb" (20 roles) and their
pictures. The root is the role's sprite, drawn facing right at rotation 0, so the hero's
tint and turn apply to the picture itself. Animations:
  animation0  standing: a slow breath (60 frames, looping)
  animation1  walking: feet and arms swing, 24 frames a cycle (looping)
  animation2  dying: slumps and fades to half (40 frames, played once)
"""

import csb as C
import figures

USED_BY = "level: the hero (`ObjPlayer`); roles screen and home screen previews (`ObjRoleShow`)"


POSES = ("stand", "walk_a", "walk_b", "down")


def pic(role, pose):
    return f"res/roles/player_{role}_{pose}.png"


def jobs():
    return [(build_role, (r,)) for r in range(len(figures.ROLES))]


def build_role(out, role):
    look = dict(figures.ROLES[role], halo=(0.55, 0.95, 0.88))
    for pose in POSES:
        out.png(pic(role, pose), figures.draw_figure(look, pose))
    target = "Sprite_role"
    a = C.Anims({(target, "image"): pic(role, "stand"), (target, "scale"): [1, 1],
                 (target, "opacity"): 255})
    a.add("animation0", 60, {(target, "scale"): [(0, [1, 1], "sineOut"),
                                                 (30, [1.04, 1.04], "sineIn"),
                                                 (60, [1, 1])]})
    a.add("animation1", 24, {(target, "image"): C.steps(
        [pic(role, "walk_a"), pic(role, "stand"), pic(role, "walk_b"), pic(role, "stand")], 6)})
    a.add("animation2", 40, {(target, "image"): [(0, pic(role, "down"))],
                             (target, "scale"): [(0, [1.1, 1.1], "sineOut"), (12, [0.92, 0.92])],
                             (target, "opacity"): [(0, 255), (40, 150)]})
    root = C.sprite(target, pic(role, "stand"), (0, 0))
    out.csb(f"res/roles/Node_Player_{role}.csb", C.scene(root, a.timeline()))
