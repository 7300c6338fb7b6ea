"""Pictures drawn from shapes: the shared image lists' icons, the small buttons' glyphs and the
home page's panel pictures.

Every picture is designed in a box of 16 by 16 units and scaled to its pixels. It is a list of
layers (shape, colour) painted in order; a layer whose colour is None cuts its shape out of what
lies below (transparent in the image lists, the background elsewhere). Icons are painted with
hard edges: white is the image lists' transparent colour, and a blended edge would leave a light
fringe around an icon on a selected row.
"""

import math

WHITE = (255, 255, 255)


class Shape:
    """The points of a shape: a bounding box in units and a test of one point."""

    __slots__ = ("box", "inside")

    def __init__(self, box, inside):
        self.box = box
        self.inside = inside


def box(x0, y0, x1, y1):
    return Shape((x0, y0, x1, y1), lambda u, v: x0 <= u <= x1 and y0 <= v <= y1)


def rounded_box(x0, y0, x1, y1, r):
    def inside(u, v):
        cu = min(max(u, x0 + r), x1 - r)
        cv = min(max(v, y0 + r), y1 - r)
        return x0 <= u <= x1 and y0 <= v <= y1 and (u - cu) ** 2 + (v - cv) ** 2 <= r * r
    return Shape((x0, y0, x1, y1), inside)


def ellipse(cx, cy, rx, ry):
    return Shape((cx - rx, cy - ry, cx + rx, cy + ry), lambda u, v: ((u - cx) / rx) ** 2 + ((v - cy) / ry) ** 2 <= 1)


def disc(cx, cy, r):
    return ellipse(cx, cy, r, r)


def ring(cx, cy, inner, outer):
    return Shape((cx - outer, cy - outer, cx + outer, cy + outer),
                 lambda u, v: inner * inner <= (u - cx) ** 2 + (v - cy) ** 2 <= outer * outer)


def polygon(points):
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    edges = list(zip(points, points[1:] + points[:1]))

    def inside(u, v):
        crossings = 0
        for (ax, ay), (bx, by) in edges:
            if (ay > v) != (by > v) and u < ax + (v - ay) * (bx - ax) / (by - ay):
                crossings += 1
        return crossings % 2 == 1
    return Shape((min(xs), min(ys), max(xs), max(ys)), inside)


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def line(points, width):
    """A polyline of the given width with round joints and ends."""
    half = width / 2
    segments = list(zip(points, points[1:]))
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return Shape((min(xs) - half, min(ys) - half, max(xs) + half, max(ys) + half),
                 lambda u, v: any(segment_distance(u, v, ax, ay, bx, by) <= half for (ax, ay), (bx, by) in segments))


def arc(cx, cy, r, start, end, steps=24):
    """Points of an arc; angles in degrees, clockwise on the screen (y grows downward)."""
    return [(cx + r * math.cos(math.radians(start + (end - start) * i / steps)),
             cy + r * math.sin(math.radians(start + (end - start) * i / steps))) for i in range(steps + 1)]


def union(*shapes):
    x0s, y0s, x1s, y1s = zip(*(s.box for s in shapes))
    return Shape((min(x0s), min(y0s), max(x1s), max(y1s)), lambda u, v: any(s.inside(u, v) for s in shapes))


def clipped(shape, x0, y0, x1, y1):
    b = shape.box
    return Shape((max(b[0], x0), max(b[1], y0), min(b[2], x1), min(b[3], y1)),
                 lambda u, v: x0 <= u <= x1 and y0 <= v <= y1 and shape.inside(u, v))


# ---- painting --------------------------------------------------------------------------------


def paint_hard(canvas, layers, left, top, scale):
    """Each pixel of the 16-unit box at (left, top) takes the colour of the last layer whose shape
    holds its centre; cut-outs make it white."""
    right, bottom = min(canvas.width, left + 16 * scale), min(canvas.height, top + 16 * scale)
    for shape, colour in layers:
        colour = WHITE if colour is None else tuple(colour)
        x0, y0, x1, y1 = shape.box
        for py in range(max(top, math.floor(top + y0 * scale)), min(bottom, math.ceil(top + y1 * scale))):
            v = (py + 0.5 - top) / scale
            row = py * canvas.width
            for px in range(max(left, math.floor(left + x0 * scale)), min(right, math.ceil(left + x1 * scale))):
                if shape.inside((px + 0.5 - left) / scale, v):
                    canvas.pixels[row + px] = colour


def paint_smooth(canvas, layers, left, top, scale, background=None):
    """Layers blended by their coverage of each pixel; a cut-out paints the background."""
    for shape, colour in layers:
        x0, y0, x1, y1 = shape.box

        def inside(x, y, test=shape.inside):
            return test((x - left) / scale, (y - top) / scale)
        fill = background if colour is None else colour
        canvas.shape(left + x0 * scale - 1, top + y0 * scale - 1, left + x1 * scale + 1, top + y1 * scale + 1,
                     inside, lambda _y, fill=fill: fill)


# ---- icons of the shared image lists -----------------------------------------------------------
# Image indexes: NVRs 1 to 6, the root group 7 and groups 8, cameras online 9 and offline 10,
# record states 16 to 22, on 23 and off 24; 80 is the overlay badge. Others are left empty.

OUTLINE = (52, 62, 78)
GREEN = (30, 150, 60)
RED = (206, 38, 38)
AMBER = (226, 146, 18)
BLUE = (40, 110, 200)
GREY = (132, 138, 148)
SLATE = (92, 122, 166)
FADED = (164, 170, 180)

# Badges sit in the bottom-right corner, ringed by a transparent gap that parts them from the
# picture under them; what they show is cut out of them, so that it shows in their outline too.
BADGE_X, BADGE_Y, BADGE_R = 12.5, 12.5, 3.6


def badge_gap():
    return [(disc(BADGE_X, BADGE_Y, BADGE_R + 1.1), None)]


# A green badge with a tick: a camera online, the NVR worked on.
TICKED = [(disc(BADGE_X, BADGE_Y, BADGE_R), GREEN), (line([(10.6, 12.6), (12.1, 14.1), (14.5, 11.1)], 1.1), None)]

BADGES = {
    "online": TICKED,
    "offline": [(line([(10, 10), (15, 15)], 1.9), RED), (line([(15, 10), (10, 15)], 1.9), RED)],
    "active": TICKED,
    # Logged in, but another NVR is the one worked on: paused.
    "paused": [(box(10, 9.5, 12, 15.5), AMBER), (box(13, 9.5, 15, 15.5), AMBER)],
    "locked": [(clipped(ring(12.5, 11.5, 1.1, 2.3), 9, 8, 16, 11.5), OUTLINE), (box(9.5, 11.4, 15.5, 16), AMBER),
               (box(12, 12.6, 13, 14.6), None)],
    # Record states.
    "recording": [(disc(BADGE_X, BADGE_Y, BADGE_R), RED)],
    "stopped": [(box(9.5, 9.5, 15.5, 15.5), GREY)],
    "no-connection": [(polygon([(12.5, 8.6), (16.4, 15.8), (8.6, 15.8)]), AMBER), (box(12, 10.8, 13, 13.2), None),
                      (box(12, 14.1, 13, 15), None)],
    "disconnected": [(disc(BADGE_X, BADGE_Y, BADGE_R), RED), (box(10, 12, 15, 13), None)],
    "no-data": [(ring(BADGE_X, BADGE_Y, 2.0, BADGE_R), GREY)],
    "disk-full": [(union(box(10, 9.8, 15.5, 15), ellipse(12.75, 9.8, 2.75, 1.3), ellipse(12.75, 15, 2.75, 1.2)),
                   (200, 70, 30)),
                  (ellipse(12.75, 9.8, 1.9, 0.7), (238, 150, 110))],
    # A calendar page with one day marked.
    "scheduled": [(box(9.5, 10, 15.5, 15.5), BLUE), (box(10, 8.6, 11, 10.5), OUTLINE),
                  (box(14, 8.6, 15, 10.5), OUTLINE), (box(10.5, 11.5, 14.5, 14.5), None), (box(11, 12, 12, 13), BLUE)],
    "on": [(rounded_box(8, 10.4, 16, 15.6, 2.6), GREEN), (disc(13.4, 13, 1.5), None)],
    "off": [(rounded_box(8, 10.4, 16, 15.6, 2.6), GREY), (disc(10.6, 13, 1.5), None)],
}


def nvr(found_by, badge):
    """A recorder seen from the front: a flat box with a lamp and a disk slot; above it, how it
    came into the list (a magnifier: found by the search; a chain link: added by address)."""
    lamp = GREEN if badge == "active" else FADED
    layers = [
        (box(0, 6, 16, 13), OUTLINE),
        (box(1, 7, 15, 12), (204, 211, 222)),
        (box(1, 7, 15, 8), (228, 232, 238)),
        (box(2, 9, 4, 10), lamp),
        (box(7, 9, 14, 10), (104, 114, 130)),
        (box(1, 13, 3, 14), OUTLINE), (box(13, 13, 15, 14), OUTLINE),
    ]
    if found_by == "search":
        layers += [(ring(3.5, 2.5, 1.5, 2.6), BLUE), (line([(5.4, 4.4), (6.6, 5.6)], 1.3), BLUE)]
    else:
        layers += [(union(ring(3, 2.5, 0.8, 1.8), ring(6.4, 2.5, 0.8, 1.8)), BLUE)]
    if badge:
        layers += badge_gap() + BADGES[badge]
    return layers


def camera(body, badge=None):
    """A camera on its mount, lens to the left. With a badge, the badge takes the corner where the
    mount meets the wall, so the mount stands under the camera instead."""
    layers = [
        (rounded_box(2, 1, 15, 8, 1.2), OUTLINE),
        (box(3, 2, 14, 7), body),
        (box(3, 2, 14, 3), tuple(min(250, c + 50) for c in body)),
        (box(0, 2, 3, 7), OUTLINE),
        (box(0, 3, 2, 6), (96, 176, 226)),
    ]
    if badge:
        return layers + [(box(7, 8, 9, 11), OUTLINE), (box(4, 11, 12, 13), OUTLINE)] + badge_gap() + BADGES[badge]
    return layers + [(line([(10.5, 8), (10.5, 11.5), (14, 11.5)], 1.6), OUTLINE), (box(14, 7.5, 16, 15), OUTLINE)]


FOLDER = (242, 190, 64)
FOLDER_EDGE = (150, 104, 20)


def folder(x, y):
    """A folder whose top-left corner is at (x, y): 15 wide, 11 high."""
    return [
        (rounded_box(x, y, x + 6, y + 3, 0.8), FOLDER_EDGE),
        (box(x + 1, y + 1, x + 5, y + 3), FOLDER),
        (box(x, y + 2, x + 15, y + 11), FOLDER_EDGE),
        (box(x + 1, y + 3, x + 14, y + 10), FOLDER),
        (box(x + 1, y + 3, x + 14, y + 4), (250, 218, 130)),
    ]


def root_folder():
    """The root group: a folder in front of another."""
    return folder(1, 0) + folder(0, 4)


ICONS = {
    1: nvr("search", "paused"),
    2: nvr("search", "active"),
    3: nvr("search", None),
    4: nvr("search", "locked"),
    5: nvr("address", None),
    6: nvr("address", "active"),
    7: root_folder(),
    8: folder(0, 2),
    9: camera(SLATE, "online"),
    10: camera(FADED, "offline"),
    16: camera(SLATE, "recording"),
    17: camera(SLATE, "stopped"),
    18: camera(SLATE, "no-connection"),
    19: camera(SLATE, "disconnected"),
    20: camera(SLATE, "no-data"),
    21: camera(SLATE, "disk-full"),
    22: camera(SLATE, "scheduled"),
    23: camera(SLATE, "on"),
    24: camera(FADED, "off"),
    # The overlay, drawn over another icon: a red badge with an exclamation mark.
    80: [(disc(BADGE_X, BADGE_Y, BADGE_R), RED), (box(12, 10, 13, 13), None), (box(12, 14, 13, 15), None)],
}


# ---- glyphs of small buttons -----------------------------------------------------------------
# Drawn in the glyph colour of the button's state; `alert` is the second row of a sheet that
# has one (the conflict button blinks between its rows).

ALERT = (200, 40, 40)
LIGHT = (252, 248, 240)


def refresh():
    points = arc(8, 8.4, 5.2, -20, 225)
    (ex, ey), (px, py) = points[-1], points[-2]
    length = math.hypot(ex - px, ey - py)
    tx, ty = (ex - px) / length, (ey - py) / length
    head = [(ex + tx * 4.2, ey + ty * 4.2), (ex - ty * 3.4 - tx, ey + tx * 3.4 - ty),
            (ex + ty * 3.4 - tx, ey - tx * 3.4 - ty)]
    return [(line(points, 2), "ink"), (polygon(head), "ink")]


def conflict(alert):
    triangle = [(8, 1.2), (15.4, 14.6), (0.6, 14.6)]
    mark = [(line([(8, 5.6), (8, 9.8)], 2), LIGHT if alert else "ink"), (disc(8, 12.3, 1.1), LIGHT if alert else "ink")]
    if alert:
        return [(polygon(triangle), ALERT)] + mark
    return [(line(triangle + triangle[:1], 1.6), "ink")] + mark


BUTTON_GLYPHS = {
    "add": lambda alert: [(line([(8, 2), (8, 14)], 2.4), "ink"), (line([(2, 8), (14, 8)], 2.4), "ink")],
    "refresh": lambda alert: refresh(),
    "conflict": conflict,
    "back": lambda alert: [(line([(7.5, 2.5), (2.5, 8), (7.5, 13.5)], 2.2), "ink"),
                           (line([(14, 2.5), (9, 8), (14, 13.5)], 2.2), "ink")],
    "language": lambda alert: [(ring(8, 8, 6.2, 7.6), "ink"),
                               (Shape((4, 0, 12, 16), lambda u, v: ((u - 8) / 3.6) ** 2 + ((v - 8) / 7.4) ** 2 <= 1
                                      and ((u - 8) / 2.3) ** 2 + ((v - 8) / 6.2) ** 2 >= 1), "ink"),
                               (line([(1, 8), (15, 8)], 1.3), "ink"),
                               (clipped(line([(1, 4.4), (15, 4.4)], 1.1), 0, 0, 16, 16), "ink"),
                               (clipped(line([(1, 11.6), (15, 11.6)], 1.1), 0, 0, 16, 16), "ink")],
    "list": lambda alert: [layer for y in (3, 8, 13) for layer in ((disc(2.6, y, 1.5), "ink"),
                                                                    (line([(6.4, y), (14.6, y)], 2), "ink"))],
    "about": lambda alert: [(ring(8, 8, 6.2, 7.6), "ink")],
    "minimise": lambda alert: [(line([(3, 12.5), (13, 12.5)], 2.4), "ink")],
    "home": lambda alert: [(line([(1.2, 8.6), (8, 2.2), (14.8, 8.6)], 2.2), "ink"),
                           (line([(3.8, 7.6), (3.8, 14), (12.2, 14), (12.2, 7.6)], 1.8), "ink"),
                           (box(6.7, 9.4, 9.3, 14.2), "ink")],
}

# Glyphs that carry a letter of the pixel font in their middle.
BUTTON_LETTERS = {"about": "?"}


def button_glyph(name, ink, alert):
    """The layers of a button's glyph, with "ink" taken as the state's glyph colour."""
    return [(shape, ink if colour == "ink" else colour) for shape, colour in BUTTON_GLYPHS[name](alert)]


# ---- pictures of the home page's panels --------------------------------------------------------


def gear():
    teeth, root, tip = 8, 4.9, 7.0

    def inside(u, v):
        d = math.hypot(u - 8, v - 8)
        if d > tip or d < 2.3:
            return False
        phase = (math.atan2(v - 8, u - 8) / (2 * math.pi) * teeth) % 1
        return d <= root or 0.25 <= phase <= 0.75
    return [(Shape((1, 1, 15, 15), inside), SLATE)]


def person(x, scale, colour):
    return [(disc(x, 4.6 * scale + (1 - scale) * 8, 3 * scale), colour),
            (clipped(ellipse(x, 15.5, 6 * scale, 6.4 * scale), 0, 0, 16, 15.5), colour)]


PANEL_PICTURES = {
    "system": gear(),
    "recording": [(ring(8, 8, 5.6, 7.2), SLATE), (disc(8, 8, 4), RED)],
    "cameras": camera(SLATE),
    "groups": root_folder(),
    "accounts": person(10.5, 0.8, FADED) + [(clipped(ellipse(6.5, 15.5, 6.6, 7.4), 0, 0, 16, 15.5), None),
                                            (disc(6.5, 4.6, 3.9), None)] + person(6.5, 1, SLATE),
    # The forwarding panel: an arrow out to the right.
    "forwarding": [(polygon([(1.5, 6), (8.5, 6), (8.5, 2.5), (14.8, 8), (8.5, 13.5), (8.5, 10), (1.5, 10)]), SLATE)],
}
