#!/usr/bin/python3
"""Draws a scene file as the engine would show it at one frame, for reviewing layouts
while writing content (not part of the build):

    preview.py RES_DIR FILE.csb OUT.png [--frame N] [--size 720x1280] [--at X,Y]

Nodes are laid out like the engine: a child's position is in its parent's content box,
the anchor picks the point of the node's size that sits on its position, rotation is
clockwise. Tracks are applied at the given frame (held values, linear in between).
"""

import argparse
import json
import math
import os

import cairo

SURFACES = {}


def load_png(res, name):
    if name not in SURFACES:
        path = os.path.join(res, name)
        SURFACES[name] = cairo.ImageSurface.create_from_png(path) if os.path.exists(path) \
            else None
    return SURFACES[name]


def track_value(keys, frame):
    prev = None
    for k in keys:
        if k["frame"] > frame:
            if prev is None:
                return k["value"]
            v0, v1 = prev["value"], k["value"]
            if isinstance(v0, (int, float)) and not isinstance(v0, bool) and \
                    k.get("ease") != "constant":
                t = (frame - prev["frame"]) / (k["frame"] - prev["frame"])
                return v0 + (v1 - v0) * t
            if isinstance(v0, list) and all(isinstance(x, (int, float)) for x in v0):
                t = (frame - prev["frame"]) / (k["frame"] - prev["frame"])
                return [a + (b - a) * t for a, b in zip(v0, v1)]
            return v0
        prev = k
    return prev["value"] if prev else None


def apply_tracks(doc, frame):
    tl = doc.get("timeline") or {}
    byname = {}

    def index(n):
        if n.get("name") and n["name"] not in byname:
            byname[n["name"]] = n
        for c in n.get("children", []):
            index(c)

    index(doc["root"])
    for t in tl.get("tracks", []):
        n = byname.get(t["target"])
        if n is not None:
            n[t["property"]] = track_value(t["keys"], frame)


def node_size(res, n):
    kind = n["type"]
    if "size" in n:
        return n["size"]
    pic = n.get("image") or n.get("normal")
    if kind == "atlas":
        w, h = n["itemSize"]
        return [w * len(str(n.get("text", ""))), h]
    if pic and kind in ("sprite", "button", "loadingbar", "panel"):
        s = load_png(res, pic)
        if s is not None:
            return [s.get_width(), s.get_height()]
    return [0, 0]


def draw_image(ctx, surf, w, h, alpha, src_rect=None):
    ctx.save()
    ctx.translate(0, h)
    ctx.scale(1, -1)
    if src_rect:
        ctx.rectangle(0, 0, src_rect, h)
        ctx.clip()
    ctx.set_source_surface(surf, 0, 0)
    ctx.paint_with_alpha(alpha)
    ctx.restore()


def draw(ctx, res, n, alpha=1.0, frame=0):
    if not n.get("visible", True):
        return
    kind = n["type"]
    if kind == "file":
        with open(os.path.join(res, n["file"])) as f:
            sub = json.load(f)
        apply_tracks(sub, frame)
        inner = sub["root"]
        merged = dict(inner)
        for k in ("position", "rotation", "scale", "visible", "opacity", "anchor", "z"):
            if k in n:
                merged[k] = n[k]
        if "position" not in n:
            merged["position"] = [0, 0]
        return draw(ctx, res, merged, alpha, frame)
    w, h = node_size(res, n)
    default_anchor = [0, 0] if kind in ("node", "file") else [0.5, 0.5]
    ax, ay = n.get("anchor", default_anchor)
    x, y = n.get("position", [0, 0])
    sc = n.get("scale", [1, 1])
    if not isinstance(sc, list):
        sc = [sc, sc]
    a = alpha * n.get("opacity", 255) / 255.0
    ctx.save()
    ctx.translate(x, y)
    ctx.rotate(-math.radians(n.get("rotation", 0)))
    ctx.scale(sc[0], sc[1])
    ctx.translate(-ax * w, -ay * h)
    if kind == "sprite" or kind == "button":
        pic = n.get("image") if kind == "sprite" else n.get("normal")
        if kind == "button" and n.get("enabled") is False:
            pic = n.get("disabled", pic)
        s = load_png(res, pic)
        if s is not None:
            if n.get("blend") == "additive":
                ctx.set_operator(cairo.OPERATOR_ADD)
            draw_image(ctx, s, w, h, a)
            ctx.set_operator(cairo.OPERATOR_OVER)
    elif kind == "loadingbar":
        s = load_png(res, n["image"])
        if s is not None:
            draw_image(ctx, s, w, h, a, w * n.get("percent", 100) / 100.0)
    elif kind == "panel":
        col = [c / 255.0 for c in n.get("color", [0, 0, 0])]
        ctx.set_source_rgba(col[0], col[1], col[2], a)
        ctx.rectangle(0, 0, w, h)
        ctx.fill()
    elif kind == "atlas":
        s = load_png(res, n["image"])
        iw, ih = n["itemSize"]
        start = ord(n["startChar"])
        for i, ch in enumerate(str(n.get("text", ""))):
            g = ord(ch) - start
            ctx.save()
            ctx.rectangle(i * iw, 0, iw, ih)
            ctx.clip()
            ctx.translate(i * iw - g * iw, ih)
            ctx.scale(1, -1)
            ctx.set_source_surface(s, 0, 0)
            ctx.paint_with_alpha(a)
            ctx.restore()
    kids = n.get("children", [])
    if kind == "scrollview":
        ctx.rectangle(0, 0, w, h)
        ctx.clip()
        iw, ih = n["innerSize"]
        ctx.translate(0, h - ih)  # scrolled to the top
    order = sorted(range(len(kids)), key=lambda i: (kids[i].get("z", 0), i))
    for i in order:
        draw(ctx, res, kids[i], a, frame)
    ctx.restore()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("res")
    ap.add_argument("file")
    ap.add_argument("out")
    ap.add_argument("--frame", type=int, default=0)
    ap.add_argument("--size", default="720x1280")
    ap.add_argument("--at", default="", help="put the root at X,Y (panels: 360,640)")
    ap.add_argument("--center", action="store_true", help="centre a panel root as the game")
    a = ap.parse_args()
    W, H = (int(v) for v in a.size.split("x"))
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, W, H)
    ctx = cairo.Context(surf)
    ctx.set_source_rgb(0.12, 0.14, 0.2)
    ctx.paint()
    ctx.translate(0, H)
    ctx.scale(1, -1)
    with open(os.path.join(a.res, a.file)) as f:
        doc = json.load(f)
    apply_tracks(doc, a.frame)
    root = doc["root"]
    if a.center:
        root["position"] = [360, 640]
        root["anchor"] = [0.5, 0.5]
        bg = next((c for c in root.get("children", []) if c.get("name") == "Panel_bg"), None)
        if bg is not None:
            root["children"].remove(bg)
            draw(ctx, a.res, bg, 1.0, a.frame)
    if a.at:
        root["position"] = [float(v) for v in a.at.split(",")]
    draw(ctx, a.res, root, 1.0, a.frame)
    surf.write_to_png(a.out)


if __name__ == "__main__":
    main()
