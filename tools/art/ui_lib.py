"""Small SVG writer and the shared interface parts (plates, buttons) of Orrowen.

Only what SDL2_image's SVG loader draws is used: paths, basic shapes,
userSpaceOnUse gradients, fill/stroke, opacity and transforms.
"""

import math
import os

# ---- palette -------------------------------------------------------------
CREAM, PEACH, CORAL, ROSE = "#fff6e8", "#ffd9b8", "#ff8f7a", "#e86a8a"
SKY, TEAL, NAVY, LAV = "#9fd3ff", "#4fb3bf", "#2c3e66", "#b9a7e6"
PAPER, STONE, SLATE, INK = "#f4f1ec", "#c9c3bb", "#6b6f7a", "#2b2730"
SKIN, SKIN_SH = "#ffe3cf", "#f5c3a6"

# darkened tones for outlines / one-step shading
DARK = {
    CREAM: "#d8c3a5", PEACH: "#e0a77e", CORAL: "#cc6a58", ROSE: "#b8456a",
    SKY: "#5f9fd6", TEAL: "#2f7f8a", NAVY: "#1c2947", LAV: "#8a77c0",
    PAPER: "#cfc8bd", STONE: "#9a948c", SLATE: "#4a4d56", INK: "#17141a",
    SKIN: "#d9a184",
}
SHADE = {  # one step of shading, between fill and outline
    CREAM: "#f3e3cb", PEACH: "#f5c09a", CORAL: "#f0765f", ROSE: "#d1557a",
    SKY: "#7fbdf0", TEAL: "#3f9aa6", NAVY: "#24345a", LAV: "#a08fd6",
    PAPER: "#e6e0d6", STONE: "#b3ada4", SLATE: "#595d67", INK: "#221e26",
    SKIN: SKIN_SH,
}
LIGHT = {CORAL: "#ffad9c", ROSE: "#f28fab", SKY: "#c9e7ff", TEAL: "#7fd0d9",
         NAVY: "#3e5488", LAV: "#d3c7f2", SLATE: "#868a95", STONE: "#ddd8d1"}


def f(v):
    """Compact number."""
    if isinstance(v, float):
        if abs(v - round(v)) < 1e-6:
            return str(int(round(v)))
        s = ("%.2f" % v).rstrip("0").rstrip(".")
        return "0" if s == "-0" else s
    return str(v)


def attrs(d):
    out = []
    for k, v in d.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        out.append('%s="%s"' % (k, f(v) if isinstance(v, (int, float)) else v))
    return " ".join(out)


class SVG:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs, self.body = [], []
        self.n = 0

    # gradients -----------------------------------------------------------
    def _stops(self, stops):
        s = []
        for st in stops:
            off, col = st[0], st[1]
            op = st[2] if len(st) > 2 else None
            s.append('<stop offset="%s" stop-color="%s"%s/>' % (
                f(off), col, (' stop-opacity="%s"' % f(op)) if op is not None else ""))
        return "".join(s)

    def lin(self, x1, y1, x2, y2, stops):
        self.n += 1
        gid = "g%d" % self.n
        self.defs.append('<linearGradient id="%s" gradientUnits="userSpaceOnUse" '
                         'x1="%s" y1="%s" x2="%s" y2="%s">%s</linearGradient>' % (
                             gid, f(x1), f(y1), f(x2), f(y2), self._stops(stops)))
        return "url(#%s)" % gid

    def rad(self, cx, cy, r, stops, fx=None, fy=None):
        self.n += 1
        gid = "g%d" % self.n
        extra = ""
        if fx is not None:
            extra = ' fx="%s" fy="%s"' % (f(fx), f(fy))
        self.defs.append('<radialGradient id="%s" gradientUnits="userSpaceOnUse" '
                         'cx="%s" cy="%s" r="%s"%s>%s</radialGradient>' % (
                             gid, f(cx), f(cy), f(r), extra, self._stops(stops)))
        return "url(#%s)" % gid

    # shapes --------------------------------------------------------------
    def el(self, tag, **a):
        self.body.append("<%s %s/>" % (tag, attrs(a)))

    def rect(self, x, y, w, h, r=0, **a):
        self.el("rect", x=x, y=y, width=w, height=h, rx=r if r else None, **a)

    def circle(self, cx, cy, r, **a):
        self.el("circle", cx=cx, cy=cy, r=r, **a)

    def ellipse(self, cx, cy, rx, ry, **a):
        self.el("ellipse", cx=cx, cy=cy, rx=rx, ry=ry, **a)

    def path(self, d, **a):
        self.el("path", d=d, **a)

    def poly(self, pts, **a):
        self.el("polygon", points=" ".join("%s,%s" % (f(x), f(y)) for x, y in pts), **a)

    def line(self, x1, y1, x2, y2, **a):
        self.el("line", x1=x1, y1=y1, x2=x2, y2=y2, **a)

    def open(self, **a):
        self.body.append("<g %s>" % attrs(a))

    def close(self):
        self.body.append("</g>")

    def raw(self, s):
        self.body.append(s)

    def text(self):
        d = "<defs>%s</defs>" % "".join(self.defs) if self.defs else ""
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" '
                'viewBox="0 0 %s %s">%s%s</svg>\n' % (
                    f(self.w), f(self.h), f(self.w), f(self.h), d, "\n".join(self.body)))


OUT_DIR = None
WRITTEN = []  # (name, w, h, role)


def save(svg, name, role):
    path = os.path.join(OUT_DIR, name + ".svg")
    with open(path, "w", encoding="utf-8") as fh:
        fh.write(svg.text())
    WRITTEN.append((name, svg.w, svg.h, role))


# ---- geometry helpers ----------------------------------------------------
def rr(x, y, w, h, r):
    """Rounded rectangle as a path (for plates that need one path)."""
    r = min(r, w / 2, h / 2)
    return ("M%s %sH%sA%s %s 0 0 1 %s %sV%sA%s %s 0 0 1 %s %sH%sA%s %s 0 0 1 %s %sV%sA%s %s 0 0 1 %s %sZ" % tuple(
        f(v) for v in (x + r, y, x + w - r, r, r, x + w, y + r, y + h - r, r, r, x + w - r, y + h,
                        x + r, r, r, x, y + h - r, y + r, r, r, x + r, y)))


def star_pts(cx, cy, ro, ri, n=5, rot=-90):
    pts = []
    for k in range(n * 2):
        r = ro if k % 2 == 0 else ri
        a = math.radians(rot + k * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def star_path(cx, cy, ro, ri, n=5, rot=-90):
    p = star_pts(cx, cy, ro, ri, n, rot)
    return "M" + " L".join("%s %s" % (f(x), f(y)) for x, y in p) + "Z"


def sparkle_path(cx, cy, r, k=0.22):
    """Four-point twinkle."""
    i = r * k
    return ("M%s %sQ%s %s %s %sQ%s %s %s %sQ%s %s %s %sQ%s %s %s %sZ" % tuple(f(v) for v in (
        cx, cy - r, cx + i, cy - i, cx + r, cy, cx + i, cy + i, cx, cy + r,
        cx - i, cy + i, cx - r, cy, cx - i, cy - i, cx, cy - r)))


# ---- shared plates -------------------------------------------------------
def shadow(s, x, y, w, h, r=16, dy=5, op=0.28):
    s.rect(x + 1, y + dy, w - 2, h, r, fill=INK, opacity=op)


def navy_plate(s, x, y, w, h, r=16, inner=True, gloss=True, op=1.0, shadow_=True):
    """The navy plate with its 2 px cream border, opaque so that nothing behind a panel competes
    with its words."""
    if shadow_:
        shadow(s, x, y, w, h, r, dy=4, op=0.22)
    s.rect(x, y, w, h, r, fill=NAVY, fill_opacity=op)
    if gloss:
        g = s.lin(0, y, 0, y + min(h, 120), [(0, SKY, 0.22), (1, SKY, 0)])
        s.rect(x + 3, y + 3, w - 6, min(h, 120) - 6, max(r - 3, 2), fill=g)
    if inner and w > 60 and h > 40:
        s.rect(x + 7, y + 7, w - 14, h - 14, max(r - 6, 3), fill="none", stroke=LAV,
               stroke_width=1.2, stroke_opacity=0.45)
    s.rect(x + 1, y + 1, w - 2, h - 2, r - 1, fill="none", stroke=CREAM, stroke_width=2)


def cream_area(s, x, y, w, h, r=12, fill=CREAM):
    s.rect(x, y + 2, w, h, r, fill=DARK[CREAM], opacity=0.6)
    s.rect(x, y, w, h, r, fill=fill, stroke=DARK[CREAM], stroke_width=2)


def button(s, x, y, w, h, col=CORAL, r=16, state="normal", border=None):
    """A glossy flat button: fill, one shade step at the bottom, darkened outline."""
    base = col
    top = LIGHT.get(col, col)
    if state == "hover":
        base, top = top, "#ffffff" if col in (CORAL, ROSE) else LIGHT.get(col, col)
    if state == "pressed":
        base, top = SHADE.get(col, col), col
    dy = 1 if state == "pressed" else 4
    s.rect(x, y + dy, w, h - dy, r, fill=DARK.get(col, INK))            # depth
    oy = y + (3 if state == "pressed" else 0)
    hh = h - dy - (3 if state == "pressed" else 0) + (0 if state == "pressed" else 0)
    g = s.lin(0, oy, 0, oy + hh, [(0, top), (0.55, base), (1, SHADE.get(col, col))])
    s.rect(x, oy, w, hh, r, fill=g, stroke=DARK.get(col, INK), stroke_width=2)
    # gloss strip
    s.rect(x + r * 0.6, oy + 4, w - r * 1.2, max(hh * 0.28, 4), min(r, hh * 0.14), fill="#ffffff",
           opacity=0.28 if state != "pressed" else 0.12)
    if border:
        s.rect(x + 1, oy + 1, w - 2, hh - 2, r - 1, fill="none", stroke=border, stroke_width=2)
    return oy, hh


def crescent_path(cx, cy, r, bx, by, br):
    """The part of circle (cx,cy,r) outside circle (bx,by,br), as one path."""
    dx, dy = bx - cx, by - cy
    d = math.hypot(dx, dy)
    a = (r * r - br * br + d * d) / (2 * d)
    h = math.sqrt(max(r * r - a * a, 0))
    mx, my = cx + a * dx / d, cy + a * dy / d
    p1 = (mx + h * dy / d, my - h * dx / d)
    p2 = (mx - h * dy / d, my + h * dx / d)
    return "M%s %s A%s %s 0 1 0 %s %s A%s %s 0 0 1 %s %sZ" % tuple(f(v) for v in (
        p1[0], p1[1], r, r, p2[0], p2[1], br, br, p1[0], p1[1]))
