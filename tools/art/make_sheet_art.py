#!/usr/bin/env python3
"""Draws the pictures of the vehicle power sheets (start-up steps, power-off animation, close
icon) into app/assets. Standard library only: shapes are sampled 4 x 4 per pixel, PNGs are RGBA,
GIFs loop forever on white with a small palette of blends. Run it again after changing a shape;
the output is deterministic."""
import math
import os
import struct
import sys
import zlib

BLUE = (0x08, 0x55, 0xF2)
GREY = (0x98, 0x98, 0x9A)
LIGHT = (0xC9, 0xD6, 0xF7)
WHITE = (0xFF, 0xFF, 0xFF)
CLOSE = (0x99, 0x99, 0x99)
SAMPLES = 4


# --- shapes: functions of a point (in pixels) that say whether it is inside ---------------------
def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r, width, gap_deg=0.0, start_deg=None, sweep_deg=None):
    """A ring; with gap_deg, open at the top; with start/sweep, only that arc (clockwise from up)."""
    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        if abs(d - r) > width / 2:
            return False
        angle = math.degrees(math.atan2(x - cx, cy - y)) % 360  # 0 up, clockwise
        if gap_deg and (angle < gap_deg or angle > 360 - gap_deg):
            return False
        if start_deg is not None:
            return (angle - start_deg) % 360 <= sweep_deg
        return True
    return inside


def capsule(x1, y1, x2, y2, width):
    def inside(x, y):
        dx, dy = x2 - x1, y2 - y1
        t = max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / (dx * dx + dy * dy)))
        return math.hypot(x - (x1 + t * dx), y - (y1 + t * dy)) <= width / 2
    return inside


def rect(x1, y1, x2, y2, radius=0.0):
    def inside(x, y):
        if not (x1 <= x <= x2 and y1 <= y <= y2):
            return False
        cx = min(max(x, x1 + radius), x2 - radius)
        cy = min(max(y, y1 + radius), y2 - radius)
        return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius
    return inside


def union(*shapes):
    return lambda x, y: any(shape(x, y) for shape in shapes)


def minus(shape, hole):
    return lambda x, y: shape(x, y) and not hole(x, y)


# --- icons on a 100 x 100 canvas ------------------------------------------------------------------
def power(cx=50, cy=52, r=26, width=8):
    return union(ring(cx, cy, r, width, gap_deg=38), capsule(cx, cy - r - 6, cx, cy - 4, width))


def bars(count_lit=4):
    """Four signal bars, rising to the right; returns (lit, unlit) shapes."""
    lit, unlit = [], []
    for i in range(4):
        x = 20 + i * 17
        shape = rect(x, 76 - (i + 1) * 13, x + 11, 76, 3)
        (lit if i < count_lit else unlit).append(shape)
    return union(*lit) if lit else (lambda x, y: False), union(*unlit) if unlit else (lambda x, y: False)


def chip():
    body = minus(rect(28, 28, 72, 72, 6), rect(36, 36, 64, 64, 3))
    core = rect(42, 42, 58, 58, 2)
    pins = []
    for i in range(3):
        p = 38 + i * 12
        pins += [rect(p - 2.5, 16, p + 2.5, 26), rect(p - 2.5, 74, p + 2.5, 84),
                 rect(16, p - 2.5, 26, p + 2.5), rect(74, p - 2.5, 84, p + 2.5)]
    return union(body, core, *pins)


def check():
    return union(capsule(30, 52, 44, 66, 9), capsule(44, 66, 72, 36, 9))


# --- rendering ------------------------------------------------------------------------------------
def coverage(shape, size, scale):
    w, h = size
    out = []
    step = 1.0 / SAMPLES
    for py in range(h):
        row = []
        for px in range(w):
            hits = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    if shape((px + (sx + 0.5) * step) / scale, (py + (sy + 0.5) * step) / scale):
                        hits += 1
            row.append(hits / (SAMPLES * SAMPLES))
        out.append(row)
    return out


def compose(layers, size, scale, background=None):
    """layers: [(shape, colour)] painted in order; returns rows of RGBA."""
    w, h = size
    pixels = [[list(background) + [255] if background else [0, 0, 0, 0] for _ in range(w)] for _ in range(h)]
    for shape, colour in layers:
        cov = coverage(shape, size, scale)
        for y in range(h):
            for x in range(w):
                a = cov[y][x]
                if a <= 0:
                    continue
                p = pixels[y][x]
                da = p[3] / 255
                oa = a + da * (1 - a)
                for c in range(3):
                    p[c] = round((colour[c] * a + p[c] * da * (1 - a)) / oa) if oa else 0
                p[3] = round(oa * 255)
    return pixels


def write_png(path, pixels):
    h, w = len(pixels), len(pixels[0])
    raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def lzw(indices, min_size):
    clear, end = 1 << min_size, (1 << min_size) + 1
    table = {bytes([i]): i for i in range(clear)}
    size, next_code = min_size + 1, end + 1
    out, bits, nbits = bytearray(), 0, 0

    def emit(code):
        nonlocal bits, nbits
        bits |= code << nbits
        nbits += size
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8

    emit(clear)
    word = b""
    for index in indices:
        candidate = word + bytes([index])
        if candidate in table:
            word = candidate
            continue
        emit(table[word])
        if next_code < 4096:
            table[candidate] = next_code
            next_code += 1
            if next_code > (1 << size) and size < 12:
                size += 1
        else:
            emit(clear)
            table = {bytes([i]): i for i in range(clear)}
            size, next_code = min_size + 1, end + 1
        word = bytes([index])
    if word:
        emit(table[word])
    emit(end)
    if nbits:
        out.append(bits & 0xFF)
    return bytes(out)


def write_gif(path, frames, colours, delay_cs):
    """frames: rows of RGBA over white; colours: the inks used; palette = white + 8 blends each."""
    palette = [WHITE]
    for colour in colours:
        for level in range(1, 9):
            a = level / 8
            palette.append(tuple(round(colour[c] * a + 255 * (1 - a)) for c in range(3)))
    bits = max(1, math.ceil(math.log2(len(palette))))
    palette += [WHITE] * ((1 << bits) - len(palette))
    h, w = len(frames[0]), len(frames[0][0])
    data = bytearray(b"GIF89a" + struct.pack("<HHBBB", w, h, 0x80 | (bits - 1), 0, 0))
    data += b"".join(bytes(p) for p in palette)
    data += b"\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00"  # loop forever
    for frame in frames:
        indices = []
        for row in frame:
            for r, g, b, a in row:
                a /= 255
                rgb = tuple(v * a + 255 * (1 - a) for v in (r, g, b))
                indices.append(min(range(len(palette)),
                                   key=lambda i: sum((palette[i][c] - rgb[c]) ** 2 for c in range(3))))
        data += b"\x21\xf9\x04\x04" + struct.pack("<H", delay_cs) + b"\x00\x00"
        data += b"\x2c" + struct.pack("<HHHHB", 0, 0, w, h, 0)
        min_size = max(2, bits)
        encoded = lzw(indices, min_size)
        data.append(min_size)
        for i in range(0, len(encoded), 255):
            block = encoded[i:i + 255]
            data += bytes([len(block)]) + block
        data.append(0)
    data.append(0x3B)
    with open(path, "wb") as f:
        f.write(bytes(data))


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "app", "assets")
    images = os.path.join(root, "images")
    icon = (100, 100)
    scale = 1.0

    # Steps: grey outline before their turn, animated blue at it, a filled blue badge after it.
    def badge(inner):
        return [(circle(50, 50, 46), BLUE), (inner, WHITE)]

    write_png(os.path.join(images, "started.png"), compose(badge(power(50, 53, 20, 7)), icon, scale))
    write_png(os.path.join(images, "wait_network_connnect.png"),
              compose([(bars(0)[1], GREY)], icon, scale))
    write_png(os.path.join(images, "network_connected.png"),
              compose([(circle(50, 50, 46), BLUE),
                       (lambda x, y: bars(4)[0]((x - 50) / 0.7 + 50, (y - 52) / 0.7 + 52), WHITE)],
                      icon, scale))
    write_png(os.path.join(images, "wait_initialization.png"), compose([(chip(), GREY)], icon, scale))
    write_png(os.path.join(images, "Initializion_completed.png"), compose(badge(check()), icon, scale))

    frames = []
    for i in range(8):  # the power symbol with a halo that swells and fades
        t = i / 8
        frames.append(compose([(ring(50, 52, 30 + 14 * t, 5), tuple(round(BLUE[c] * (1 - t) + 255 * t) for c in range(3))),
                               (power(), BLUE)], icon, scale, WHITE))
    write_gif(os.path.join(images, "starting.gif"), frames, [BLUE], 12)

    frames = []
    for i in range(5):  # the bars light up one after another
        lit, unlit = bars(i)
        frames.append(compose([(unlit, LIGHT), (lit, BLUE)], icon, scale, WHITE))
    write_gif(os.path.join(images, "connecting.gif"), frames, [BLUE, LIGHT], 25)

    frames = []
    for i in range(8):  # the chip with an arc running round it
        frames.append(compose([(chip(), BLUE), (ring(50, 50, 46, 4, start_deg=i * 45, sweep_deg=90), LIGHT)],
                              icon, scale, WHITE))
    write_gif(os.path.join(images, "Initializing.gif"), frames, [BLUE, LIGHT], 12)

    frames = []
    size = (200, 160)
    for i in range(12):  # twelve dots round a power symbol, one bright with a fading tail
        layers = []
        for d in range(12):
            age = (i - d) % 12
            shade = min(1.0, age / 5)
            colour = tuple(round(BLUE[c] * (1 - shade) + LIGHT[c] * shade) for c in range(3))
            angle = math.radians(d * 30)
            layers.append((circle(100 + 62 * math.sin(angle), 80 - 62 * math.cos(angle), 7), colour))
        layers.append((lambda x, y: power()((x - 100) / 0.9 + 50, (y - 80) / 0.9 + 52), BLUE))
        frames.append(compose(layers, size, 1.0, WHITE))
    write_gif(os.path.join(images, "power_loading.gif"), frames, [BLUE, LIGHT], 8)

    cross = union(capsule(12, 12, 28, 28, 3), capsule(28, 12, 12, 28, 3))
    write_png(os.path.join(root, "public", "sheet_close.png"), compose([(cross, CLOSE)], (40, 40), 1.0))
    return 0


if __name__ == "__main__":
    sys.exit(main())
