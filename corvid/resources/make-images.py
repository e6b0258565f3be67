#!/usr/bin/env python3
"""Draws the program's plain pictures from images.txt into images/ and
writes corvid.qrc, which lists them with the style sheets. Run it after
changing images.txt or adding a style sheet; the results are committed."""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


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


if __name__ == "__main__":
    main()
