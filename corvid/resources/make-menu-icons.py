#!/usr/bin/env python3
"""Draws the settings window's navigation icons into res/ and writes
menuicons.qrc, which lists them under ":/res/". Each is 16 x 16 pixels,
dark grey on transparent, a plain figure of its own so that the rows tell
apart at a glance: sport profiles a running figure's ring and legs, user
settings a head and shoulders, device settings a watch, equipment a
wheel, sport zones three rising bars, training data a curve on a ground
line. The sport and equipment lists' button pictures come with them: the
add picture (50 x 50) and the delete corner, grey and red. Run it after
changing a figure; the results are committed."""
import importlib.util
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("make_images", os.path.join(HERE, "make-images.py"))
_images = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_images)

SIZE = 16
INK = (70, 70, 70, 255)
RED = (188, 34, 34, 255)
CLEAR = (0, 0, 0, 0)


def near_ring(x, y, cx, cy, r, width=0.8):
    return abs(math.hypot(x + 0.5 - cx, y + 0.5 - cy) - r) < width


def near_segment(x, y, ax, ay, bx, by, width=0.8):
    px, py = x + 0.5, y + 0.5
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / float(dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy)) < width


def sports(x, y):
    if near_ring(x, y, 9, 3.5, 2):
        return RED
    limbs = [(8, 6, 7, 10), (7, 10, 4, 15), (7, 10, 11, 14), (8, 7, 4, 8), (8, 7, 12, 9)]
    return INK if any(near_segment(x, y, *s) for s in limbs) else CLEAR


def user_settings(x, y):
    if math.hypot(x + 0.5 - 8, y + 0.5 - 5) < 3.2:
        return INK
    if y >= 10 and math.hypot((x + 0.5 - 8) / 6.5, (y + 0.5 - 16) / 6.0) < 1.0:
        return INK
    return CLEAR


def device_settings(x, y):
    if 6 <= x <= 9 and (y <= 2 or y >= 13):
        return INK
    if near_ring(x, y, 8, 8, 5.2, 0.9):
        return INK
    if near_segment(x, y, 8, 8, 8, 5) or near_segment(x, y, 8, 8, 10.5, 8):
        return RED
    return CLEAR


def equipment(x, y):
    if near_ring(x, y, 8, 8, 6.5, 0.9):
        return INK
    if math.hypot(x + 0.5 - 8, y + 0.5 - 8) < 1.6:
        return RED
    for k in range(6):
        a = k * math.pi / 3
        if near_segment(x, y, 8, 8, 8 + 6 * math.cos(a), 8 + 6 * math.sin(a), 0.5):
            return INK
    return CLEAR


def sport_zones(x, y):
    for left, top in ((1, 10), (6, 6), (11, 2)):
        if left <= x < left + 4 and top <= y < 15:
            return RED if left == 11 else INK
    return CLEAR


def training_data(x, y):
    if y == 14 or (x == 1 and y >= 2):
        return INK
    curve = 9 - 5 * math.sin((x - 2) / 12.0 * math.pi * 1.5)
    if x >= 2 and abs(y + 0.5 - curve) < 1.0:
        return RED
    return CLEAR


ICONS = [
    ("sports", sports),
    ("user_settings", user_settings),
    ("device_settings", device_settings),
    ("equipment", equipment),
    ("sport_zones", sport_zones),
    ("training_data", training_data),
]


def cross(colour):
    def pixel(x, y):
        if near_segment(x, y, 4, 4, 12, 12, 1.0) or near_segment(x, y, 12, 4, 4, 12, 1.0):
            return colour
        return CLEAR
    return pixel


def add(x, y):
    # The sport list's "Add sport": a plus in a ring, 50 x 50.
    if near_ring(x, y, 25, 25, 20, 1.5):
        return INK
    if (abs(x + 0.5 - 25) < 2 and 13 <= y <= 36) or (abs(y + 0.5 - 25) < 2 and 13 <= x <= 36):
        return RED
    return CLEAR


# The list buttons' pictures: the delete corner of a sport (grey, red while
# the pointer is on it) and the add button.
LIST_PICTURES = [
    ("Delete_gray.png", SIZE, cross((140, 140, 140, 255))),
    ("Delete.png", SIZE, cross(RED)),
    ("add.png", 50, add),
]


def main():
    os.makedirs(os.path.join(HERE, "res"), exist_ok=True)
    files = []
    for name, pixel in ICONS:
        rel = "res/menu_item_icon_%s.png" % name
        _images.write_png(os.path.join(HERE, rel), SIZE, SIZE, pixel)
        files.append(rel)
    for name, side, pixel in LIST_PICTURES:
        rel = "res/" + name
        _images.write_png(os.path.join(HERE, rel), side, side, pixel)
        files.append(rel)
    _images.write_res_qrc(os.path.join(HERE, "menuicons.qrc"), "make-menu-icons.py", files)


if __name__ == "__main__":
    main()
