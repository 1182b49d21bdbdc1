"""Scene files (.csb): builders for the node tree and the timeline, the writer, and the
checker that every generated file follows the documented JSON format (content/README.md).

Positions follow the engine: origin at the bottom-left, y upward, a child's position in its
parent's content box (origin at the parent's bottom-left corner), rotation clockwise in
degrees. The builders only drop unset fields, so the JSON stays small and stable.
"""

import json
import re

DESIGN_W, DESIGN_H = 720, 1280


def _n(kind, name=None, children=None, **fields):
    d = {"type": kind}
    if name is not None:
        d["name"] = name
    for k, v in fields.items():
        if v is None:
            continue
        if isinstance(v, tuple):
            v = list(v)
        d[k] = v
    if children:
        d["children"] = list(children)
    return d


def node(name=None, position=None, children=None, **kw):
    return _n("node", name, children, position=position, **kw)


def sprite(name, image, position=(0, 0), children=None, **kw):
    return _n("sprite", name, children, image=image, position=position, **kw)


def button(name, position, normal, pressed=None, disabled=None, tag=None, children=None,
           scaleChildren=True, **kw):
    return _n("button", name, children, tag=tag, position=position, normal=normal,
              pressed=pressed or normal, disabled=disabled or normal,
              scaleChildren=scaleChildren, **kw)


def atlas(name, position, font, text, **kw):
    """A text atlas drawn with one of the digit fonts of fonts.py."""
    return _n("atlas", name, None, position=position, image=font.image,
              itemSize=list(font.item_size), startChar=font.start_char, text=text, **kw)


def loadingbar(name, image, position, percent=0, direction="left", **kw):
    return _n("loadingbar", name, None, image=image, position=position, percent=percent,
              direction=direction, **kw)


def scrollview(name, position, size, inner_size, children=None, direction="vertical",
               clip=True, **kw):
    return _n("scrollview", name, children, position=position, size=size,
              innerSize=inner_size, direction=direction, clip=clip, **kw)


def panel(name, position, size, color=(0, 0, 0), opacity=255, children=None, **kw):
    return _n("panel", name, children, position=position, size=size, color=color,
              opacity=opacity, **kw)


def file(name, path, position=(0, 0), autoplay=None, **kw):
    return _n("file", name, None, file=path, position=position, autoplay=autoplay, **kw)


def dim_background(name="Panel_bg", opacity=170):
    """The darkening panel behind a modal panel; wide and tall enough for tall screens
    once the panel's root has been centred at (360, 640)."""
    return panel(name, (360, 700), (900, 2000), (4, 7, 16), opacity)


class Timeline:
    """Frames, named animations, frame events and property tracks of one scene file."""

    def __init__(self, duration=0):
        self.duration = duration
        self.animations = []
        self.events = []
        self.tracks = []

    def anim(self, name, start, end):
        self.animations.append({"name": name, "start": start, "end": end})
        self.duration = max(self.duration, end)
        return self

    def event(self, frame, name):
        self.events.append({"frame": frame, "name": name})
        return self

    def track(self, target, prop, keys):
        """keys: (frame, value) or (frame, value, ease) tuples in frame order. An ease given
        with a key shapes the way from that key to the next; the file format keeps the
        ease on the later key of a segment, so it is written there."""
        out = []
        ease = None
        for k in keys:
            key = {"frame": k[0], "value": list(k[1]) if isinstance(k[1], tuple) else k[1]}
            if ease and ease != "linear":
                key["ease"] = ease
            ease = k[2] if len(k) > 2 else None
            out.append(key)
        self.tracks.append({"target": target, "property": prop, "keys": out})
        self.duration = max(self.duration, out[-1]["frame"])
        return self

    def to_json(self):
        d = {"duration": self.duration, "animations": self.animations}
        if self.events:
            d["events"] = self.events
        if self.tracks:
            d["tracks"] = self.tracks
        return d


def scene(root, timeline=None, fps=60):
    doc = {"version": 1, "fps": fps, "root": root}
    if timeline is not None:
        doc["timeline"] = timeline.to_json()
    return doc


_NUMBER_LIST = re.compile(r"\[\s*(-?[0-9.eE+-]+(?:\s*,\s*-?[0-9.eE+-]+)*)\s*\]")


def dumps(doc):
    """Indented JSON with number lists ([x, y], colours) kept on one line."""
    text = json.dumps(doc, indent=1, ensure_ascii=False)
    text = _NUMBER_LIST.sub(lambda m: "[" + ", ".join(v.strip() for v in m.group(1).split(","))
                            + "]", text)
    return text + "\n"


# ---------------------------------------------------------------------------------------
# Checking

COMMON_FIELDS = {"type", "name", "tag", "position", "anchor", "size", "rotation", "scale",
                 "color", "opacity", "visible", "z", "children"}
KIND_FIELDS = {
    "node": set(),
    "sprite": {"image", "rect", "flipX", "flipY", "blend"},
    "atlas": {"image", "itemSize", "startChar", "text"},
    "button": {"normal", "pressed", "disabled", "scaleChildren", "enabled", "bright"},
    "loadingbar": {"image", "percent", "direction"},
    "scrollview": {"innerSize", "direction", "clip"},
    "panel": {"image"},
    "file": {"file", "autoplay"},
}
PICTURE_FIELDS = ("image", "normal", "pressed", "disabled")
TRACK_PROPERTIES = {"position", "scale", "rotation", "opacity", "visible", "color", "image"}
EASES = {"linear", "sineIn", "sineOut", "sineInOut", "constant"}


def _is_num(v):
    return isinstance(v, (int, float)) and not isinstance(v, bool)


def _is_vec(v, n):
    return isinstance(v, list) and len(v) == n and all(_is_num(x) for x in v)


def check_scene(path, doc, exists):
    """Returns a list of problems of the scene file `path`; `exists(name)` tells whether a
    picture or scene file is in the generated tree."""
    errs = []

    def err(msg):
        errs.append(f"{path}: {msg}")

    if not isinstance(doc, dict) or doc.get("version") != 1:
        return [f"{path}: not a version 1 scene file"]
    if not isinstance(doc.get("fps"), int) or doc["fps"] <= 0:
        err("fps must be a positive int")
    names = {}

    def walk(n, where):
        if not isinstance(n, dict) or n.get("type") not in KIND_FIELDS:
            err(f"{where}: unknown node type {n.get('type') if isinstance(n, dict) else n!r}")
            return
        kind = n["type"]
        extra = set(n) - COMMON_FIELDS - KIND_FIELDS[kind]
        if extra:
            err(f"{where}: fields not in the {kind} format: {sorted(extra)}")
        name = n.get("name")
        if name is not None:
            if not isinstance(name, str):
                err(f"{where}: name must be a string")
            else:
                names.setdefault(name, []).append(n)
        for f, size in (("position", 2), ("anchor", 2), ("size", 2), ("color", 3)):
            if f in n and not _is_vec(n[f], size):
                err(f"{where}: {f} must be {size} numbers")
        if "scale" in n and not (_is_num(n["scale"]) or _is_vec(n["scale"], 2)):
            err(f"{where}: scale must be a number or two numbers")
        if "opacity" in n and not (_is_num(n["opacity"]) and 0 <= n["opacity"] <= 255):
            err(f"{where}: opacity must be 0..255")
        if "tag" in n and not isinstance(n["tag"], int):
            err(f"{where}: tag must be an int")
        for f in PICTURE_FIELDS:
            if f in n and not exists(n[f]):
                err(f"{where}: {f} {n[f]!r} is not in the tree")
        if kind in ("sprite", "atlas", "loadingbar") and "image" not in n:
            err(f"{where}: {kind} without image")
        if kind == "atlas":
            if not _is_vec(n.get("itemSize"), 2):
                err(f"{where}: atlas itemSize must be two numbers")
            sc = n.get("startChar")
            if not isinstance(sc, str) or len(sc) != 1:
                err(f"{where}: atlas startChar must be one character")
            elif any(ord(c) < ord(sc) for c in str(n.get("text", ""))):
                err(f"{where}: atlas text has characters before startChar")
        if kind == "button" and "normal" not in n:
            err(f"{where}: button without normal picture")
        if kind == "loadingbar" and n.get("direction", "left") not in ("left", "right"):
            err(f"{where}: loading bar direction must be left or right")
        if kind == "scrollview":
            if not _is_vec(n.get("size"), 2) or not _is_vec(n.get("innerSize"), 2):
                err(f"{where}: scroll view needs size and innerSize")
            if n.get("direction", "vertical") not in ("vertical", "horizontal", "both"):
                err(f"{where}: scroll view direction")
        if kind == "file":
            if not exists(n.get("file", "")):
                err(f"{where}: nested file {n.get('file')!r} is not in the tree")
        for i, c in enumerate(n.get("children", [])):
            walk(c, f"{where}/{c.get('name', i) if isinstance(c, dict) else i}")

    walk(doc.get("root"), doc.get("root", {}).get("name", "root"))
    tl = doc.get("timeline")
    if tl is not None:
        dur = tl.get("duration")
        if not isinstance(dur, int) or dur < 0:
            err("timeline duration must be an int >= 0")
            dur = 0
        for a in tl.get("animations", []):
            if not (isinstance(a.get("name"), str) and isinstance(a.get("start"), int)
                    and isinstance(a.get("end"), int) and 0 <= a["start"] <= a["end"] <= dur):
                err(f"animation {a} out of 0..{dur}")
        for e in tl.get("events", []):
            if not (isinstance(e.get("frame"), int) and 0 <= e["frame"] <= dur
                    and isinstance(e.get("name"), str)):
                err(f"event {e} out of 0..{dur}")
        for t in tl.get("tracks", []):
            target, prop = t.get("target"), t.get("property")
            if target not in names:
                err(f"track target {target!r} is no node of this file")
            elif len(names[target]) > 1:
                err(f"track target {target!r} is not unique in this file")
            if prop not in TRACK_PROPERTIES:
                err(f"track property {prop!r}")
            last = -1
            for k in t.get("keys", []):
                f = k.get("frame")
                if not isinstance(f, int) or f <= last or f > dur:
                    err(f"track {target}.{prop}: key frames must rise within 0..{dur}")
                last = f if isinstance(f, int) else last
                if k.get("ease", "linear") not in EASES:
                    err(f"track {target}.{prop}: ease {k.get('ease')!r}")
                v = k.get("value")
                if prop == "image" and not exists(v):
                    err(f"track {target}.image: {v!r} is not in the tree")
                if prop in ("position",) and not _is_vec(v, 2):
                    err(f"track {target}.{prop}: value must be two numbers")
                if prop == "scale" and not (_is_num(v) or _is_vec(v, 2)):
                    err(f"track {target}.scale: value must be a number or two numbers")
                if prop == "color" and not _is_vec(v, 3):
                    err(f"track {target}.color: value must be three numbers")
                if prop in ("rotation", "opacity") and not _is_num(v):
                    err(f"track {target}.{prop}: value must be a number")
                if prop == "visible" and not isinstance(v, bool):
                    err(f"track {target}.visible: value must be true or false")
            if not t.get("keys"):
                err(f"track {target}.{prop} has no keys")
    return errs


def find_path(doc, path):
    """The node at a '/'-joined path of names, each looked up depth-first below the
    previous one (as the game's lookups do), or None."""
    def seek(n, name):
        if n.get("name") == name:
            return n
        for c in n.get("children", []):
            hit = seek(c, name)
            if hit is not None:
                return hit
        return None

    cur = doc["root"]
    for i, part in enumerate(path.split("/")):
        if i == 0 and cur.get("name") == part:
            continue
        found = None
        for c in cur.get("children", []):
            found = seek(c, part)
            if found is not None:
                break
        if found is None:
            return None
        cur = found
    return cur


class Anims:
    """Lays named animations end to end on one timeline. Each animation lists keys per
    (target, property) with frames counted from its own start; every tracked property gets
    a key at the start and at the end of every animation (its default when the animation
    leaves it alone), so whichever animation plays, the nodes look as that animation says."""

    def __init__(self, defaults):
        self.defaults = dict(defaults)
        self.items = []
        self.events = []
        self.next = 0

    def add(self, name, length, keys=None, events=()):
        start = self.next
        self.items.append((name, start, start + length, keys or {}))
        for off, ev in events:
            self.events.append((start + off, ev))
        self.next = start + length + 1
        return start

    def timeline(self):
        tl = Timeline()
        props = list(self.defaults)
        for _, _, _, keys in self.items:
            for tp in keys:
                if tp not in props:
                    raise ValueError(f"no default for {tp}")
        for name, start, end, _ in self.items:
            tl.anim(name, start, end)
        for tp in props:
            all_keys = []
            for _, start, end, keys in self.items:
                ks = sorted(keys.get(tp, [(0, self.defaults[tp])]), key=lambda k: k[0])
                if ks[0][0] > 0:
                    ks.insert(0, (0, self.defaults[tp]))
                if ks[-1][0] < end - start:
                    ks.append((end - start, ks[-1][1]))
                for k in ks:
                    all_keys.append((start + k[0],) + tuple(k[1:]))
            tl.track(tp[0], tp[1], all_keys)
        for frame, ev in self.events:
            tl.event(frame, ev)
        tl.duration = max(tl.duration, self.next - 1)
        return tl


def steps(frames_values, period):
    """Image or visibility keys that switch every `period` frames through the values."""
    return [(i * period, v) for i, v in enumerate(frames_values)]
