"""Shared scenery for the Orrowen backgrounds: sky, city, the company tower,
the shopping street, the apartment block, rooms and furniture. Every place is
drawn by one function so it looks the same in every picture and time of day."""

from bg_lib import *


def night(p):
    return p.mood.name in ("night", "late")


# ---------------------------------------------------------------- sky
def sky(p, y0=0, y1=620, sun=True, clouds=True, seed=3, sun_at=None):
    m = p.mood.name
    stops = {
        "morning": [(0, "#86c4f2"), (0.6, "#cfe7fb"), (1, "#fff0cf")],
        "day": [(0, "#79bdf0"), (1, "#d6eeff")],
        "memory": [(0, "#a9cdee"), (1, "#ffe9cf")],
        "dusk": [(0, "#46457e"), (0.35, "#a65f92"), (0.7, "#ff8f7a"), (1, "#ffcf96")],
        "night": [(0, "#121a33"), (0.7, "#22315a"), (1, "#34467a")],
        "late": [(0, "#0b1126"), (1, "#1a2546")],
    }[m]
    p.rect(0, y0, W, y1 - y0, p.lin(0, y0, 0, y1, stops), stroke=False)
    r = rng(seed)
    if night(p):
        for i in range(70):
            x, y = r() * W, y0 + r() * (y1 - y0) * 0.7
            p.circle(x, y, 1 + r() * 1.6, "=#fff6e8", stroke=False, op=0.4 + r() * 0.5)
        if sun:
            p.glow(700, 100, 120, "#fff6e8", 0.35)
            p.circle(700, 100, 38, "=#fff6e8", stroke="=#d8d0c0", sw=3)
            p.circle(688, 92, 7, "=#ece4d4", stroke=False)
            p.circle(710, 112, 5, "=#ece4d4", stroke=False)
        return
    if sun:
        if m == "morning":
            p.glow(150, 90, 330, "#fff4c8", 0.85)
            p.circle(150, 90, 46, "=#fffbe8", stroke=False)
        elif m == "dusk":
            sx, sy = sun_at or (870, y1 - 70)
            p.glow(sx, sy + 10, 360, "#ffd6a0", 0.8)
            p.circle(sx, sy, 70, "=#ffe3b0", stroke=False)
        else:
            p.glow(575, -40, 420, "#ffffff", 0.55)
    if clouds:
        for i in range(4):
            cx = 80 + i * 290 + r() * 80
            cy = y0 + 70 + r() * 140
            cloud(p, cx, cy, 0.7 + r() * 0.6)


def cloud(p, cx, cy, s=1.0):
    m = p.mood.name
    top = {"dusk": "=#ffc9b4", "morning": "=#ffffff", "memory": "=#fff6e8"}.get(m, "=#ffffff")
    under = {"dusk": "=#b07aa6", "morning": "=#d7e6f8", "memory": "=#f0dcd0"}.get(m, "=#e3eef8")
    p.ellipse(cx, cy + 12 * s, 110 * s, 24 * s, under, stroke=False, op=0.9)
    p.ellipse(cx - 45 * s, cy, 50 * s, 30 * s, top, stroke=False, op=0.95)
    p.ellipse(cx + 10 * s, cy - 14 * s, 60 * s, 40 * s, top, stroke=False, op=0.95)
    p.ellipse(cx + 62 * s, cy + 2 * s, 44 * s, 26 * s, top, stroke=False, op=0.95)


def window_glass(p, seed_val):
    """Colour for a window pane in this mood (some lit at night/dusk)."""
    m = p.mood.name
    if m == "night" or m == "late":
        if seed_val < (0.55 if m == "night" else 0.2):
            return "=" + (LAMP if seed_val < 0.4 else LAMP2)
        return "=#2a3658" if m == "night" else "=#1a2240"
    if m == "dusk":
        return "=#ffd08a" if seed_val < 0.25 else "=#8f7fb8"
    return "#bfe3ff" if seed_val < 0.6 else "#9fd3ff"


def windows(p, x, y, w, h, cols, rows, seed=1, mw=10, mh=12, frame="#f4f1ec"):
    r = rng(seed)
    cw = (w - mw * (cols + 1)) / cols
    ch = (h - mh * (rows + 1)) / rows
    for j in range(rows):
        for i in range(cols):
            wx, wy = x + mw + i * (cw + mw), y + mh + j * (ch + mh)
            g = window_glass(p, r())
            p.rect(wx, wy, cw, ch, g, stroke="=" + dark(p.mood(frame), 0.7), sw=2)
            if not night(p) and p.mood.name != "dusk":
                p.poly([(wx + 3, wy + ch * 0.7), (wx + cw * 0.55, wy + 3), (wx + cw * 0.8, wy + 3),
                        (wx + 3, wy + ch * 0.95)], "=#ffffff", stroke=False, op=0.45)


# ---------------------------------------------------------------- city
def skyline(p, base, seed=7, tone="#b9a7e6", n=14, hmin=90, hmax=260):
    """Far city silhouettes, flat (hazy with distance)."""
    r = rng(seed)
    x = -20
    col = p.mood(mix(tone, "#9fd3ff", 0.3))
    while x < W + 20:
        w = 50 + r() * 70
        h = hmin + r() * (hmax - hmin)
        p.rect(x, base - h, w, h + 4, "=" + col, stroke=False)
        if night(p):
            rr = rng(int(x) + seed)
            for k in range(int(h / 30)):
                if rr() < 0.5:
                    p.rect(x + 8 + rr() * (w - 20), base - h + 12 + k * 28, 6, 8, "=" + LAMP, stroke=False, op=0.8)
        x += w - 4


def logo(p, cx, cy, r, col=CORAL, raw=False):
    """The studio's mark: a ring around a four-point spark."""
    c = ("=" + col) if raw else col
    p.circle(cx, cy, r, "none", stroke=c, sw=r * 0.2)
    p.poly(star(cx, cy, r * 0.62, r * 0.2, 4), c, stroke=False)
    p.circle(cx + r * 0.5, cy - r * 0.5, r * 0.14, c, stroke=False)


def company_tower(p, x, y, w, base, far=False):
    """The studio's office tower: white frame, teal glass, coral band."""
    h = base - y
    p.rect(x, y, w, h, PAPER)
    p.rect(x + w * 0.78, y + 2, w * 0.22 - 2, h - 4, p.sh(PAPER), stroke=False)
    if far:
        for j in range(int(h / 22)):
            p.rect(x + 6, y + 14 + j * 22, w - 12, 12, window_glass(p, ((j * 7) % 10) / 10.0),
                   stroke=False)
    else:
        windows(p, x + 8, y + 40, w - 16, h - 60, max(2, int(w / 60)), max(3, int(h / 70)),
                seed=int(x + y), frame=PAPER)
    p.rect(x - 6, y - 14, w + 12, 20, TEAL)
    p.rect(x, y + 22, w, 10, CORAL, stroke=False)
    logo(p, x + w / 2, y - 40, min(22, w * 0.2))


def lamp_post(p, x, base, h=330, s=1.0):
    on = p.mood.name in ("night", "late", "dusk")
    p.rect(x - 5 * s, base - h, 10 * s, h, SLATE, sw=2)
    p.path("M%s %s Q%s %s %s %s" % (f(x), f(base - h), f(x + 10), f(base - h - 40), f(x + 50 * s), f(base - h - 34)),
           "none", stroke=SLATE, sw=8 * s)
    if on:
        p.glow(x + 52 * s, base - h - 20, 160 * s, LAMP, 0.55)
    p.poly([(x + 34 * s, base - h - 34), (x + 70 * s, base - h - 34), (x + 62 * s, base - h - 20), (x + 42 * s, base - h - 20)],
           "=" + LAMP if on else STONE, sw=2)
    p.rect(x - 10 * s, base - 12, 20 * s, 12, SLATE, sw=2)


def tree(p, x, base, s=1.0, seed=2):
    p.poly([(x - 8 * s, base), (x - 5 * s, base - 150 * s), (x + 5 * s, base - 150 * s), (x + 9 * s, base)], "#8a6a55")
    g = "#7cc48a" if p.mood.name != "dusk" else "#8fb47a"
    blobs = [(0, -210, 70), (-50, -170, 52), (52, -175, 55), (-20, -140, 45), (30, -135, 44)]
    sc = p.sh(g)
    for dx, dy, rr in blobs:
        p.circle(x + dx * s, base + dy * s, rr * s, sc, stroke="=" + dark(p.mood(g), 0.62), sw=3)
    for dx, dy, rr in blobs:
        p.circle(x + (dx - 6) * s, base + (dy - 7) * s, rr * 0.86 * s, g, stroke=False)
    p.circle(x - 22 * s, base - 236 * s, 24 * s, mix(g, "#ffffff", 0.3), stroke=False, op=0.6)


def shadow_el(p, cx, cy, rx, ry=None):
    p.ellipse(cx, cy, rx, ry or rx * 0.18, "=" + p.mood.shadow, stroke=False, op=0.35)


# ---------------------------------------------------------------- street
def shopfront(p, x, w, top, base, wall, awning, seed):
    box(p, x, top, w, base - top, wall, frac=0.14)
    # upper windows
    floors = int((base - 200 - top) / 90)
    if floors > 0:
        windows(p, x + 14, top + 20, w - 28, floors * 90 - 20, 3, floors, seed=seed, frame=wall)
    # sign band and awning
    sy = base - 190
    p.rect(x + 10, sy, w - 20, 42, mix(awning, "#ffffff", 0.55), sw=3, rx=4)
    p.rect(x + w / 2 - 60, sy + 14, 120, 14, dark(awning, 0.9), stroke=False, rx=6)
    ay = sy + 46
    n = int(w / 40)
    sw_ = w / n
    for i in range(n):
        c = awning if i % 2 == 0 else CREAM
        p.poly([(x + i * sw_, ay), (x + (i + 1) * sw_, ay), (x + (i + 1) * sw_ + 2, ay + 40), (x + i * sw_ - 2, ay + 40)], c, sw=2)
        p.path("M%s %s Q%s %s %s %s Z" % (f(x + i * sw_ - 2), f(ay + 40), f(x + (i + 0.5) * sw_), f(ay + 58),
                                        f(x + (i + 1) * sw_ + 2), f(ay + 40)), c, sw=2)
    # shop window and door
    gy = ay + 62
    lit = p.mood.name in ("night", "late", "dusk")
    gl = "=" + (LAMP if p.mood.name != "dusk" else "#ffe0a8") if lit else "#d4ecff"
    p.rect(x + 16, gy, w * 0.58, base - gy - 8, gl, stroke="=" + dark(p.mood(wall), 0.7), sw=3)
    if lit:
        p.glow(x + 16 + w * 0.29, base - 40, w * 0.5, LAMP, 0.35)
    else:
        p.poly([(x + 22, base - 20), (x + 60, gy + 6), (x + 90, gy + 6), (x + 40, base - 20)], "=#ffffff", stroke=False, op=0.5)
    # goods silhouettes in window
    r = rng(seed + 5)
    for k in range(4):
        gx = x + 26 + k * (w * 0.58 - 20) / 4
        p.rect(gx, base - 50 - r() * 30, 22, 40, [CORAL, TEAL, LAVENDER, PEACH][k], sw=2, op=0.85)
    dx = x + w * 0.58 + 30
    p.rect(dx, gy, w - (dx - x) - 14, base - gy, mix(wall, SLATE, 0.5), sw=3)
    p.rect(dx + 8, gy + 10, w - (dx - x) - 30, (base - gy) * 0.5, gl, stroke=False)


def street(p, seed=11):
    """The shopping street seen from the pavement across the road."""
    base = 600
    sky(p, 0, base, seed=seed)
    skyline(p, base - 120, seed=seed)
    company_tower(p, 870, 170, 120, base - 100, far=True)
    fronts = [(-30, 250, 180, PEACH, CORAL), (220, 230, 260, CREAM, TEAL),
             (450, 250, 220, "#d9d2e8", ROSE), (700, 240, 300, "#ffe9cf", LAVENDER),
             (940, 240, 200, PAPER, CORAL)]
    for i, (x, w, top, wall, aw) in enumerate(fronts):
        shopfront(p, x, w, top, base, wall, aw, seed + i * 13)
    # pavement, kerb, road
    p.rect(-3, base, W + 6, 90, STONE, sw=3)
    for i in range(0, W, 70):
        p.line(i, base + 2, i - 30, base + 88, p.sh(STONE), sw=2)
    p.rect(-3, base + 90, W + 6, 16, PAPER, sw=3)
    p.rect(-3, base + 106, W + 6, H - base - 100, SLATE, sw=3)
    for i in range(6):
        p.rect(40 + i * 200, 790, 110, 14, PAPER, stroke=False, op=0.8)
    lamp_post(p, 120, base + 70)
    lamp_post(p, 1030, base + 70)
    tree(p, 330, base + 60, 0.9, seed=4)
    if p.mood.name in ("night",):
        p.rect(0, 0, W, H, "=#1a2246", stroke=False, op=0.12)


def sunlight(p, pts, col="#fff2c4", op=0.25):
    p.poly(pts, "=" + col, stroke=False, op=op)


# ---------------------------------------------------------------- apartment
def apartment_block(p, x, top, w, base, seed=5):
    """The protagonist's apartment block (望月公寓): peach walls, balconies."""
    box(p, x, top, w, base - top, PEACH, frac=0.16)
    p.rect(x - 10, top - 18, w + 20, 22, CORAL)
    floors = 5
    fh = (base - top - 120) / floors
    r = rng(seed)
    for j in range(floors):
        fy = top + 20 + j * fh
        for i in range(4):
            wx = x + 24 + i * (w - 48) / 4
            ww = (w - 48) / 4 - 20
            p.rect(wx, fy + 8, ww, fh * 0.55, window_glass(p, r()), stroke="=" + dark(p.mood(PEACH), 0.7), sw=2)
            # balcony rail
            p.rect(wx - 6, fy + fh * 0.52, ww + 12, fh * 0.3, CREAM, sw=2)
            for k in range(5):
                p.line(wx - 2 + k * (ww + 4) / 4, fy + fh * 0.55, wx - 2 + k * (ww + 4) / 4, fy + fh * 0.8,
                       dark(CREAM, 0.8), sw=2)
    # entrance
    ex = x + w / 2 - 70
    p.rect(ex - 20, base - 120, 180, 16, TEAL)
    lit = night(p) or p.mood.name == "dusk"
    p.rect(ex, base - 104, 140, 104, "=" + LAMP if lit else "#cfe9ff", stroke="=" + dark(p.mood(PEACH), 0.65), sw=3)
    p.line(ex + 70, base - 104, ex + 70, base, dark(PEACH, 0.6), sw=3)
    if lit:
        p.glow(ex + 70, base - 60, 150, LAMP, 0.4)
    # name plate (moon mark)
    p.rect(ex + 180, base - 100, 46, 60, CREAM, rx=4)
    p.circle(ex + 203, base - 70, 14, "=#ffd86b" if lit else "#ffd86b", sw=2)
    p.circle(ex + 209, base - 75, 11, CREAM, stroke=False)


def apartment_scene(p):
    base = 640
    sky(p, 0, base, seed=21)
    skyline(p, base - 60, seed=22, hmax=200)
    p.rect(0, base - 70, W, 70, "#a8d49a", sw=0, stroke=False)
    apartment_block(p, 250, 120, 520, base)
    tree(p, 150, base + 10, 1.1, seed=6)
    tree(p, 900, base + 10, 0.95, seed=8)
    # low wall and street
    p.rect(-3, base - 40, 230, 44, STONE)
    p.rect(820, base - 40, 335, 44, STONE)
    p.rect(-3, base, W + 6, 70, "#d9d2c6")
    p.rect(-3, base + 70, W + 6, H, SLATE)
    for i in range(7):
        p.rect(20 + i * 180, base + 150, 100, 12, PAPER, stroke=False, op=0.7)
    lamp_post(p, 1060, base + 50, h=360)
    # utility pole + wires
    p.rect(40, 80, 18, base - 40, "#a89c8f", sw=2)
    p.rect(10, 130, 78, 10, "#a89c8f", sw=2)
    p.path("M49 135 Q400 200 1150 150", "none", stroke="=" + p.mood(INK), sw=2)
    p.path("M49 160 Q500 230 1150 190", "none", stroke="=" + p.mood(INK), sw=2)
    if p.mood.name == "morning":
        sunlight(p, [(0, 0), (420, 0), (1150, 700), (700, 700)], op=0.12)


# ---------------------------------------------------------------- lane home
def lane_scene(p):
    """The road home: a residential lane going into the distance."""
    vx, vy = 620, 470
    sky(p, 0, 520, seed=31)
    skyline(p, vy + 10, seed=32, hmax=120, hmin=40)
    # houses left and right drawn smaller toward the vanishing point
    houses = [(-40, 200, "#ffe9cf", CORAL), (230, 120, CREAM, TEAL), (380, 80, "#e9e0f4", ROSE)]
    for x0, wd, wall, roof in houses:
        s = 1 - (x0 + 40) / 700
        top = vy - 170 * s - 60
        p.rect(x0, top, wd, vy + 120 * s - top, wall)
        p.rect(x0 + wd * 0.8, top + 2, wd * 0.2 - 2, vy + 120 * s - top - 4, p.sh(wall), stroke=False)
        p.poly([(x0 - 15, top), (x0 + wd / 2, top - 70 * s), (x0 + wd + 15, top)], roof)
        windows(p, x0 + 15, top + 20, wd - 30, 90 * s + 30, 2, 1, seed=int(x0) + 3, frame=wall)
    for x0, wd, wall, roof in [(1000, 180, PEACH, NAVY), (830, 140, PAPER, CORAL), (720, 90, CREAM, TEAL)]:
        s = (x0 - 560) / 620
        top = vy - 170 * s - 60
        p.rect(x0, top, wd, vy + 120 * s - top, wall)
        p.rect(x0 + 2, top + 2, wd * 0.2, vy + 120 * s - top - 4, p.sh(wall), stroke=False)
        p.poly([(x0 - 15, top), (x0 + wd / 2, top - 70 * s), (x0 + wd + 15, top)], roof)
        windows(p, x0 + 15, top + 20, wd - 30, 90 * s + 30, 2, 1, seed=int(x0) + 9, frame=wall)
    # block walls along the lane
    p.poly([(-5, 560), (vx - 90, vy + 8), (vx - 90, vy + 40), (-5, 760)], STONE)
    p.poly([(W + 5, 560), (vx + 90, vy + 8), (vx + 90, vy + 40), (W + 5, 760)], STONE)
    for k in range(1, 8):
        t = k / 8.0
        p.line(-5 + (vx - 85) * t, 560 + (vy + 8 - 560) * t, -5 + (vx - 85) * t, 760 + (vy + 40 - 760) * t, p.sh(STONE), sw=2)
        xr = W + 5 - (W + 5 - vx - 90) * t
        p.line(xr, 560 + (vy + 8 - 560) * t, xr, 760 + (vy + 40 - 760) * t, p.sh(STONE), sw=2)
    # hedge tops
    p.poly([(-5, 540), (vx - 90, vy), (vx - 90, vy + 10), (-5, 575)], "#7cc48a")
    p.poly([(W + 5, 540), (vx + 90, vy), (vx + 90, vy + 10), (W + 5, 575)], "#7cc48a")
    # road
    p.poly([(-5, 760), (vx - 90, vy + 40), (vx + 90, vy + 40), (W + 5, 760), (W + 5, H + 5), (-5, H + 5)], "#9a98a0")
    p.poly([(vx - 4, vy + 44), (vx + 4, vy + 44), (vx + 40, H), (vx - 40, H)], PAPER, stroke=False, op=0.8)
    # utility poles with wires
    for x, base, s in [(170, 720, 1.0), (960, 700, 0.95), (470, 540, 0.5), (790, 530, 0.45)]:
        p.rect(x - 9 * s, base - 560 * s, 18 * s, 560 * s, "#a89c8f", sw=2)
        p.rect(x - 40 * s, base - 510 * s, 80 * s, 9 * s, "#a89c8f", sw=2)
    p.path("M170 215 Q330 300 470 270 Q630 260 790 295 Q880 300 960 170", "none", stroke="=" + p.mood(SLATE), sw=2)
    p.path("M170 245 Q330 330 470 290 Q630 290 790 305 Q880 330 960 200", "none", stroke="=" + p.mood(SLATE), sw=2)
    if p.mood.name == "dusk":
        # long purple shadows across the road
        p.poly([(170, 720), (200, 720), (700, 900), (560, 900)], "=#5b4482", stroke=False, op=0.35)
        p.poly([(960, 700), (985, 700), (1150, 790), (1150, 830)], "=#5b4482", stroke=False, op=0.35)
    else:
        p.poly([(170, 720), (200, 720), (420, 900), (330, 900)], "=#8fb0e0", stroke=False, op=0.35)


# ---------------------------------------------------------------- rooms
def room_box(p, wall, floor, ceil=None, vx=575, vy=400, back=(250, 150, 900, 560)):
    """One-point vanishing box: back wall, side walls, floor, ceiling."""
    bx0, by0, bx1, by1 = back
    ceil = ceil or mix(wall, "#ffffff", 0.4)
    p.poly([(-3, -3), (W + 3, -3), (bx1, by0), (bx0, by0)], ceil)
    p.poly([(-3, -3), (bx0, by0), (bx0, by1), (-3, H + 3)], mix(wall, SLATE, 0.12))
    p.poly([(W + 3, -3), (bx1, by0), (bx1, by1), (W + 3, H + 3)], p.sh(wall))
    p.poly([(-3, H + 3), (bx0, by1), (bx1, by1), (W + 3, H + 3)], floor)
    p.rect(bx0, by0, bx1 - bx0, by1 - by0, wall)


def persp(back, t, side="left", y=None):
    """Point on a side wall at depth t (0 = front edge, 1 = back wall)."""
    pass


def plant(p, x, base, s=1.0):
    p.poly([(x - 30 * s, base - 60 * s), (x + 30 * s, base - 60 * s), (x + 22 * s, base), (x - 22 * s, base)], CORAL)
    p.rect(x - 34 * s, base - 68 * s, 68 * s, 12 * s, mix(CORAL, "#ffffff", 0.2), sw=2)
    g = "#7cc48a"
    for a, l in [(-60, 120), (-25, 150), (10, 140), (45, 115), (-90, 80), (80, 85)]:
        import math as _m
        ex = x + l * s * _m.sin(_m.radians(a)) * 0.9
        ey = base - 68 * s - l * s * _m.cos(_m.radians(a)) * 0.9
        p.path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (
            f(x), f(base - 66 * s), f((x + ex) / 2 - 22 * s), f((base - 66 * s + ey) / 2), f(ex), f(ey),
            f((x + ex) / 2 + 22 * s), f((base - 66 * s + ey) / 2), f(x), f(base - 66 * s)), g, sw=2)


def ceiling_light(p, x, y, w, on=True):
    p.rect(x - w / 2, y, w, 14, "=#ffffff" if on else PAPER, stroke="=" + p.mood(STONE), sw=2, rx=7)
    if on:
        p.glow(x, y + 20, w * 0.9, "#ffffff", 0.35)


def chair(p, x, base, s=1.0, col=NAVY, facing=1):
    """Office chair seen from behind/side."""
    p.rect(x - 40 * s, base - 190 * s, 80 * s, 100 * s, col, rx=16 * s)
    p.rect(x - 45 * s, base - 100 * s, 90 * s, 22 * s, col, rx=8 * s)
    p.rect(x - 5 * s, base - 78 * s, 10 * s, 50 * s, SLATE, sw=2)
    p.pline([(x - 40 * s, base - 10 * s), (x, base - 28 * s), (x + 40 * s, base - 10 * s)], SLATE, sw=6 * s)


def monitor(p, x, y, w, h, screen="#9fd3ff", on=True, glow=False):
    p.rect(x, y, w, h, INK, rx=6, sw=2)
    p.rect(x + 6, y + 6, w - 12, h - 12, screen if not on else "=" + screen, stroke=False)
    if on and glow:
        p.glow(x + w / 2, y + h / 2, w * 0.9, screen, 0.3)
    p.rect(x + w / 2 - 6, y + h, 12, 18, SLATE, stroke=False)
    p.rect(x + w / 2 - 28, y + h + 16, 56, 7, SLATE, rx=3, stroke=False)


def desk(p, x, y, w, h=20, col="#e0c9a8", legs=120):
    p.rect(x, y, w, h, col)
    p.rect(x + 2, y + h * 0.6, w - 4, h * 0.4 - 1, p.sh(col), stroke=False)
    p.rect(x + 10, y + h, 12, legs, mix(col, SLATE, 0.4), sw=2)
    p.rect(x + w - 22, y + h, 12, legs, mix(col, SLATE, 0.4), sw=2)


# ---------------------------------------------------------------- company
def company_front(p):
    """The studio's building entrance, seen from the plaza."""
    base = 640
    sky(p, 0, base, seed=41)
    skyline(p, 360, seed=42, hmax=160)
    # the tower: white frame with teal glass grid
    x0, x1, top = 130, 1020, 60
    p.rect(x0, top, x1 - x0, base - top, PAPER)
    p.rect(x1 - 120, top + 2, 118, base - top - 4, p.sh(PAPER), stroke=False)
    p.rect(x0 - 8, top - 16, x1 - x0 + 16, 22, TEAL)
    gx0, gx1 = x0 + 30, x1 - 30
    cols = 8
    cw = (gx1 - gx0) / cols
    for j in range(4):
        for i in range(cols):
            wx, wy = gx0 + i * cw, top + 30 + j * 62
            p.rect(wx + 4, wy, cw - 8, 52, window_glass(p, ((i * 3 + j * 5) % 10) / 10.0),
                   stroke="=" + dark(p.mood(PAPER), 0.7), sw=2)
            if p.mood.name in ("day", "morning", "memory"):
                p.poly([(wx + 8, wy + 40), (wx + 30, wy + 4), (wx + 44, wy + 4), (wx + 8, wy + 50)],
                       "=#ffffff", stroke=False, op=0.45)
    p.rect(x0, top + 282, x1 - x0, 14, CORAL, stroke=False)
    # ground floor: glass lobby
    ly = top + 320
    lit = p.mood.name in ("dusk", "night", "late")
    lobby = "=" + LAMP if lit else p.lin(0, ly, 0, base, [(0, "#cfeaff"), (1, "#9fd3ff")])
    p.rect(x0 + 20, ly, x1 - x0 - 40, base - ly, lobby, stroke="=" + dark(p.mood(PAPER), 0.65), sw=3)
    for i in range(1, 9):
        xx = x0 + 20 + i * (x1 - x0 - 40) / 9
        p.line(xx, ly, xx, base, dark(PAPER, 0.75), sw=3)
    # canopy, sign and doors
    p.poly([(380, ly - 10), (770, ly - 10), (800, ly + 26), (350, ly + 26)], NAVY)
    p.rect(350, ly + 26, 450, 8, p.sh(NAVY), stroke=False)
    p.rect(420, ly + 80, 310, base - ly - 80, "#e6f4ff" if not lit else "=#fff2c0",
           stroke="=" + dark(p.mood(SLATE), 0.8), sw=4)
    p.line(575, ly + 80, 575, base, SLATE, sw=4)
    p.rect(555, ly + 150, 8, 60, STONE, sw=2)
    p.rect(587, ly + 150, 8, 60, STONE, sw=2)
    # sign on the wall left of the canopy
    p.rect(180, ly + 40, 170, 90, CREAM, rx=10)
    logo(p, 225, ly + 85, 28)
    p.rect(262, ly + 70, 70, 12, NAVY, stroke=False, rx=6)
    p.rect(262, ly + 92, 50, 10, SLATE, stroke=False, rx=5)
    # steps and plaza
    p.poly([(-3, base), (W + 3, base), (W + 3, H + 3), (-3, H + 3)], "#ddd6cc")
    p.rect(330, base, 490, 18, STONE)
    p.rect(300, base + 18, 550, 18, mix(STONE, "#ffffff", 0.2))
    for i in range(-6, 14):
        p.line(575 + i * 40, base + 36, 575 + i * 140, H, p.sh("#ddd6cc"), sw=2)
    for yy in (base + 70, base + 130, base + 210):
        p.line(0, yy, W, yy, p.sh("#ddd6cc"), sw=2)
    # planters
    for x in (150, 1000):
        p.rect(x - 70, base - 30, 140, 70, STONE)
        p.circle(x - 30, base - 50, 40, "#7cc48a")
        p.circle(x + 28, base - 56, 46, "#7cc48a")
        p.circle(x + 10, base - 40, 30, p.sh("#7cc48a"), stroke=False)
    if lit:
        p.glow(575, ly + 200, 420, LAMP, 0.35)
    if p.mood.name == "dusk":
        p.rect(0, 0, W, H, "=#ff9a7e", stroke=False, op=0.08)


def dusk_skyline(p):
    """Evening over the city, the studio's tower among the roofs."""
    sky(p, 0, 640, seed=51, sun_at=(860, 420))
    skyline(p, 560, seed=52, hmin=60, hmax=190, tone="#6b5a9a")
    company_tower(p, 420, 220, 150, 640)
    r = rng(53)
    x = -10
    while x < W:
        w = 80 + r() * 90
        h = 90 + r() * 140
        if not (380 < x < 600):
            box(p, x, 640 - h, w, h + 10, mix("#b98aa8", "#6b5a9a", r() * 0.6), frac=0.2)
            for k in range(int(h / 40)):
                for q in range(int(w / 34)):
                    if r() < 0.45:
                        p.rect(x + 10 + q * 30, 640 - h + 16 + k * 36, 14, 18, "=#ffd08a", stroke=False)
        x += w + 6
    # rooftop railing in front (we look from a high floor)
    p.rect(-3, 640, W + 6, H, "#8f7fa8")
    p.rect(-3, 600, W + 6, 12, "#c9b8d8")
    for i in range(0, W + 40, 48):
        p.rect(i, 600, 8, 110, "#c9b8d8", sw=2)
    p.rect(-3, 700, W + 6, 14, "#c9b8d8")
    # birds
    for bx, by in ((300, 180), (340, 200), (380, 170)):
        p.path("M%d %d q10 -10 20 0 q10 -10 20 0" % (bx, by), "none", stroke="=#5b4482", sw=3)


def reception_wall(p):
    # back wall with wood slats and the logo panel
    p.rect(-3, -3, W + 6, 620, "#f4ece0")
    for i in range(0, W, 46):
        p.rect(i, 0, 30, 600, "#e8d6bd", stroke=False)
        p.rect(i + 22, 0, 8, 600, p.sh("#e8d6bd"), stroke=False)
    p.rect(-3, 596, W + 6, 12, "#c8a98a")
    p.rect(300, 90, 550, 240, CREAM, rx=18)
    p.rect(300, 300, 550, 30, p.sh(CREAM), stroke=False, rx=12)
    logo(p, 420, 205, 70)
    p.rect(520, 170, 270, 30, NAVY, stroke=False, rx=14)
    p.rect(520, 220, 190, 20, TEAL, stroke=False, rx=10)
    # pendant lights
    for x in (220, 575, 930):
        p.line(x, 0, x, 60, SLATE, sw=2)
        p.path("M%d 60 Q%d 40 %d 60 L%d 90 L%d 90 Z" % (x - 30, x, x + 30, x + 34, x - 34), "=#fff6e8",
               stroke="=#c9b89a", sw=2)
        p.glow(x, 100, 110, "#fff2c0", 0.45)


def reception(p):
    """The front desk of the studio's lobby."""
    reception_wall(p)
    # floor
    p.rect(-3, 608, W + 6, H, p.lin(0, 608, 0, 900, [(0, "#d8cbbb"), (1, "#bfb2a2")]))
    for i in range(-8, 16):
        p.line(575 + i * 60, 608, 575 + i * 200, H, "#b5a797", sw=2)
    # big plants
    plant(p, 90, 640, 1.5)
    plant(p, 1060, 640, 1.4)
    reception_desk(p)


def reception_desk(p):
    # the desk: long curved counter
    p.path("M180 470 Q575 430 970 470 L990 500 Q575 460 160 500 Z", "#f4f1ec")
    p.path("M160 500 Q575 460 990 500 L1000 690 Q575 650 150 690 Z", TEAL)
    # the shade of the right end, where the curved front turns away from the light (the band
    # along the bottom is drawn over its foot)
    p.path("M925 487 Q962 492 990 500 L1000 690 Q968 672 936 666 Q946 580 925 487 Z", p.sh(TEAL), stroke=False)
    p.path("M150 655 Q575 615 1000 655 L1000 690 Q575 650 150 690 Z", mul(TEAL, 0.8), stroke=False)
    p.path("M200 560 Q575 520 950 560", "none", stroke="=#ffffff", sw=4, op=0.5)
    logo(p, 575, 575, 34, col=CREAM)
    # items on the desk: bell, monitor back, flowers
    p.rect(260, 405, 150, 75, INK, rx=6)
    p.rect(325, 478, 20, 10, SLATE, stroke=False)
    p.ellipse(820, 462, 26, 8, STONE)
    p.path("M796 462 Q820 420 844 462 Z", "#ffd86b")
    p.circle(820, 424, 5, "#ffd86b", sw=2)
    p.rect(880, 400, 30, 64, "#bfe3ff", op=0.85, rx=6)
    for dx, c in ((-10, ROSE), (6, CORAL), (18, "#ffd86b")):
        p.circle(895 + dx, 392, 11, c, sw=2)


def reception_close(p):
    """Close on the front desk: the receptionist's seat, her silhouette rising."""
    reception_wall(p)
    p.rect(-3, 608, W + 6, H, "#c9bbaa")
    # the chair behind the desk, high back
    p.rect(470, 250, 210, 260, ROSE, rx=40)
    p.rect(640, 256, 36, 248, p.sh(ROSE), stroke=False, rx=18)
    # a soft light falls on the seat
    p.poly([(510, -3), (640, -3), (780, 425), (370, 425)], "=#fff6e0", stroke=False, op=0.22)
    # her silhouette rising behind the desk: long hair, shoulders, a ribbon
    g = p.lin(0, 140, 0, 425, [(0, "#d9cff5"), (0.5, "#c9b6ec"), (1, "#eaa6c0")])
    sil = ("M575 148 C528 148 508 185 510 232 C508 268 500 296 490 318 C470 328 448 345 440 380 "
           "L432 425 L718 425 L710 380 C702 345 680 328 660 318 C650 296 642 268 640 232 "
           "C642 185 622 148 575 148 Z")
    p.path(sil, g, stroke=False, op=0.9)
    p.path(sil, "none", stroke="=#ffffff", sw=5, op=0.85)
    p.path("M545 300 Q575 318 605 300", "none", stroke="=#ffffff", sw=3, op=0.6)
    p.path("M602 160 L640 140 L636 178 Z M602 160 L640 186 L612 192 Z", "=#e86a8a", stroke="=#b8506c", sw=2)
    for x, y, r in ((430, 200, 18), (720, 180, 16), (705, 320, 12), (450, 330, 12), (575, 104, 14), (760, 260, 9)):
        p.poly(star(x, y, r, r * 0.35, 4), "=#fff6c8", stroke=False, op=0.95)
    # the desk, very close: top edge and front
    p.rect(-3, 420, W + 6, 40, "#f4f1ec")
    p.rect(-3, 448, W + 6, 12, p.sh("#f4f1ec"), stroke=False)
    p.rect(-3, 460, W + 6, H, TEAL)
    p.rect(700, 463, 453, H, p.sh(TEAL), stroke=False)
    p.rect(-3, 470, W + 6, 10, mix(TEAL, "#ffffff", 0.35), stroke=False)
    p.rect(-3, 660, W + 6, 16, mul(TEAL, 0.8), stroke=False)
    p.path("M-3 520 Q575 490 1153 520", "none", stroke="=#ffffff", sw=4, op=0.35)
    logo(p, 575, 580, 60, col=CREAM)
    # desk things, large: bell, name stand, pen cup, flowers
    p.ellipse(230, 420, 60, 16, STONE)
    p.path("M176 420 Q230 330 284 420 Z", "#ffd86b")
    p.path("M230 346 Q270 360 280 410 L262 410 Q255 370 230 360 Z", "=#fff6c8", stroke=False, op=0.7)
    p.circle(230, 336, 10, "#ffd86b", sw=2)
    p.rect(380, 380, 130, 44, CREAM, rx=6)
    p.rect(396, 396, 98, 12, NAVY, stroke=False, rx=6)
    p.rect(860, 330, 60, 100, "#bfe3ff", op=0.85, rx=10)
    for dx, dy, c in ((-20, -10, ROSE), (12, -20, CORAL), (30, 4, "#ffd86b"), (-4, 8, LAVENDER)):
        p.circle(890 + dx, 320 + dy, 20, c, sw=2)
        p.circle(890 + dx, 320 + dy, 6, CREAM, stroke=False)


def corridor(p):
    """The interview floor's corridor: doors on the left, windows on the right."""
    back = (470, 250, 680, 520)
    wall = "#eef0f2"
    room_box(p, wall, "#cfc8be", ceil="#f8f8f6", back=back)
    bx0, by0, bx1, by1 = back
    # end window
    p.rect(bx0 + 30, by0 + 30, bx1 - bx0 - 60, 200, p.lin(0, by0, 0, by0 + 230, [(0, "#9fd3ff"), (1, "#e6f4ff")]),
           stroke="=#9aa3ad", sw=3)
    p.line(575, by0 + 30, 575, by0 + 230, "#9aa3ad", sw=3)
    # doors on the left wall (depth slices)
    def L(t, y):  # point on left wall at depth t, height y (front coordinates)
        x = -3 + (bx0 + 3) * t
        yy = y + (by0 + (y / H) * (by1 - by0) - y) * t
        return x, yy
    for t0, t1 in ((0.12, 0.32), (0.5, 0.62), (0.75, 0.82)):
        a, b = L(t0, 170), L(t1, 170)
        c, d = L(t1, 900), L(t0, 900)
        p.poly([a, b, c, d], "#b98a6a")
        hx, hy = L(t0 + (t1 - t0) * 0.8, 560)
        p.circle(hx, hy, 6 * (1.1 - t0), "#ffd86b", sw=2)
        pa, pb = L(t0 - 0.04, 140), L(t0 + 0.05, 140)
        p.poly([pa, pb, (pb[0], pb[1] + 30 * (1 - t0)), (pa[0], pa[1] + 30 * (1 - t0))], CREAM, sw=2)
    # windows on the right wall
    def R(t, y):
        x = W + 3 - (W + 3 - bx1) * t
        yy = y + (by0 + (y / H) * (by1 - by0) - y) * t
        return x, yy
    for t0, t1 in ((0.05, 0.3), (0.4, 0.58), (0.66, 0.78), (0.84, 0.9)):
        a, b = R(t0, 150), R(t1, 150)
        c, d = R(t1, 600), R(t0, 600)
        p.poly([a, b, c, d], p.lin(0, 150, 0, 600, [(0, "#9fd3ff"), (1, "#e6f4ff")]), stroke="=#9aa3ad", sw=3)
        # light falling on the floor
        e, g = R(t0, 900), R(t1, 900)
        p.poly([d, c, (c[0] - 260 * (1 - t1), 900), (d[0] - 300 * (1 - t0), 900)], "=#ffffff", stroke=False, op=0.18)
    # ceiling lights
    for t in (0.15, 0.45, 0.7, 0.86):
        y = -3 + (by0 + 3) * t
        w = 260 * (1 - t) + 40
        p.rect(575 - w / 2, y + 8, w, 12 * (1 - t) + 4, "=#ffffff", stroke="=#c9c3bb", sw=2, rx=4)
    # skirting
    p.pline([L(0, 880), L(1, 880)], "#a8a09a", sw=6)
    p.pline([R(0, 880), R(1, 880)], "#a8a09a", sw=6)
    plant(p, 1000, 720, 1.2)


def meeting_room(p):
    """Interview room in the morning: big window, long table."""
    p.rect(-3, -3, W + 6, 640, "#f3efe8")
    p.rect(-3, -3, W + 6, 40, "#fbfaf7")
    # big window with the city and morning sky
    wx0, wy0, wx1, wy1 = 280, 80, 1010, 470
    sk = p.lin(0, wy0, 0, wy1, [(0, "#8cc8f2"), (0.7, "#d8ecfb"), (1, "#fff0cf")])
    p.rect(wx0, wy0, wx1 - wx0, wy1 - wy0, sk, stroke=False)
    r = rng(61)
    x = wx0
    while x < wx1:
        w = 40 + r() * 60
        h = 60 + r() * 160
        p.rect(x, wy1 - h, min(w, wx1 - x), h, "=" + mix(LAVENDER, SKY, 0.5), stroke=False)
        x += w
    cloud(p, 420, 150, 0.6)
    cloud(p, 820, 120, 0.5)
    for i in range(4):
        xx = wx0 + i * (wx1 - wx0) / 4
        p.rect(xx, wy0, 14 if i else 0, wy1 - wy0, "#d9d4cc", stroke=False)
    p.rect(wx0, wy0, wx1 - wx0, wy1 - wy0, "none", stroke="=" + dark("#d9d4cc", 0.7), sw=14)
    p.rect(wx0 - 20, wy1, wx1 - wx0 + 40, 18, "#e6e0d6")
    # blinds pulled up
    p.rect(wx0, wy0, wx1 - wx0, 36, PAPER)
    for k in range(3):
        p.line(wx0 + 4, wy0 + 10 + k * 9, wx1 - 4, wy0 + 10 + k * 9, STONE, sw=2)
    # whiteboard on left
    p.rect(40, 140, 200, 280, "#ffffff")
    p.pline([(70, 200), (120, 180), (160, 230), (210, 190)], TEAL, sw=4)
    p.rect(70, 260, 130, 10, ROSE, stroke=False, rx=5)
    p.rect(70, 290, 90, 10, LAVENDER, stroke=False, rx=5)
    p.rect(30, 420, 220, 12, STONE)
    # floor
    p.rect(-3, 620, W + 6, H, "#c9b8a4")
    p.rect(-3, 620, W + 6, 10, "#a8977f", stroke=False)
    # chairs behind the table (interviewers' side)
    for x in (330, 820):
        p.rect(x - 60, 420, 120, 150, NAVY, rx=18)
        p.rect(x + 30, 424, 26, 142, p.sh(NAVY), stroke=False, rx=10)
    meeting_table(p)
    # morning light beams from the window
    sunlight(p, [(280, 80), (520, 80), (900, 900), (420, 900)], op=0.12)
    sunlight(p, [(600, 80), (720, 80), (1150, 700), (1150, 880)], op=0.1)
    plant(p, 1080, 600, 1.1)


def meeting_table(p):
    # the long table, seen from the interviewee's side
    p.poly([(210, 560), (940, 560), (1060, 660), (90, 660)], "#e0c9a8")
    p.poly([(90, 660), (1060, 660), (1060, 690), (90, 690)], p.sh("#e0c9a8"))
    for x in (130, 1020):
        p.rect(x - 8, 690, 16, 150, "#a8977f", sw=2)
    # papers and a cup on the table
    p.poly([(450, 590), (560, 590), (570, 630), (440, 630)], "#ffffff", sw=2)
    p.poly([(600, 596), (690, 592), (704, 626), (604, 632)], "#ffffff", sw=2)
    p.rect(780, 580, 34, 40, CREAM, rx=6)
    p.circle(818, 598, 10, "none", stroke="=" + dark(CREAM, 0.7), sw=3)


def elevator(p):
    """Inside the lift, where the floors stop making sense."""
    p.rect(-3, -3, W + 6, H + 6, p.lin(0, 0, 0, 900, [(0, "#3b3466"), (1, "#6a4f8f")]))
    # receding frames of the lift doors, repeating into the distance
    for k in range(9):
        s = 0.86 ** k
        w, h = 900 * s, 760 * s
        x, y = 575 - w / 2, 420 - h / 2 - k * 6
        c = mix(TEAL, LAVENDER, k / 8)
        p.rect(x, y, w, h, "none", stroke="=" + mix(c, "#ffffff", 0.2), sw=10 * s + 2, op=0.9 - k * 0.07)
    # steel doors at the back, parted slightly: light through the gap
    p.rect(420, 210, 310, 400, "#c9c3bb")
    p.rect(420, 210, 150, 400, "#d9d4cc")
    p.rect(579, 210, 151, 400, p.sh("#c9c3bb"))
    p.rect(569, 210, 12, 400, "=#fff6c8", stroke=False)
    p.glow(575, 410, 220, "#fff6c8", 0.5)
    # floor indicator with arrows pointing both ways
    p.rect(480, 150, 190, 44, INK, rx=10)
    p.poly([(520, 182), (536, 160), (552, 182)], "=#ff8f7a", stroke=False)
    p.poly([(598, 162), (614, 184), (630, 162)], "=#9fd3ff", stroke=False)
    # a big button panel on the right with too many buttons
    p.rect(850, 120, 180, 470, "#d9d4cc", rx=12)
    p.rect(992, 126, 32, 458, p.sh("#d9d4cc"), stroke=False, rx=10)
    r = rng(71)
    for j in range(9):
        for i in range(3):
            lit = r() < 0.35
            p.circle(890 + i * 50, 160 + j * 46, 16, "=#ffd86b" if lit else "#f4f1ec", sw=3)
            if lit:
                p.glow(890 + i * 50, 160 + j * 46, 30, "#ffd86b", 0.5)
    # floating buttons and arrows drifting around (the puzzle in the mind)
    for x, y, rr, c in ((160, 160, 30, CORAL), (260, 330, 22, SKY), (120, 470, 26, "#ffd86b"),
                        (330, 110, 18, LAVENDER), (760, 90, 20, TEAL), (230, 560, 18, ROSE)):
        p.circle(x, y, rr, c, sw=3)
        p.circle(x, y, rr * 0.5, mix(c, "#ffffff", 0.5), stroke=False)
    for x, y, up in ((180, 250, True), (320, 460, False), (760, 640, True), (120, 620, False)):
        d = -1 if up else 1
        p.poly([(x - 20, y), (x, y + 26 * d), (x + 20, y)], "=#fff6e8", stroke=False, op=0.8)
        p.rect(x - 7, y - (0 if up else 28), 14, 28, "=#fff6e8", stroke=False, op=0.8)
    # checker floor receding, slightly skewed
    def fx(i, y):
        return 575 + 30 + (i * 110 - 30) * (0.6 + (y - 640) / 260.0)
    ys = [640, 680, 730, 790, 860, 940]
    for j in range(5):
        for i in range(-8, 8):
            c = "=#2c3e66" if (i + j) % 2 else "=#b9a7e6"
            y0, y1 = ys[j], ys[j + 1]
            p.poly([(fx(i, y0), y0), (fx(i + 1, y0), y0), (fx(i + 1, y1), y1), (fx(i, y1), y1)], c, stroke=False, op=0.85)
    p.rect(-3, 630, W + 6, 14, "#c9c3bb")
    # handrail
    p.rect(60, 520, 260, 16, "#e6e0d6", rx=8)
    p.rect(830, 610, 260, 16, "#e6e0d6", rx=8)


# ---------------------------------------------------------------- studio office
def studio(p):
    """The studio's open-plan office at work."""
    wall = "#eef2f4"
    p.rect(-3, -3, W + 6, 560, wall)
    p.rect(-3, -3, W + 6, 70, "#f8f8f6")
    for x in (140, 420, 730, 1010):
        ceiling_light(p, x, 40, 180)
    # windows along the back wall
    for i in range(4):
        x = 60 + i * 270
        p.rect(x, 110, 220, 250, p.lin(0, 110, 0, 360, [(0, "#8cc8f2"), (1, "#e6f4ff")]), stroke="=#9aa3ad", sw=4)
        r = rng(80 + i)
        bx = x + 4
        while bx < x + 216:
            w = 30 + r() * 40
            h = 40 + r() * 110
            p.rect(bx, 356 - h, min(w, x + 216 - bx), h, "=" + mix(LAVENDER, SKY, 0.5), stroke=False)
            bx += w
        p.line(x + 110, 110, x + 110, 360, "#9aa3ad", sw=4)
    # pin board with concept sketches between windows
    p.rect(0, 380, W, 16, "#dfe5e8", stroke=False)
    for i, c in enumerate((CORAL, LAVENDER, TEAL, PEACH, ROSE, SKY)):
        x = 60 + i * 180
        p.rect(x, 400, 110, 70, "#ffffff", sw=2)
        p.circle(x + 35, 430, 16, c, sw=2)
        p.poly([(x + 55, 460), (x + 80, 420), (x + 100, 460)], mix(c, NAVY, 0.3), sw=2)
        p.circle(x + 55, 404, 5, ROSE, stroke=False)
    # floor
    p.rect(-3, 540, W + 6, H, "#c9c3bb")
    p.rect(-3, 540, W + 6, 12, "#a8a09a", stroke=False)
    for i in range(-10, 18):
        p.line(575 + i * 50, 552, 575 + i * 170, H, "#bbb4ab", sw=2)
    # back row of desks with monitors
    for k in range(4):
        x = 60 + k * 270
        desk(p, x, 520, 230, 16, "#e0c9a8", legs=60)
        monitor(p, x + 30, 440, 90, 62, SKY)
        monitor(p, x + 125, 440, 90, 62, [LAVENDER, PEACH, "#bfe3ff", TEAL][k])
        chair(p, x + 115, 640, 0.75, [NAVY, TEAL, ROSE, SLATE][k])
    # front desks at the sides (centre stays open)
    for x, flip in ((-40, 1), (880, -1)):
        desk(p, x, 610, 320, 22, "#e0c9a8", legs=100)
        monitor(p, x + 70, 500, 140, 96, "#bfe3ff")
        p.rect(x + 60, 632, 100, 18, INK, rx=4)
        p.rect(x + 230, 590, 30, 24, CREAM, rx=4)
    plant(p, 575, 560, 0.9)
    # whiteboard with sticky notes on the right pillar


# ---------------------------------------------------------------- home
def home(p):
    """The protagonist's small room: window, bed, desk with laptop."""
    m = p.mood.name
    wall, floor = "#f6e7d8", "#d2b293"
    p.rect(-3, -3, W + 6, 600, wall)
    # wallpaper stripes
    for i in range(0, W, 60):
        p.rect(i, 0, 24, 590, mix(wall, PEACH, 0.35), stroke=False)
    p.rect(-3, 590, W + 6, 14, "#c8a98a")
    p.rect(-3, 604, W + 6, H, floor)
    for y in (650, 720, 810):
        p.line(0, y, W, y, p.sh(floor), sw=2)
    # window with curtains (centre-left)
    wx0, wy0, wx1, wy1 = 300, 90, 760, 420
    if m == "morning":
        g = p.lin(0, wy0, 0, wy1, [(0, "#8cc8f2"), (0.7, "#d6ecfb"), (1, "#fff0cf")])
    elif m == "night":
        g = p.lin(0, wy0, 0, wy1, [(0, "#121a33"), (1, "#2c3e66")])
    else:
        g = p.lin(0, wy0, 0, wy1, [(0, "#0b1126"), (1, "#1a2546")])
    p.rect(wx0, wy0, wx1 - wx0, wy1 - wy0, g, stroke=False)
    r = rng(91)
    x = wx0
    while x < wx1:
        w = 30 + r() * 50
        h = 40 + r() * 120
        w = min(w, wx1 - x)
        p.rect(x, wy1 - h, w, h, "=" + ({"morning": mix(LAVENDER, SKY, 0.5), "night": "#26335a"}.get(m, "#151d38")), stroke=False)
        if m != "morning":
            for k in range(int(h / 26)):
                if r() < (0.5 if m == "night" else 0.15):
                    p.rect(x + 6 + r() * (w - 14), wy1 - h + 8 + k * 24, 6, 8, "=" + LAMP, stroke=False)
        x += w
    if m == "morning":
        p.glow(wx0 + 60, wy0 + 40, 200, "#fff6c8", 0.8)
        cloud(p, 560, 150, 0.5)
    else:
        p.circle(660, 160, 30, "=#fff6e8", stroke="=#d8d0c0", sw=3)
        p.glow(660, 160, 90, "#fff6e8", 0.3)
        for k in range(12):
            p.circle(wx0 + r() * (wx1 - wx0), wy0 + r() * 140, 1.5, "=#fff6e8", stroke=False)
    frame = "#ffffff"
    p.rect(wx0, wy0, wx1 - wx0, wy1 - wy0, "none", stroke="=" + p.mood(dark(frame, 0.8)), sw=12)
    p.line(530, wy0, 530, wy1, dark(frame, 0.8), sw=8)
    p.rect(wx0 - 20, wy1, wx1 - wx0 + 40, 16, frame)
    # curtains
    for cx, d in ((wx0 - 10, -1), (wx1 + 10, 1)):
        pts = [(cx, 60), (cx - d * 80, 60), (cx - d * 70, 470), (cx + d * 10, 470)]
        p.poly(pts, SKY)
        p.line(cx - d * 30, 70, cx - d * 25, 460, p.sh(SKY), sw=6)
    p.rect(wx0 - 110, 50, wx1 - wx0 + 220, 14, "#c8a98a", rx=7)
    # bed on the right
    p.rect(820, 420, 330, 200, "#c8a98a")
    p.rect(800, 500, 360, 140, CREAM)
    p.rect(800, 600, 360, 40, p.sh(CREAM), stroke=False)
    p.path("M840 470 Q870 440 960 450 Q990 470 980 520 L850 520 Z", "#ffffff")
    p.rect(960, 500, 200, 120, LAVENDER, rx=12)
    p.rect(960, 590, 200, 30, p.sh(LAVENDER), stroke=False, rx=8)
    # desk on the left with laptop and lamp
    desk(p, -10, 540, 290, 22, "#e0c9a8", legs=150)
    p.poly([(60, 540), (200, 540), (190, 532), (70, 532)], INK)
    p.poly([(75, 532), (185, 532), (195, 440), (65, 440)], INK)
    lap = {"morning": "#bfe3ff", "night": "#9fd3ff", "late": "#bfe3ff"}[m]
    p.poly([(80, 527), (180, 527), (188, 446), (72, 446)], "=" + lap if m != "morning" else lap, stroke=False)
    lamp_on = m == "night"
    p.rect(215, 526, 46, 12, SLATE, rx=4)
    p.pline([(238, 526), (222, 460), (250, 420)], SLATE, sw=6)
    p.poly([(230, 410), (280, 425), (262, 448), (238, 440)], "=" + LAMP if lamp_on else CORAL, sw=3)
    # shelf with books and a poster
    p.rect(20, 150, 220, 14, "#c8a98a")
    for i, c in enumerate((CORAL, TEAL, LAVENDER, "#ffd86b", ROSE, NAVY)):
        p.rect(30 + i * 28, 92, 22, 58, c, sw=2)
    p.rect(860, 120, 180, 240, CREAM)
    p.circle(950, 210, 50, CORAL, sw=2)
    p.poly([(880, 340), (950, 250), (1020, 340)], TEAL, sw=2)
    # rug
    p.ellipse(560, 760, 300, 70, ROSE)
    p.ellipse(560, 760, 240, 50, mix(ROSE, "#ffffff", 0.3), stroke=False)
    if m == "morning":
        sunlight(p, [(300, 90), (760, 90), (900, 900), (230, 900)], op=0.16)
        p.glow(520, 260, 500, "#fff6c8", 0.2)
    elif m == "night":
        p.poly([(238, 440), (262, 448), (420, 700), (40, 700)], "=" + LAMP, stroke=False, op=0.16)
        p.glow(250, 470, 420, LAMP2, 0.4)
        p.glow(255, 432, 60, LAMP, 0.9)
    else:
        p.glow(130, 490, 300, "#9fd3ff", 0.4)
        sunlight(p, [(450, 120), (760, 120), (820, 900), (420, 900)], col="#9fb4e6", op=0.08)


# ---------------------------------------------------------------- shops
def shelf_unit(p, x, y, w, h, rows=4, seed=1, scale=1.0):
    """Shop shelving stocked with boxes, bottles and cans, price strips."""
    p.rect(x, y, w, h, "#f4f1ec")
    p.rect(x + w - 14, y + 2, 12, h - 4, p.sh("#f4f1ec"), stroke=False)
    r = rng(seed)
    rh = h / rows
    cols = [CORAL, TEAL, "#ffd86b", LAVENDER, ROSE, SKY, PEACH, "#7cc48a"]
    for j in range(rows):
        sy = y + (j + 1) * rh
        gx = x + 8
        kind = j % 3
        c0 = int(r() * 8)
        while gx < x + w - 30:
            c = cols[(c0 + int(r() * 2.2)) % 8]
            if kind == 0:      # boxes
                gw, gh = (30 + r() * 14) * scale, (rh - 20) * (0.6 + r() * 0.25)
                p.rect(gx, sy - 8 - gh, gw, gh, c, sw=2, rx=2)
                p.rect(gx + 5, sy - 8 - gh * 0.7, gw - 10, gh * 0.25, mix(c, "#ffffff", 0.6), stroke=False)
            elif kind == 1:    # bottles
                gw, gh = 18 * scale, (rh - 20) * 0.8
                p.rect(gx, sy - 8 - gh * 0.75, gw, gh * 0.75, c, sw=2, rx=6 * scale)
                p.rect(gx + gw * 0.3, sy - 8 - gh, gw * 0.4, gh * 0.3, c, sw=2)
            else:              # cans
                gw, gh = 24 * scale, (rh - 20) * 0.45
                p.rect(gx, sy - 8 - gh, gw, gh, c, sw=2, rx=4)
                p.rect(gx, sy - 8 - gh * 0.6, gw, gh * 0.2, "#ffffff", stroke=False, op=0.6)
            gx += gw + 4
        p.rect(x, sy - 8, w, 10, STONE, sw=2)
        for t in range(3):
            p.rect(x + 20 + t * (w - 60) / 2, sy - 6, 22, 7, "#ffd86b", stroke=False)


def supermarket(p):
    """望月超市: the shopkeeper's supermarket, aisles with a moon sign."""
    back = (300, 200, 850, 520)
    room_box(p, "#eaf2ee", "#dcd6cc", ceil="#f6f8f6", back=back)
    bx0, by0, bx1, by1 = back
    # moon sign on the back wall
    p.rect(455, by0 + 20, 240, 70, NAVY, rx=14)
    p.circle(500, by0 + 55, 24, "=#ffd86b", stroke=False)
    p.circle(510, by0 + 48, 20, "=" + p.mood(NAVY), stroke=False)
    p.rect(540, by0 + 45, 130, 20, "=#fff6e8", stroke=False, rx=10)
    shelf_unit(p, bx0 + 20, by0 + 120, 200, 200, rows=3, seed=5, scale=0.8)
    shelf_unit(p, bx1 - 220, by0 + 120, 200, 200, rows=3, seed=6, scale=0.8)
    # ceiling lights rows
    for t in (0.2, 0.5, 0.75):
        y = by0 * t
        w = 500 * (1 - t) + 120
        p.rect(575 - w / 2, y + 10, w, 10, "=#ffffff", stroke="=#c9c3bb", sw=2, rx=4)
    # side aisles: shelves receding on left and right
    def side(sign):
        for k in range(3):
            t0, t1 = 0.05 + k * 0.3, 0.28 + k * 0.3
            x0 = 575 + sign * (575 + 3 - (575 - (bx0 if sign < 0 else W - bx1)) * t0)
            x1 = 575 + sign * (575 + 3 - (575 - (bx0 if sign < 0 else W - bx1)) * t1)
            top0, top1 = 120 + (by0 + 60 - 120) * t0, 120 + (by0 + 60 - 120) * t1
            bot0, bot1 = 800 + (by1 - 800) * t0, 800 + (by1 - 800) * t1
            p.poly([(x0, top0), (x1, top1), (x1, bot1), (x0, bot0)], "#f4f1ec")
            cols = [CORAL, TEAL, "#ffd86b", LAVENDER, ROSE, SKY]
            for j in range(4):
                a = (j + 1) / 4.5
                ya0, ya1 = top0 + (bot0 - top0) * a, top1 + (bot1 - top1) * a
                for q in range(4):
                    u0, u1 = q / 4.0, (q + 0.85) / 4.0
                    xa, xb = x0 + (x1 - x0) * u0, x0 + (x1 - x0) * u1
                    yA = ya0 + (ya1 - ya0) * u0
                    yB = ya0 + (ya1 - ya0) * u1
                    hh = (bot0 - top0) * 0.16 * (1 - (u0 * (1 - (bot1 - top1) / (bot0 - top0))))
                    p.poly([(xa, yA), (xb, yB), (xb, yB - hh), (xa, yA - hh)], cols[(j + q + k) % 6], sw=2)
                p.line(x0, ya0, x1, ya1, STONE, sw=4)
            # hanging aisle sign
            p.rect((x0 + x1) / 2 - 40 * (1 - t0 * 0.6), top0 - 70 * (1 - t0 * 0.5), 80 * (1 - t0 * 0.6), 34 * (1 - t0 * 0.5),
                   TEAL, sw=2, rx=4)
    side(-1)
    side(1)
    # checkout counter at front left
    p.rect(-3, 560, 300, 200, "#e0c9a8")
    p.rect(-3, 540, 310, 24, "#f4f1ec")
    p.rect(160, 470, 110, 74, INK, rx=6)
    p.rect(172, 480, 86, 40, "=#9fd3ff", stroke=False)
    p.rect(40, 500, 90, 40, CORAL, rx=6)
    # fridge glow at right
    p.rect(900, 560, 260, 200, "#bfe3ff", stroke="=#8aa0b0", sw=3)
    p.rect(900, 540, 260, 24, "#f4f1ec")
    for i in range(5):
        p.rect(920 + i * 44, 590, 30, 50, [CORAL, "#7cc48a", SKY, "#ffd86b", ROSE][i], sw=2, rx=6)
    p.glow(1030, 640, 200, "#e6f4ff", 0.4)


def shop_interior(p):
    """A small shop from behind its counter: soft backdrop for the shop panel."""
    wall = "#fbefe2"
    p.rect(-3, -3, W + 6, H + 6, wall)
    for i in range(0, W, 80):
        p.rect(i, 0, 40, 620, mix(wall, PEACH, 0.25), stroke=False)
    # long shelves on the back wall
    shelf_unit(p, 40, 120, 330, 420, rows=4, seed=11)
    shelf_unit(p, 780, 120, 330, 420, rows=4, seed=12)
    # centre: a drinks fridge and a coffee machine (soft, kept calm)
    p.rect(430, 150, 290, 390, "#dcefff", stroke="=#9aa3ad", sw=3)
    for j in range(3):
        p.rect(440, 240 + j * 100, 270, 8, "#b5c4d0", stroke=False)
        for i in range(7):
            p.rect(450 + i * 37, 190 + j * 100, 24, 48, [CORAL, TEAL, "#ffd86b", SKY, ROSE, "#7cc48a", LAVENDER][(i + j) % 7],
                   sw=2, rx=6, op=0.85)
    p.rect(430, 150, 290, 390, "=#ffffff", stroke=False, op=0.2)
    p.line(575, 150, 575, 540, "#9aa3ad", sw=3)
    p.rect(-3, 40, W + 6, 50, CORAL)
    for i in range(0, W, 60):
        p.path("M%d 90 Q%d 112 %d 90 Z" % (i, i + 30, i + 60), CORAL, sw=2)
    # warm lights
    for x in (200, 575, 950):
        p.glow(x, 130, 260, "#fff2c0", 0.35)
    # counter in front
    p.rect(-3, 560, W + 6, 40, "#e0c9a8")
    p.rect(-3, 596, W + 6, H, "#c8a98a")
    p.rect(-3, 596, W + 6, 30, p.sh("#c8a98a"), stroke=False)
    p.rect(80, 500, 120, 62, INK, rx=8)
    p.rect(92, 510, 96, 30, "=#9fd3ff", stroke=False)
    p.rect(900, 520, 140, 42, "#ffd86b", rx=8)
    for i in range(4):
        p.circle(920 + i * 34, 512, 14, [CORAL, ROSE, "#ffd86b", TEAL][i], sw=2)


def net_cafe(p):
    """The internet café: rows of glowing screens in the dark."""
    p.rect(-3, -3, W + 6, H + 6, p.lin(0, 0, 0, 900, [(0, "#1a1f3a"), (1, "#2c2f55")]))
    # neon strip and penguin sign
    p.rect(-3, 70, W + 6, 10, "=#4fb3bf", stroke=False)
    p.glow(575, 75, 700, "#4fb3bf", 0.15)
    p.rect(420, 110, 310, 120, "=#242a4d", stroke="=#b9a7e6", sw=5, rx=20)
    p.glow(575, 170, 240, "#b9a7e6", 0.25)
    # penguin mark
    p.ellipse(490, 175, 36, 46, "=#2b2730", stroke="=#9fd3ff", sw=4)
    p.ellipse(490, 185, 22, 30, "=#fff6e8", stroke=False)
    p.circle(482, 160, 4, "=#2b2730", stroke=False)
    p.circle(498, 160, 4, "=#2b2730", stroke=False)
    p.poly([(484, 170), (496, 170), (490, 178)], "=#ffd86b", stroke=False)
    p.rect(550, 150, 150, 18, "=#9fd3ff", stroke=False, rx=9)
    p.rect(550, 182, 110, 14, "=#ff8f7a", stroke=False, rx=7)
    # rows of computers receding
    rows = [(330, 0.55), (420, 0.75), (540, 1.0)]
    cols = ["#9fd3ff", "#b9a7e6", "#4fb3bf", "#ff8f7a", "#ffd9b8"]
    for y, s in rows:
        n = int(8 / s)
        wdt = W / n
        p.rect(-3, y, W + 6, 20 * s, "=#3a3f66", stroke="=#24284a", sw=2)
        for i in range(n):
            cx = wdt * (i + 0.5)
            c = cols[(i + int(y)) % len(cols)]
            sw_, sh_ = 90 * s, 62 * s
            p.glow(cx, y - sh_ / 2, 110 * s, c, 0.35)
            p.rect(cx - sw_ / 2, y - sh_ - 14 * s, sw_, sh_, "=#15182e", stroke="=#0f1124", sw=2, rx=4)
            p.rect(cx - sw_ / 2 + 5 * s, y - sh_ - 9 * s, sw_ - 10 * s, sh_ - 10 * s, "=" + c, stroke=False, op=0.9)
            p.rect(cx - 4 * s, y - 14 * s, 8 * s, 14 * s, "=#3a3f66", stroke=False)
            # chair back, dark silhouette
            if s < 1:
                p.rect(cx - 30 * s, y + 20 * s, 60 * s, 70 * s, "=#2a2550", stroke="=#18163a", sw=2, rx=12 * s)
    # floor
    p.rect(-3, 600, W + 6, H, "=#222544", stroke=False)
    for i in range(-8, 16):
        p.line(575 + i * 70, 600, 575 + i * 220, H, "=#2e3258", sw=2)
    # front chairs at the sides
    for x in (120, 1030):
        p.rect(x - 60, 480, 120, 170, "=#3b2f6b", stroke="=#241c48", sw=3, rx=24)
        p.rect(x - 40, 500, 80, 20, "=#ff8f7a", stroke=False, rx=8)
    # floor neon reflection
    p.rect(-3, 596, W + 6, 6, "=#e86a8a", stroke=False, op=0.8)


def restaurant(p):
    """A bright restaurant: tables with cloths, big window, pendant lamps."""
    wall = "#fdf1e4"
    p.rect(-3, -3, W + 6, 600, wall)
    p.rect(-3, 380, W + 6, 220, "#c8a98a")
    p.rect(-3, 380, W + 6, 12, "#a8876a")
    for i in range(0, W, 50):
        p.line(i, 392, i, 600, "#b8997c", sw=2)
    # arched windows
    for x in (120, 470, 820):
        p.path("M%d 360 L%d 160 Q%d 60 %d 160 L%d 360 Z" % (x, x, x + 105, x + 210, x + 210),
               p.lin(0, 70, 0, 360, [(0, "#8cc8f2"), (1, "#e6f4ff")]), stroke="=#b8997c", sw=6)
        p.line(x + 105, 90, x + 105, 360, "#b8997c", sw=5)
        p.line(x, 250, x + 210, 250, "#b8997c", sw=5)
        p.circle(x + 60, 310, 40, "#7cc48a", stroke=False, op=0.7)
        p.circle(x + 160, 300, 50, "#7cc48a", stroke=False, op=0.7)
    # pendant lamps
    for x in (100, 400, 750, 1050):
        p.line(x, 0, x, 70, SLATE, sw=2)
        p.path("M%d 100 Q%d 50 %d 100 Z" % (x - 40, x, x + 40), "#ffd86b")
        p.glow(x, 110, 150, "#fff2c0", 0.5)
    # floor
    p.rect(-3, 600, W + 6, H, "#e6d3bd")
    for j in range(4):
        for i in range(12):
            if (i + j) % 2:
                p.rect(i * 100 - 3, 600 + j * 80, 100, 80, "#d8c2aa", stroke=False)
    # tables with cloths (sides) and chairs
    for x, s in ((180, 1.0), (960, 1.0), (575, 0.7)):
        y = 560 if s == 1.0 else 500
        p.rect(x - 60 * s, y - 160 * s, 24 * s, 170 * s, "#a8876a", sw=2)
        p.rect(x + 36 * s, y - 160 * s, 24 * s, 170 * s, "#a8876a", sw=2)
        p.path("M%s %s L%s %s L%s %s Q%s %s %s %s Z" % (
            f(x - 130 * s), f(y), f(x + 130 * s), f(y), f(x + 150 * s), f(y + 110 * s), f(x), f(y + 125 * s),
            f(x - 150 * s), f(y + 110 * s)), "#ffffff")
        p.ellipse(x, y, 130 * s, 22 * s, "#ffffff")
        p.ellipse(x, y + 2, 40 * s, 8 * s, CREAM, stroke=False)
        p.rect(x - 8 * s, y - 40 * s, 16 * s, 36 * s, "#bfe3ff", rx=4, op=0.85)
        p.circle(x, y - 46 * s, 10 * s, ROSE, sw=2)
        for dx in (-90, 70):
            p.ellipse(x + dx * s, y - 4 * s, 26 * s, 8 * s, "#f4f1ec", sw=2)


def canteen(p):
    """The building's staff canteen: serving counter with food pans under a menu board, a tray
    rail, long tables with stools at the sides; the centre stays open for a portrait."""
    wall = "#f3efe6"
    p.rect(-3, -3, W + 6, 560, wall)
    p.rect(-3, -3, W + 6, 60, "#fbf9f4")
    for x in (150, 450, 750, 1050):
        ceiling_light(p, x, 30, 200)
    # tiled lower wall
    p.rect(-3, 300, W + 6, 260, "#dcebe8")
    for i in range(0, W + 40, 40):
        p.line(i, 300, i, 560, "#c6dbd7", sw=2)
    for j in range(300, 560, 40):
        p.line(0, j, W, j, "#c6dbd7", sw=2)
    # menu board: coloured dish cards and price tags (no letters)
    p.rect(230, 86, 690, 120, NAVY, rx=12)
    for i, c in enumerate((CORAL, "#ffd86b", "#7cc48a", PEACH, ROSE, SKY)):
        x = 262 + i * 108
        p.rect(x, 104, 84, 56, c, sw=2, rx=8)
        p.ellipse(x + 42, 136, 26, 12, CREAM, sw=2)
        p.rect(x + 18, 170, 48, 16, "=#fff6e8", stroke=False, rx=8)
    # serving windows with steel food pans behind glass
    p.rect(120, 236, 910, 150, "#cfd6dc", rx=6)
    for k in range(3):
        x = 150 + k * 300
        p.rect(x, 250, 250, 120, "#f8fbfd", stroke="=#9aa3ad", sw=3, rx=4)
        for q, c in enumerate(("#c8683e", "#7cc48a", "#ffd86b")):
            p.rect(x + 14 + q * 78, 318, 68, 40, "#b5c0c8", sw=2, rx=3)
            p.ellipse(x + 48 + q * 78, 320, 28, 9, c, stroke=False)
        p.rect(x, 250, 250, 50, "=#ffffff", stroke=False, op=0.35)   # sneeze glass
    # the counter with its tray rail
    p.rect(90, 384, 970, 40, "#b9c3cb")
    p.rect(90, 420, 970, 120, "#a6b1ba")
    p.rect(90, 420, 970, 14, p.sh("#a6b1ba"), stroke=False)
    for x in range(210, 1060, 120):
        p.line(x, 440, x, 536, "#939fa9", sw=2)                      # steel panels
    for x in (230, 480, 760):
        p.rect(x, 372, 90, 16, CORAL, sw=2, rx=3)                   # a waiting tray
    # a stack of trays and the soup pot at the ends
    for j in range(5):
        p.rect(20, 470 - j * 10, 90, 12, [CORAL, TEAL][j % 2], sw=2, rx=3)
    p.rect(1050, 430, 80, 70, "#b5c0c8", rx=8)
    p.ellipse(1090, 430, 40, 10, "#9aa3ad", sw=2)
    p.glow(1090, 410, 60, "#ffffff", 0.4)
    # floor
    p.rect(-3, 540, W + 6, H, "#e4dccd")
    p.rect(-3, 540, W + 6, 12, "#cfc5b3", stroke=False)
    for i in range(-10, 18):
        p.line(575 + i * 60, 552, 575 + i * 190, H, "#d6cdbb", sw=2)
    # long tables with stools at both sides; the middle stays clear
    for x0, x1 in ((-40, 330), (820, 1190)):
        for sx in range(int(x0) + 50, int(x1) - 20, 90):
            p.circle(sx, 760, 26, TEAL, sw=2)
            p.rect(sx - 5, 770, 10, 60, SLATE, stroke=False)
        p.rect(x0, 640, x1 - x0, 24, "#f4f1ec")
        p.rect(x0 + 2, 656, x1 - x0 - 4, 8, p.sh("#f4f1ec"), stroke=False)
        p.rect(x0 + 40, 664, 14, 110, SLATE, sw=2)
        p.rect(x1 - 54, 664, 14, 110, SLATE, sw=2)
        for n, tx in enumerate(range(int(x0) + 60, int(x1) - 60, 130)):
            p.rect(tx, 624, 80, 16, (CORAL, TEAL, "#ffd86b")[n % 3], sw=2, rx=3)
            p.ellipse(tx + 26, 622, 16, 6, "#ffffff", sw=2)
            p.ellipse(tx + 58, 622, 12, 5, "#ffd86b", sw=2)


# ---------------------------------------------------------------- outdoors, close-ups
def sunflower(p, x, y, s=1.0, face=0.0):
    p.path("M%s %s Q%s %s %s %s" % (f(x), f(y), f(x - 10 * s), f(y + 160 * s), f(x + 4 * s), f(y + 330 * s)),
           "none", stroke="#3f8a55", sw=8 * s)
    p.ellipse(x - 26 * s, y + 120 * s, 26 * s, 11 * s, "#7cc48a", sw=2, extra='transform="rotate(-25 %s %s)"' % (f(x - 26 * s), f(y + 120 * s)))
    p.ellipse(x + 26 * s, y + 180 * s, 26 * s, 11 * s, "#7cc48a", sw=2, extra='transform="rotate(25 %s %s)"' % (f(x + 26 * s), f(y + 180 * s)))
    for i in range(12):
        a = math.radians(i * 30)
        px, py = x + 36 * s * math.cos(a), y + 36 * s * math.sin(a)
        p.ellipse(px, py, 22 * s, 10 * s, "#ffd86b", sw=2,
                  extra='transform="rotate(%d %s %s)"' % (i * 30, f(px), f(py)))
    p.circle(x, y, 26 * s, "#a0643c")
    p.circle(x + 5 * s, y + 5 * s, 16 * s, p.sh("#a0643c"), stroke=False)


def sunflower_field(p):
    sky(p, 0, 520, seed=101)
    p.path("M-3 470 Q300 420 600 460 Q900 500 1153 440 L1153 560 L-3 560 Z", "#7cc48a")
    p.path("M-3 500 Q400 470 700 500 Q950 520 1153 490 L1153 600 L-3 600 Z", "#5fa86a")
    r = rng(102)
    # far rows: dots of yellow
    for j in range(5):
        y = 480 + j * 22
        for i in range(60):
            x = i * 20 + r() * 10 - (j % 2) * 10
            p.circle(x, y + r() * 6, 5 + j * 1.6, "#ffd86b", stroke=False)
            p.circle(x, y + r() * 6, 2 + j * 0.6, "#a0643c", stroke=False)
    p.rect(-3, 590, W + 6, H, "#5fa86a", stroke=False)
    # middle rows, each nearer and bigger: a sea of flowers
    for j, (yy, s) in enumerate(((560, 0.42), (600, 0.52), (650, 0.64), (715, 0.78))):
        n = int(W / (150 * s)) + 2
        for i in range(n):
            x = i * 150 * s + (j % 2) * 75 * s + r() * 20 - 20
            if abs(x - 600) < 60 + 90 * j:      # keep the path open
                continue
            sunflower(p, x, yy + r() * 12, s)
    # near flowers at the edges, leave centre open
    for x, y, s in ((70, 330, 1.3), (200, 420, 1.1), (960, 400, 1.15), (1090, 300, 1.35), (330, 560, 0.85), (830, 560, 0.85)):
        sunflower(p, x, y, s)
    # a dirt path into the field
    p.path("M470 903 Q560 700 590 560 Q610 700 730 903 Z", "#e0c9a8", stroke=False)
    p.path("M560 903 Q585 700 590 560", "none", stroke=p.sh("#e0c9a8"), sw=3)


def cat_box(p):
    """A cardboard box on the pavement with a cat peeking out."""
    sky(p, 0, 300, clouds=False, sun=False, seed=111)
    p.rect(-3, -3, W + 6, 420, "#d9d2c6")       # wall
    for j in range(5):
        for i in range(10):
            p.rect(i * 130 - (j % 2) * 65, j * 84, 126, 80, "#e4ddd2", stroke="=" + p.mood("#c8bfb2"), sw=2)
    p.rect(-3, 410, W + 6, H, "#c9c3bb")
    for i in range(0, W, 120):
        p.line(i, 410, i - 80, H, p.sh("#c9c3bb"), sw=2)
    p.line(0, 560, W, 560, p.sh("#c9c3bb"), sw=2)
    shadow_el(p, 600, 740, 330, 40)
    # box back flaps
    box_c = "#d9a46e"
    p.poly([(300, 400), (380, 260), (520, 250), (470, 400)], box_c)
    p.poly([(850, 400), (780, 260), (640, 250), (690, 400)], p.sh(box_c))
    # the cat
    orange, cream = "#ffb07a", "#fff6e8"
    p.path("M420 430 Q420 300 575 290 Q730 300 730 430 Z", orange)
    p.poly([(440, 330), (455, 220), (530, 290)], orange)
    p.poly([(710, 330), (695, 220), (620, 290)], orange)
    p.poly([(458, 318), (465, 250), (510, 292)], ROSE, stroke=False)
    p.poly([(692, 318), (685, 250), (640, 292)], ROSE, stroke=False)
    for dx in (-40, 0, 40):
        p.path("M%d 300 q8 20 0 34" % (575 + dx), "none", stroke=p.sh(orange), sw=6)
    p.ellipse(575, 400, 90, 50, cream, stroke=False)
    for ex in (515, 635):
        p.ellipse(ex, 365, 20, 26, "#3a5a4a")
        p.ellipse(ex, 368, 8, 20, INK, stroke=False)
        p.circle(ex + 6, 356, 6, "=#ffffff", stroke=False)
    p.poly([(565, 395), (585, 395), (575, 406)], ROSE, sw=2)
    p.path("M575 406 q-12 14 -24 4 M575 406 q12 14 24 4", "none", stroke=dark(orange, 0.6), sw=3)
    for d in (-1, 1):
        for k in (-1, 0, 1):
            p.line(575 + d * 60, 400 + k * 10, 575 + d * 140, 390 + k * 18, "#ffffff", sw=2)
    # paws on the rim
    p.ellipse(500, 428, 34, 18, cream)
    p.ellipse(650, 428, 34, 18, cream)
    # box front
    p.poly([(300, 420), (850, 420), (820, 720), (330, 720)], box_c)
    p.poly([(700, 420), (850, 420), (820, 720), (690, 720)], p.sh(box_c), stroke=False)
    p.poly([(300, 420), (850, 420), (820, 720), (330, 720)], "none", stroke="=" + dark(p.mood(box_c), 0.65), sw=3)
    p.rect(520, 420, 110, 90, "#e8c08c", stroke=False, op=0.8)   # tape
    # a handwritten-looking note (no letters): paper tag with scribbles
    p.rect(390, 520, 150, 100, PAPER, sw=2, extra='transform="rotate(-6 465 570)"')
    p.pline([(410, 560), (440, 550), (470, 560), (505, 548)], SLATE, sw=3)
    p.pline([(412, 588), (450, 580), (490, 586)], SLATE, sw=3)
    # morning sun patch
    sunlight(p, [(0, 0), (500, 0), (1150, 600), (1150, 900), (900, 900)], op=0.1)


def car_interior(p):
    """Passenger seat view: windshield, dashboard, the driver's hands on the wheel."""
    # view through the windshield: morning road
    sky(p, 0, 420, seed=121)
    skyline(p, 400, seed=122, hmax=140)
    p.poly([(-3, 420), (W + 3, 420), (W + 3, 600), (-3, 600)], "#9a98a0")
    p.poly([(520, 420), (630, 420), (900, 600), (250, 600)], "#8a8890")
    p.poly([(570, 420), (580, 420), (600, 600), (550, 600)], PAPER, stroke=False)
    for x, s in ((150, 0.7), (950, 0.75), (330, 0.4), (820, 0.42)):
        tree(p, x, 440 + 60 * s, s * 0.9, seed=int(x))
    # glass sheen
    p.poly([(100, 40), (380, 40), (160, 520), (-3, 520)], "=#ffffff", stroke=False, op=0.12)
    # car frame: roof, A-pillars, dashboard
    body = "#3a3550"
    p.path("M-3 -3 L1153 -3 L1153 70 Q575 20 -3 70 Z", body)
    p.poly([(-3, 60), (90, 50), (10, 600), (-3, 600)], body)
    p.poly([(1153, 60), (1060, 50), (1140, 600), (1153, 600)], body)
    p.rect(540, 40, 120, 44, INK, rx=14)
    p.rect(550, 48, 100, 28, "#9fd3ff", stroke=False, rx=10, op=0.6)
    p.line(600, 84, 600, 130, SLATE, sw=3)
    p.circle(600, 140, 12, ROSE, sw=2)      # a charm hanging from the mirror
    p.poly(star(600, 168, 12, 5), "#ffd86b", sw=2)
    # dashboard
    p.path("M-3 560 Q575 500 1153 560 L1153 903 L-3 903 Z", "#4a4466")
    p.path("M-3 600 Q575 545 1153 600 L1153 640 Q575 590 -3 640 Z", "#5a5478", stroke=False)
    p.rect(490, 620, 170, 70, INK, rx=10)
    p.rect(500, 630, 150, 50, "=#4fb3bf", stroke=False, rx=6, op=0.9)
    p.pline([(510, 660), (550, 645), (590, 665), (640, 640)], "=#fff6e8", sw=3)
    for x in (900, 980):
        p.rect(x, 600, 50, 22, INK, rx=6)
    # steering wheel on the left (driver's side), hands in rose sleeves
    p.circle(250, 700, 175, "none", stroke="=" + p.mood(INK), sw=30)
    p.circle(250, 700, 175, "none", stroke="=" + p.mood(SLATE), sw=6, op=0.5)
    p.rect(200, 680, 100, 60, INK, rx=20)
    logo(p, 250, 710, 18, col=SLATE)
    for hx, hy, rot in ((108, 610, 30), (392, 610, -30)):
        p.ellipse(hx, hy, 30, 24, SKIN, extra='transform="rotate(%d %d %d)"' % (rot, hx, hy))
        sx = -70 if hx < 250 else 70
        p.poly([(hx + sx * 0.3, hy + 10), (hx + sx * 1.3, hy + 90), (hx + sx * 1.9, hy + 40), (hx + sx * 0.5, hy - 18)], ROSE)


def gaming_pc(p):
    """The high-end rig: three screens, glowing tower, RGB keyboard."""
    p.rect(-3, -3, W + 6, H + 6, p.lin(0, 0, 0, 900, [(0, "#1f2444"), (1, "#2c2f55")]))
    p.rect(-3, 50, W + 6, 6, "=#b9a7e6", stroke=False)
    p.glow(575, 360, 700, "#4fb3bf", 0.18)
    # three monitors
    for x, y, w, h, rot in ((140, 170, 300, 200, 8), (425, 130, 300, 240, 0), (710, 170, 300, 200, -8)):
        p.group('rotate(%d %d %d)' % (rot, x + w / 2, y + h / 2))
        p.rect(x, y, w, h, "=#15182e", stroke="=#0f1124", sw=3, rx=8)
        g = p.lin(x, y, x + w, y + h, [(0, "#2c3e66"), (0.5, "#4fb3bf"), (1, "#e86a8a")])
        p.rect(x + 10, y + 10, w - 20, h - 20, g, stroke=False)
        # abstract game scene
        p.poly([(x + 10, y + h - 10), (x + w * 0.35, y + h * 0.45), (x + w * 0.6, y + h - 10)], "=#2c3e66", stroke=False, op=0.8)
        p.poly([(x + w * 0.4, y + h - 10), (x + w * 0.7, y + h * 0.35), (x + w - 10, y + h - 10)], "=#1f2a4d", stroke=False, op=0.8)
        p.circle(x + w * 0.75, y + h * 0.3, 18, "=#ffd9b8", stroke=False)
        p.rect(x + 20, y + 20, 60, 8, "=#fff6e8", stroke=False, op=0.8, rx=4)
        p.end()
        p.rect(x + w / 2 - 10, y + h, 20, 90, "=#3a3f66", stroke=False)
    # desk
    p.rect(-3, 470, W + 6, 40, "=#3a3650", stroke="=#262238", sw=3)
    p.rect(-3, 510, W + 6, H, "=#2a2740", stroke=False)
    p.rect(-3, 506, W + 6, 6, "=#e86a8a", stroke=False, op=0.9)
    p.glow(575, 510, 600, "#e86a8a", 0.2)
    # keyboard with rainbow keys and mouse
    p.poly([(330, 440), (820, 440), (840, 478), (310, 478)], "=#15182e", stroke="=#0f1124", sw=2)
    rb = ["#ff8f7a", "#ffd86b", "#7cc48a", "#4fb3bf", "#9fd3ff", "#b9a7e6", "#e86a8a"]
    for j in range(3):
        for i in range(18):
            x = 340 + i * 26 + j * 2
            p.rect(x, 446 + j * 10, 20, 7, "=" + rb[(i + j) // 3 % 7], stroke=False, op=0.9)
    p.ellipse(900, 460, 26, 16, "=#15182e", stroke="=#4fb3bf", sw=3)
    # tower on the right with fans
    p.rect(1000, 200, 140, 280, "=#15182e", stroke="=#0f1124", sw=3, rx=10)
    p.rect(1010, 210, 90, 260, "=#1f2a4d", stroke="=#b9a7e6", sw=3, rx=6)
    for k, c in enumerate(("#e86a8a", "#4fb3bf", "#b9a7e6")):
        cy = 260 + k * 80
        p.glow(1055, cy, 60, c, 0.5)
        p.circle(1055, cy, 32, "none", stroke="=" + c, sw=5)
        for a in range(0, 360, 90):
            aa = math.radians(a + k * 20)
            p.line(1055, cy, 1055 + 26 * math.cos(aa), cy + 26 * math.sin(aa), "=" + c, sw=4)
    # headset stand on the left
    p.rect(60, 330, 12, 140, "=#3a3f66", stroke=False)
    p.path("M30 330 Q66 260 102 330", "none", stroke="=#e86a8a", sw=10)
    p.rect(20, 320, 24, 50, "=#15182e", stroke="=#e86a8a", sw=3, rx=8)
    p.rect(90, 320, 24, 50, "=#15182e", stroke="=#e86a8a", sw=3, rx=8)


def junk_pc(p):
    """The battered old computer: yellowed CRT, taped case, dim screen."""
    wall = "#d9d2c6"
    p.rect(-3, -3, W + 6, H + 6, wall)
    for j in range(8):
        p.line(0, 60 + j * 70, W, 60 + j * 70, mix(wall, SLATE, 0.15), sw=2)
    p.glow(200, 100, 400, "#fff6e8", 0.3)
    # desk
    p.rect(-3, 560, W + 6, 40, "#b8997c")
    p.rect(-3, 600, W + 6, H, "#8f7a66")
    # CRT monitor
    beige = "#e6dcc4"
    p.path("M380 520 L420 360 L730 360 L770 520 Z", p.sh(beige))
    p.rect(330, 110, 490, 410, beige, rx=26)
    p.rect(760, 116, 54, 398, p.sh(beige), stroke=False, rx=20)
    p.rect(380, 150, 380, 300, "#4a4f5a", rx=30)
    p.rect(398, 168, 344, 264, "=#3b5a6a", stroke=False, rx=22)
    p.rect(398, 168, 344, 264, "=#9fd3ff", stroke=False, rx=22, op=0.2)
    for k in range(12):
        p.line(404, 180 + k * 21, 736, 180 + k * 21, "=#2a3e4a", sw=2, op=0.6)
    p.rect(430, 200, 140, 14, "=#9fd3ff", stroke=False, op=0.7)
    p.rect(430, 230, 90, 10, "=#9fd3ff", stroke=False, op=0.5)
    p.rect(440, 300, 200, 70, "=#4a6a8a", stroke="=#9fd3ff", sw=2, op=0.7)
    # a crack across the screen
    p.pline([(640, 168), (610, 240), (660, 290), (630, 360), (690, 432)], "=#e6f4ff", sw=3)
    p.pline([(610, 240), (560, 260)], "=#e6f4ff", sw=2)
    # tape and sticky notes
    p.rect(700, 120, 140, 34, "#f4e7b8", op=0.9, extra='transform="rotate(20 770 137)"')
    p.rect(300, 200, 70, 70, "#ffd86b", sw=2, extra='transform="rotate(-10 335 235)"')
    p.rect(780, 330, 70, 70, "#ff8f7a", sw=2, extra='transform="rotate(8 815 365)"')
    p.pline([(312, 225), (350, 220)], SLATE, sw=3)
    p.pline([(314, 245), (340, 241)], SLATE, sw=3)
    # buttons and a dust layer
    p.circle(740, 485, 10, "#a8a090", sw=2)
    p.rect(420, 478, 120, 14, "#c9bfa8", stroke=False, rx=6)
    # tower case, yellowed, with a floppy slot
    p.rect(880, 190, 200, 370, beige)
    p.rect(1040, 196, 36, 360, p.sh(beige), stroke=False)
    p.rect(905, 230, 140, 20, "#c9bfa8", sw=2)
    p.rect(905, 270, 140, 20, "#c9bfa8", sw=2)
    p.rect(940, 276, 70, 6, INK, stroke=False)
    p.circle(920, 520, 8, "#7cc48a", sw=2)
    p.rect(880, 380, 200, 40, "#c9bfa8", op=0.5, stroke=False)
    # keyboard and ball mouse
    p.poly([(360, 540), (760, 540), (790, 590), (330, 590)], beige)
    for j in range(3):
        for i in range(14):
            p.rect(350 + i * 29 + j * 6, 548 + j * 13, 22, 9, "#d2c7ae", stroke=False)
    p.ellipse(850, 575, 30, 20, beige)
    p.path("M850 555 Q870 500 900 470 Q960 420 990 440", "none", stroke="=" + p.mood(SLATE), sw=3)
    # cobweb in the corner
    p.pline([(1150, 0), (1080, 70)], "#ffffff", sw=2, op=0.7)
    p.pline([(1150, 40), (1110, 40), (1100, 0)], "#ffffff", sw=2, op=0.7)
    p.pline([(1150, 80), (1070, 80), (1060, 0)], "#ffffff", sw=2, op=0.7)


def frame_pattern(p):
    """Soft neutral pattern: thumbnail of an empty save slot."""
    p.rect(-3, -3, W + 6, H + 6, p.lin(0, 0, W, H, [(0, "#f4f1ec"), (1, "#ece6f4")]))
    for j in range(-1, 12):
        for i in range(-1, 14):
            x, y = i * 92 + (j % 2) * 46, j * 80
            c = (LAVENDER, SKY, PEACH)[(i + j) % 3]
            p.circle(x, y, 14, "=" + mix(c, "#ffffff", 0.45), stroke=False)
    p.rect(60, 60, W - 120, H - 120, "none", stroke="=#d8d0e4", sw=6, rx=30)
    p.rect(84, 84, W - 168, H - 168, "none", stroke="=#e6e0ee", sw=3, rx=22)
    p.group(op=0.35)
    logo(p, 575, 450, 90, col="#b9a7e6", raw=True)
    p.end()


# ---------------------------------------------------------------- name badge
BADGE = (305, 150, 540, 400)      # card x, y, w, h
NAME_BOX = (365, 300, 420, 130)   # the blank area where the game writes the name


def badge_card(p, dirty=False):
    x, y, w, h = BADGE
    # lanyard
    p.path("M%d %d Q%d %d %d -10" % (x + w / 2 - 20, y - 10, x + w / 2 - 150, y - 100, x + w / 2 - 250), "none",
           stroke="=" + p.mood(TEAL), sw=22)
    p.path("M%d %d Q%d %d %d -10" % (x + w / 2 + 20, y - 10, x + w / 2 + 150, y - 90, x + w / 2 + 260), "none",
           stroke="=" + p.mood(mul(TEAL, 0.85)), sw=22)
    p.rect(x + w / 2 - 30, y - 34, 60, 40, STONE, rx=8)
    p.rect(x + w / 2 - 16, y - 22, 32, 14, SLATE, stroke=False, rx=5)
    shadow_el(p, x + w / 2 + 14, y + h + 8, w * 0.52, 22)
    p.rect(x + 10, y + 12, w, h, "=#000000", stroke=False, op=0.12, rx=24)
    p.rect(x, y, w, h, PAPER, rx=24)
    p.path("M%d %d L%d %d L%d %d L%d %d Q%d %d %d %d L%d %d Q%d %d %d %d Z" % (
        x, y + 120, x, y + 24, x + 24, y, x + w - 24, y, x + w, y, x + w, y + 24, x + w, y + 120,
        x + w, y + 120, x, y + 120), TEAL)
    p.rect(x + 2, y + 108, w - 4, 12, CORAL, stroke=False)
    # hole for the clip
    p.rect(x + w / 2 - 34, y + 18, 68, 16, "=" + p.mood(dark(TEAL, 0.7)), stroke=False, rx=8)
    logo(p, x + 62, y + 66, 28, col=CREAM)
    p.rect(x + 110, y + 52, 200, 16, CREAM, stroke=False, rx=8)
    p.rect(x + 110, y + 78, 130, 12, mix(TEAL, "#ffffff", 0.5), stroke=False, rx=6)
    # name area: plain white with a thin frame
    nx, ny, nw, nh = NAME_BOX
    p.rect(nx, ny, nw, nh, "=#ffffff", stroke="=" + p.mood(STONE), sw=3, rx=10)
    # small marks below: department bars, barcode
    p.rect(x + 60, y + 312, 160, 14, STONE, stroke=False, rx=7)
    p.rect(x + 60, y + 338, 110, 12, STONE, stroke=False, rx=6)
    for i in range(24):
        wdt = 3 + (i * 7 % 4)
        p.rect(x + 300 + i * 8, y + 315, wdt, 46, SLATE, stroke=False)


def badge(p):
    """Staff name badge lying face up on the reception desk."""
    p.rect(-3, -3, W + 6, H + 6, p.lin(0, 0, 0, 900, [(0, "#5fbcc7"), (1, "#3f9aa5")]))
    for i in range(-4, 14):
        p.line(i * 110, 0, i * 110 + 300, H, "#58b3be", sw=3, op=0.5)
    p.glow(300, 100, 600, "#ffffff", 0.3)
    badge_card(p)
    # a pen and a leaf nearby
    p.rect(900, 420, 200, 22, NAVY, rx=11, extra='transform="rotate(-24 1000 431)"')
    p.rect(60, 560, 160, 110, CREAM, sw=2, extra='transform="rotate(10 140 615)"')


def badge_trodden(p):
    """The same badge on the café floor, a shoe print across it."""
    p.rect(-3, -3, W + 6, H + 6, "=#2a2c4a")
    for j in range(6):
        for i in range(8):
            c = "=#303358" if (i + j) % 2 else "=#262948"
            p.rect(i * 150 - 40, j * 150 - 20, 150, 150, c, stroke="=#1e2040", sw=2)
    p.glow(575, 300, 650, "#b9a7e6", 0.22)
    p.rect(-3, 40, W + 6, 6, "=#e86a8a", stroke=False, op=0.5)
    badge_card(p)
    # shoe print: one sole laid across the card; toe and heel pressed hard,
    # the arch (over the name area) only faintly
    dirt = "=#6b5a52"
    rot = 'rotate(-24 575 365)'
    sole = ("M470 120 Q575 40 690 110 Q730 170 715 250 Q700 320 690 360 Q685 420 700 470 "
            "Q725 560 690 640 Q575 700 470 640 Q440 560 470 470 Q485 420 470 360 Q455 300 445 250 Q430 170 470 120 Z")
    p.group(rot, op=0.16)
    p.path(sole, dirt, stroke=False)
    p.end()
    p.group(rot, op=0.55)
    p.path("M470 120 Q575 40 690 110 Q730 170 718 230 L440 230 Q430 170 470 120 Z", dirt, stroke=False)
    p.path("M470 545 L700 545 Q725 600 690 650 Q575 700 470 650 Q440 600 470 545 Z", dirt, stroke=False)
    p.end()
    p.group(rot, op=0.75)
    for k in range(4):
        p.rect(462, 118 + k * 26, 240, 9, "=#4a3e3a", stroke=False, rx=4)
    for k in range(4):
        p.rect(470, 560 + k * 24, 220, 9, "=#4a3e3a", stroke=False, rx=4)
    p.end()
    # a faint smudge over the name area (keeps the name readable)
    nx, ny, nw, nh = NAME_BOX
    p.path("M%d %d Q%d %d %d %d" % (nx + 10, ny + nh - 14, nx + nw / 2, ny + nh - 4, nx + nw - 40, ny + nh - 26),
           "none", stroke=dirt, sw=10, op=0.25)
    # a crack in the card's corner
    x, y, w, h = BADGE
    p.pline([(x + w - 70, y + h), (x + w - 90, y + h - 50), (x + w - 60, y + h - 80), (x + w - 80, y + h - 110)],
            "=#9aa3ad", sw=3)
