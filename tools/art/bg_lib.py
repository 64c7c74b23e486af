"""Drawing core for the Orrowen backgrounds: colours, time-of-day moods, an
SVG builder limited to what the game's SVG loader draws, and small figures."""

import math

W, H = 1150, 900

# The game palette.
CREAM, PEACH, CORAL, ROSE = "#fff6e8", "#ffd9b8", "#ff8f7a", "#e86a8a"
SKY, TEAL, NAVY, LAVENDER = "#9fd3ff", "#4fb3bf", "#2c3e66", "#b9a7e6"
PAPER, STONE, SLATE, INK = "#f4f1ec", "#c9c3bb", "#6b6f7a", "#2b2730"
SKIN, SKIN_SH = "#ffe3cf", "#f5c3a6"
LAMP = "#ffe9a0"      # warm window / lamp light
LAMP2 = "#ffc36b"


# ---------------------------------------------------------------- colours
def rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def hexc(t):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(v)))) for v in t)


def mix(a, b, t):
    a, b = rgb(a), rgb(b)
    return hexc([a[i] + (b[i] - a[i]) * t for i in range(3)])


def mul(c, k):
    return hexc([v * k for v in rgb(c)])


def desat(c, t):
    r, g, b = rgb(c)
    y = 0.3 * r + 0.59 * g + 0.11 * b
    return hexc([v + (y - v) * t for v in (r, g, b)])


def dark(c, k=0.72):
    """Darker tone of the same hue (used for cel shade and outlines)."""
    r, g, b = rgb(c)
    m = max(r, g, b, 1)
    # push saturation a little so the tone stays coloured, never grey-black
    return hexc([(v * k) - (m - v) * 0.08 for v in (r, g, b)])


class Mood:
    """Time-of-day colour mapping applied to every fill of a scene."""

    def __init__(self, name, tint, amount, sat=0.0, k=1.0, shadow="#7f9ccc",
                 shadow_amt=0.18):
        self.name, self.tint, self.amount = name, tint, amount
        self.sat, self.k = sat, k
        self.shadow, self.shadow_amt = shadow, shadow_amt

    def __call__(self, c):
        if self.sat:
            c = desat(c, self.sat)
        if self.amount:
            c = mix(c, self.tint, self.amount)
        if self.k != 1.0:
            c = mul(c, self.k)
        return c

    def sh(self, c):
        """Cel-shade tone of c under this light."""
        return mix(self(dark(c, 0.8)), self.shadow, self.shadow_amt)


DAY = Mood("day", "#ffffff", 0.0, shadow="#8a8fb0", shadow_amt=0.08)
MORNING = Mood("morning", "#fff0c4", 0.12, shadow="#8fb0e0", shadow_amt=0.25)
DUSK = Mood("dusk", "#ff9a7e", 0.30, sat=0.1, k=0.92, shadow="#6b4f93",
            shadow_amt=0.38)
NIGHT = Mood("night", "#1e2c6e", 0.48, sat=0.35, k=0.74, shadow="#1f2a4d",
             shadow_amt=0.35)
LATE = Mood("late", "#1f2a4d", 0.60, sat=0.7, k=0.45, shadow="#141b33",
            shadow_amt=0.4)
MEMORY = Mood("memory", "#ffe2c0", 0.22, sat=0.15, shadow="#b08aa8",
              shadow_amt=0.2)


def f(v):
    """Compact number."""
    if isinstance(v, float):
        v = round(v, 1)
        if v == int(v):
            v = int(v)
    return str(v)


# ---------------------------------------------------------------- picture
class Pic:
    def __init__(self, mood=DAY, w=W, h=H):
        self.mood, self.w, self.h = mood, w, h
        self.defs, self.els = [], []
        self._gid = 0
        self._stack = []

    # colour of a fill: '=...' means raw (unaffected by mood), 'url(' passes
    def col(self, c):
        if c is None or c == "none":
            return "none"
        if c.startswith("url(") or c.startswith("="):
            return c.lstrip("=")
        return self.mood(c)

    def line_col(self, c):
        if c.startswith("url(") or c == "none":
            return None
        if c.startswith("="):
            return dark(c[1:], 0.7)
        return dark(self.mood(c), 0.68)

    def sh(self, c):
        return "=" + self.mood.sh(c)

    def _attrs(self, fill, stroke, sw, op, extra):
        a = ' fill="%s"' % self.col(fill)
        if stroke is True:
            s = self.line_col(fill)
            if s:
                a += ' stroke="%s" stroke-width="%s" stroke-linejoin="round"' % (s, f(sw))
        elif stroke:
            a += ' stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"' % (
                self.col(stroke), f(sw))
        if op is not None and op < 1:
            a += ' opacity="%s"' % f(float(op))
        if extra:
            a += " " + extra
        return a

    def add(self, s):
        self.els.append(s)

    def rect(self, x, y, w, h, fill, stroke=True, sw=3, rx=0, op=None, extra=""):
        r = ' rx="%s"' % f(rx) if rx else ""
        self.add('<rect x="%s" y="%s" width="%s" height="%s"%s%s/>' % (
            f(x), f(y), f(w), f(h), r, self._attrs(fill, stroke, sw, op, extra)))

    def circle(self, cx, cy, r, fill, stroke=True, sw=3, op=None, extra=""):
        self.add('<circle cx="%s" cy="%s" r="%s"%s/>' % (
            f(cx), f(cy), f(r), self._attrs(fill, stroke, sw, op, extra)))

    def ellipse(self, cx, cy, rx, ry, fill, stroke=True, sw=3, op=None, extra=""):
        self.add('<ellipse cx="%s" cy="%s" rx="%s" ry="%s"%s/>' % (
            f(cx), f(cy), f(rx), f(ry), self._attrs(fill, stroke, sw, op, extra)))

    def poly(self, pts, fill, stroke=True, sw=3, op=None, extra=""):
        p = " ".join("%s,%s" % (f(a), f(b)) for a, b in pts)
        self.add('<polygon points="%s"%s/>' % (p, self._attrs(fill, stroke, sw, op, extra)))

    def path(self, d, fill, stroke=True, sw=3, op=None, extra=""):
        self.add('<path d="%s"%s/>' % (d, self._attrs(fill, stroke, sw, op, extra)))

    def line(self, x1, y1, x2, y2, color, sw=3, op=None):
        o = ' opacity="%s"' % f(float(op)) if op is not None and op < 1 else ""
        self.add('<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="%s" stroke-width="%s" stroke-linecap="round"%s/>' % (
            f(x1), f(y1), f(x2), f(y2), self.col(color), f(sw), o))

    def pline(self, pts, color, sw=3, op=None):
        p = " ".join("%s,%s" % (f(a), f(b)) for a, b in pts)
        o = ' opacity="%s"' % f(float(op)) if op is not None and op < 1 else ""
        self.add('<polyline points="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round"%s/>' % (
            p, self.col(color), f(sw), o))

    def group(self, transform="", op=None):
        a = ' transform="%s"' % transform if transform else ""
        if op is not None and op < 1:
            a += ' opacity="%s"' % f(float(op))
        self.add("<g%s>" % a)

    def end(self):
        self.add("</g>")

    # gradients (userSpaceOnUse only); stops: [(offset, colour, opacity)]
    def _stops(self, stops, raw):
        out = []
        for s in stops:
            o, c = s[0], s[1]
            c = c if raw else self.mood(c)
            a = ' stop-opacity="%s"' % f(float(s[2])) if len(s) > 2 and s[2] < 1 else ""
            out.append('<stop offset="%s" stop-color="%s"%s/>' % (f(float(o)), c, a))
        return "".join(out)

    def lin(self, x1, y1, x2, y2, stops, raw=True):
        self._gid += 1
        gid = "g%d" % self._gid
        self.defs.append('<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="%s" y1="%s" x2="%s" y2="%s">%s</linearGradient>' % (
            gid, f(x1), f(y1), f(x2), f(y2), self._stops(stops, raw)))
        return "url(#%s)" % gid

    def rad(self, cx, cy, r, stops, raw=True):
        self._gid += 1
        gid = "g%d" % self._gid
        self.defs.append('<radialGradient id="%s" gradientUnits="userSpaceOnUse" cx="%s" cy="%s" r="%s">%s</radialGradient>' % (
            gid, f(cx), f(cy), f(r), self._stops(stops, raw)))
        return "url(#%s)" % gid

    def glow(self, cx, cy, r, color, op=0.6):
        g = self.rad(cx, cy, r, [(0, color, op), (1, color, 0)])
        self.circle(cx, cy, r, g, stroke=False)

    def svg(self):
        d = "<defs>%s</defs>" % "".join(self.defs) if self.defs else ""
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">%s\n%s\n</svg>\n' % (
            self.w, self.h, self.w, self.h, d, "\n".join(self.els)))


# ---------------------------------------------------------------- helpers
def box(p, x, y, w, h, c, shade="right", frac=0.22, rx=0, sw=3):
    """Flat box with one step of cel shade on one side."""
    p.rect(x, y, w, h, c, rx=rx, sw=sw)
    s = p.sh(c)
    if shade == "right":
        p.rect(x + w * (1 - frac), y + 1.5, w * frac - 1.5, h - 3, s, stroke=False)
    elif shade == "left":
        p.rect(x + 1.5, y + 1.5, w * frac, h - 3, s, stroke=False)
    elif shade == "bottom":
        p.rect(x + 1.5, y + h * (1 - frac), w - 3, h * frac - 1.5, s, stroke=False)
    lc = p.line_col(c)
    if shade and lc:
        p.rect(x, y, w, h, "none", stroke="=" + lc, sw=sw, rx=rx)


def rng(seed):
    """Small deterministic random generator (LCG) so output is stable."""
    state = [seed & 0x7fffffff or 1]

    def r():
        state[0] = (state[0] * 1103515245 + 12345) & 0x7fffffff
        return state[0] / 0x7fffffff
    return r


def star(cx, cy, r1, r2, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        a = math.radians(rot + i * 180 / n)
        r = r1 if i % 2 == 0 else r2
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


# ---------------------------------------------------------------- figures
# Simple figures for the ending pictures (the portraits are drawn elsewhere).
CAST = {
    # hair, top, bottom, hair style
    "me":   ("#4a3b46", "#f4f1ec", "#2c3e66", "short"),
    "rcpn": ("#7a4a62", "#e86a8a", "#2c3e66", "long"),
    "ldpl": ("#3a3550", "#2c3e66", "#2b2730", "short"),
    "tstr": ("#8a5a3a", "#4fb3bf", "#6b6f7a", "messy"),
    "plnr": ("#c0506a", "#ff8f7a", "#2c3e66", "twin"),
    "grcr": ("#5a4a3a", "#9fd3ff", "#6b6f7a", "cap"),
    "artr": ("#5b4a8a", "#b9a7e6", "#2b2730", "bob"),
    "boss": ("#6b6f7a", "#6b6f7a", "#2b2730", "bald"),
    "thug": ("#2b2730", "#3b3466", "#2b2730", "messy"),
}


def figure(p, x, y, s=1.0, who="me", back=False, sit=False, arm=None):
    """A standing figure with feet at (x, y); about 330*s tall."""
    hair, top, bottom, style = CAST[who]
    def X(v): return x + v * s
    def Y(v): return y - v * s
    # legs
    if not sit:
        p.rect(X(-30), Y(120), 26 * s, 120 * s, bottom, sw=3)
        p.rect(X(4), Y(120), 26 * s, 120 * s, bottom, sw=3)
        p.ellipse(X(-18), Y(4), 20 * s, 9 * s, INK if who != "me" else SLATE, sw=2)
        p.ellipse(X(18), Y(4), 20 * s, 9 * s, INK if who != "me" else SLATE, sw=2)
    # body
    body = [(X(-44), Y(110)), (X(44), Y(110)), (X(36), Y(235)), (X(-36), Y(235))]
    if style in ("long", "twin", "bob"):
        body = [(X(-52), Y(100)), (X(52), Y(100)), (X(34), Y(235)), (X(-34), Y(235))]
    p.poly(body, top)
    p.poly([(X(10), Y(110)), (X(44 if style not in ("long", "twin", "bob") else 52), Y(110 if style not in ("long", "twin", "bob") else 100)),
            (X(34), Y(232)), (X(20), Y(232))], p.sh(top), stroke=False)
    # arms
    if arm == "wave":
        p.pline([(X(36), Y(225)), (X(70), Y(280)), (X(80), Y(330))], top, sw=16 * s)
        p.circle(X(80), Y(336), 9 * s, SKIN, sw=2)
    elif arm == "up":
        p.pline([(X(36), Y(225)), (X(60), Y(300)), (X(62), Y(350))], top, sw=16 * s)
        p.pline([(X(-36), Y(225)), (X(-60), Y(300)), (X(-62), Y(350))], top, sw=16 * s)
        p.circle(X(62), Y(356), 9 * s, SKIN, sw=2)
        p.circle(X(-62), Y(356), 9 * s, SKIN, sw=2)
    else:
        p.pline([(X(-40), Y(225)), (X(-52), Y(120))], top, sw=16 * s)
        p.pline([(X(40), Y(225)), (X(52), Y(120))], top, sw=16 * s)
    # neck + head
    p.rect(X(-9), Y(252), 18 * s, 20 * s, SKIN_SH, stroke=False)
    hy = Y(290)
    if style == "long":
        p.path("M%s %s Q%s %s %s %s L%s %s Q%s %s %s %s Z" % (
            f(X(-46)), f(hy), f(X(0)), f(Y(360)), f(X(46)), f(hy),
            f(X(52)), f(Y(180)), f(X(0)), f(Y(200)), f(X(-52)), f(Y(180))), hair)
    if style == "twin":
        p.ellipse(X(-56), Y(250), 16 * s, 44 * s, hair)
        p.ellipse(X(56), Y(250), 16 * s, 44 * s, hair)
    p.circle(x, hy, 44 * s, SKIN if not back else hair)
    if not back:
        # hair cap over the face
        p.path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (
            f(X(-46)), f(Y(284)), f(X(-40)), f(Y(350)), f(X(0)), f(Y(338)),
            f(X(40)), f(Y(350)), f(X(46)), f(Y(284))), hair if style != "bald" else SKIN_SH,
            stroke=style != "bald")
        if style == "bald":
            p.path("M%s %s Q%s %s %s %s" % (f(X(-44)), f(Y(290)), f(X(0)), f(Y(345)),
                                          f(X(44)), f(Y(290))), "none", stroke=hair, sw=8 * s)
        # eyes and a small smile
        p.ellipse(X(-15), Y(284), 4 * s, 6 * s, INK, stroke=False)
        p.ellipse(X(15), Y(284), 4 * s, 6 * s, INK, stroke=False)
        p.path("M%s %s Q%s %s %s %s" % (f(X(-9)), f(Y(265)), f(X(0)), f(Y(259)),
                                      f(X(9)), f(Y(265))), "none", stroke="#c0506a", sw=2.5 * s)
        p.ellipse(X(-26), Y(270), 7 * s, 4 * s, ROSE, stroke=False, op=0.35)
        p.ellipse(X(26), Y(270), 7 * s, 4 * s, ROSE, stroke=False, op=0.35)
    else:
        p.path("M%s %s Q%s %s %s %s" % (f(X(-30)), f(Y(270)), f(X(0)), f(Y(258)),
                                      f(X(30)), f(Y(270))), "none", stroke=p.sh(hair), sw=4 * s)
    if style == "cap":
        p.path("M%s %s Q%s %s %s %s Z" % (f(X(-46)), f(Y(300)), f(X(0)), f(Y(356)),
                                        f(X(46)), f(Y(300))), TEAL)
        p.rect(X(-50), Y(304), 100 * s, 10 * s, mul(TEAL, 0.8), sw=2)
    if style == "bob" and True:
        p.ellipse(x, Y(330), 40 * s, 16 * s, LAVENDER)  # beret
        p.circle(x, Y(346), 6 * s, LAVENDER, sw=2)
    if style == "messy":
        for i in range(5):
            a = X(-36 + i * 18)
            p.poly([(a - 10 * s, Y(318)), (a, Y(346)), (a + 10 * s, Y(318))], hair, stroke=False)
