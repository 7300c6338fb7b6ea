#!/usr/bin/env python3
"""Draws the skin pictures of RivozorSkin as 24-bit BMP files.

Every picture is described in pictures.txt: file name, style, cell width and height, columns
and rows (and for labels their text). Push-button sheets have one column per draw state
(normal, hover, pressed, disabled); check boxes and radios a second row for the checked
state. The skin layout is read too: a picture it names that the description lacks, or whose
entry's size differs from the picture's cell, stops the build. With --menu-icons it draws
only the program icon, as PNG files in the desktop icon theme's sizes, for the menu entry.
"""

import argparse
import math
import os
import re
import struct
import sys
import xml.etree.ElementTree as ElementTree
import zlib

sys.dont_write_bytecode = True  # no cache folder beside the sources
from glyphs import (BUTTON_LETTERS, ICONS, PANEL_PICTURES, button_glyph, paint_hard, paint_smooth,  # noqa: E402
                    segment_distance)

# ---- the look ---------------------------------------------------------------------------

PANEL = (240, 242, 245)          # dialog background, also behind rounded corners
INK = (44, 52, 64)               # glyphs and text
STATES = {
    # state: (top of the face, bottom of the face, border, glyph)
    "normal": ((248, 249, 251), (222, 227, 234), (138, 153, 171), INK),
    "hover": ((242, 248, 255), (200, 223, 252), (58, 123, 213), (30, 80, 160)),
    "pressed": ((188, 205, 228), (214, 224, 238), (44, 95, 168), (20, 50, 110)),
    "disabled": ((242, 242, 242), (242, 242, 242), (206, 206, 206), (168, 168, 168)),
}
STATE_ORDER = ["normal", "hover", "pressed", "disabled"]
MARK = (58, 123, 213)
# How much blue a marked face takes at its top and bottom: less under the pointer, more pressed,
# so that its states stay apart.
MARKED_SHARE = {"normal": (0.35, 0.45), "hover": (0.1, 0.2), "pressed": (0.6, 0.7)}

# A 5 x 7 font for the few letters the labels and the about glyph use.
GLYPHS = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "C": ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "J": ["00111", "00010", "00010", "00010", "00010", "10010", "01100"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "Z": ["11111", "00001", "00010", "00100", "01000", "10000", "11111"],
    "-": ["00000", "00000", "00000", "11111", "00000", "00000", "00000"],
    "?": ["01110", "10001", "00001", "00110", "00100", "00000", "00100"],
    " ": ["00000"] * 7,
}


# The shape that covers its whole box: every sample hits, so none is computed.
WHOLE = None


class Canvas:
    """RGB pixels, top row first, each a tuple (so that a row of one colour shares it)."""

    def __init__(self, width, height, colour):
        self.width = width
        self.height = height
        self.pixels = [tuple(colour)] * (width * height)

    def blend(self, x, y, colour, coverage):
        if 0 <= x < self.width and 0 <= y < self.height and coverage > 0:
            p = self.pixels[y * self.width + x]
            t = min(coverage, 1.0)
            self.pixels[y * self.width + x] = tuple(round(p[i] + (colour[i] - p[i]) * t) for i in range(3))

    def shape(self, left, top, right, bottom, inside, colour_at):
        """Fills the pixels of a box by the coverage of a shape, 4 x 4 samples a pixel. A shape may
        name boxes it covers whole (`cores`): their pixels are not sampled, which is most of a
        large rounded face."""
        cores = () if inside is WHOLE else getattr(inside, "cores", ())
        x0, x1 = max(0, math.floor(left)), min(self.width, math.ceil(right))
        for y in range(max(0, math.floor(top)), min(self.height, math.ceil(bottom))):
            colour = colour_at(y)
            solid = tuple(round(c) for c in colour)
            spans = [(max(x0, math.ceil(c[0])), min(x1, math.floor(c[2]))) for c in cores
                     if c[1] <= y and y + 1 <= c[3]] if inside is not WHOLE else [(x0, x1)]
            row = y * self.width
            x = x0
            for a, b in sorted(span for span in spans if span[0] < span[1]) + [(x1, x1)]:
                for x in range(x, min(a, x1)):
                    hits = sum(inside(x + (i + 0.5) / 4, y + (j + 0.5) / 4) for i in range(4) for j in range(4))
                    self.blend(x, y, colour, hits / 16)
                if a < b:
                    self.pixels[row + a:row + b] = [solid] * (b - a)
                x = max(x, b)

    def paste(self, other, x0, y0):
        for y in range(other.height):
            start = (y0 + y) * self.width + x0
            self.pixels[start:start + other.width] = other.pixels[y * other.width:(y + 1) * other.width]

    def save_bmp(self, path):
        stride = (self.width * 3 + 3) & ~3
        padding = bytes(stride - self.width * 3)
        rows = bytearray()
        for y in range(self.height - 1, -1, -1):
            rows += bytes(v for p in self.pixels[y * self.width:(y + 1) * self.width] for v in (p[2], p[1], p[0]))
            rows += padding
        header = struct.pack("<2sIHHI", b"BM", 54 + len(rows), 0, 0, 54)
        info = struct.pack("<IiiHHIIiiII", 40, self.width, self.height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
        temporary = path + ".tmp"
        with open(temporary, "wb") as out:
            out.write(header + info + rows)
        os.replace(temporary, path)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def rounded(left, top, right, bottom, radius):
    def inside(x, y):
        cx = min(max(x, left + radius), right - radius)
        cy = min(max(y, top + radius), bottom - radius)
        return left <= x <= right and top <= y <= bottom and (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2
    # The cross that the corners' arcs do not reach.
    inside.cores = ((left, top + radius, right, bottom - radius), (left + radius, top, right - radius, bottom))
    return inside


def face(canvas, left, top, right, bottom, radius, state, marked=False):
    """A bordered face with a vertical gradient: the common body of every control. A marked
    face (the button of the page shown) is tinted blue in every state but disabled."""
    top_colour, bottom_colour, border, _ = STATES[state]
    if marked and state != "disabled":
        top_share, bottom_share = MARKED_SHARE[state]
        top_colour, bottom_colour = mix(top_colour, MARK, top_share), mix(bottom_colour, MARK, bottom_share)
        border = (44, 95, 168)
    canvas.shape(left, top, right, bottom, rounded(left, top, right, bottom, radius), lambda y: border)
    span = max(bottom - top - 2, 1)
    canvas.shape(left + 1, top + 1, right - 1, bottom - 1, rounded(left + 1, top + 1, right - 1, bottom - 1,
                 max(radius - 1, 0)), lambda y: mix(top_colour, bottom_colour, (y - top - 1) / span))


def stroke(canvas, points, width, colour):
    half = width / 2
    for (ax, ay), (bx, by) in zip(points, points[1:]):
        canvas.shape(min(ax, bx) - half, min(ay, by) - half, max(ax, bx) + half, max(ay, by) + half,
                     lambda x, y, ax=ax, ay=ay, bx=bx, by=by: segment_distance(x, y, ax, ay, bx, by) <= half,
                     lambda y: colour)


def text(canvas, label, x0, y0, scale, colour):
    for index, letter in enumerate(label):
        rows = GLYPHS[letter]
        for gy, row in enumerate(rows):
            for gx, bit in enumerate(row):
                if bit == "1":
                    for sy in range(scale):
                        for sx in range(scale):
                            canvas.blend(x0 + (index * 6 + gx) * scale + sx, y0 + gy * scale + sy, colour, 1)


def text_width(label, scale):
    return (len(label) * 6 - 1) * scale

def lzw_codes(indices):
    """GIF picture data of 8-bit indices, a clear code before every 254 of them so that the codes
    stay 9 bits wide: larger than compressed data, but simple and valid."""
    clear, end = 256, 257
    codes = []
    for start in range(0, len(indices), 254):
        codes.append(clear)
        codes.extend(indices[start:start + 254])
    codes.append(end)
    data, bits, count = bytearray(), 0, 0
    for code in codes:
        bits |= code << count
        count += 9
        while count >= 8:
            data.append(bits & 0xFF)
            bits >>= 8
            count -= 8
    if count:
        data.append(bits & 0xFF)
    blocks = bytearray([8])
    for start in range(0, len(data), 255):
        chunk = data[start:start + 255]
        blocks += bytes([len(chunk)]) + chunk
    return blocks + b"\0"


def save_gif(frames, delay, path):
    """An endlessly looping GIF of equally sized canvases, each shown `delay` hundredths."""
    palette = []
    index_of = {}
    pictures = []
    for frame in frames:
        indices = []
        for p in frame.pixels:
            colour = tuple(p)
            if colour not in index_of:
                if len(palette) == 256:
                    sys.exit(f"{path}: more than 256 colours")
                index_of[colour] = len(palette)
                palette.append(colour)
            indices.append(index_of[colour])
        pictures.append(indices)
    palette += [(0, 0, 0)] * (256 - len(palette))
    width, height = frames[0].width, frames[0].height
    out = bytearray(b"GIF89a" + struct.pack("<HHBBB", width, height, 0xF7, 0, 0))
    for colour in palette:
        out += bytes(colour)
    out += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"
    for indices in pictures:
        out += b"\x21\xF9\x04\x00" + struct.pack("<H", delay) + b"\x00\x00"
        out += b"\x2C" + struct.pack("<HHHHB", 0, 0, width, height, 0) + lzw_codes(indices)
    out += b"\x3B"
    temporary = path + ".tmp"
    with open(temporary, "wb") as file:
        file.write(out)
    os.replace(temporary, path)


def wait_frames(width, height, count):
    """A ring of dots on white (the waiting window's transparent colour), one lit per frame."""
    frames = []
    cx, cy = width / 2, height / 2
    ring = min(cx, cy) - 6
    for lit in range(count):
        frame = Canvas(width, height, (255, 255, 255))
        for dot in range(count):
            angle = 2 * math.pi * dot / count
            x, y = cx + ring * math.sin(angle), cy - ring * math.cos(angle)
            age = (lit - dot) % count
            colour = mix((58, 123, 213), (215, 225, 238), min(age / 4, 1))
            frame.shape(x - 5, y - 5, x + 5, y + 5, lambda px, py, x=x, y=y: (px - x) ** 2 + (py - y) ** 2 <= 20,
                        lambda _y, colour=colour: tuple(round(c) for c in colour))
        frames.append(frame)
    return frames

# ---- styles: each draws one cell ---------------------------------------------------------


def draw_button(cell, state, row, _label):
    """A push button; a sheet's second row is the marked button of the page shown."""
    face(cell, 0, 0, cell.width, cell.height, 4, state, marked=row == 1)


def draw_check(cell, state, row, _label):
    size = min(cell.width, cell.height) - 3
    left = (cell.width - size) / 2
    top = (cell.height - size) / 2
    face(cell, left, top, left + size, top + size, 2, state)
    if row == 1:
        glyph = STATES[state][3]
        stroke(cell, [(left + size * 0.22, top + size * 0.52), (left + size * 0.42, top + size * 0.72),
                      (left + size * 0.78, top + size * 0.28)], max(size / 7, 1.6), glyph)


def draw_radio(cell, state, row, _label):
    size = min(cell.width, cell.height) - 3
    cx, cy = cell.width / 2, cell.height / 2
    radius = size / 2
    face(cell, cx - radius, cy - radius, cx + radius, cy + radius, radius, state)
    if row == 1:
        glyph = STATES[state][3]
        dot = radius * 0.45
        cell.shape(cx - dot, cy - dot, cx + dot, cy + dot, lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= dot * dot,
                   lambda y: glyph)


def draw_arrow(cell, state, row, _label):
    face(cell, 0, 0, cell.width, cell.height, 2, state)
    glyph = STATES[state][3]
    cx, cy = cell.width / 2, cell.height / 2 + 1
    w = cell.width * 0.22
    stroke(cell, [(cx - w, cy - w / 2), (cx, cy + w / 2), (cx + w, cy - w / 2)], 1.8, glyph)


def draw_close(cell, state, row, _label):
    face(cell, 0, 0, cell.width, cell.height, 3, state)
    glyph = STATES[state][3]
    inset = cell.width * 0.32
    stroke(cell, [(inset, inset), (cell.width - inset, cell.height - inset)], 1.8, glyph)
    stroke(cell, [(cell.width - inset, inset), (inset, cell.height - inset)], 1.8, glyph)


def draw_channel(cell, state, row, _label):
    _, _, border, _ = STATES[state]
    mid = cell.height / 2
    cell.shape(2, mid - 2, cell.width - 2, mid + 2, rounded(2, mid - 2, cell.width - 2, mid + 2, 2),
               lambda y: border)
    cell.shape(3, mid - 1, cell.width - 3, mid + 1, WHOLE, lambda y: (210, 216, 224))


def draw_thumb(cell, state, row, _label):
    face(cell, 0, 0, cell.width, cell.height, 3, state)


def draw_panel(cell, state, row, _label):
    border = STATES["normal"][2]
    cell.shape(0, 0, cell.width, cell.height, WHOLE, lambda y: border)
    cell.shape(1, 1, cell.width - 1, cell.height - 1, WHOLE, lambda y: PANEL)


TITLE_BAND = (46, 64, 92)        # behind a popup's white title


def draw_frame(cell, state, row, _label):
    """A popup's background: a dark title band over the panel, inside a one-pixel border."""
    draw_panel(cell, state, row, _label)
    cell.shape(1, 1, cell.width - 1, 30, WHOLE, lambda y: mix(TITLE_BAND, (70, 92, 126), (y - 1) / 29))


LINK_PANEL_FILL = {"normal": (246, 247, 250), "hover": (252, 253, 255)}


def draw_link_panel(cell, state, row, _label):
    """A link panel's background; the hover cell is lit."""
    border = STATES[state][2]
    fill = LINK_PANEL_FILL[state]
    cell.shape(0, 0, cell.width, cell.height, rounded(0, 0, cell.width, cell.height, 6), lambda y: border)
    cell.shape(1, 1, cell.width - 1, cell.height - 1, rounded(1, 1, cell.width - 1, cell.height - 1, 5),
               lambda y: fill)


def draw_link_icon(cell, state, row, label):
    """A link panel's picture of its area (the label), on the panel's own fill; on hover it sits
    on a light blue tile."""
    back = LINK_PANEL_FILL[state]
    cell.shape(0, 0, cell.width, cell.height, WHOLE, lambda y: back)
    if state == "hover":
        back = (218, 232, 250)
        cell.shape(0, 0, cell.width, cell.height, rounded(0, 0, cell.width, cell.height, 8), lambda y: back)
    scale = (min(cell.width, cell.height) - 4) / 16
    paint_smooth(cell, PANEL_PICTURES[label], (cell.width - 16 * scale) / 2, (cell.height - 16 * scale) / 2, scale,
                 back)


def draw_dark_frame(cell, state, row, _label):
    """The wait box: a dark panel under white texts."""
    cell.shape(0, 0, cell.width, cell.height, WHOLE,
               lambda y: mix(TITLE_BAND, (28, 40, 60), y / max(cell.height - 1, 1)))


def draw_video(cell, state, row, _label):
    """A video area before its first picture: a dark screen inside a one-pixel border."""
    cell.shape(0, 0, cell.width, cell.height, WHOLE, lambda y: STATES["normal"][2])
    cell.shape(1, 1, cell.width - 1, cell.height - 1, WHOLE,
               lambda y: mix((40, 46, 56), (24, 28, 36), y / max(cell.height - 1, 1)))


MAGENTA = (255, 0, 255)          # outside a picture button's shape


def draw_picture_button(cell, state, row, _label):
    """One picture of a picture button's strip: a face whose corners are magenta."""
    cell.shape(0, 0, cell.width, cell.height, WHOLE, lambda y: MAGENTA)
    top, bottom, border, _ = STATES[state]
    cell.shape(0, 0, cell.width, cell.height, rounded(0, 0, cell.width, cell.height, 8), lambda y: border)
    cell.shape(1, 1, cell.width - 1, cell.height - 1, rounded(1, 1, cell.width - 1, cell.height - 1, 7),
               lambda y: mix(top, bottom, y / max(cell.height - 1, 1)))
    # Anti-aliased edge pixels would be neither magenta nor the face: make them one or the other.
    cell.pixels = [MAGENTA if p[1] < 120 and p[0] > 150 and p[2] > 150 else p for p in cell.pixels]


def draw_label(cell, state, row, label):
    face(cell, 0, 0, cell.width, cell.height, 4, state)
    scale = 2 if cell.height >= 20 else 1
    text(cell, label, (cell.width - text_width(label, scale)) // 2, (cell.height - 7 * scale) // 2, scale,
         STATES[state][3])


def draw_glyph(cell, state, row, label):
    """A small picture button: a face with the glyph of what it does (the label names it); a
    second row is the alert look. Pressed, the glyph sits a pixel lower and to the right."""
    face(cell, 0, 0, cell.width, cell.height, 3, state)
    ink = STATES[state][3]
    shift = 1 if state == "pressed" else 0
    size = min(cell.width, cell.height) - 8
    left, top = (cell.width - size) / 2 + shift, (cell.height - size) / 2 + shift
    paint_smooth(cell, button_glyph(label, ink, row == 1), left, top, size / 16)
    letter = BUTTON_LETTERS.get(label)
    if letter:
        text(cell, letter, (cell.width - text_width(letter, 1)) // 2 + shift, (cell.height - 7) // 2 + shift, 1, ink)


HEALTH_COLOURS = {3: (46, 160, 67), 2: (222, 160, 30), 1: (200, 40, 40)}


def draw_health(cell, state, row, label):
    """A disk's health: three bars of rising height, as many lit as the label says."""
    lit = int(label)
    colour = HEALTH_COLOURS[lit]
    bar, gap = 7, 4
    left = (cell.width - (3 * bar + 2 * gap)) // 2
    for i in range(3):
        top = cell.height - 4 - (i + 1) * (cell.height - 8) // 3
        x = left + i * (bar + gap)
        fill = colour if i < lit else (210, 214, 220)
        cell.shape(x, top, x + bar, cell.height - 4, WHOLE, lambda y, fill=fill: fill)


TAB_TINTS = {
    # state: (colour mixed in, share)
    "normal": ((0, 0, 0), 0), "hover": ((255, 255, 255), 0.15), "pressed": ((10, 20, 40), 0.3),
    "disabled": ((150, 156, 164), 0.7),
}


def draw_tab(cell, state, row, _label):
    """A tab button: a dark face, lit when its page is shown (second row)."""
    top, bottom = ((58, 123, 213), (30, 80, 160)) if row == 1 else ((70, 92, 126), (46, 64, 92))
    tint, share = TAB_TINTS[state]
    top, bottom = mix(top, tint, share), mix(bottom, tint, share)
    cell.shape(0, 0, cell.width, cell.height, rounded(0, 0, cell.width, cell.height + 4, 4),
               lambda y: mix(top, bottom, y / cell.height))


def draw_page(cell, state, row, _label):
    """A page's background: white above, a light band at the bottom (its last 33 pixels)."""
    cell.shape(0, 0, cell.width, cell.height, WHOLE,
               lambda y: (255, 255, 255) if y < cell.height - 33 else (228, 232, 238))


def program_icon_tile(size):
    return rounded(0, 0, size, size, size * 0.2)


def program_icon_colour(y, size):
    return tuple(round(v) for v in mix(TITLE_BAND, (70, 92, 126), y / size))


def draw_program_icon(cell, state, row, _label):
    """The program icon: a lens on a rounded dark tile; the corners are the transparent key,
    cut without blending so that no pink fringe shows."""
    w, h = cell.width, cell.height
    tile = program_icon_tile(w)
    for y in range(h):
        for x in range(w):
            cell.pixels[y * w + x] = program_icon_colour(y, h) if tile(x + 0.5, y + 0.5) else MAGENTA
    cx, cy = w / 2, h / 2
    outer, inner = w * 0.34, w * 0.22
    cell.shape(0, 0, w, h, lambda x, y: inner * inner <= (x - cx) ** 2 + (y - cy) ** 2 <= outer * outer,
               lambda y: (255, 255, 255))
    dot = w * 0.1
    cell.shape(cx - dot, cy - dot, cx + dot, cy + dot, lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= dot * dot,
               lambda y: (120, 200, 255))


# The sizes of the desktop's icon theme (hicolor) the menu entry's icon is drawn in.
MENU_ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


def save_png(width, height, rgba, path):
    """RGBA rows, top row first, as a PNG file."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    raw = b"".join(b"\0" + rgba[y * width * 4:(y + 1) * width * 4] for y in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    temporary = path + ".tmp"
    with open(temporary, "wb") as out:
        out.write(data)
    os.replace(temporary, path)


def save_menu_icons(folder):
    """The program icon for the desktop's menu, <folder>/<size>x<size>/apps/rivozor.png: the
    tile's edge fades into transparency instead of a colour key."""
    for size in MENU_ICON_SIZES:
        cell = Canvas(size, size, PANEL)
        draw_program_icon(cell, "normal", 0, "")
        tile = program_icon_tile(size)
        rgba = bytearray()
        for y in range(size):
            for x in range(size):
                hits = sum(tile(x + (i + 0.5) / 4, y + (j + 0.5) / 4) for i in range(4) for j in range(4))
                colour = cell.pixels[y * size + x]
                rgba += bytes(program_icon_colour(y, size) if colour == MAGENTA else colour)
                rgba.append(round(255 * hits / 16))
        target = os.path.join(folder, f"{size}x{size}", "apps")
        os.makedirs(target, exist_ok=True)
        save_png(size, size, rgba, os.path.join(target, "rivozor.png"))


# ---- the shared image lists' bitmaps -------------------------------------------------------
# Loaded by resource number and cut into image lists; white is transparent there.

WHITE = (255, 255, 255)


def draw_icon(cell, index, size):
    """The picture of an image index, centred in its cell; indexes that mean nothing stay empty."""
    layers = ICONS.get(index)
    if layers:
        paint_hard(cell, layers, (cell.width - size) // 2, (cell.height - size) // 2, size // 16)


def draw_state_icon(cell, index):
    """0 nothing, 1 an empty box, 2 a checked box, 3 a partly checked box."""
    if index == 0:
        return
    box = min(cell.width, cell.height) - 4
    left = (cell.width - box) // 2
    top = (cell.height - box) // 2
    for y in range(top, top + box):
        for x in range(left, left + box):
            edge = y in (top, top + box - 1) or x in (left, left + box - 1)
            cell.pixels[y * cell.width + x] = list(INK if edge else (250, 250, 250))
    if index == 2:
        stroke(cell, [(left + box * 0.2, top + box * 0.5), (left + box * 0.45, top + box * 0.75),
                      (left + box * 0.8, top + box * 0.25)], max(1.5, box / 7), INK)
    elif index == 3:
        inner = box // 4
        for y in range(top + inner, top + box - inner):
            for x in range(left + inner, left + box - inner):
                cell.pixels[y * cell.width + x] = list(INK)


def draw_resource(style, width, height, cols, rows, label):
    """A whole bitmap of `label` size ("481x481 32": the size, then the icon size)."""
    fields = label.split()
    total_w, total_h = (int(v) for v in fields[0].split("x"))
    sheet = Canvas(total_w, total_h, WHITE)
    for row in range(rows):
        for col in range(cols):
            cell = Canvas(width, height, WHITE)
            if style == "icons":
                draw_icon(cell, row * cols + col, int(fields[1]))
            else:
                draw_state_icon(cell, row * cols + col)
            sheet.paste(cell, col * width, row * height)
    return sheet


RESOURCE_STYLES = ("icons", "stateicons")

STYLES = {
    "icons": None, "stateicons": None,
    "button": draw_button, "check": draw_check, "radio": draw_radio, "arrow": draw_arrow, "close": draw_close,
    "channel": draw_channel, "thumb": draw_thumb, "panel": draw_panel, "label": draw_label,
    "frame": draw_frame, "linkpanel": draw_link_panel, "linkicon": draw_link_icon, "darkframe": draw_dark_frame, "video": draw_video,
    "picbutton": draw_picture_button, "waitgif": None, "icon": draw_program_icon,
    "glyph": draw_glyph, "health": draw_health, "tab": draw_tab, "page": draw_page,
}

# ---- description and layout --------------------------------------------------------------


def read_pictures(path):
    pictures = {}
    with open(path, encoding="utf-8") as description:
        for number, line in enumerate(description, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            fields = line.split(None, 6)
            if len(fields) < 6 or fields[1] not in STYLES:
                sys.exit(f"{path}:{number}: expected: name style cell-width cell-height columns rows [label]")
            name, style = fields[0], fields[1]
            width, height, cols, rows = (int(v) for v in fields[2:6])
            pictures[name] = (style, width, height, cols, rows, fields[6] if len(fields) > 6 else "")
            if (style == "waitgif") != name.endswith(".gif"):
                sys.exit(f"{path}:{number}: GIF files are drawn by the waitgif style, everything else as BMP")
    return pictures


def layout_entries(path):
    """(module id, element, attributes) of every control entry, names lowered."""
    with open(path, "rb") as layout:
        data = layout.read().decode("latin-1")
    # The layout has no root element of its own.
    data = re.sub(r"<\?xml[^>]*\?>", "", data)
    root = ElementTree.fromstring("<layout>" + data + "</layout>")
    for module in root:
        if module.tag.lower() != "module":
            continue
        attributes = {k.lower(): v for k, v in module.attrib.items()}
        for entry in module:
            yield attributes.get("id"), entry.tag.lower(), {k.lower(): v for k, v in entry.attrib.items()}


def check_layout(pictures, layout):
    problems = []
    for module, element, attributes in layout_entries(layout):
        for key in ("pic", "pin"):
            name = attributes.get(key)
            if name is None:
                continue
            if name not in pictures:
                problems.append(f"module {module}, {element} {attributes.get('id')}: no picture {name}")
                continue
            style, width, height, _, _, _ = pictures[name]
            # A link panel draws its icon at a fixed spot of a panel of any size; a check box or
            # radio entry spans its caption, its picture being the box alone; a combo box's picture
            # is its arrow at the end of its field; a slider's thumb (its pin) moves along the entry.
            if (element in ("dialog", "checkbox", "radio", "combobox") or style == "linkicon" or key == "pin"
                    or "width" not in attributes or "height" not in attributes):
                continue
            if (int(attributes["width"]), int(attributes["height"])) != (width, height):
                problems.append(f"module {module}, {element} {attributes.get('id')}: {name} has cells of "
                                f"{width} x {height}, the entry is {attributes['width']} x {attributes['height']}")
    if problems:
        sys.exit("skin layout and pictures disagree:\n  " + "\n  ".join(problems))


def draw(style, width, height, cols, rows, label):
    if style in RESOURCE_STYLES:
        return draw_resource(style, width, height, cols, rows, label)
    if cols * rows == 1:
        sheet = Canvas(width, height, PANEL)
        STYLES[style](sheet, "normal", 0, label)
        return sheet
    sheet = Canvas(width * cols, height * rows, PANEL)
    for row in range(rows):
        for col in range(cols):
            cell = Canvas(width, height, PANEL)
            STYLES[style](cell, STATE_ORDER[col] if cols > 1 else "normal", row, label)
            sheet.paste(cell, col * width, row * height)
    return sheet


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--pictures")
    parser.add_argument("--layout")
    parser.add_argument("--out")
    parser.add_argument("--menu-icons", metavar="FOLDER", help="draw only the menu entry's icons, into FOLDER")
    args = parser.parse_args()
    if args.menu_icons:
        save_menu_icons(args.menu_icons)
        return
    if not (args.pictures and args.layout and args.out):
        parser.error("--pictures, --layout and --out are needed")
    pictures = read_pictures(args.pictures)
    check_layout(pictures, args.layout)
    os.makedirs(args.out, exist_ok=True)
    for name, (style, width, height, cols, rows, label) in sorted(pictures.items()):
        if style == "waitgif":
            save_gif(wait_frames(width, height, cols), 10, os.path.join(args.out, name))
            continue
        draw(style, width, height, cols, rows, label).save_bmp(os.path.join(args.out, name))


if __name__ == "__main__":
    main()
