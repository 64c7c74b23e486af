"""Face parts for the portraits: eyes, brows, mouths, blush, tears and marks.

A face is described by a dict (see `Face`); each character supplies its own
eye size, spacing, iris colours and brow colour, so one expression looks like
the same person in every picture.
"""
from pt_draw import (LINE, SKIN, SKIN_SH, SCLERA, MOUTH_IN, TONGUE, BLUSH, TEAR,
                     TEAR_LINE, f, pts, path, ellipse, circle, group, dark)

# lid shapes: control heights of the upper lid (inner, outer) in units of h
LIDS = {
    "open": (1.25, 1.35),
    "smile": (1.25, 1.35),
    "wide": (1.45, 1.5),
    "half": (0.45, 0.55),
    "sad": (1.2, 0.55),
    "down": (0.55, 0.75),
    "angry": (0.35, 1.15),
    "sharp": (0.8, 1.3),
}


def eye(cx, cy, s, geo, kind="open", gaze=(0, 0), teary=False):
    """One eye centred at (cx, cy); s = -1 for the eye on the viewer's left
    (its outer corner is on the left), +1 for the other."""
    w, h = geo["ew"], geo["eh"]
    lw = geo["lash"]
    fem = geo["fem"]
    iris, iris_dk = geo["iris"], geo["iris_dk"]
    out = []
    if kind in ("closed_happy", "closed_sad", "closed", "squeeze"):
        if kind == "closed_happy":
            d = "M%s C%s %s %s" % (pts(-w, 6), pts(-w * 0.5, -h * 0.75), pts(w * 0.5, -h * 0.75), pts(w, 4))
        elif kind == "closed_sad":
            d = "M%s C%s %s %s" % (pts(-w, -4), pts(-w * 0.4, h * 0.5), pts(w * 0.4, h * 0.5), pts(w, -6))
        elif kind == "closed":
            d = "M%s C%s %s %s" % (pts(-w, 2), pts(-w * 0.4, h * 0.3), pts(w * 0.5, h * 0.3), pts(w, -2))
        else:
            d = "M%s L%s L%s" % (pts(w * 0.9, -h * 0.5), pts(-w * 0.6, 2), pts(w * 0.9, h * 0.5))
        out.append(path(d, stroke=LINE, w=lw))
        if fem and kind in ("closed_sad", "closed"):
            out.append(path("M%s l5 7 M%s l5 8" % (pts(w * 0.4, h * 0.28), pts(w * 0.85, h * 0.1)),
                            stroke=LINE, w=2))
        if fem and kind == "closed_happy":
            out.append(path("M%s l9 -4" % pts(w - 1, 3), stroke=LINE, w=3))
        return group(out, "translate(%s %s) scale(%s 1)" % (f(cx), f(cy), s))

    if kind == "wide":
        w, h = w * 1.04, h * 1.12
    ti, to = LIDS.get(kind, LIDS["open"])
    yi, yo = 4, -3
    top = "M%s C%s %s %s" % (pts(-w, yi), pts(-w * 0.85, -h * ti), pts(w * 0.6, -h * to), pts(w, yo))
    bot_h = 0.62 if kind == "smile" else 1.0
    bot = "C%s %s %s" % (pts(w * 0.95, h * 0.95 * bot_h), pts(-w * 0.75, h * 1.05 * bot_h), pts(-w, yi))
    shape = top + " " + bot + "Z"
    out.append(path(shape, SCLERA))
    gx, gy = gaze[0] * s, gaze[1]
    if kind == "wide":
        rx, ry = w * 0.5, h * 0.66
    else:
        rx, ry = w * 0.64, h * 0.9
    iy = gy + h * 0.12
    out.append(ellipse(gx, iy, rx, ry, iris_dk))
    out.append(ellipse(gx, iy + ry * 0.2, rx * 0.8, ry * 0.74, iris))
    out.append(ellipse(gx, iy + ry * 0.5, rx * 0.6, ry * 0.35, geo["iris_lt"]))
    out.append(ellipse(gx, iy - ry * 0.08, rx * 0.42, ry * 0.45, dark(iris_dk, 0.7)))
    # highlights (light from the upper left, so mirror the x offset back)
    hx = -s * rx * 0.38
    out.append(ellipse(gx + hx, iy - ry * 0.42, rx * 0.34, ry * 0.24, "#ffffff"))
    out.append(circle(gx - hx * 1.05, iy + ry * 0.42, rx * 0.14, "#ffffff"))
    if teary:
        out.append(path("M%s C%s %s %sZ" % (pts(-w * 0.85, h * 0.45), pts(-w * 0.3, h * 1.1),
                                            pts(w * 0.6, h * 1.0), pts(w * 0.95, h * 0.3)),
                        TEAR, extra='opacity="0.75"'))
        out.append(circle(gx + hx * 0.2, iy + ry * 0.1, rx * 0.12, "#ffffff"))
        out.append(circle(gx - hx * 0.6, iy - ry * 0.6, rx * 0.1, "#ffffff"))
    # skin around the eye hides the iris where it leaves the eye shape
    pad = "M%s H%s V%s H%sZ" % (pts(-w - 7, -h * 1.75), f(w + 7), f(h * 1.4), f(-w - 7))
    out.append(path(pad + " " + shape, SKIN, extra='fill-rule="evenodd"'))
    # lashes and lids
    out.append(path(top, stroke=LINE, w=lw))
    if fem:
        ang = {"angry": -2, "half": 2, "sad": 6, "down": 4}.get(kind, -6)
        out.append(path("M%s L%s L%sZ" % (pts(w - 6, yo - 3), pts(w + 9, yo + ang), pts(w - 1, yo + 3)),
                        LINE, LINE, 2))
    out.append(path("M%s %s" % (pts(w, yo), bot), stroke=LINE, w=1.8, extra='opacity="0.55"'))
    if kind == "smile":
        out.append(path("M%s Q%s %s" % (pts(-w * 0.8, h * 0.75), pts(0, h * 0.35), pts(w * 0.8, h * 0.62)),
                        stroke=SKIN_SH, w=2.5))
    if kind in ("open", "wide", "smile", "sharp") and geo.get("crease", True):
        out.append(path("M%s Q%s %s" % (pts(-w * 0.5, -h * (1.05 if kind != "wide" else 1.15) - 5),
                                        pts(w * 0.2, -h * 1.35 - 7), pts(w * 0.9, -h * 0.6 - 5)),
                        stroke=SKIN_SH, w=2.2))
    return group(out, "translate(%s %s) scale(%s 1)" % (f(cx), f(cy), s))


BROWS = {  # inner y, outer y, arch
    "normal": (0, 3, 4),
    "soft": (-2, 3, 5),
    "raised": (-13, -9, 7),
    "sad": (-9, 6, -2),
    "worried": (-6, 4, 1),
    "angry": (9, -9, -1),
    "stern": (4, -3, 1),
    "flat": (1, 1, 2),
}


def brow(cx, cy, s, geo, kind="normal"):
    w = geo["ew"]
    bw = geo["brow_w"]
    yi, yo, arch = BROWS[kind]
    m = (yi + yo) / 2.0
    xi, xo = -w * 0.85, w * 1.1
    d = "M%s Q%s %s Q%s %sZ" % (pts(xi, yi - bw / 2), pts(0, m - arch - bw / 2), pts(xo, yo),
                               pts(0, m - arch + bw / 2), pts(xi, yi + bw / 2))
    return group([path(d, geo["brow"], geo["brow"], 1.5)],
                 "translate(%s %s) scale(%s 1)" % (f(cx), f(cy), s))


def mouth(kind, x, y, sc=1.0):
    o = []
    L = LINE
    if kind == "smile":
        o.append(path("M-15 -3 Q0 8 15 -3", stroke=L, w=3))
    elif kind == "soft":
        o.append(path("M-9 -1 Q0 5 9 -1", stroke=L, w=3))
    elif kind == "neutral":
        o.append(path("M-9 0 Q0 2 9 0", stroke=L, w=3))
    elif kind == "tiny":
        o.append(path("M-5 0 Q0 3 5 0", stroke=L, w=3))
    elif kind == "open_smile":
        o.append(path("M-17 -4 Q0 0 17 -4 Q13 17 0 19 Q-13 17 -17 -4Z", MOUTH_IN, L, 3))
        o.append(path("M-9 13 Q0 6 9 13 Q5 17.5 0 17.5 Q-5 17.5 -9 13Z", TONGUE))
    elif kind == "talk":
        o.append(path("M-10 -2 Q0 1 10 -2 Q7 9 0 10 Q-7 9 -10 -2Z", MOUTH_IN, L, 3))
    elif kind == "grin":
        o.append(path("M-24 -6 Q0 1 24 -6 Q18 18 0 20 Q-18 18 -24 -6Z", MOUTH_IN, L, 3))
        o.append(path("M-21 -4 Q0 2 21 -4 L19 1.5 Q0 7 -19 1.5Z", "#ffffff"))
        o.append(path("M-9 15 Q0 9 9 15 Q5 19 0 19 Q-5 19 -9 15Z", TONGUE))
    elif kind == "laugh":
        o.append(path("M-22 -6 Q0 -2 22 -6 Q20 26 0 30 Q-20 26 -22 -6Z", MOUTH_IN, L, 3))
        o.append(path("M-13 22 Q0 11 13 22 Q7 28 0 28 Q-7 28 -13 22Z", TONGUE))
    elif kind == "o":
        o.append(ellipse(0, 4, 7, 9, MOUTH_IN, L, 3))
    elif kind == "O":
        o.append(ellipse(0, 6, 11, 14, MOUTH_IN, L, 3))
        o.append(ellipse(0, 14, 6, 4, TONGUE))
    elif kind == "frown":
        o.append(path("M-12 4 Q0 -5 12 4", stroke=L, w=3))
    elif kind == "small_frown":
        o.append(path("M-8 3 Q0 -2 8 3", stroke=L, w=3))
    elif kind == "open_sad":
        o.append(path("M-13 5 Q0 -7 13 5 Q9 13 0 13 Q-9 13 -13 5Z", MOUTH_IN, L, 3))
    elif kind == "cry":
        o.append(path("M-17 6 Q0 -10 17 6 Q12 20 0 20 Q-12 20 -17 6Z", MOUTH_IN, L, 3))
        o.append(path("M-8 16 Q0 11 8 16 Q4 19 0 19 Q-4 19 -8 16Z", TONGUE))
    elif kind == "wavy":
        o.append(path("M-15 1 q3.75 -5 7.5 0 q3.75 5 7.5 0 q3.75 -5 7.5 0 q3.75 5 7.5 0", stroke=L, w=3))
    elif kind == "pout":
        o.append(path("M-8 3 Q-4 -3 0 1 Q4 -3 8 3", stroke=L, w=3))
    elif kind == "shout":
        o.append(path("M-18 5 Q0 -10 18 5 Q16 19 0 20 Q-16 19 -18 5Z", MOUTH_IN, L, 3))
        o.append(path("M-15.5 2.5 Q0 -7.5 15.5 2.5 L15 7 Q0 -2 -15 7Z", "#ffffff"))
    elif kind == "grit":
        o.append(path("M-16 -4 Q0 -1 16 -4 L14 8 Q0 11 -14 8Z", "#ffffff", L, 3))
        o.append(path("M-15 2 Q0 5 15 2 M-6 -2.5 L-6 9.5 M5 -2.5 L5 9.5", stroke=L, w=1.8))
    elif kind == "smirk":
        o.append(path("M-13 1 Q3 7 15 -5", stroke=L, w=3))
    elif kind == "cat":
        o.append(path("M-16 -3 Q-8 6 0 -1 Q8 6 16 -3", stroke=L, w=3))
    t = "translate(%s %s)" % (f(x), f(y))
    if sc != 1.0:
        t += " scale(%s)" % f(sc)
    return group(o, t)


def blush(geo, level):
    if not level:
        return ""
    ex, ey = geo["ex"], geo["ey"]
    by = ey + geo["eh"] + 14
    o = []
    op = {1: 0.22, 2: 0.42, 3: 0.55}[level]
    for sx in (-1, 1):
        o.append(ellipse(sx * (ex + 6), by, 24, 11, BLUSH, extra='opacity="%s"' % op))
    if level >= 2:
        for sx in (-1, 1):
            cx = sx * (ex + 6)
            o.append(path("M%s l-5 9 M%s l-5 9 M%s l-5 9" % (pts(cx - 10, by - 5), pts(cx, by - 5),
                                                             pts(cx + 10, by - 5)),
                          stroke="#e86a8a", w=2.2))
    if level >= 3:
        o.append(ellipse(0, by - 6, 22, 8, BLUSH, extra='opacity="0.35"'))
    return "".join(o)


def tears(geo, kind):
    ex, ey, h = geo["ex"], geo["ey"], geo["eh"]
    o = []
    if kind == "bead":
        for sx in (-1, 1):
            x, y = sx * (ex + geo["ew"] * 0.75), ey + h * 0.7
            o.append(path("M%s C%s %s %s C%s %s %sZ" % (pts(x, y), pts(x - 6, y + 10), pts(x - 5, y + 17),
                                                       pts(x, y + 17), pts(x + 5, y + 17), pts(x + 6, y + 10),
                                                       pts(x, y)), TEAR, TEAR_LINE, 2))
    elif kind == "stream":
        for sx in (-1, 1):
            x, y = sx * (ex + 4), ey + h * 0.9
            d = "M%s C%s %s %s L%s C%s %s %sZ" % (pts(x - 7, y), pts(x - 9, y + 30), pts(x - 4, y + 55),
                                                 pts(x - 2, y + 75), pts(x + 4, y + 75), pts(x + 6, y + 50),
                                                 pts(x + 8, y + 25), pts(x + 7, y))
            o.append(path(d, TEAR, TEAR_LINE, 2, 'opacity="0.9"'))
            o.append(path("M%s C%s %s %sZ" % (pts(x - 2, y + 84), pts(x - 8, y + 96), pts(x + 6, y + 98),
                                             pts(x - 2, y + 84)), TEAR, TEAR_LINE, 2))
    return "".join(o)


def mark(kind, geo):
    """Comic marks around the head (local head coordinates)."""
    o = []
    R = geo["head_r"]
    if kind == "anger":
        x, y = R * 0.92, -R * 0.92
        for a in (0, 90, 180, 270):
            o.append(group([path("M6 -22 Q8 -8 22 -6", stroke="#fff6e8", w=13),
                            path("M6 -22 Q8 -8 22 -6", stroke="#e86a8a", w=8),
                            path("M6 -22 Q8 -8 22 -6", stroke="#ff8f7a", w=3)],
                           "translate(%s %s) rotate(%s)" % (f(x), f(y), a)))
    elif kind == "sweat":
        x, y = R * 1.0, -R * 0.35
        o.append(path("M%s C%s %s %s C%s %s %sZ" % (pts(x, y), pts(x - 10, y + 16), pts(x - 9, y + 27),
                                                   pts(x, y + 27), pts(x + 9, y + 27), pts(x + 10, y + 16),
                                                   pts(x, y)), TEAR, TEAR_LINE, 2.5))
        o.append(ellipse(x - 3, y + 19, 2.5, 4, "#ffffff"))
    elif kind == "shock":
        for sx in (-1, 1):
            bx = sx * R * 1.05
            o.append(path("M%s l%s -14 M%s l%s -6 M%s l%s 2" % (
                pts(bx, -R * 0.85), f(sx * 12), pts(bx + sx * 6, -R * 0.6), f(sx * 16),
                pts(bx + sx * 8, -R * 0.35), f(sx * 16)), stroke=LINE, w=3.5))
    elif kind == "gloom":
        for i, x in enumerate((-52, -36, -20, 20, 36, 52)):
            o.append(path("M%s l0 %s" % (pts(x, -60 + (i % 3) * 4), f(26 - (i % 3) * 6)),
                          stroke="#9a87cc", w=3, extra='opacity="0.6"'))
    elif kind == "sparkle":
        for (x, y, r) in ((-R * 1.1, -R * 0.7, 14), (R * 1.12, -R * 0.2, 10), (R * 0.95, -R * 1.05, 8)):
            o.append(path("M%s Q%s %s Q%s %s Q%s %s Q%s %sZ" % (
                pts(x, y - r), pts(x, y), pts(x + r, y), pts(x, y), pts(x, y + r), pts(x, y), pts(x - r, y),
                pts(x, y), pts(x, y - r)), "#fff6e8", "#ff8f7a", 2))
    elif kind == "dots":
        for i in range(3):
            o.append(circle(R * 0.95 + i * 14, -R * 0.9 - i * 6, 4, LINE))
    return "".join(o)
