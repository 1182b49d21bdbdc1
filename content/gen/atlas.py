"""Packs the generated pictures into a few atlases (one texture each) with a frame table,
so that a screen's sprites share a texture and draw in few batches.

Pictures keep their names: the frame table (atlases.json) maps each packed name to its
atlas and its rectangle there, and the engine resolves the name through it. A few
pictures drawn on every screen also have copies in other atlases ("copies"). Pictures of
one folder (one screen) go to one atlas; folders drawn together share one.
Each frame is surrounded by a copy of its own edge pixels, so linear filtering at a
frame's border reads what clamping a lone picture would read, never a neighbour.
"""

import json
import os
import sys

import cairo

TABLE = "atlases.json"
FOLDER = "atlas"
MAX_SIZE = 2048  # the largest texture every phone we ship to takes
PAD = 2  # edge pixels repeated around each frame
# Folders drawn together, packed together: the home screen with what every screen
# shows (buttons, gems, digits), and the level with its actors and effects. Any other
# folder is one screen or panel and gets an atlas of its own.
GROUPS = {
    "res/ui_main": "main", "res/ui_task": "main", "res/common": "main", "res/fonts": "main",
    "res/roles": "level", "res/effects": "level", "res/teach": "level",
    "res/gamerun": "level", "res/path_dir": "level", "res": "level",
}
# Pictures every panel draws among its own (close buttons, gems, digits): besides their
# place in the home atlas, each other atlas holds a copy, and drawing takes the copy in
# the atlas of the batch in progress, so they do not break a panel's batch.
COPIED = ("res/common", "res/fonts")
HOME_GROUPS = ("main", "main_pressed", "heroes")
# Pictures kept apart: the tileset is drawn by tile maps and read by the map tools.
EXCLUDED_FOLDERS = ("map",)
# Pictures placed after the rest of their group, into room its packing left free: a
# picture added to a full atlas later then moves no other frame and grows no sheet, so
# every other picture keeps its texture coordinates and draws the same pixels. Without
# room, they get a sheet of their own.
LATE = ("res/gamerun/minmap/walls.png",)


def hero_card(name):
    """The heroes' pictures on the roles screen's cards and the daily rewards' days: the
    frames of their walk on the spot (stand, walk_a, walk_b), whichever a card shows when."""
    if not name.startswith("player_"):
        return False
    number = name.split("_")[1]
    if not number.isdigit():
        return False
    return name.endswith(("_stand.png", "_walk_a.png", "_walk_b.png"))


def group_of(rel):
    folder, name = os.path.split(rel)
    if folder.startswith("res/gamerun"):
        folder = "res/gamerun"
    # The heroes: one of them on the home screen, some on the roles screen's cards and the
    # daily rewards, one in a level. Their own small atlas, with copies in those screens'
    # atlases, so the home screen does not upload a whole screen's atlas for its hero.
    if folder == "res/roles" and name.startswith("player_"):
        return "heroes"
    group = GROUPS.get(folder, folder.replace("res/", "").replace("/", "_").lower())
    # Pressed buttons show only while a finger is down: the home atlas has no room.
    if group == "main" and name.endswith("_pressed.png"):
        return "main_pressed"
    return group


def packable(rel):
    if not rel.endswith(".png") or rel.startswith(FOLDER + "/"):
        return False
    top = rel.split("/", 1)[0]
    return top not in EXCLUDED_FOLDERS and "/" in rel


ORDERS = (
    lambda s: (-s[2], -s[1], s[0]),  # tallest first
    lambda s: (-s[1] * s[2], s[0]),  # largest first
    lambda s: (-max(s[1], s[2]), s[0]),  # longest side first
    lambda s: (-s[1], -s[2], s[0]),  # widest first
)


def skyline_pack(sizes, width, order_key=ORDERS[0]):
    """Places (name, w, h) cells bottom-left on a skyline of the given width, in the
    given order: each cell goes where its top ends lowest. Returns ({name: (x, y)}, used
    height) for the cells that fit in MAX_SIZE rows; the rest are left for the next
    sheet."""
    order = sorted(sizes, key=order_key)
    sky = [(0, width, 0)]  # segments (x, width, top)
    placed, used = {}, 0
    for name, w, h in order:
        best = None
        for i, (sx, _, _) in enumerate(sky):
            if sx + w > width:
                break
            # The cell rests on the highest segment it spans.
            top, j, covered = 0, i, 0
            while covered < w:
                top = max(top, sky[j][2])
                covered += sky[j][1]
                j += 1
            if top + h <= MAX_SIZE and (best is None or (top + h, sx) < best[0]):
                best = ((top + h, sx), i, sx, top)
        if best is None:
            continue
        _, i, x, top = best
        placed[name] = (x, top)
        used = max(used, top + h)
        # Raise the skyline under the cell.
        rest, new = [], [(x, w, top + h)]
        for sx, sw, st in sky:
            if sx + sw <= x or sx >= x + w:
                rest.append((sx, sw, st))
                continue
            if sx < x:
                rest.append((sx, x - sx, st))
            if sx + sw > x + w:
                rest.append((x + w, sx + sw - x - w, st))
        sky = sorted(rest + new)
    return placed, used


def pack_group(cells):
    """Sheets for one group: [(width, height, {name: (x, y)})]. Each sheet takes the
    width and order that pack the most pixels into it, then the smallest sheet."""
    sheets, left = [], list(cells)
    while left:
        best = None
        for width in (256, 512, 1024, 1536, MAX_SIZE):
            for order_key in ORDERS:
                placed, height = skyline_pack(left, width, order_key)
                if not placed:
                    continue
                # Most pixels first (fewer sheets), then the smallest sheet.
                area = sum(c[1] * c[2] for c in left if c[0] in placed)
                key = (-area, width * height)
                if best is None or key < best[0]:
                    best = (key, width, height, placed)
        if best is None:
            raise ValueError("a picture larger than an atlas: " + left[0][0])
        _, width, height, placed = best
        used_w = max(x + next(c[1] for c in left if c[0] == n) for n, (x, _) in placed.items())
        sheets.append((used_w, height, placed))
        left = [c for c in left if c[0] not in placed]
    return sheets


def build(root, files):
    """Writes the atlases and the frame table into root; returns the files written."""
    pictures = sorted(f for f in set(files) if packable(f))
    groups = {}
    for rel in pictures:
        surface = cairo.ImageSurface.create_from_png(os.path.join(root, rel))
        groups.setdefault(group_of(rel), []).append((rel, surface))

    copied = [(rel, s) for rel, s in groups.get("main", []) if os.path.dirname(rel) in COPIED]
    # Copies of the heroes: every frame in the level's atlas, and the frames of the cards'
    # walk on the spot in the roles screen's and the daily rewards' (the rewards of some
    # days are heroes).
    heroes = groups.get("heroes", [])
    cards = [(rel, s) for rel, s in heroes if hero_card(os.path.basename(rel))]
    extra = {"level": list(heroes), "upgrade": list(cards), "ui7days": list(cards)}
    written, table = [], []
    for group in sorted(groups):
        own = {rel for rel, _ in groups[group]}
        surfaces = dict(groups[group])
        cells = [(rel, s.get_width() + 2 * PAD, s.get_height() + 2 * PAD)
                 for rel, s in groups[group] if rel not in LATE]
        late = [(rel, s.get_width() + 2 * PAD, s.get_height() + 2 * PAD)
                for rel, s in groups[group] if rel in LATE]
        sheets = pack_group(cells) if cells else []
        mine = (copied if group not in HOME_GROUPS else []) + extra.get(group, [])
        if mine:
            surfaces.update(mine)
            with_copies = pack_group(cells + [(rel, s.get_width() + 2 * PAD,
                                               s.get_height() + 2 * PAD) for rel, s in mine])
            # Copies only where they fit beside the group's own pictures.
            if len(with_copies) == len(sheets):
                sheets = with_copies
        sheets = place_late(sheets, late, cells + [(rel, s.get_width() + 2 * PAD,
                                                    s.get_height() + 2 * PAD) for rel, s in mine])
        for index, (width, height, placed) in enumerate(sheets):
            sheet = cairo.ImageSurface(cairo.FORMAT_ARGB32, width, height)
            ctx = cairo.Context(sheet)
            ctx.set_operator(cairo.OPERATOR_SOURCE)
            frames, copies = {}, {}
            for rel in sorted(placed):
                x, y = placed[rel]
                s = surfaces[rel]
                w, h = s.get_width(), s.get_height()
                # Integer offsets and a plain copy: the pixels land unchanged, and the
                # padded border repeats the picture's edge.
                pattern = cairo.SurfacePattern(s)
                pattern.set_extend(cairo.EXTEND_PAD)
                pattern.set_filter(cairo.FILTER_NEAREST)
                m = cairo.Matrix(x0=-(x + PAD), y0=-(y + PAD))
                pattern.set_matrix(m)
                ctx.set_source(pattern)
                ctx.rectangle(x, y, w + 2 * PAD, h + 2 * PAD)
                ctx.fill()
                (frames if rel in own else copies)[rel] = [x + PAD, y + PAD, w, h]
            sheet.flush()
            name = f"{FOLDER}/{group}_{index}.png"
            full = os.path.join(root, name)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            write_if_changed(full, _png_bytes(sheet))
            written.append(name)
            entry = {"file": name, "size": [width, height], "frames": frames}
            if copies:
                entry["copies"] = copies
            # Frames with no see-through pixel: the engine draws them with blending off.
            opaque = sorted(rel for rel in frames if fully_opaque(surfaces[rel]))
            if opaque:
                entry["opaque"] = opaque
            # Large frames with see-through edges round an opaque middle (panel frames):
            # the engine draws that middle with blending off and only the edges blended.
            inner = {rel: rect for rel in frames if rel not in opaque
                     for rect in [opaque_middle(surfaces[rel])] if rect}
            if inner:
                entry["inner"] = inner
            table.append(entry)
    data = (json.dumps({"atlases": table}, indent=1, sort_keys=True) + "\n").encode("utf-8")
    write_if_changed(os.path.join(root, TABLE), data)
    written.append(TABLE)
    return written


def fully_opaque(surface):
    """Whether every pixel of the picture has full alpha (cairo's ARGB32 keeps alpha in
    the fourth byte of each pixel on little-endian machines, the top byte of the word)."""
    surface.flush()
    data = bytes(surface.get_data())
    width, stride = surface.get_width(), surface.get_stride()
    if surface.get_format() != cairo.FORMAT_ARGB32:
        return surface.get_format() == cairo.FORMAT_RGB24
    alpha = 3 if sys.byteorder == "little" else 0
    return all(data[row * stride + alpha:row * stride + width * 4:4].count(255) == width
               for row in range(surface.get_height()))


def place_late(sheets, late, cells):
    """The sheets with each late cell (name, w, h) put where it fits among the placed
    `cells`, lowest then leftmost, without growing the sheet; those that fit nowhere go
    into sheets of their own."""
    size = {name: (w, h) for name, w, h in cells + late}
    left = []
    for name, w, h in late:
        for width, height, placed in sheets:
            spot = free_spot(placed, size, width, height, w, h)
            if spot:
                placed[name] = spot
                break
        else:
            left.append((name, w, h))
    return sheets + (pack_group(left) if left else [])


def free_spot(placed, size, width, height, w, h):
    """The lowest, then leftmost, (x, y) where a w x h cell lies inside width x height and
    meets no placed cell, or None. A free rectangle can always slide left and up until it
    meets a cell or the edge, so only the cells' right and bottom edges (and 0) need trying."""
    boxes = [(x, y, x + size[n][0], y + size[n][1]) for n, (x, y) in placed.items()]
    xs = sorted({0} | {b[2] for b in boxes})
    ys = sorted({0} | {b[3] for b in boxes})
    for y in ys:
        if y + h > height:
            break
        row = [b for b in boxes if b[1] < y + h and b[3] > y]
        for x in xs:
            if x + w > width:
                break
            if not any(b[0] < x + w and b[2] > x for b in row):
                return (x, y)
    return None


# Only frames at least this many pixels get an opaque middle listed: a smaller one would
# not pay for the draw call its middle needs.
INNER_MIN_PIXELS = 256 * 256


def opaque_middle(surface):
    """The largest rectangle [x, y, w, h] of fully opaque pixels in a picture of at least
    INNER_MIN_PIXELS, when it holds at least half of them; None otherwise. The classic
    largest rectangle under a histogram, row by row: heights[c] counts the opaque pixels
    running up from the row in column c."""
    width, height = surface.get_width(), surface.get_height()
    if width * height < INNER_MIN_PIXELS or surface.get_format() != cairo.FORMAT_ARGB32:
        return None
    surface.flush()
    data = bytes(surface.get_data())
    stride = surface.get_stride()
    alpha = 3 if sys.byteorder == "little" else 0
    heights = [0] * width
    best, best_area = None, 0
    for row in range(height):
        line = data[row * stride + alpha:row * stride + width * 4:4]
        heights = [h + 1 if a == 255 else 0 for h, a in zip(heights, line)]
        stack = []  # columns of rising heights
        for c in range(width + 1):
            h = heights[c] if c < width else 0
            while stack and heights[stack[-1]] >= h:
                top = stack.pop()
                left = stack[-1] + 1 if stack else 0
                area = heights[top] * (c - left)
                if area > best_area:
                    best_area = area
                    best = [left, row - heights[top] + 1, c - left, heights[top]]
            stack.append(c)
    return best if best_area * 2 >= width * height else None


def _png_bytes(surface):
    import io
    buf = io.BytesIO()
    surface.write_to_png(buf)
    return buf.getvalue()


def write_if_changed(full, data):
    if os.path.exists(full):
        with open(full, "rb") as f:
            if f.read() == data:
                return
    with open(full, "wb") as f:
        f.write(data)
