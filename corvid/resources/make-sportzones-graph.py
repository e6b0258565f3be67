#!/usr/bin/env python3
"""Draws the sport-zone page's example heart-rate curve into
res/sportzones_example_graph.png: 449 x 130 pixels, a red line on a
transparent background, rising from a warm-up through intervals to a cool
down. sportzones.qrc lists it under ":/res/". Run it after changing the
curve; the result is committed."""
import importlib.util
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("make_images", os.path.join(HERE, "make-images.py"))
_images = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_images)

WIDTH, HEIGHT = 449, 130
RED = (220, 20, 30, 255)
CLEAR = (0, 0, 0, 0)


def level(x):
    """The curve's height at column x, 0 (bottom) to 1 (top)."""
    t = x / (WIDTH - 1)
    warm = min(1.0, t / 0.2)
    base = 0.25 + 0.35 * warm
    intervals = 0.2 * max(0.0, math.sin((t - 0.2) * math.pi * 8)) if 0.2 <= t <= 0.8 else 0.0
    cool = max(0.0, (t - 0.8) / 0.2) * 0.3
    wobble = 0.02 * math.sin(t * 90)
    return max(0.05, min(0.95, base + intervals - cool + wobble))


def main():
    ys = [round((1 - level(x)) * (HEIGHT - 1)) for x in range(WIDTH)]

    def pixel(x, y):
        # The line joins each column to the next, two pixels thick.
        lo = min(ys[x], ys[min(x + 1, WIDTH - 1)]) - 1
        hi = max(ys[x], ys[min(x + 1, WIDTH - 1)]) + 1
        return RED if lo <= y <= hi else CLEAR

    os.makedirs(os.path.join(HERE, "res"), exist_ok=True)
    _images.write_png(os.path.join(HERE, "res", "sportzones_example_graph.png"), WIDTH, HEIGHT, pixel)


if __name__ == "__main__":
    main()
