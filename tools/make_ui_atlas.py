#!/usr/bin/env python3
"""Draws the game's UI sprites and packs them into assets/ui/atlas.png + atlas.json.

Usage: tools/make_ui_atlas.py [output-folder]   (assets/ui by default)

Standard library only. Every sprite is a list of layers, each a signed distance function
(pixels, negative inside) and a colour; a layer's coverage is its distance clamped over
one pixel, so edges are anti-aliased at any size. White sprites ("white", "circle",
"rounded_panel", ...) are meant to be tinted by the image colour; icons carry their own
colours. The output is deterministic: running it twice writes the same bytes.
"""
import json
import math
import os
import struct
import sys
import zlib

# --- distance functions (x right, y up, pixels) ------------------------------------------


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, thickness):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - thickness / 2


def box(cx, cy, hw, hh, radius=0.0):
    def d(x, y):
        qx = abs(x - cx) - hw + radius
        qy = abs(y - cy) - hh + radius
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - radius
    return d


def segment(ax, ay, bx, by, r):
    def d(x, y):
        px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
        t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
        return math.hypot(px - vx * t, py - vy * t) - r
    return d


def polyline(points, r):
    parts = [segment(*points[i], *points[i + 1], r) for i in range(len(points) - 1)]
    return lambda x, y: min(p(x, y) for p in parts)


def polygon(points):
    n = len(points)

    def d(x, y):
        best = float("inf")
        inside = False
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            vx, vy, px, py = bx - ax, by - ay, x - ax, y - ay
            t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
            best = min(best, math.hypot(px - vx * t, py - vy * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                inside = not inside
        return -best if inside else best
    return d


def arc(cx, cy, r, thickness, start_deg, end_deg):
    """A ring from start to end (degrees, counter-clockwise), with round ends."""
    a0, a1 = math.radians(start_deg), math.radians(end_deg)
    ends = [(cx + r * math.cos(a), cy + r * math.sin(a)) for a in (a0, a1)]

    def d(x, y):
        ang = math.atan2(y - cy, x - cx)
        rel = (ang - a0) % (2 * math.pi)
        if rel <= (a1 - a0) % (2 * math.pi) or abs(a1 - a0) >= 2 * math.pi:
            return abs(math.hypot(x - cx, y - cy) - r) - thickness / 2
        return min(math.hypot(x - ex, y - ey) for ex, ey in ends) - thickness / 2
    return d


def union(*fs):
    return lambda x, y: min(f(x, y) for f in fs)


def subtract(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def star(cx, cy, outer, inner, points=5, rotation=90):
    pts = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = math.radians(rotation + i * 180 / points)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polygon(pts)


def dollar(cx, cy, h, stroke):
    """A dollar sign h pixels tall: two arcs of an S and a bar through them."""
    r = h * 0.2
    upper = arc(cx, cy + r, r, stroke, 0, 270)
    lower = arc(cx, cy - r, r, stroke, 180, 90)
    bar = segment(cx, cy - h * 0.5, cx, cy + h * 0.5, stroke * 0.45)
    return union(upper, lower, bar)


# --- colours ------------------------------------------------------------------------------

WHITE = (1.0, 1.0, 1.0, 1.0)
BLACK = (0.0, 0.0, 0.0, 1.0)


def rgb(hex_text, a=1.0):
    v = int(hex_text.lstrip("#"), 16)
    return ((v >> 16 & 255) / 255.0, (v >> 8 & 255) / 255.0, (v & 255) / 255.0, a)


GREEN = rgb("#3FAE49")
DARK_GREEN = rgb("#1F7A32")
LIGHT_GREEN = rgb("#9BE29F")
GOLD = rgb("#F5B82E")
DARK_GOLD = rgb("#B8800F")
LIGHT_GOLD = rgb("#FFE08A")
RED = rgb("#E0413A")
DARK_RED = rgb("#9E1F1A")
GREY = rgb("#8A8F99")
DARK_GREY = rgb("#4A4F59")
SILVER = rgb("#D9DDE3")

# --- the sprites --------------------------------------------------------------------------


def bill(w, h, ox=0.0, oy=0.0):
    cx, cy = w / 2 + ox, h / 2 + oy
    return [
        (box(cx, cy, w * 0.46, h * 0.40, 6), DARK_GREEN),
        (box(cx, cy, w * 0.43, h * 0.35, 4), GREEN),
        (box(cx, cy, w * 0.36, h * 0.26, 3), LIGHT_GREEN),
        (circle(cx, cy, h * 0.22), GREEN),
        (dollar(cx, cy, h * 0.34, max(2.0, h * 0.055)), DARK_GREEN),
    ]


def can(w, h, body, dark, light):
    cx = w / 2
    return [
        (box(cx, h * 0.48, w * 0.30, h * 0.40, w * 0.08), dark),
        (box(cx, h * 0.48, w * 0.26, h * 0.37, w * 0.06), body),
        (box(cx - w * 0.12, h * 0.48, w * 0.04, h * 0.28, w * 0.03), light),
        (box(cx, h * 0.90, w * 0.24, h * 0.035, 2), dark),
        (box(cx, h * 0.07, w * 0.24, h * 0.03, 2), dark),
        (box(cx, h * 0.55, w * 0.26, h * 0.06, 0), WHITE),
    ]


def sprites():
    """(name, width, height, layers, border left/bottom/right/top)."""
    out = []
    out.append(("white", 8, 8, [(box(4, 4, 8, 8), WHITE)], (0, 0, 0, 0)))
    out.append(("rounded_panel", 64, 64, [(box(32, 32, 31, 31, 16), WHITE)], (20, 20, 20, 20)))
    out.append(("button", 64, 64, [(box(32, 32, 31, 31, 24), WHITE)], (26, 26, 26, 26)))
    out.append(("button_border", 64, 64, [(subtract(box(32, 32, 31, 31, 24), box(32, 32, 26, 26, 19)), WHITE)],
                (26, 26, 26, 26)))
    out.append(("circle", 128, 128, [(circle(64, 64, 63), WHITE)], (0, 0, 0, 0)))
    out.append(("ring", 128, 128, [(ring(64, 64, 56, 14), WHITE)], (0, 0, 0, 0)))
    out.append(("play", 128, 128, [(union(polygon([(40, 24), (40, 104), (104, 64)]),
                                          polyline([(40, 24), (40, 104), (104, 64), (40, 24)], 6)), WHITE)],
                (0, 0, 0, 0)))
    out.append(("cash_icon", 128, 96, bill(128, 96), (0, 0, 0, 0)))
    out.append(("dollar_bill", 160, 80, bill(160, 80), (0, 0, 0, 0)))
    stack = bill(136, 100, -8, -10)[:2] + bill(136, 100, -4, -5)[:2] + bill(136, 100, 2, 4)
    out.append(("Cash_Copy", 150, 120, [(f, c) for f, c in stack], (0, 0, 0, 0)))
    out.append(("coin", 128, 128, [
        (circle(64, 64, 62), DARK_GOLD),
        (circle(64, 64, 56), GOLD),
        (ring(64, 64, 44, 4), DARK_GOLD),
        (dollar(64, 64, 54, 8), DARK_GOLD),
        (arc(64, 64, 50, 5, 110, 160), LIGHT_GOLD),
    ], (0, 0, 0, 0)))
    out.append(("can", 80, 128, can(80, 128, RED, DARK_RED, rgb("#FF8C7A")), (0, 0, 0, 0)))
    out.append(("can_empty", 80, 128, can(80, 128, SILVER, DARK_GREY, WHITE), (0, 0, 0, 0)))
    out.append(("checkmark", 128, 128, [
        (circle(64, 64, 62), GREEN),
        (polyline([(34, 66), (56, 42), (96, 88)], 9), WHITE),
    ], (0, 0, 0, 0)))
    out.append(("check", 96, 96, [(polyline([(18, 50), (40, 26), (80, 72)], 9), WHITE)], (0, 0, 0, 0)))
    out.append(("cross", 128, 128, [(union(segment(28, 28, 100, 100, 11), segment(28, 100, 100, 28, 11)), RED)],
                (0, 0, 0, 0)))
    out.append(("close", 96, 96, [
        (circle(48, 48, 46), DARK_GREY),
        (union(segment(32, 32, 64, 64, 6), segment(32, 64, 64, 32, 6)), WHITE),
    ], (0, 0, 0, 0)))
    out.append(("bubble", 128, 128, [(union(circle(64, 72, 52), polygon([(40, 30), (64, 24), (44, 2)])), WHITE)],
                (0, 0, 0, 0)))
    out.append(("star", 128, 128, [(star(64, 62, 62, 26), GOLD), (star(64, 62, 50, 20), LIGHT_GOLD)], (0, 0, 0, 0)))
    out.append(("lock", 96, 128, [
        (arc(48, 78, 24, 10, 0, 180), DARK_GREY),
        (segment(24, 60, 24, 78, 5), DARK_GREY),
        (segment(72, 60, 72, 78, 5), DARK_GREY),
        (box(48, 42, 38, 32, 8), GOLD),
        (circle(48, 48, 8), DARK_GOLD),
        (segment(48, 48, 48, 28, 4), DARK_GOLD),
    ], (0, 0, 0, 0)))
    out.append(("arrow", 128, 128, [(union(segment(20, 64, 96, 64, 10), polyline([(64, 100), (104, 64), (64, 28)], 10)),
                                     WHITE)], (0, 0, 0, 0)))
    out.append(("retry", 128, 128, [(union(arc(64, 64, 42, 14, 60, 350), polygon([(90, 118), (122, 84), (84, 80)])),
                                     WHITE)], (0, 0, 0, 0)))
    out.append(("gift", 128, 128, [
        (box(64, 48, 50, 42, 6), RED),
        (box(64, 94, 58, 12, 5), DARK_RED),
        (box(64, 56, 9, 50, 0), GOLD),
        (arc(46, 112, 14, 7, -60, 200), GOLD),
        (arc(82, 112, 14, 7, -20, 240), GOLD),
    ], (0, 0, 0, 0)))
    # A soft glow: coverage falls off from the centre (drawn behind rewards).
    out.append(("shine", 128, 128, "glow", (0, 0, 0, 0)))
    out.append(("shadow", 64, 64, "soft_box", (24, 24, 24, 24)))
    # The pictures of the prizes a win unlocks (the unlock popup).
    brown, dark_brown, tan = rgb("#A0673A"), rgb("#5E3A1E"), rgb("#E2B98A")
    out.append(("prize_teddy", 128, 128, [
        (circle(30, 104, 16), brown), (circle(98, 104, 16), brown),
        (circle(30, 104, 8), tan), (circle(98, 104, 8), tan),
        (circle(64, 34, 32), brown), (circle(64, 82, 34), brown),
        (circle(64, 72, 14), tan), (circle(64, 76, 5), dark_brown),
        (circle(50, 92, 5), dark_brown), (circle(78, 92, 5), dark_brown),
        (circle(64, 30, 18), tan),
    ], (0, 0, 0, 0)))
    out.append(("prize_watch", 128, 128, [
        (box(64, 64, 20, 62, 8), DARK_GREY),
        (circle(64, 64, 44), DARK_GREY), (circle(64, 64, 38), SILVER), (circle(64, 64, 33), WHITE),
        (segment(64, 64, 64, 90, 4), DARK_GREY), (segment(64, 64, 82, 56, 4), DARK_GREY),
        (circle(64, 64, 5), RED),
    ], (0, 0, 0, 0)))
    out.append(("prize_phone", 128, 128, [
        (box(64, 64, 34, 60, 12), DARK_GREY), (box(64, 68, 28, 46, 4), rgb("#4E93E9")),
        (box(58, 80, 14, 10, 3), rgb("#9CC7FF")), (circle(64, 12, 5), SILVER),
    ], (0, 0, 0, 0)))
    out.append(("prize_trophy", 128, 128, [
        (arc(30, 92, 16, 8, 90, 270), DARK_GOLD), (arc(98, 92, 16, 8, -90, 90), DARK_GOLD),
        (polygon([(26, 120), (102, 120), (88, 66), (40, 66)]), GOLD),
        (box(64, 54, 8, 14, 2), DARK_GOLD), (box(64, 18, 34, 10, 3), DARK_GOLD), (box(64, 32, 22, 6, 2), GOLD),
        (star(64, 98, 14, 6), LIGHT_GOLD),
    ], (0, 0, 0, 0)))
    return out


# --- rasterising --------------------------------------------------------------------------


def render(w, h, layers):
    px = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]
    for row in range(h):
        y = h - row - 0.5  # y up
        for col in range(w):
            x = col + 0.5
            p = px[row * w + col]
            if layers == "glow":
                t = max(0.0, 1.0 - math.hypot(x - w / 2, y - h / 2) / (w / 2))
                a = t * t
                p[:] = [1.0, 1.0, 1.0, a]
                continue
            if layers == "soft_box":
                d = box(w / 2, h / 2, w / 2 - 12, h / 2 - 12, 8)(x, y)
                a = max(0.0, min(1.0, 0.5 - d / 12.0))
                p[:] = [0.0, 0.0, 0.0, a * a * 0.6]
                continue
            r, g, b, a = 0.0, 0.0, 0.0, 0.0
            for f, (lr, lg, lb, la) in layers:
                cov = max(0.0, min(1.0, 0.5 - f(x, y))) * la
                if cov <= 0:
                    continue
                # Straight-alpha "over".
                out_a = cov + a * (1 - cov)
                r = (lr * cov + r * a * (1 - cov)) / out_a
                g = (lg * cov + g * a * (1 - cov)) / out_a
                b = (lb * cov + b * a * (1 - cov)) / out_a
                a = out_a
            p[:] = [r, g, b, a]
    return px


def to_bytes(px):
    return bytes(max(0, min(255, int(round(c * 255)))) for p in px for c in p)


PAD = 2  # texels between sprites, filled by repeating each sprite's edge


def pack(items, atlas_w):
    """Shelf packing, tallest first; returns (x, y) per item and the atlas height."""
    order = sorted(range(len(items)), key=lambda i: (-items[i][2], items[i][0]))
    places = [None] * len(items)
    x = y = shelf = 0
    for i in order:
        w, h = items[i][1] + 2 * PAD, items[i][2] + 2 * PAD
        if x + w > atlas_w:
            x, y, shelf = 0, y + shelf, 0
        places[i] = (x + PAD, y + PAD)
        x += w
        shelf = max(shelf, h)
    height = y + shelf
    return places, 1 << (height - 1).bit_length()


def write_png(path, w, h, rgba):
    raw = b"".join(b"\x00" + rgba[row * w * 4:(row + 1) * w * 4] for row in range(h))

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "assets", "ui")
    os.makedirs(out_dir, exist_ok=True)
    items = sprites()
    atlas_w = 1024
    places, atlas_h = pack(items, atlas_w)
    atlas = bytearray(atlas_w * atlas_h * 4)
    entries = []
    for (name, w, h, layers, border), (ox, oy) in zip(items, places):
        pixels = to_bytes(render(w, h, layers))
        # The sprite with its edge repeated PAD texels outward, so filtering at its border
        # never reaches a neighbour.
        for row in range(-PAD, h + PAD):
            sr = min(max(row, 0), h - 1)
            for col in range(-PAD, w + PAD):
                sc = min(max(col, 0), w - 1)
                src = (sr * w + sc) * 4
                dst = ((oy + row) * atlas_w + ox + col) * 4
                atlas[dst:dst + 4] = pixels[src:src + 4]
        entries.append({"name": name, "x": ox, "y": oy, "width": w, "height": h, "border": list(border)})
    write_png(os.path.join(out_dir, "atlas.png"), atlas_w, atlas_h, bytes(atlas))
    # One sprite a line, so a change to the atlas reads as a short diff.
    lines = ",\n".join("  " + json.dumps(e) for e in entries)
    text = '{"type": "SpriteAtlas", "texture": "ui/atlas.png", "sprites": [\n' + lines + "\n]}\n"
    json.loads(text)
    with open(os.path.join(out_dir, "atlas.json"), "w") as f:
        f.write(text)
    print("wrote %d sprites into a %d x %d atlas in %s" % (len(entries), atlas_w, atlas_h, out_dir))


if __name__ == "__main__":
    main()
