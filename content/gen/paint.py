"""Drawing kit shared by every picture: the night palette, cairo surfaces, text with
outlines in DejaVu Sans, gems, icons, buttons and panel frames.

Everything is drawn with cairo (python3-cairo) and the toy font API, so a picture depends
only on its code: cairo writes no time stamp into a PNG, and two runs give the same bytes.
"""

import math

import cairo

FONT = "DejaVu Sans"

# The night palette: deep blues for grounds, teal for light and outlines, warm amber for
# things the player wants (diamonds, buttons), red for danger.
NIGHT0 = (0.027, 0.043, 0.086)
NIGHT1 = (0.055, 0.086, 0.157)
NIGHT2 = (0.090, 0.133, 0.227)
NIGHT3 = (0.133, 0.192, 0.322)
SLATE = (0.200, 0.270, 0.420)
STEEL = (0.420, 0.500, 0.640)
TEAL = (0.247, 0.878, 0.784)
TEAL_D = (0.090, 0.520, 0.510)
AMBER = (1.000, 0.706, 0.235)
AMBER_D = (0.850, 0.430, 0.090)
GOLD = (1.000, 0.850, 0.400)
ROSE = (1.000, 0.353, 0.373)
RED_D = (0.620, 0.110, 0.160)
CREAM = (0.960, 0.925, 0.850)
WHITE = (1.0, 1.0, 1.0)
INK = (0.035, 0.040, 0.070)


def rgb(hexstr):
    h = hexstr.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def shade(c, f):
    """f < 1 darkens, f > 1 lightens toward white."""
    if f <= 1:
        return tuple(x * f for x in c)
    return mix(c, WHITE, min(1.0, f - 1))


class Canvas:
    """One picture being drawn: a cairo context with y measured downward from the top,
    as cairo does. Positions in scene files are y-up; only the pictures are y-down."""

    def __init__(self, w, h):
        self.w, self.h = int(w), int(h)
        self.surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, self.w, self.h)
        self.ctx = cairo.Context(self.surface)
        self.ctx.set_antialias(cairo.ANTIALIAS_BEST)

    def png_bytes(self):
        import io
        buf = io.BytesIO()
        self.surface.flush()
        self.surface.write_to_png(buf)
        return buf.getvalue()


def set_color(ctx, c, a=1.0):
    if len(c) == 4:
        ctx.set_source_rgba(*c)
    else:
        ctx.set_source_rgba(c[0], c[1], c[2], a)


def rounded_rect(ctx, x, y, w, h, r):
    r = max(0.0, min(r, w / 2, h / 2))
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    ctx.close_path()


def vgrad(y0, y1, stops):
    g = cairo.LinearGradient(0, y0, 0, y1)
    for off, c in stops:
        g.add_color_stop_rgba(off, c[0], c[1], c[2], c[3] if len(c) > 3 else 1.0)
    return g


def rgrad(cx, cy, r0, r1, stops):
    g = cairo.RadialGradient(cx, cy, r0, cx, cy, r1)
    for off, c in stops:
        g.add_color_stop_rgba(off, c[0], c[1], c[2], c[3] if len(c) > 3 else 1.0)
    return g


def glow(ctx, cx, cy, r, c, a=0.6):
    ctx.save()
    ctx.set_source(rgrad(cx, cy, 0, r, [(0, c + (a,)), (1, c + (0.0,))]))
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    ctx.fill()
    ctx.restore()


# ---------------------------------------------------------------------------------------
# Text


def text_extent(ctx, s, size, bold=True):
    ctx.select_font_face(FONT, cairo.FONT_SLANT_NORMAL,
                         cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    ctx.set_font_size(size)
    xb, yb, w, h, xa, ya = ctx.text_extents(s)
    return xb, yb, w, h, xa


def fit_size(ctx, s, size, max_w, bold=True):
    """The largest size up to `size` at which `s` fits in `max_w` pixels."""
    while size > 8:
        if text_extent(ctx, s, size, bold)[2] <= max_w:
            break
        size -= 1
    return size


def text(ctx, s, x, y, size, color=CREAM, outline=INK, outline_w=None, align="center",
         bold=True, max_w=None, shadow=True, fill=None):
    """Draws `s` with its visual centre line at y. align: left, center or right of x.
    `fill` may be a cairo pattern (gradient) replacing the flat colour."""
    if max_w:
        size = fit_size(ctx, s, size, max_w, bold)
    xb, yb, w, h, xa = text_extent(ctx, s, size, bold)
    if align == "center":
        px = x - w / 2 - xb
    elif align == "right":
        px = x - w - xb
    else:
        px = x - xb
    # Centre on the cap height so words line up with icons beside them.
    _, cyb, _, ch, _ = text_extent(ctx, "H", size, bold)
    py = y - cyb - ch / 2
    ow = outline_w if outline_w is not None else max(2.0, size * 0.12)
    ctx.save()
    if shadow and outline is not None:
        ctx.move_to(px, py + max(1.5, size * 0.07))
        ctx.text_path(s)
        set_color(ctx, INK, 0.55)
        ctx.set_line_width(ow * 2)
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        ctx.stroke()
    ctx.move_to(px, py)
    ctx.text_path(s)
    if outline is not None:
        set_color(ctx, outline)
        ctx.set_line_width(ow * 2)
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        ctx.stroke_preserve()
    if fill is not None:
        ctx.set_source(fill)
    else:
        set_color(ctx, color)
    ctx.fill()
    ctx.restore()
    return w


def text_picture(s, size, color=CREAM, outline=INK, pad=8, bold=True, max_w=None,
                 fill_grad=None):
    """A picture holding just the words `s`, trimmed to them plus a margin."""
    probe = Canvas(4, 4)
    if max_w:
        size = fit_size(probe.ctx, s, size, max_w, bold)
    xb, yb, w, h, xa = text_extent(probe.ctx, s, size, bold)
    ow = max(2.0, size * 0.12)
    cw = int(math.ceil(w + 2 * ow + 2 * pad))
    chh = int(math.ceil(size * 1.25 + 2 * ow + 2 * pad))
    c = Canvas(cw, chh)
    fill = None
    if fill_grad:
        fill = vgrad(pad, chh - pad, fill_grad)
    text(c.ctx, s, cw / 2, chh / 2, size, color, outline, align="center", bold=bold, fill=fill)
    return c


def multiline_picture(lines, size, width, color=CREAM, outline=INK, gap=1.25, align="center"):
    """Several lines, each fitted to `width`; lines is a list of str or (str, size, color)."""
    items = [(l, size, color) if isinstance(l, str) else l for l in lines]
    total = sum(s * gap for _, s, _ in items) + 16
    c = Canvas(width, int(math.ceil(total)))
    y = 8
    for s, sz, col in items:
        x = {"center": width / 2, "left": 10, "right": width - 10}[align]
        text(c.ctx, s, x, y + sz * gap / 2, sz, col, outline, align=align, max_w=width - 20)
        y += sz * gap
    return c


# ---------------------------------------------------------------------------------------
# Gems, icons


def gem(ctx, cx, cy, s, base=AMBER, light=GOLD, dark=AMBER_D, outline=True):
    """The diamond: a faceted gem `s` pixels wide, pointing down, warm amber."""
    w, h = s, s * 0.86
    top, mid, bot = cy - h * 0.42, cy - h * 0.12, cy + h * 0.5
    ctx.save()
    pts = [(cx - w / 2, mid), (cx - w * 0.28, top), (cx + w * 0.28, top), (cx + w / 2, mid),
           (cx, bot)]
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    ctx.close_path()
    if outline:
        set_color(ctx, INK)
        ctx.set_line_width(max(1.5, s * 0.09))
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        ctx.stroke_preserve()
    set_color(ctx, base)
    ctx.fill()
    # facets
    facets = [
        ([(cx - w / 2, mid), (cx - w * 0.28, top), (cx - w * 0.12, mid)], light),
        ([(cx - w * 0.28, top), (cx + w * 0.28, top), (cx + w * 0.12, mid), (cx - w * 0.12, mid)],
         shade(light, 1.4)),
        ([(cx + w * 0.28, top), (cx + w / 2, mid), (cx + w * 0.12, mid)], base),
        ([(cx - w / 2, mid), (cx - w * 0.12, mid), (cx, bot)], shade(base, 1.15)),
        ([(cx + w * 0.12, mid), (cx + w / 2, mid), (cx, bot)], dark),
    ]
    for poly, col in facets:
        ctx.move_to(*poly[0])
        for p in poly[1:]:
            ctx.line_to(*p)
        ctx.close_path()
        set_color(ctx, col)
        ctx.fill()
    # sparkle
    sparkle(ctx, cx - w * 0.2, top + h * 0.14, s * 0.16, WHITE)
    ctx.restore()


def sparkle(ctx, cx, cy, r, c=WHITE, a=1.0):
    ctx.save()
    set_color(ctx, c, a)
    ctx.move_to(cx, cy - r)
    ctx.curve_to(cx + r * 0.15, cy - r * 0.15, cx + r * 0.15, cy - r * 0.15, cx + r, cy)
    ctx.curve_to(cx + r * 0.15, cy + r * 0.15, cx + r * 0.15, cy + r * 0.15, cx, cy + r)
    ctx.curve_to(cx - r * 0.15, cy + r * 0.15, cx - r * 0.15, cy + r * 0.15, cx - r, cy)
    ctx.curve_to(cx - r * 0.15, cy - r * 0.15, cx - r * 0.15, cy - r * 0.15, cx, cy - r)
    ctx.fill()
    ctx.restore()


def star(ctx, cx, cy, r, fill=GOLD, outline=INK, lw=3, inner=0.45, points=5):
    ctx.save()
    for i in range(points * 2):
        a = -math.pi / 2 + i * math.pi / points
        rr = r if i % 2 == 0 else r * inner
        x, y = cx + rr * math.cos(a), cy + rr * math.sin(a)
        (ctx.move_to if i == 0 else ctx.line_to)(x, y)
    ctx.close_path()
    if outline is not None:
        set_color(ctx, outline)
        ctx.set_line_width(lw)
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        ctx.stroke_preserve()
    if isinstance(fill, cairo.Pattern):
        ctx.set_source(fill)
    else:
        set_color(ctx, fill)
    ctx.fill()
    ctx.restore()


def play_icon(ctx, cx, cy, s, fg=WHITE, bg=ROSE):
    """The video badge: a rounded screen with a play triangle."""
    ctx.save()
    rounded_rect(ctx, cx - s / 2, cy - s * 0.36, s, s * 0.72, s * 0.16)
    set_color(ctx, INK)
    ctx.set_line_width(max(2, s * 0.08))
    ctx.stroke_preserve()
    set_color(ctx, bg)
    ctx.fill()
    ctx.move_to(cx - s * 0.13, cy - s * 0.2)
    ctx.line_to(cx + s * 0.22, cy)
    ctx.line_to(cx - s * 0.13, cy + s * 0.2)
    ctx.close_path()
    set_color(ctx, fg)
    ctx.fill()
    ctx.restore()


def lock_icon(ctx, cx, cy, s, body=STEEL, dark=NIGHT2):
    ctx.save()
    ctx.set_line_width(s * 0.14)
    set_color(ctx, INK)
    ctx.arc(cx, cy - s * 0.12, s * 0.26, math.pi, 2 * math.pi)
    ctx.stroke()
    ctx.set_line_width(s * 0.08)
    set_color(ctx, shade(body, 1.3))
    ctx.arc(cx, cy - s * 0.12, s * 0.26, math.pi, 2 * math.pi)
    ctx.stroke()
    rounded_rect(ctx, cx - s * 0.38, cy - s * 0.12, s * 0.76, s * 0.56, s * 0.1)
    set_color(ctx, INK)
    ctx.set_line_width(s * 0.07)
    ctx.stroke_preserve()
    ctx.set_source(vgrad(cy - s * 0.12, cy + s * 0.44, [(0, shade(body, 1.35)), (1, body)]))
    ctx.fill()
    set_color(ctx, dark)
    ctx.arc(cx, cy + s * 0.1, s * 0.08, 0, 2 * math.pi)
    ctx.fill()
    ctx.rectangle(cx - s * 0.035, cy + s * 0.1, s * 0.07, s * 0.18)
    ctx.fill()
    ctx.restore()


def check_icon(ctx, cx, cy, s, c=TEAL):
    ctx.save()
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    path = [(cx - s * 0.36, cy), (cx - s * 0.1, cy + s * 0.26), (cx + s * 0.4, cy - s * 0.3)]
    for lw, col in ((s * 0.26, INK), (s * 0.15, c)):
        ctx.move_to(*path[0])
        for p in path[1:]:
            ctx.line_to(*p)
        set_color(ctx, col)
        ctx.set_line_width(lw)
        ctx.stroke()
    ctx.restore()


def cross_icon(ctx, cx, cy, s, c=CREAM):
    ctx.save()
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    for lw, col in ((s * 0.3, INK), (s * 0.17, c)):
        set_color(ctx, col)
        ctx.set_line_width(lw)
        ctx.move_to(cx - s * 0.3, cy - s * 0.3)
        ctx.line_to(cx + s * 0.3, cy + s * 0.3)
        ctx.move_to(cx + s * 0.3, cy - s * 0.3)
        ctx.line_to(cx - s * 0.3, cy + s * 0.3)
        ctx.stroke()
    ctx.restore()


def skull_icon(ctx, cx, cy, s, c=CREAM):
    ctx.save()
    set_color(ctx, INK)
    ctx.arc(cx, cy - s * 0.08, s * 0.42, 0, 2 * math.pi)
    ctx.fill()
    rounded_rect(ctx, cx - s * 0.26, cy + s * 0.1, s * 0.52, s * 0.36, s * 0.08)
    ctx.fill()
    set_color(ctx, c)
    ctx.arc(cx, cy - s * 0.08, s * 0.34, 0, 2 * math.pi)
    ctx.fill()
    rounded_rect(ctx, cx - s * 0.19, cy + s * 0.1, s * 0.38, s * 0.28, s * 0.06)
    ctx.fill()
    set_color(ctx, INK)
    for dx in (-0.14, 0.14):
        ctx.arc(cx + s * dx, cy - s * 0.08, s * 0.1, 0, 2 * math.pi)
        ctx.fill()
    for dx in (-0.09, 0.0, 0.09):
        ctx.rectangle(cx + s * dx - s * 0.015, cy + s * 0.22, s * 0.03, s * 0.14)
        ctx.fill()
    ctx.restore()


def gear_icon(ctx, cx, cy, s, c=CREAM):
    ctx.save()
    teeth = 8
    for lw, col, grow in ((s * 0.1, INK, 1.0), (0, c, 1.0)):
        for i in range(teeth * 2):
            a = i * math.pi / teeth
            r = s * (0.46 if i % 2 == 0 else 0.36)
            a0, a1 = a - math.pi / teeth / 2, a + math.pi / teeth / 2
            if i == 0:
                ctx.move_to(cx + r * math.cos(a0), cy + r * math.sin(a0))
            else:
                ctx.line_to(cx + r * math.cos(a0), cy + r * math.sin(a0))
            ctx.line_to(cx + r * math.cos(a1), cy + r * math.sin(a1))
        ctx.close_path()
        set_color(ctx, col)
        if lw:
            ctx.set_line_width(lw)
            ctx.set_line_join(cairo.LINE_JOIN_ROUND)
            ctx.stroke_preserve()
        ctx.fill()
    set_color(ctx, NIGHT2)
    ctx.arc(cx, cy, s * 0.15, 0, 2 * math.pi)
    ctx.fill()
    ctx.restore()


def clock_icon(ctx, cx, cy, s, c=CREAM):
    ctx.save()
    set_color(ctx, INK)
    ctx.arc(cx, cy, s * 0.48, 0, 2 * math.pi)
    ctx.fill()
    set_color(ctx, c)
    ctx.arc(cx, cy, s * 0.4, 0, 2 * math.pi)
    ctx.fill()
    set_color(ctx, INK)
    ctx.set_line_width(s * 0.08)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.move_to(cx, cy)
    ctx.line_to(cx, cy - s * 0.28)
    ctx.move_to(cx, cy)
    ctx.line_to(cx + s * 0.2, cy + s * 0.08)
    ctx.stroke()
    ctx.restore()


# ---------------------------------------------------------------------------------------
# Buttons and frames

BUTTON_STYLES = {
    # face top, face bottom, rim, text colour
    "amber": (rgb("#ffd25e"), rgb("#f08a1c"), rgb("#8a3d05"), WHITE),
    "teal": (rgb("#62f0d8"), rgb("#149c92"), rgb("#07504c"), WHITE),
    "rose": (rgb("#ff8a7a"), rgb("#d8343f"), rgb("#6e0d18"), WHITE),
    "slate": (rgb("#5a6d96"), rgb("#2c3a5c"), rgb("#121a2e"), CREAM),
    "violet": (rgb("#b592ff"), rgb("#6a3fd0"), rgb("#2b1466"), WHITE),
}


def button_face(c, x, y, w, h, style, state="normal", r=None):
    """Draws a chunky rounded button on canvas `c` in the rectangle; state changes the
    face: pressed is darker and sunk, disabled greyed."""
    ctx = c.ctx
    top, bot, rim, _ = BUTTON_STYLES[style]
    if state == "disabled":
        top, bot, rim = (0.45, 0.47, 0.52), (0.27, 0.29, 0.34), (0.12, 0.13, 0.17)
    if state == "pressed":
        top, bot = shade(top, 0.82), shade(bot, 0.82)
    r = h * 0.3 if r is None else r
    depth = max(3, h * 0.08)
    sink = depth * 0.6 if state == "pressed" else 0
    ctx.save()
    # drop shadow and rim (the button's thickness)
    rounded_rect(ctx, x + 1, y + depth + 2, w - 2, h - depth - 2, r)
    set_color(ctx, INK, 0.5)
    ctx.fill()
    rounded_rect(ctx, x, y + sink, w, h - depth, r)
    set_color(ctx, INK)
    ctx.fill()
    rounded_rect(ctx, x + 2, y + depth * 0.5 + sink, w - 4, h - depth - 2, r - 2)
    set_color(ctx, rim)
    ctx.fill()
    # face
    fx, fy, fw, fh = x + 3, y + 3 + sink, w - 6, h - depth - 7
    rounded_rect(ctx, fx, fy, fw, fh, r - 3)
    ctx.set_source(vgrad(fy, fy + fh, [(0, top), (1, bot)]))
    ctx.fill()
    # gloss
    rounded_rect(ctx, fx + fw * 0.04, fy + 2, fw * 0.92, fh * 0.42, r - 5)
    ctx.set_source(vgrad(fy, fy + fh * 0.45, [(0, WHITE + (0.38,)), (1, WHITE + (0.04,))]))
    ctx.fill()
    ctx.restore()
    return fx, fy, fw, fh


def button_set(w, h, style, draw_content, r=None):
    """Normal, pressed and disabled pictures of one button. draw_content(canvas, cx, cy,
    state) draws the words and icons on the face centred at (cx, cy)."""
    out = {}
    for state in ("normal", "pressed", "disabled"):
        c = Canvas(w, h)
        fx, fy, fw, fh = button_face(c, 0, 0, w, h, style, state, r)
        draw_content(c, fx + fw / 2, fy + fh / 2, state)
        out[state] = c
    return out


def label_button(w, h, style, label, size=None, icon=None):
    """A button with a word and optionally an icon drawn left of it. icon(ctx, cx, cy, s)."""
    size = size or int(h * 0.42)

    def content(c, cx, cy, state):
        ctx = c.ctx
        col = BUTTON_STYLES[style][3] if state != "disabled" else (0.75, 0.76, 0.8)
        if icon:
            s = h * 0.52
            lw = text_extent(ctx, label, fit_size(ctx, label, size, w - s - 40))[2]
            total = s + 10 + lw
            ix = cx - total / 2 + s / 2
            icon(ctx, ix, cy, s)
            text(ctx, label, ix + s / 2 + 10, cy, size, col, align="left", max_w=w - s - 40)
        else:
            text(ctx, label, cx, cy, size, col, max_w=w - 30)

    return button_set(w, h, style, content)


def frame(w, h, title=None, title_size=44, accent=TEAL):
    """A panel frame: a dark blue card with a teal rim, an inner glow and an optional
    title ribbon across its top."""
    c = Canvas(w, h)
    ctx = c.ctx
    top_pad = 40 if title else 0
    x, y, fw, fh = 6, 6 + top_pad, w - 12, h - 12 - top_pad
    rounded_rect(ctx, x, y + 8, fw, fh, 34)
    set_color(ctx, INK, 0.6)
    ctx.fill()
    rounded_rect(ctx, x, y, fw, fh, 34)
    set_color(ctx, INK)
    ctx.fill()
    rounded_rect(ctx, x + 4, y + 4, fw - 8, fh - 8, 30)
    ctx.set_source(vgrad(y, y + fh, [(0, shade(accent, 0.75)), (1, shade(accent, 0.4))]))
    ctx.fill()
    rounded_rect(ctx, x + 12, y + 12, fw - 24, fh - 24, 24)
    ctx.set_source(vgrad(y, y + fh, [(0, NIGHT3), (0.5, NIGHT2), (1, NIGHT1)]))
    ctx.fill()
    # faint star dust inside, fixed positions so it never changes
    for i in range(28):
        sx = x + 30 + ((i * 137) % max(1, fw - 60))
        sy = y + 30 + ((i * 89) % max(1, fh - 60))
        set_color(ctx, CREAM, 0.05 + 0.04 * (i % 3))
        ctx.arc(sx, sy, 1.2 + (i % 3) * 0.6, 0, 2 * math.pi)
        ctx.fill()
    if title:
        rw, rh = min(w - 40, max(320, len(title) * title_size * 0.72 + 80)), 84
        rx, ry = (w - rw) / 2, 4
        rounded_rect(ctx, rx, ry + 6, rw, rh, 26)
        set_color(ctx, INK, 0.6)
        ctx.fill()
        rounded_rect(ctx, rx, ry, rw, rh, 26)
        set_color(ctx, INK)
        ctx.fill()
        rounded_rect(ctx, rx + 4, ry + 4, rw - 8, rh - 8, 22)
        ctx.set_source(vgrad(ry, ry + rh, [(0, rgb("#ffcf5a")), (1, rgb("#e0701a"))]))
        ctx.fill()
        rounded_rect(ctx, rx + 10, ry + 8, rw - 20, rh * 0.36, 14)
        set_color(ctx, WHITE, 0.25)
        ctx.fill()
        text(ctx, title, w / 2, ry + rh / 2, title_size, WHITE, max_w=rw - 40)
    return c


def plate(w, h, fill=NIGHT2, rim=SLATE, r=18, alpha=0.92):
    """A flat inset plate for rows and cards inside a frame."""
    c = Canvas(w, h)
    ctx = c.ctx
    rounded_rect(ctx, 2, 2, w - 4, h - 4, r)
    set_color(ctx, INK, alpha)
    ctx.fill()
    rounded_rect(ctx, 4, 4, w - 8, h - 8, r - 2)
    set_color(ctx, rim, alpha)
    ctx.fill()
    rounded_rect(ctx, 7, 7, w - 14, h - 14, r - 4)
    ctx.set_source(vgrad(7, h - 7, [(0, shade(fill, 1.25) + (alpha,)), (1, fill + (alpha,))]))
    ctx.fill()
    return c
