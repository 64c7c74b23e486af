"""Drawing helpers for the character portraits: SVG element builders, colour
tools, arms and hands. Coordinates are local to the figure: the head centre is
(0, 0), x grows to the viewer's right, y downwards.

Only what the game's SVG loader draws is used: path, ellipse, circle, rect,
line, linear/radial gradients (userSpaceOnUse), opacity and transforms.
"""

LINE = "#3a2e3a"      # outline for skin and hair
SKIN = "#ffe3cf"
SKIN_SH = "#f5c3a6"
SCLERA = "#fffaf4"
MOUTH_IN = "#b4485e"
TONGUE = "#ff8f7a"
BLUSH = "#ff8f7a"
TEAR = "#9fd3ff"
TEAR_LINE = "#4fb3bf"
PAPER = "#f4f1ec"
CREAM = "#fff6e8"


def f(v):
    """Compact number."""
    r = round(v, 1)
    if r == int(r):
        return str(int(r))
    return str(r)


def pts(*xy):
    return " ".join(f(v) for v in xy)


def path(d, fill="none", stroke=None, w=3, extra=""):
    s = '<path d="%s" fill="%s"' % (d, fill)
    if stroke:
        s += ' stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"' % (stroke, f(w))
    if extra:
        s += " " + extra
    return s + "/>"


def ellipse(cx, cy, rx, ry, fill="none", stroke=None, w=3, extra=""):
    s = '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"' % (f(cx), f(cy), f(rx), f(ry), fill)
    if stroke:
        s += ' stroke="%s" stroke-width="%s"' % (stroke, f(w))
    if extra:
        s += " " + extra
    return s + "/>"


def circle(cx, cy, r, fill="none", stroke=None, w=3, extra=""):
    s = '<circle cx="%s" cy="%s" r="%s" fill="%s"' % (f(cx), f(cy), f(r), fill)
    if stroke:
        s += ' stroke="%s" stroke-width="%s"' % (stroke, f(w))
    if extra:
        s += " " + extra
    return s + "/>"


def group(items, transform=None, extra=""):
    head = "<g"
    if transform:
        head += ' transform="%s"' % transform
    if extra:
        head += " " + extra
    return head + ">" + "".join(items) + "</g>"


def mix(c1, c2, t):
    a = [int(c1[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(c2[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join("%02x" % round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def dark(c, k):
    """A darker tone of the same hue (k = 0.8 for the cel shade, ~0.55 for outlines)."""
    return "#" + "".join("%02x" % round(int(c[i:i + 2], 16) * k) for i in (1, 3, 5))


class Cloth:
    """A fabric colour with its cel shade and outline tones."""

    def __init__(self, base, shade=None, line=None):
        self.base = base
        self.shade = shade or dark(base, 0.84)
        self.line = line or dark(base, 0.55)


# ---------------------------------------------------------------- arms

def tube(points, width, fill, line, shade=None, taper=0.86):
    """An outlined limb (a sleeve) along a polyline: outline strokes, then
    fills, then a narrow cel-shade stroke on the lower right side. Each later
    segment is `taper` times narrower (upper arm, forearm)."""
    segs = []
    w = width
    for a, b in zip(points, points[1:]):
        segs.append(("M%s L%s" % (pts(*a), pts(*b)), w, a, b))
        w *= taper
    out = [path(d, stroke=line, w=sw + 6) for d, sw, a, b in segs]
    out += [path(d, stroke=fill, w=sw) for d, sw, a, b in segs]
    if shade:
        for d, sw, a, b in segs:
            ds = "M%s L%s" % (pts(a[0] + sw * 0.24, a[1] + sw * 0.1), pts(b[0] + sw * 0.24, b[1] + sw * 0.1))
            out.append(path(ds, stroke=shade, w=sw * 0.36))
    return out


def hand(x, y, ang, kind, scale=1.0):
    """A hand whose wrist sits at (x, y), fingers pointing at angle `ang`
    (degrees, 0 = down, 90 = pointing to the viewer's left, 180 = up).
    kind: open, fist, point, thumb, none."""
    if kind == "none":
        return ""
    s = []
    if kind == "open":
        s.append(path("M-13 -2 C-16 14 -15 30 -8 38 C-4 42 6 42 10 37 C16 28 16 12 13 -2 Z",
                      SKIN, LINE, 3))
        s.append(path("M-4 26 L-4 38 M3 26 L3 39", stroke=SKIN_SH, w=2.5))
        s.append(path("M13 4 C22 8 25 16 20 22 C17 24 14 20 12 16", SKIN, LINE, 3))
    elif kind == "fist":
        s.append(path("M-14 -2 C-17 12 -15 28 -2 30 C10 31 16 24 15 10 L13 -2 Z", SKIN, LINE, 3))
        s.append(path("M-8 22 L-8 28 M0 22 L0 29 M7 21 L7 27", stroke=SKIN_SH, w=2.5))
    elif kind == "point":
        s.append(path("M-14 -2 C-17 12 -15 26 -3 28 C9 29 15 22 14 8 L13 -2 Z", SKIN, LINE, 3))
        s.append(path("M4 18 C3 32 4 46 7 52 C10 56 15 53 15 47 C14 38 15 26 14 12", SKIN, LINE, 3))
        s.append(path("M-8 20 L-8 26 M-1 21 L-1 27", stroke=SKIN_SH, w=2.5))
        s.append(path("M-14 6 C-22 12 -20 22 -10 22", SKIN, LINE, 3))
    elif kind == "vsign":
        s.append(path("M-14 -2 C-17 12 -15 26 -3 28 C9 29 15 22 14 8 L13 -2 Z", SKIN, LINE, 3))
        s.append(path("M-10 20 C-16 32 -20 44 -20 50 C-19 55 -13 56 -11 51 C-8 44 -4 32 -1 24",
                      SKIN, LINE, 3))
        s.append(path("M2 22 C4 34 6 46 8 52 C11 56 17 54 16 48 C15 40 14 28 12 16", SKIN, LINE, 3))
        s.append(path("M-14 8 C-4 10 2 14 6 20", stroke=LINE, w=2.5))
    elif kind == "thumb":
        # drawn upright whatever the arm does: a fist with the thumb up
        s.append(path("M-19 -14 C-21 -2 -20 12 -12 16 L10 16 C18 12 19 -4 16 -14Z", SKIN, LINE, 3))
        s.append(path("M-4 -13 C-7 -30 -4 -42 3 -42 C10 -42 11 -32 10 -13", SKIN, LINE, 3))
        s.append(path("M-19 -4 h14 M-19 5 h14", stroke=LINE, w=2))
        t = "translate(%s %s)" % (f(x - 6), f(y - 14))
        if scale != 1.0:
            t += " scale(%s)" % f(scale)
        return group(s, t)
    t = "translate(%s %s) rotate(%s)" % (f(x), f(y), f(ang))
    if scale != 1.0:
        t += " scale(%s)" % f(scale)
    return group(s, t)


def angle_of(p, q):
    """Rotation for `hand` so the fingers continue the direction p -> q."""
    import math
    dx, dy = q[0] - p[0], q[1] - p[1]
    return math.degrees(math.atan2(-dx, dy))


def arm(points, width, cloth, hand_kind="open", hand_ang=None, cuff=None, hand_scale=1.0):
    """A sleeve along points (shoulder, elbow, wrist) with a hand at the end."""
    out = tube(points, width, cloth.base, cloth.line, cloth.shade)
    if cuff:
        a, b = points[-2], points[-1]
        import math
        L = math.hypot(b[0] - a[0], b[1] - a[1]) or 1
        ux, uy = (b[0] - a[0]) / L, (b[1] - a[1]) / L
        c0 = (b[0] - ux * 14, b[1] - uy * 14)
        out += tube([c0, b], width * 0.86 + 2, cuff.base, cuff.line)
    ang = hand_ang if hand_ang is not None else angle_of(points[-2], points[-1])
    out.append(hand(points[-1][0], points[-1][1], ang, hand_kind, hand_scale))
    return out
