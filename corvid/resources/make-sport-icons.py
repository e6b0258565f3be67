#!/usr/bin/env python3
"""Draws the sport icons of the sport pages into res/ and writes sports.qrc,
which lists them under ":/res/". Each icon is as wide as the unit shows it
and 43 rows high, black on transparent, with set pixels in its first and
last column so that a unit that stores icons cut to their set columns keeps
the width. Run it after changing the list; the results are committed."""
import importlib.util
import os

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("make_images", os.path.join(HERE, "make-images.py"))
_images = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_images)

HEIGHT = 43
# Name and width on the unit, in the chooser's order.
ICONS = [
    ("running", 25), ("cycling", 38), ("swimming", 54), ("other", 18), ("archery", 29),
    ("badminton", 31), ("baseball", 31), ("basketball", 23), ("biathlon", 56), ("bmx", 36),
    ("canoeing", 51), ("climbing", 26), ("discus", 20), ("downhillskiing", 50), ("fightsport", 41),
    ("figureskating", 27), ("flexing", 27), ("football", 30), ("freestyleskiing", 52), ("golf", 28),
    ("gymnastics", 36), ("highjumping", 37), ("icehockey", 38), ("inlineskating", 27), ("mtb", 38),
    ("nordicwalking", 33), ("polevaulting", 44), ("riding", 33), ("shooting", 29), ("skating", 43),
    ("skiing", 56), ("skijump", 57), ("snowboarding", 39), ("sprint", 30), ("squash", 41),
    ("tennis", 32), ("trekking", 21), ("volleyball", 25), ("waterskiing", 34), ("weightlifting", 27),
    ("floorball", 61), ("riding1", 61), ("riding2", 33), ("trotting", 61), ("walking", 23),
    ("yoga", 29),
]

INK = (0, 0, 0, 255)
CLEAR = (0, 0, 0, 0)


def painter(row, width):
    # A ground line across the whole width, posts at both ends, and a
    # figure of the row's own: a ring whose place and size follow the row,
    # and as many short bars as the row number's last digit plus one.
    cx = 3 + (row * 7) % max(1, width - 6)
    cy = 12 + (row * 5) % 14
    r = 4 + row % 5
    bars = row % 10 + 1

    def pixel(x, y):
        if y == HEIGHT - 4 or ((x == 0 or x == width - 1) and y >= HEIGHT - 12):
            return INK
        d2 = (x - cx) ** 2 + (y - cy) ** 2
        if (r - 1) ** 2 <= d2 <= r * r:
            return INK
        if y == 4 and x < 2 * bars and x % 2 == 0:
            return INK
        return CLEAR
    return pixel


def main():
    os.makedirs(os.path.join(HERE, "res"), exist_ok=True)
    files = []
    for row, (name, width) in enumerate(ICONS):
        rel = "res/sport_%s.png" % name
        _images.write_png(os.path.join(HERE, rel), width, HEIGHT, painter(row, width))
        files.append(rel)
    _images.write_res_qrc(os.path.join(HERE, "sports.qrc"), "make-sport-icons.py", files)


if __name__ == "__main__":
    main()
