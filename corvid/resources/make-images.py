#!/usr/bin/env python3
"""Draws the program's plain pictures from images.txt into images/ and
writes corvid.qrc, which lists them with the style sheets. Run it after
changing images.txt or adding a style sheet; the results are committed."""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


# Shapes for the drawings: each is its signed distance in pixels (negative
# inside) and its bounding box; render() lays them over each other with the
# coverage the distance gives, so that their edges are smooth.

def circle(cx, cy, r):
    return (lambda x, y: math.hypot(x - cx, y - cy) - r), (cx - r, cy - r, cx + r, cy + r)


def rrect(x0, y0, x1, y1, rad):
    cx, cy, hx, hy = (x0 + x1) / 2.0, (y0 + y1) / 2.0, (x1 - x0) / 2.0, (y1 - y0) / 2.0

    def d(x, y):
        qx, qy = abs(x - cx) - hx + rad, abs(y - cy) - hy + rad
        return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - rad
    return d, (x0, y0, x1, y1)


def segment(x0, y0, x1, y1, w):
    dx, dy = x1 - x0, y1 - y0
    ll = dx * dx + dy * dy or 1.0

    def d(x, y):
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / ll))
        return math.hypot(x - x0 - t * dx, y - y0 - t * dy) - w / 2.0
    return d, (min(x0, x1) - w, min(y0, y1) - w, max(x0, x1) + w, max(y0, y1) + w)


def arc(cx, cy, r, w, a0, a1):
    """An arc from angle a0 to a1 (radians, counter-clockwise on screen is
    negative y), round ends."""
    ends = [(cx + r * math.cos(a), cy - r * math.sin(a)) for a in (a0, a1)]
    span = (a1 - a0) % (2 * math.pi)

    def d(x, y):
        a = math.atan2(-(y - cy), x - cx)
        if (a - a0) % (2 * math.pi) <= span:
            return abs(math.hypot(x - cx, y - cy) - r) - w / 2.0
        return min(math.hypot(x - ex, y - ey) for ex, ey in ends) - w / 2.0
    return d, (cx - r - w, cy - r - w, cx + r + w, cy + r + w)


def polygon(points):
    """A convex polygon, its points in either order."""
    n = len(points)
    area = sum(points[i][0] * points[(i + 1) % n][1] - points[(i + 1) % n][0] * points[i][1] for i in range(n))
    sign = 1.0 if area > 0 else -1.0
    edges = []
    for i in range(n):
        (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
        ex, ey = bx - ax, by - ay
        length = math.hypot(ex, ey) or 1.0
        # Outward normal.
        nx, ny = sign * ey / length, -sign * ex / length
        edges.append((ax, ay, nx, ny))

    def d(x, y):
        return max((x - ax) * nx + (y - ay) * ny for ax, ay, nx, ny in edges)
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return d, (min(xs), min(ys), max(xs), max(ys))


def union(*shapes):
    fs = [s[0] for s in shapes]
    boxes = [s[1] for s in shapes]
    return (lambda x, y: min(f(x, y) for f in fs)), \
        (min(b[0] for b in boxes), min(b[1] for b in boxes), max(b[2] for b in boxes), max(b[3] for b in boxes))


def heart(cx, cy, s):
    """A heart s wide, centred."""
    r = s * 0.27
    return union(circle(cx - s * 0.22, cy - s * 0.12, r), circle(cx + s * 0.22, cy - s * 0.12, r),
                 polygon([(cx - s * 0.47, cy - s * 0.04), (cx + s * 0.47, cy - s * 0.04), (cx, cy + s * 0.45)]))


def arrow_head(tx, ty, angle, size):
    """A filled triangle pointing along angle (radians, screen y down)."""
    bx, by = tx - size * math.cos(angle), ty - size * math.sin(angle)
    px, py = -math.sin(angle) * size * 0.6, math.cos(angle) * size * 0.6
    return polygon([(tx, ty), (bx + px, by + py), (bx - px, by - py)])


def render(width, height, background, layers):
    """background(x, y) -> rgba; layers: (shape, rgba) composited in order."""
    rows = []
    prepared = []
    for (f, box), colour in layers:
        prepared.append((f, (box[0] - 2, box[1] - 2, box[2] + 2, box[3] + 2), colour))
    for y in range(height):
        row = []
        py = y + 0.5
        for x in range(width):
            px = x + 0.5
            r, g, b, a = (c / 255.0 for c in background(x, y))
            # Premultiplied.
            r, g, b = r * a, g * a, b * a
            for f, box, colour in prepared:
                if px < box[0] or px > box[2] or py < box[1] or py > box[3]:
                    continue
                cover = 0.5 - f(px, py)
                if cover <= 0:
                    continue
                ca = colour[3] / 255.0 * min(1.0, cover)
                r = colour[0] / 255.0 * ca + r * (1 - ca)
                g = colour[1] / 255.0 * ca + g * (1 - ca)
                b = colour[2] / 255.0 * ca + b * (1 - ca)
                a = ca + a * (1 - ca)
            if a > 0:
                out = (r / a, g / a, b / a, a)
            else:
                out = (0, 0, 0, 0)
            row.append(tuple(int(round(c * 255)) for c in out))
        rows.append(row)
    return lambda x, y: rows[y][x]


# Drawings of the things the pages talk about: the training computers, the
# data transfer units and the actions, as plain shapes. Each returns layers
# for render(); s is the drawing's size in pixels.

def shade(colour, factor, alpha=255):
    return tuple(max(0, min(255, int(round(c * factor)))) for c in colour[:3]) + (alpha,)


def draw_watch(cx, cy, s, case, face, accent):
    strap = shade(case, 1.25)
    return [
        (rrect(cx - 0.24 * s, cy - 0.62 * s, cx + 0.24 * s, cy + 0.62 * s, 0.1 * s), strap),
        (circle(cx, cy, 0.36 * s), case),
        (circle(cx, cy, 0.28 * s), face),
        (segment(cx - 0.14 * s, cy - 0.05 * s, cx + 0.14 * s, cy - 0.05 * s, 0.07 * s), accent),
        (segment(cx - 0.09 * s, cy + 0.09 * s, cx + 0.09 * s, cy + 0.09 * s, 0.05 * s), accent),
        (rrect(cx + 0.34 * s, cy - 0.06 * s, cx + 0.42 * s, cy + 0.06 * s, 0.02 * s), case),
    ]


def draw_bike_computer(cx, cy, s, case, face, accent):
    # A cycling computer on its handlebar mount.
    return [
        (segment(cx - 0.6 * s, cy + 0.34 * s, cx + 0.6 * s, cy + 0.34 * s, 0.12 * s), shade(case, 1.25)),
        (rrect(cx - 0.12 * s, cy + 0.2 * s, cx + 0.12 * s, cy + 0.42 * s, 0.04 * s), case),
        (rrect(cx - 0.34 * s, cy - 0.36 * s, cx + 0.34 * s, cy + 0.26 * s, 0.1 * s), case),
        (rrect(cx - 0.26 * s, cy - 0.28 * s, cx + 0.26 * s, cy + 0.1 * s, 0.04 * s), face),
        (segment(cx - 0.16 * s, cy - 0.14 * s, cx + 0.16 * s, cy - 0.14 * s, 0.07 * s), accent),
        (segment(cx - 0.16 * s, cy - 0.01 * s, cx + 0.04 * s, cy - 0.01 * s, 0.05 * s), accent),
        (circle(cx, cy + 0.18 * s, 0.04 * s), face),
    ]


def draw_band(cx, cy, s, case, face, accent):
    # An activity monitor worn as a slim band.
    return [
        (rrect(cx - 0.18 * s, cy - 0.62 * s, cx + 0.18 * s, cy + 0.62 * s, 0.16 * s), case),
        (rrect(cx - 0.11 * s, cy - 0.3 * s, cx + 0.11 * s, cy + 0.3 * s, 0.06 * s), face),
        (segment(cx, cy - 0.18 * s, cx, cy + 0.18 * s, 0.06 * s), accent),
    ]


def draw_ferrule(cx, cy, s, case, face, accent):
    # The Ferrule: a flat round pad with its Align and Data lights and its
    # cable.
    return [
        (segment(cx - 0.9 * s, cy + 0.05 * s, cx - 0.5 * s, cy + 0.05 * s, 0.06 * s), case),
        (rrect(cx - 0.55 * s, cy - 0.2 * s, cx + 0.55 * s, cy + 0.22 * s, 0.2 * s), case),
        (rrect(cx - 0.45 * s, cy - 0.13 * s, cx + 0.45 * s, cy + 0.1 * s, 0.11 * s), face),
        (circle(cx - 0.1 * s, cy + 0.16 * s, 0.035 * s), (0x22, 0xa0, 0x40, accent[3])),
        (circle(cx + 0.1 * s, cy + 0.16 * s, 0.035 * s), (0xd2, 0xa0, 0x00, accent[3])),
    ]


def draw_grommet(cx, cy, s, case, face, accent):
    # The Grommet: a radio stick in a USB port, sending.
    return [
        (rrect(cx - 0.5 * s, cy - 0.12 * s, cx - 0.22 * s, cy + 0.12 * s, 0.02 * s), shade(case, 1.35)),
        (segment(cx - 0.44 * s, cy - 0.04 * s, cx - 0.3 * s, cy - 0.04 * s, 0.04 * s), case),
        (rrect(cx - 0.24 * s, cy - 0.18 * s, cx + 0.26 * s, cy + 0.18 * s, 0.08 * s), case),
        (circle(cx + 0.14 * s, cy, 0.04 * s), accent),
        (arc(cx + 0.26 * s, cy, 0.14 * s, 0.04 * s, -0.7, 0.7), accent),
        (arc(cx + 0.26 * s, cy, 0.26 * s, 0.04 * s, -0.7, 0.7), accent),
    ]


def draw_cable(cx, cy, s, case, face, accent):
    # The direct USB cable: its plug and a loop of cable.
    return [
        (arc(cx + 0.1 * s, cy, 0.3 * s, 0.06 * s, -2.6, 1.4), case),
        (rrect(cx - 0.5 * s, cy - 0.34 * s, cx - 0.2 * s, cy - 0.2 * s, 0.02 * s), shade(case, 1.35)),
        (rrect(cx - 0.24 * s, cy - 0.38 * s, cx + 0.06 * s, cy - 0.16 * s, 0.04 * s), case),
        (rrect(cx - 0.04 * s, cy + 0.2 * s, cx + 0.16 * s, cy + 0.4 * s, 0.04 * s), case),
    ]


def outline(shape, w):
    f, box = shape
    return (lambda x, y: abs(f(x, y)) - w / 2.0), (box[0] - w, box[1] - w, box[2] + w, box[3] + w)


# The letters of the two word marks, as strokes in a cell one unit high:
# (width, [("seg", x0, y0, x1, y1) | ("arc", cx, cy, r, a0, a1) | ("ring", x0, x1)]).
LETTERS = {
    "O": (0.7, [("ring", 0.0, 0.7)]),
    "R": (0.62, [("seg", 0, 0, 0, 1), ("seg", 0, 0, 0.35, 0), ("arc", 0.35, 0.25, 0.25, -1.5708, 1.5708),
                 ("seg", 0, 0.5, 0.35, 0.5), ("seg", 0.3, 0.5, 0.62, 1)]),
    "V": (0.64, [("seg", 0, 0, 0.32, 1), ("seg", 0.32, 1, 0.64, 0)]),
    "S": (0.56, [("arc", 0.28, 0.25, 0.25, 0.5, 4.7124), ("arc", 0.28, 0.75, 0.25, -2.6, 1.5708)]),
    "T": (0.64, [("seg", 0, 0, 0.64, 0), ("seg", 0.32, 0, 0.32, 1)]),
    "I": (0.0, [("seg", 0, 0, 0, 1)]),
    "D": (0.7, [("seg", 0, 0, 0, 1), ("seg", 0, 0, 0.2, 0), ("seg", 0, 1, 0.2, 1),
                ("arc", 0.2, 0.5, 0.5, -1.5708, 1.5708)]),
    "E": (0.55, [("seg", 0, 0, 0, 1), ("seg", 0, 0, 0.55, 0), ("seg", 0, 0.5, 0.45, 0.5), ("seg", 0, 1, 0.55, 1)]),
    "W": (0.84, [("seg", 0, 0, 0.2, 1), ("seg", 0.2, 1, 0.42, 0.35), ("seg", 0.42, 0.35, 0.64, 1),
                 ("seg", 0.64, 1, 0.84, 0)]),
    "L": (0.55, [("seg", 0, 0, 0, 1), ("seg", 0, 1, 0.55, 1)]),
}


def word_mark(text, width, height, plate, ink):
    """The word in capitals on a rounded plate as large as the picture."""
    size = height * 0.56
    stroke = max(1.2, size * 0.16)
    gap = stroke * 1.2
    total = sum(LETTERS[c][0] * size for c in text) + gap * (len(text) - 1)
    scale = min(1.0, (width - 2 * stroke - 4) / total)
    size, gap = size * scale, gap * scale
    total *= scale
    x = (width - total) / 2.0
    top = (height - size) / 2.0
    layers = [(rrect(0, 0, width, height, height * 0.25), plate)]
    for c in text:
        advance, strokes = LETTERS[c]
        for kind, *v in strokes:
            if kind == "seg":
                shape = segment(x + v[0] * size, top + v[1] * size, x + v[2] * size, top + v[3] * size, stroke)
            elif kind == "arc":
                shape = arc(x + v[0] * size, top + v[1] * size, v[2] * size, stroke, v[3], v[4])
            else:
                shape = outline(rrect(x + v[0] * size, top, x + v[1] * size, top + size, v[1] * size / 2.0), stroke)
            layers.append((shape, ink))
        x += advance * size + gap
    return layers


DRAWINGS = {"watch": draw_watch, "bike": draw_bike_computer, "band": draw_band,
            "ferrule": draw_ferrule, "grommet": draw_grommet, "cable": draw_cable}


def sync_arrows(cx, cy, r, w, colour):
    # Two arrows chasing each other round the unit: data going both ways.
    layers = []
    for start in (0.35, 0.35 + math.pi):
        end = start + 2.2
        layers.append((arc(cx, cy, r, w, start, end), colour))
        tx, ty = cx + r * math.cos(end + 0.35), cy - r * math.sin(end + 0.35)
        layers.append((arrow_head(tx, ty, math.atan2(-math.cos(end), -math.sin(end)), w * 2.6), colour))
    return layers


def waves(cx, cy, r, w, colour, towards=0.0):
    return [(arc(cx, cy, r * k, w, towards - 0.7, towards + 0.7), colour) for k in (0.5, 0.85, 1.2)]


def polyline(points, w):
    return union(*(segment(x0, y0, x1, y1, w) for (x0, y0), (x1, y1) in zip(points, points[1:])))


def sign_marks(mark, cx, cy, u, ground, ink, w):
    """The mark a sign shows, u the radius it has to fill, w its stroke."""
    if mark in ("question", "help"):
        return [(arc(cx, cy - 0.3 * u, 0.3 * u, w, -1.5708, 2.9), ink),
                (segment(cx, cy, cx, cy + 0.16 * u, w), ink),
                (circle(cx, cy + 0.5 * u, w * 0.7), ink)]
    if mark == "exclamation":
        return [(segment(cx, cy - 0.56 * u, cx, cy + 0.16 * u, w * 1.1), ink),
                (circle(cx, cy + 0.5 * u, w * 0.7), ink)]
    if mark == "info":
        return [(circle(cx, cy - 0.5 * u, w * 0.7), ink),
                (segment(cx, cy - 0.16 * u, cx, cy + 0.56 * u, w * 1.1), ink)]
    if mark == "check":
        return [(polyline([(cx - 0.5 * u, cy + 0.02 * u), (cx - 0.14 * u, cy + 0.4 * u),
                           (cx + 0.52 * u, cy - 0.4 * u)], w), ink)]
    if mark in ("found", "unit", "trainingcomp"):
        # Alone, the unit takes the picture's height.
        return draw_watch(cx, cy, u * (1.6 if mark == "unit" else 1.4), ink, ground, ink)
    if mark == "both":
        # Data going both ways: one arrow out, one back.
        a = w * 0.8
        return [(segment(cx - 0.55 * u, cy - 0.26 * u, cx + 0.2 * u, cy - 0.26 * u, a), ink),
                (arrow_head(cx + 0.6 * u, cy - 0.26 * u, 0.0, 0.45 * u), ink),
                (segment(cx + 0.55 * u, cy + 0.26 * u, cx - 0.2 * u, cy + 0.26 * u, a), ink),
                (arrow_head(cx - 0.6 * u, cy + 0.26 * u, math.pi, 0.45 * u), ink)]
    if mark == "server":
        # A server's tower, its two drive slots and its light.
        return [(rrect(cx - 0.32 * u, cy - 0.6 * u, cx + 0.32 * u, cy + 0.6 * u, 0.08 * u), ink),
                (segment(cx - 0.16 * u, cy - 0.34 * u, cx + 0.16 * u, cy - 0.34 * u, 0.1 * u), ground),
                (segment(cx - 0.16 * u, cy - 0.1 * u, cx + 0.16 * u, cy - 0.1 * u, 0.1 * u), ground),
                (circle(cx, cy + 0.34 * u, 0.08 * u), ground)]
    if mark == "chevron":
        return [(polyline([(cx - 0.24 * u, cy - 0.56 * u), (cx + 0.3 * u, cy), (cx - 0.24 * u, cy + 0.56 * u)],
                          w), ink)]
    raise SystemExit("unknown sign " + mark)


# The signs drawn on a disc of the ground colour inside a ring of the ink;
# the others stand alone on a clear ground.
RINGED_SIGNS = ("question", "exclamation", "info", "found", "both", "server", "trainingcomp")


def sign(mark, width, height, colours):
    ground = rgba(colours[0])
    ink = rgba(colours[1]) if len(colours) > 1 else ground
    side = min(width, height)
    cx, cy = width / 2.0, height / 2.0
    clear = lambda x, y: (0, 0, 0, 0)
    if mark in RINGED_SIGNS:
        r, w = side * 0.4, side * 0.09
        layers = [(circle(cx, cy, r), ground), (outline(circle(cx, cy, r), w), ink)]
        u = r - w
        return render(width, height, clear, layers + sign_marks(mark, cx, cy, u, ground, ink, u * 0.22))
    u = side * 0.45
    return render(width, height, clear, sign_marks(mark, cx, cy, u, ground, ink, u * 0.3))


def unit_extent(unit):
    """How far the unit's drawing reaches from its middle, in units of its
    size: (left, top, right, bottom), left and top negative."""
    size = 100.0
    ink = (0, 0, 0, 255)
    shapes = [shape for shape, _ in DRAWINGS[unit](0.0, 0.0, size, ink, ink, ink)]
    x0 = int(math.floor(min(box[0] for _, box in shapes))) - 2
    y0 = int(math.floor(min(box[1] for _, box in shapes))) - 2
    x1 = int(math.ceil(max(box[2] for _, box in shapes))) + 2
    y1 = int(math.ceil(max(box[3] for _, box in shapes))) + 2
    # The pixels render() would cover at all.
    covered = [(x, y) for y in range(y0, y1) for x in range(x0, x1)
               if any(f(x + 0.5, y + 0.5) < 0.5 for f, _ in shapes)]
    return (min(x for x, _ in covered) / size, min(y for _, y in covered) / size,
            (max(x for x, _ in covered) + 1) / size, (max(y for _, y in covered) + 1) / size)


def backdrop_unit_place(unit, at, width, height):
    """The middle and size of a backdrop's unit, `at` as "@" gives it."""
    place = tuple(float(f) for f in at.split(",")) if at else (0.305, 0.765, 0.43, 0.975)
    if len(place) == 2:
        return width * place[0], height * place[1], height * 0.25
    x0, y0, x1, y1 = width * place[0], height * place[1], width * place[2], height * place[3]
    left, top, right, bottom = unit_extent(unit)
    size = min((x1 - x0) / (right - left), (y1 - y0) / (bottom - top))
    return (x0 + x1 - size * (left + right)) / 2.0, y1 - size * bottom, size


def drawing(kind, width, height, colours):
    """The pictures drawn with shapes: kind is "<what>[:<unit>][@<place>]"."""
    kind, _, at = kind.partition("@")
    what, _, unit = kind.partition(":")
    if what == "sign":
        return sign(unit, width, height, colours)
    accent = rgba(colours[0])
    clear = lambda x, y: (0, 0, 0, 0)
    side = min(width, height)
    cx, cy = width / 2.0, height / 2.0
    case, face = (0x50, 0x50, 0x50, 255), (0xf4, 0xf4, 0xf4, 255)
    if what == "backdrop":
        # A tint that rises from the bottom and fades out before every
        # other edge, so that wherever a page places it, it ends without a
        # seam; the unit is drawn faintly in it where no page's content
        # lies over any part of it: "@x,y" puts its middle there at the
        # usual size, "@x0,y0,x1,y1" fits it into that box, standing on
        # the box's bottom (fractions of the size); by default it stands
        # in the box between the step list's words and its rule, below
        # the device list's search line.
        tint = accent
        middle = width * 0.6

        def glow(x, y):
            dx = x + 0.5 - middle
            u = dx / (middle if dx < 0 else width - middle)
            v = (height - (y + 0.5)) / float(height)
            t = max(0.0, 1.0 - math.hypot(u, v))
            t = t * t * (3 - 2 * t)
            return tint[:3] + (int(round(255 * min(1.0, 1.6 * t))),)
        ink = shade(tint, 0.82, 150)
        paper = shade(tint, 1.04, 170)
        mark = shade(tint, 0.7, 150)
        layers = DRAWINGS[unit](*backdrop_unit_place(unit, at, width, height), ink, paper, mark)
        return render(width, height, glow, layers)
    if what in DRAWINGS:
        return render(width, height, clear, DRAWINGS[what](cx, cy, side * 0.8, case, face, accent))
    if what == "sync":
        layers = DRAWINGS[unit or "watch"](cx, cy, side * 0.62, case, face, accent)
        return render(width, height, clear, layers + sync_arrows(cx, cy, side * 0.42, side * 0.055, accent))
    if what == "heart":
        layers = DRAWINGS["watch"](cx, cy, side * 0.8, case, face, accent)[:3]
        return render(width, height, clear, layers + [(heart(cx, cy + side * 0.02, side * 0.26), accent)])
    if what == "activate":
        # The unit being woken: its button pressed and it calling out.
        layers = DRAWINGS[unit or "watch"](cx - side * 0.12, cy, side * 0.72, case, face, accent)
        return render(width, height, clear,
                      layers + waves(cx - side * 0.12, cy, side * 0.42, side * 0.035, accent))
    if what == "pairing":
        # The unit and the computer's dock agreeing: the unit answers with
        # the waves the dock sends.
        layers = DRAWINGS[unit or "watch"](cx - side * 0.18, cy, side * 0.7, case, face, accent)
        return render(width, height, clear,
                      layers + waves(cx + side * 0.05, cy, side * 0.36, side * 0.035, accent))
    if what == "word":
        return render(width, height, clear, word_mark(unit, width, height, accent, (255, 255, 255, 255)))
    if what == "arrow":
        return render(width, height, clear, [
            (segment(width * 0.12, cy, width * 0.62, cy, height * 0.3), accent),
            (arrow_head(width * 0.92, cy, 0.0, width * 0.36), accent)])
    raise SystemExit("unknown drawing " + kind)


def rgba(text):
    if len(text) == 8:
        return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4, 6))
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4)) + (255,)


def write_png(path, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                  + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def write_res_qrc(path, script, files):
    """Lists pictures kept under res/ in a resource file of their own, each
    under its plain name with the prefix /res."""
    with open(path, "w") as qrc:
        qrc.write("<!-- Written by %s. -->\n<RCC>\n  <qresource prefix=\"/res\">\n" % script)
        for rel in files:
            qrc.write("    <file alias=\"%s\">%s</file>\n" % (rel[4:], rel))
        qrc.write("  </qresource>\n</RCC>\n")


def painter(look, width, height, colours, step=0, steps=1):
    if look.startswith("draw:"):
        return drawing(look[5:], width, height, colours)
    fill = rgba(colours[0])
    line = rgba(colours[1]) if len(colours) > 1 else fill
    if look == "solid":
        return lambda x, y: fill
    if look == "border":
        return lambda x, y: line if x in (0, width - 1) or y in (0, height - 1) else fill
    if look == "vgrad":
        def grad(x, y):
            t = y / max(1, height - 1)
            return tuple(int(round(a + (b - a) * t)) for a, b in zip(fill, line))
        return grad
    side = min(width, height)
    ox, oy = (width - side) / 2.0, (height - side) / 2.0
    if look == "cross":
        def cross(x, y):
            u, v = x - ox, y - oy
            near = abs(u - v) < 1.2 or abs(u + v - (side - 1)) < 1.2
            inside = 0 <= u < side and 0 <= v < side and min(u, v, side - 1 - u, side - 1 - v) >= side * 0.2
            return line if near and inside else fill
        return cross
    if look in ("corner", "cornerline"):
        # The top-left corner of a rounded frame, as large as the picture:
        # "corner" is opaque inside the rounding and clear outside it, so
        # that it cuts a window's corner; "cornerline" is the rounding's
        # edge alone.
        rounding = float(side)
        edge = line if look == "cornerline" else fill

        def corner(x, y):
            d = math.hypot(width - (x + 0.5), height - (y + 0.5))
            if look == "corner":
                cover = min(1.0, max(0.0, rounding - d + 0.5))
            else:
                cover = min(1.0, max(0.0, 1.0 - abs(d - (rounding - 1.0))))
            return edge[:3] + (int(round(edge[3] * cover)),)
        return corner
    radius = side / 2.0 - 1
    if look == "ring":
        def ring(x, y):
            d = math.hypot(x + 0.5 - width / 2.0, y + 0.5 - height / 2.0)
            return line if abs(d - radius * 0.8) < max(1.0, side / 16.0) else fill
        return ring
    if look == "spoke":
        angle = 2 * math.pi * step / steps

        def spoke(x, y):
            dx, dy = x + 0.5 - width / 2.0, y + 0.5 - height / 2.0
            d = math.hypot(dx, dy)
            along = dx * math.sin(angle) - dy * math.cos(angle)
            across = abs(dx * math.cos(angle) + dy * math.sin(angle))
            return line if 0 <= along <= radius and across < max(1.0, side / 12.0) or \
                abs(d - radius) < 0.8 else fill
        return spoke
    if look in ("plus", "minus"):
        def sign(x, y):
            u, v = x - ox, y - oy
            inside = side * 0.2 <= u < side * 0.8 and side * 0.2 <= v < side * 0.8
            mid = (side - 1) / 2.0
            bar = abs(v - mid) < 1.2 or (look == "plus" and abs(u - mid) < 1.2)
            return line if inside and bar else fill
        return sign
    raise SystemExit("unknown look " + look)


# The sport display tab's picture of the Heron (":/res/heron.png", listed in
# display.qrc beside the bike display tab's Finch): a wrist unit whose screen
# holds the four rows of a training view, one under the other at the pitch
# of the tab's row numbers beside it, in the Finch picture's colours.

HERON_ROW_PITCH = 13


def heron_display_layers(width, height):
    cx, cy = width / 2.0, height / 2.0
    ink, case, strap = (60, 60, 60, 255), (150, 150, 150, 255), (112, 112, 112, 255)
    screen, rule = (200, 214, 190, 255), (40, 40, 40, 255)
    rows = 4
    top = cy - rows * HERON_ROW_PITCH / 2.0
    bottom = top + rows * HERON_ROW_PITCH
    r = min(width, height) / 2.0 - 4
    layers = [
        (rrect(cx - 0.42 * r, 0, cx + 0.42 * r, height, 0.12 * r), strap),
        (outline(rrect(cx - 0.42 * r, 0, cx + 0.42 * r, height, 0.12 * r), 1.5), ink),
    ]
    # The buttons at the sides of the case, two a side.
    for side in (-1, 1):
        for dy in (-0.42 * r, 0.42 * r):
            x0, x1 = sorted((cx + side * (r - 3), cx + side * (r + 3)))
            layers.append((rrect(x0, cy + dy - 4, x1, cy + dy + 4, 1.5), ink))
    layers += [
        (circle(cx, cy, r), case),
        (outline(circle(cx, cy, r), 2.0), ink),
        (rrect(cx - 0.66 * r, top - 3, cx + 0.66 * r, bottom + 3, 4), screen),
        (outline(rrect(cx - 0.66 * r, top - 3, cx + 0.66 * r, bottom + 3, 4), 1.5), ink),
    ]
    for k in range(1, rows):
        y = top + k * HERON_ROW_PITCH
        layers.append((segment(cx - 0.6 * r, y, cx + 0.6 * r, y, 1.0), rule))
    return layers


def write_heron_display():
    rel = "res/heron.png"
    width, height = 108, 118
    clear = lambda x, y: (0, 0, 0, 0)
    write_png(os.path.join(HERE, rel), width, height, render(width, height, clear, heron_display_layers(width, height)))


def main():
    files = []
    with open(os.path.join(HERE, "images.txt")) as listing:
        for raw in listing:
            line = raw.split("#", 1)[0].split()
            if not line:
                continue
            name, width, height, look, colours = line[0], int(line[1]), int(line[2]), line[3], line[4:]
            if look.startswith("frames:"):
                count = int(look.split(":")[1])
                os.makedirs(os.path.join(HERE, "images", name), exist_ok=True)
                for i in range(count):
                    rel = "images/%s/%s%d.png" % (name, name, i)
                    write_png(os.path.join(HERE, rel), width, height,
                              painter("spoke", width, height, colours, i, count))
                    files.append(rel)
            else:
                rel = "images/" + name
                write_png(os.path.join(HERE, rel), width, height, painter(look, width, height, colours))
                files.append(rel)
    sheets = sorted("style/" + f for f in os.listdir(os.path.join(HERE, "style")) if f.endswith(".css"))
    with open(os.path.join(HERE, "corvid.qrc"), "w") as qrc:
        qrc.write("<!-- Written by make-images.py from images.txt and style/. -->\n<RCC>\n  <qresource prefix=\"/\">\n")
        for rel in sheets + files:
            qrc.write("    <file>%s</file>\n" % rel)
        qrc.write("  </qresource>\n</RCC>\n")
    write_heron_display()


if __name__ == "__main__":
    main()
