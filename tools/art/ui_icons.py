"""Pictograms drawn as outlined flat shapes (fill + darkened outline)."""

import math
from ui_lib import f, star_path, sparkle_path, rr, CREAM, CORAL, NAVY, INK, SKY, ROSE, LAV, PEACH, TEAL, STONE, SLATE, DARK


def P(pts):
    return "M" + " L".join("%s %s" % (f(x), f(y)) for x, y in pts) + "Z"


def lined(s, d, col, ol, w=3, fill=None):
    """Filled shape with an outline."""
    s.path(d, fill=fill or col, stroke=ol, stroke_width=w, stroke_linejoin="round")


def stroke2(s, d, w, col, ol, cap="round"):
    """A thick line in `col` with a darker rim."""
    s.path(d, fill="none", stroke=ol, stroke_width=w + 4, stroke_linecap=cap, stroke_linejoin="round")
    s.path(d, fill="none", stroke=col, stroke_width=w, stroke_linecap=cap, stroke_linejoin="round")


def arrow_right(s, cx, cy, z, col=CREAM, ol=DARK[CORAL]):
    k = z / 24.0
    pts = [(-10, -4), (1, -4), (1, -11), (12, 0), (1, 11), (1, 4), (-10, 4)]
    lined(s, P([(cx + x * k, cy + y * k) for x, y in pts]), col, ol, 2.5)


def chevron(s, cx, cy, z, col=CREAM, ol=NAVY, left=False, w=None):
    k = z / 24.0
    sg = -1 if left else 1
    d = "M%s %s L%s %s L%s %s" % (f(cx - 5 * k * sg), f(cy - 10 * k), f(cx + 6 * k * sg), f(cy),
                                  f(cx - 5 * k * sg), f(cy + 10 * k))
    stroke2(s, d, w or 5 * k, col, ol)


def triangle(s, cx, cy, z, col=CREAM, ol=NAVY, left=False, down=False):
    k = z / 24.0
    if down:
        pts = [(-10, -6), (10, -6), (0, 9)]
    else:
        pts = [(-7, -10), (10, 0), (-7, 10)]
        if left:
            pts = [(-x, y) for x, y in pts]
    lined(s, P([(cx + x * k, cy + y * k) for x, y in pts]), col, ol, 2.5)


def gear_path(cx, cy, ro, ri, rh, teeth=8):
    pts = []
    for t in range(teeth):
        a0 = 2 * math.pi * t / teeth
        step = 2 * math.pi / teeth
        for frac, r in ((-0.18, ro), (0.18, ro), (0.32, ri), (0.68, ri)):
            a = a0 + frac * step
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    d = P(pts)
    d += " M%s %s A%s %s 0 1 0 %s %s A%s %s 0 1 0 %s %sZ" % (
        f(cx + rh), f(cy), f(rh), f(rh), f(cx - rh), f(cy), f(rh), f(rh), f(cx + rh), f(cy))
    return d


def gear(s, cx, cy, z, col=CREAM, ol=NAVY):
    s.path(gear_path(cx, cy, z * 0.5, z * 0.38, z * 0.15), fill=col, fill_rule="evenodd",
           stroke=ol, stroke_width=2.5, stroke_linejoin="round")


def floppy(s, cx, cy, z, col=CREAM, ol=NAVY):
    k = z / 24.0
    x, y = cx - 11 * k, cy - 11 * k
    body = P([(x, y), (x + 17 * k, y), (x + 22 * k, y + 5 * k), (x + 22 * k, y + 22 * k), (x, y + 22 * k)])
    lined(s, body, col, ol, 2.2)
    s.rect(x + 5 * k, y + 1.5 * k, 10 * k, 6 * k, 1, fill=ol)
    s.rect(x + 11 * k, y + 2.5 * k, 2.5 * k, 4 * k, fill=col)
    s.rect(x + 4 * k, y + 12 * k, 14 * k, 8 * k, 1.5, fill=ol, opacity=0.35)


def folder(s, cx, cy, z, col=CREAM, ol=NAVY):
    k = z / 24.0
    x, y = cx - 12 * k, cy - 9 * k
    back = P([(x, y), (x + 8 * k, y), (x + 10 * k, y + 3 * k), (x + 24 * k, y + 3 * k), (x + 24 * k, y + 18 * k), (x, y + 18 * k)])
    lined(s, back, col, ol, 2.2)
    front = P([(x + 3 * k, y + 7 * k), (x + 26 * k, y + 7 * k), (x + 23 * k, y + 18 * k), (x, y + 18 * k)])
    lined(s, front, PEACH if col == CREAM else col, ol, 2.2)


def auto(s, cx, cy, z, col=CREAM, ol=NAVY):
    """Play triangle inside a looping arrow: auto-read."""
    k = z / 24.0
    r = 10.5 * k
    a0, a1 = math.radians(-60), math.radians(230)
    d = "M%s %s A%s %s 0 1 1 %s %s" % (f(cx + r * math.cos(a0)), f(cy + r * math.sin(a0)), f(r), f(r),
                                       f(cx + r * math.cos(a1)), f(cy + r * math.sin(a1)))
    stroke2(s, d, 2.6 * k, col, ol)
    ex, ey = cx + r * math.cos(a0), cy + r * math.sin(a0)
    lined(s, P([(ex - 1 * k, ey - 5 * k), (ex + 5 * k, ey + 2 * k), (ex - 4 * k, ey + 4 * k)]), col, ol, 1.5)
    lined(s, P([(cx - 3.5 * k, cy - 5 * k), (cx + 5.5 * k, cy), (cx - 3.5 * k, cy + 5 * k)]), col, ol, 1.6)


def cross(s, cx, cy, z, col=CREAM, ol=NAVY, w=None):
    k = z / 24.0
    d = "M%s %s L%s %s M%s %s L%s %s" % tuple(f(v) for v in (
        cx - 7 * k, cy - 7 * k, cx + 7 * k, cy + 7 * k, cx + 7 * k, cy - 7 * k, cx - 7 * k, cy + 7 * k))
    stroke2(s, d, w or 4.2 * k, col, ol)


def tick(s, cx, cy, z, col=CREAM, ol=NAVY, w=None):
    k = z / 24.0
    d = "M%s %s L%s %s L%s %s" % tuple(f(v) for v in (cx - 9 * k, cy + 0.5 * k, cx - 3 * k, cy + 7 * k, cx + 9.5 * k, cy - 7 * k))
    stroke2(s, d, w or 4.2 * k, col, ol)


def pin(s, cx, cy, z, col=CORAL, ol=DARK[CORAL], hole=CREAM):
    k = z / 24.0
    r = 8 * k
    top = cy - 3 * k
    d = "M%s %s C%s %s %s %s %s %s A%s %s 0 1 1 %s %s C%s %s %s %s %s %sZ" % tuple(f(v) for v in (
        cx, cy + 12 * k, cx - 3 * k, cy + 6 * k, cx - r, cy + 2 * k, cx - r, top,
        r, r, cx + r, top, cx + r, cy + 2 * k, cx + 3 * k, cy + 6 * k, cx, cy + 12 * k))
    lined(s, d, col, ol, 2.2)
    s.circle(cx, top, 3.2 * k, fill=hole, stroke=ol, stroke_width=1.5)


def dice(s, cx, cy, z, col=CREAM, ol=NAVY, pip=CORAL):
    k = z / 24.0
    s.open(transform="rotate(-12 %s %s)" % (f(cx), f(cy)))
    s.rect(cx - 10 * k, cy - 10 * k, 20 * k, 20 * k, 5 * k, fill=col, stroke=ol, stroke_width=2.2)
    for px, py in ((-5, -5), (5, 5), (0, 0), (5, -5), (-5, 5)):
        s.circle(cx + px * k, cy + py * k, 1.9 * k, fill=pip)
    s.close()


def home(s, cx, cy, z, col=CREAM, ol=NAVY):
    k = z / 24.0
    pts = [(0, -11), (11, -1), (7.5, -1), (7.5, 10), (-7.5, 10), (-7.5, -1), (-11, -1)]
    lined(s, P([(cx + x * k, cy + y * k) for x, y in pts]), col, ol, 2.2)
    s.rect(cx - 2.5 * k, cy + 3 * k, 5 * k, 7 * k, 1, fill=ol)


def power(s, cx, cy, z, col=CREAM, ol=NAVY):
    k = z / 24.0
    r = 9 * k
    a0, a1 = math.radians(-55), math.radians(235)
    d = "M%s %s A%s %s 0 1 1 %s %s" % (f(cx + r * math.cos(a0)), f(cy + r * math.sin(a0)), f(r), f(r),
                                       f(cx + r * math.cos(a1)), f(cy + r * math.sin(a1)))
    stroke2(s, d, 3 * k, col, ol)
    stroke2(s, "M%s %s V%s" % (f(cx), f(cy - 11 * k), f(cy - 1 * k)), 3 * k, col, ol)


def back(s, cx, cy, z, col=CREAM, ol=NAVY):
    """U-turn arrow: go back."""
    k = z / 24.0
    d = "M%s %s H%s A%s %s 0 0 1 %s %s A%s %s 0 0 1 %s %s H%s" % tuple(f(v) for v in (
        cx - 6 * k, cy - 5 * k, cx + 3 * k, 6 * k, 6 * k, cx + 9 * k, cy + 1 * k, 6 * k, 6 * k,
        cx + 3 * k, cy + 7 * k, cx - 4 * k))
    stroke2(s, d, 3.4 * k, col, ol, cap="round")
    lined(s, P([(cx - 12 * k, cy - 5 * k), (cx - 4 * k, cy - 11.5 * k), (cx - 4 * k, cy + 1.5 * k)]), col, ol, 2)


def ffwd(s, cx, cy, z, col=CREAM, ol=NAVY):
    k = z / 24.0
    for dx in (-7, 3):
        lined(s, P([(cx + (dx - 4) * k, cy - 8 * k), (cx + (dx + 6) * k, cy), (cx + (dx - 4) * k, cy + 8 * k)]), col, ol, 2)
    s.rect(cx + 9.5 * k, cy - 8 * k, 3 * k, 16 * k, 1, fill=col, stroke=ol, stroke_width=2)


def coin(s, cx, cy, z, col="#ffd36b", ol="#c08a2a"):
    k = z / 24.0
    s.circle(cx, cy + 1.5 * k, 11 * k, fill=ol)
    s.circle(cx, cy, 11 * k, fill=col, stroke=ol, stroke_width=2)
    s.circle(cx, cy, 7.5 * k, fill="none", stroke="#fff2c2", stroke_width=1.5, opacity=0.9)
    s.path(star_path(cx, cy, 5 * k, 2.2 * k), fill="#e9a93a")


def heart_path(cx, cy, z):
    k = z / 24.0
    return "M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s C%s %s %s %s %s %s C%s %s %s %s %s %sZ" % tuple(f(v) for v in (
        cx, cy + 10 * k,
        cx - 4 * k, cy + 6 * k, cx - 11 * k, cy + 1 * k, cx - 11 * k, cy - 4 * k,
        cx - 11 * k, cy - 12 * k, cx - 2 * k, cy - 12 * k, cx, cy - 5 * k,
        cx + 2 * k, cy - 12 * k, cx + 11 * k, cy - 12 * k, cx + 11 * k, cy - 4 * k,
        cx + 11 * k, cy + 1 * k, cx + 4 * k, cy + 6 * k, cx, cy + 10 * k))


def heart(s, cx, cy, z, col=ROSE, ol=DARK[ROSE]):
    lined(s, heart_path(cx, cy, z), col, ol, 2)
    k = z / 24.0
    s.ellipse(cx - 5 * k, cy - 5 * k, 2.5 * k, 1.6 * k, fill="#ffffff", opacity=0.6,
              transform="rotate(-35 %s %s)" % (f(cx - 5 * k), f(cy - 5 * k)))


def warning(s, cx, cy, z, col="#ffd36b", ol="#b9822a", mark=INK):
    k = z / 24.0
    tri = P([(cx, cy - 11 * k), (cx + 12 * k, cy + 10 * k), (cx - 12 * k, cy + 10 * k)])
    s.path(tri, fill=col, stroke=ol, stroke_width=max(2, 1.6 * k), stroke_linejoin="round")
    s.path("M%s %s L%s %s L%s %s L%s %sZ" % tuple(f(v) for v in (
        cx - 1.6 * k, cy - 4 * k, cx + 1.6 * k, cy - 4 * k, cx + 1 * k, cy + 3.5 * k, cx - 1 * k, cy + 3.5 * k)), fill=mark)
    s.circle(cx, cy + 6.5 * k, 1.5 * k, fill=mark)


def note(s, cx, cy, z, col=CREAM, ol=NAVY):
    k = z / 24.0
    stroke2(s, "M%s %s V%s L%s %s V%s" % tuple(f(v) for v in (cx - 4 * k, cy + 6 * k, cy - 9 * k, cx + 8 * k, cy - 11 * k, cy + 4 * k)), 2.4 * k, col, ol)
    s.ellipse(cx - 7 * k, cy + 6.5 * k, 4 * k, 3 * k, fill=col, stroke=ol, stroke_width=2)
    s.ellipse(cx + 5 * k, cy + 4.5 * k, 4 * k, 3 * k, fill=col, stroke=ol, stroke_width=2)


def speaker(s, cx, cy, z, col=CREAM, ol=NAVY):
    k = z / 24.0
    lined(s, P([(cx - 11 * k, cy - 4 * k), (cx - 5 * k, cy - 4 * k), (cx + 2 * k, cy - 10 * k), (cx + 2 * k, cy + 10 * k),
                (cx - 5 * k, cy + 4 * k), (cx - 11 * k, cy + 4 * k)]), col, ol, 2)
    for r in (6, 10):
        d = "M%s %s A%s %s 0 0 1 %s %s" % (f(cx + 4 * k + r * k * 0.5), f(cy - r * k * 0.8), f(r * k), f(r * k),
                                           f(cx + 4 * k + r * k * 0.5), f(cy + r * k * 0.8))
        stroke2(s, d, 1.8 * k, col, ol)


def mic(s, cx, cy, z, col=CREAM, ol=NAVY):
    k = z / 24.0
    s.rect(cx - 4.5 * k, cy - 11 * k, 9 * k, 15 * k, 4.5 * k, fill=col, stroke=ol, stroke_width=2)
    d = "M%s %s A%s %s 0 0 0 %s %s" % (f(cx - 8 * k), f(cy - 1 * k), f(8 * k), f(8 * k), f(cx + 8 * k), f(cy - 1 * k))
    stroke2(s, d, 2 * k, col, ol)
    stroke2(s, "M%s %s V%s M%s %s H%s" % tuple(f(v) for v in (cx, cy + 7 * k, cy + 10 * k, cx - 5 * k, cy + 10.5 * k, cx + 5 * k)), 2 * k, col, ol)


def star(s, cx, cy, z, col="#ffd36b", ol="#c08a2a"):
    s.path(star_path(cx, cy, z * 0.5, z * 0.22), fill=col, stroke=ol, stroke_width=2, stroke_linejoin="round")


def sparkle(s, cx, cy, r, col=CREAM, op=1.0):
    s.path(sparkle_path(cx, cy, r), fill=col, opacity=op)


def mouse(s, cx, cy, z, col=CREAM, ol=NAVY, hot=CORAL):
    k = z / 24.0
    s.rect(cx - 8 * k, cy - 12 * k, 16 * k, 24 * k, 8 * k, fill=col, stroke=ol, stroke_width=2)
    s.path("M%s %s A%s %s 0 0 0 %s %s V%s H%sZ" % tuple(f(v) for v in (
        cx, cy - 12 * k, 8 * k, 8 * k, cx - 8 * k, cy - 4 * k, cy - 2 * k, cx)), fill=hot, stroke=ol, stroke_width=1.5)
    s.line(cx, cy - 12 * k, cx, cy - 2 * k, stroke=ol, stroke_width=1.5)
    s.line(cx - 8 * k, cy - 2 * k, cx + 8 * k, cy - 2 * k, stroke=ol, stroke_width=1.5)
