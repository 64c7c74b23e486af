"""Screen pictures: boot and logo, title, character creation."""

import math
import random
from ui_lib import *
import ui_icons as ic


# ---- figures for character creation --------------------------------------
def draw_figure(s, cx, top, k, female, col, hair, outline=None, op=1.0, simple=False, look=None):
    """A full-body figure designed in a 300 x 600 box, placed with its middle at cx.

    look: dict of colours (jacket, shirt, legs, shoes, skin, hair) or None for a
    one-colour silhouette in `col` with `hair`.
    """
    s.open(transform="translate(%s %s) scale(%s)" % (f(cx - 150 * k), f(top), f(k)), opacity=op if op < 1 else None)
    L = look or {"top": col, "top2": SHADE.get(col, col), "inner": LIGHT.get(col, CREAM), "legs": SHADE.get(col, col),
                 "shoes": DARK.get(col, INK), "skin": SKIN, "hair": hair}
    line = "#3a2e3a"  # skin and hair outline shared with the portraits

    def ol(c):
        if outline:
            return outline(c)
        if c in (L["skin"], L["hair"]) and L["skin"] == SKIN:
            return line
        return DARK.get(c, INK)
    sw = 3 if not simple else 4

    def P(d, c, sh=None):
        s.path(d, fill=c, stroke=ol(c), stroke_width=sw, stroke_linejoin="round")

    if female:
        P("M96 96 C88 40 212 40 204 96 C214 170 222 230 214 272 C190 284 110 284 86 272 C78 230 86 170 96 96Z", L["hair"])
        P("M138 124 H162 V156 H138Z", L["skin"])
        # arms
        P("M110 160 C92 170 86 220 84 290 C82 318 90 330 98 318 C102 270 108 230 118 200Z", L["top2"])
        P("M190 160 C208 170 214 220 216 290 C218 318 210 330 202 318 C198 270 192 230 182 200Z", L["top2"])
        s.circle(92, 326, 11, fill=L["skin"], stroke=ol(L["skin"]), stroke_width=sw)
        s.circle(208, 326, 11, fill=L["skin"], stroke=ol(L["skin"]), stroke_width=sw)
        # legs
        P("M124 400 L120 560 H144 L148 400Z", L["skin"])
        P("M152 400 L156 560 H180 L176 400Z", L["skin"])
        P("M112 556 C112 546 146 546 148 556 V572 H110Z", L["shoes"])
        P("M152 556 C154 546 188 546 188 556 V572 H150Z", L["shoes"])
        # skirt and blouse
        P("M122 286 H178 L214 420 Q150 436 86 420Z", L["legs"])
        s.path("M122 286 H150 L138 428 Q110 428 86 420Z", fill=SHADE.get(L["legs"], L["legs"]), opacity=0.6)
        P("M112 152 C126 146 174 146 188 152 C196 186 186 250 180 292 H120 C114 250 104 186 112 152Z", L["top"])
        P("M136 152 L150 178 L164 152Z", L["inner"])
        s.path("M124 290 H176", stroke=ol(L["top"]), stroke_width=sw)
        s.rect(140, 176, 20, 10, 5, fill=CORAL if L["top"] != CORAL else ROSE, stroke=ol(L["top"]), stroke_width=2)
        # head
        s.ellipse(150, 92, 42, 48, fill=L["skin"], stroke=ol(L["skin"]), stroke_width=sw)
        s.path("M106 98 C92 16 208 16 194 98 C184 74 170 62 150 70 C132 60 114 74 106 98Z", fill=L["hair"],
               stroke=ol(L["hair"]), stroke_width=sw, stroke_linejoin="round")
        s.path("M196 70 C236 74 240 130 224 160 C230 120 214 96 196 92Z", fill=L["hair"], stroke=ol(L["hair"]), stroke_width=sw,
               stroke_linejoin="round")
        s.circle(196, 72, 8, fill=CORAL, stroke=DARK[CORAL], stroke_width=2)
    else:
        P("M138 126 H162 V158 H138Z", L["skin"])
        # legs
        P("M112 318 L114 562 H146 L149 330Z", L["legs"])
        P("M151 330 L154 562 H186 L188 318Z", L["legs"])
        P("M106 556 C106 544 146 544 148 556 V574 H104Z", L["shoes"])
        P("M152 556 C154 544 194 544 194 556 V574 H150Z", L["shoes"])
        # arms
        P("M98 160 C82 176 78 240 78 320 C78 336 92 340 98 328 C100 280 104 230 114 200Z", L["top2"])
        P("M202 160 C218 176 222 240 222 320 C222 336 208 340 202 328 C200 280 196 230 186 200Z", L["top2"])
        s.circle(88, 338, 12, fill=L["skin"], stroke=ol(L["skin"]), stroke_width=sw)
        s.circle(212, 338, 12, fill=L["skin"], stroke=ol(L["skin"]), stroke_width=sw)
        # jacket
        P("M100 158 C120 148 180 148 200 158 C206 220 204 290 200 334 H100 C96 290 94 220 100 158Z", L["top"])
        P("M134 152 L150 190 L166 152Z", L["inner"])
        s.path("M150 190 V334", stroke=ol(L["top"]), stroke_width=sw)
        s.path("M146 160 L150 172 L154 160 L152 220 L150 226 L148 220Z", fill=CORAL if L["top"] != CORAL else ROSE,
               stroke=DARK[CORAL], stroke_width=1.5)
        # head
        s.ellipse(150, 90, 42, 48, fill=L["skin"], stroke=ol(L["skin"]), stroke_width=sw)
        s.path("M104 100 C96 60 110 30 150 30 C196 28 210 60 198 102 C194 86 188 76 178 72 L172 86 L160 70 L146 84 L136 68 L124 84 L116 76 C110 84 106 92 104 100Z",
               fill=L["hair"], stroke=ol(L["hair"]), stroke_width=sw, stroke_linejoin="round")
        s.path("M150 30 C156 18 168 14 176 16 C168 22 164 28 166 36Z", fill=L["hair"], stroke=ol(L["hair"]), stroke_width=sw,
               stroke_linejoin="round")
    if not simple:
        # one step of shading: hair gloss
        s.path("M124 52 C136 44 160 44 172 50", fill="none", stroke="#ffffff", stroke_width=5, stroke_linecap="round", opacity=0.35)
        face(s, 92 if female else 90, female, L)
    s.close()


def face(s, cy, female, L):
    """A small, friendly face under the fringe: eyes with a glint, brows, a smile and blush."""
    grey = L["skin"] != SKIN
    iris = "#5b5f6a" if grey else ("#6a4a7a" if female else "#3b3350")
    ink = "#6b6f7a" if grey else "#3a2e3a"
    ey = cy + 14
    for ex in (133, 167):
        s.ellipse(ex, ey, 6, 8, fill=iris, stroke=ink, stroke_width=1.5)
        s.circle(ex - 2, ey - 3, 2.2, fill="#ffffff")
        if female:
            # a lash at the outer corner
            dx = -1 if ex < 150 else 1
            s.path("M%s %s Q%s %s %s %s" % (f(ex + 5 * dx), f(ey - 6), f(ex + 9 * dx), f(ey - 8), f(ex + 11 * dx), f(ey - 5)),
                   fill="none", stroke=ink, stroke_width=2, stroke_linecap="round")
        bx = ex - 8
        s.path("M%s %s Q%s %s %s %s" % (f(bx), f(ey - 12), f(ex), f(ey - 16), f(ex + 8), f(ey - 12)), fill="none",
               stroke=L["hair"] if not grey else ink, stroke_width=3 if not female else 2.4, stroke_linecap="round")
    if not grey:
        for bx in (124, 176):
            s.ellipse(bx, ey + 12, 8, 4.5, fill=CORAL, opacity=0.3)
    s.path("M141 %s Q150 %s 159 %s" % (f(ey + 17), f(ey + 24), f(ey + 17)), fill="none", stroke=ink, stroke_width=2.4,
           stroke_linecap="round")


LOOKS = {
    False: {"top": NAVY, "top2": SHADE[NAVY], "inner": SKY, "legs": SLATE, "shoes": INK, "skin": SKIN, "hair": "#3b3350"},
    True: {"top": CREAM, "top2": SHADE[CREAM], "inner": SKY, "legs": ROSE, "shoes": NAVY, "skin": SKIN, "hair": "#6a4a7a"},
}
GREY = {"top": STONE, "top2": SHADE[STONE], "inner": PAPER, "legs": "#8f939c", "shoes": SLATE, "skin": "#e4ded6", "hair": "#8f939c"}


def sex_figures():
    for female, nm in ((False, "male"), (True, "female")):
        accent = SKY if not female else CORAL
        for look in ("normal", "hover", "chosen", "notchosen"):
            s = SVG(300, 600)
            if look in ("hover", "chosen"):
                g = s.rad(150, 300, 300, [(0, accent, 0.55 if look == "chosen" else 0.35), (0.7, accent, 0.12), (1, accent, 0)])
                s.ellipse(150, 300, 150, 300, fill=g)
            floor = {"normal": (NAVY, 0.25), "hover": (accent, 0.45), "chosen": (accent, 0.7), "notchosen": (SLATE, 0.2)}[look]
            s.ellipse(150, 578, 92, 16, fill=floor[0], opacity=floor[1])
            if look == "chosen":
                s.ellipse(150, 578, 110, 20, fill="none", stroke="#ffd36b", stroke_width=3)
            L = dict(LOOKS[female]) if look != "notchosen" else GREY
            if look in ("hover", "chosen"):
                L = dict(L)
                L["inner"] = "#ffffff" if look == "chosen" else L["inner"]
            draw_figure(s, 150, 8, 0.96, female, None, None, look=L)
            if look == "hover":
                # rim light on the figure's edge
                for x, y, r in ((60, 120, 8), (250, 200, 6), (64, 420, 5)):
                    ic.sparkle(s, x, y, r, CREAM, 0.8)
            if look == "chosen":
                for x, y, r in ((44, 90, 12), (262, 150, 9), (40, 300, 7), (268, 400, 11), (70, 500, 6), (236, 40, 6)):
                    ic.sparkle(s, x, y, r, "#ffd36b", 1)
            save(s, "sex_%s_%s" % (nm, look), "creation: %s figure (SexFigure), %s look" % (nm, {
                "normal": "normal n01", "hover": "hovered n01", "chosen": "chosen n02", "notchosen": "not chosen n03"}[look]))


def sex_sign(s, cx, cy, r, female, col, ol):
    if female:
        s.circle(cx, cy - r * 0.25, r * 0.45, fill="none", stroke=ol, stroke_width=r * 0.2 + 4)
        s.circle(cx, cy - r * 0.25, r * 0.45, fill="none", stroke=col, stroke_width=r * 0.2)
        d = "M%s %s V%s M%s %s H%s" % tuple(f(v) for v in (cx, cy + r * 0.2, cy + r * 0.85, cx - r * 0.3, cy + r * 0.55, cx + r * 0.3))
        ic.stroke2(s, d, r * 0.2, col, ol)
    else:
        c = (cx - r * 0.15, cy + r * 0.15)
        s.circle(c[0], c[1], r * 0.45, fill="none", stroke=ol, stroke_width=r * 0.2 + 4)
        s.circle(c[0], c[1], r * 0.45, fill="none", stroke=col, stroke_width=r * 0.2)
        d = "M%s %s L%s %s M%s %s H%s V%s" % tuple(f(v) for v in (
            c[0] + r * 0.32, c[1] - r * 0.32, cx + r * 0.6, cy - r * 0.6, cx + r * 0.15, cy - r * 0.6, cx + r * 0.6, cy - r * 0.15))
        ic.stroke2(s, d, r * 0.2, col, ol)


def marks():
    for nm, female, col in (("sgk01_mc", False, SKY), ("sgk02_mc", True, CORAL)):
        s = SVG(96, 96)
        s.circle(48, 51, 44, fill=INK, opacity=0.25)
        g = s.lin(0, 4, 0, 92, [(0, LIGHT[col]), (1, SHADE[col])])
        s.circle(48, 48, 44, fill=g, stroke=CREAM, stroke_width=3)
        s.circle(48, 48, 37, fill="none", stroke=DARK[col], stroke_width=1.5, stroke_opacity=0.6)
        sex_sign(s, 48, 48, 34, female, CREAM, DARK[col])
        s.circle(80, 80, 14, fill="#ffd36b", stroke=CREAM, stroke_width=2)
        ic.tick(s, 80, 80, 16, CREAM, "#b9822a", w=3)
        save(s, nm, "creation: selection mark of the %s figure" % ("female" if female else "male"))


def creation_misc():
    s = SVG(300, 56)
    s.rect(1, 5, 298, 50, 14, fill=INK, opacity=0.25)
    s.rect(1, 1, 298, 50, 14, fill=CREAM, stroke=DARK[CREAM], stroke_width=2)
    s.rect(8, 6, 284, 12, 6, fill="#ffffff", opacity=0.6)
    s.rect(16, 40, 268, 2, 1, fill=DARK[CREAM])
    save(s, "name_field", "creation: name entry plate behind sr_txt (ink text, x 16..284)")
    for state in ("normal", "hover"):
        s = SVG(56, 56)
        button(s, 1, 1, 54, 53, TEAL, 16, state)
        ic.dice(s, 28, 26, 32, CREAM, DARK[TEAL], CORAL)
        save(s, "sjxm_btn" + ("_hover" if state == "hover" else ""), "creation: random-name button (dice)" + (" - hover" if state == "hover" else ""))
    # background
    W, H = 1150, 900
    s = SVG(W, H)
    g = s.lin(0, 0, 0, H, [(0, "#cfe6fb"), (0.55, "#e9e0f6"), (1, "#fbe8dc")])
    s.rect(0, 0, W, H, fill=g)
    for k in range(9):
        x = k * 140 - 40
        s.rect(x, 0, 64, 664, fill="#ffffff", opacity=0.12)
    s.rect(0, 664, W, 236, fill=PEACH, opacity=0.55)
    s.rect(0, 660, W, 8, fill=CREAM)
    for cx, col in ((330, SKY), (820, CORAL)):
        gg = s.lin(cx, 0, cx, 684, [(0, "#ffffff", 0), (1, "#ffffff", 0.55)])
        s.poly([(cx - 60, 0), (cx + 60, 0), (cx + 170, 684), (cx - 170, 684)], fill=gg)
        s.ellipse(cx, 684, 170, 30, fill=col, opacity=0.35)
        s.ellipse(cx, 684, 130, 20, fill="#ffffff", opacity=0.5)
    # a dotted divide between the two with a star
    s.line(575, 120, 575, 600, stroke=LAV, stroke_width=3, stroke_dasharray="2 12", stroke_linecap="round")
    ic.star(s, 575, 360, 40, "#ffd36b", "#b9822a")
    rnd = random.Random(7)
    for _ in range(40):
        ic.sparkle(s, rnd.uniform(20, W - 20), rnd.uniform(20, 640), rnd.uniform(3, 8), "#ffffff", rnd.uniform(0.4, 0.9))
    save(s, "create_bg", "creation screen background; spotlights for the figures at x 330 and 820 (feet at y 680), a star between them")


# ---- title -------------------------------------------------------------
def night_sky(s, W, H, seed=3, horizon=None):
    g = s.lin(0, 0, 0, H, [(0, "#1c2947"), (0.45, NAVY), (0.75, "#7d6fb4"), (1, "#f3b7a6")])
    s.rect(0, 0, W, H, fill=g)
    rnd = random.Random(seed)
    for _ in range(int(W * H / 6000)):
        x, y = rnd.uniform(0, W), rnd.uniform(0, H * 0.7)
        s.circle(x, y, rnd.uniform(0.8, 2.2), fill=CREAM, opacity=rnd.uniform(0.3, 0.9))


def skyline(s, W, base, col, seed, lit=True, hmax=200, x0=-10, bottom=None):
    rnd = random.Random(seed)
    x = x0
    x1 = W + 10 if x0 < 0 else W
    pts = [(x0, bottom or base + 40)]
    wins = []
    while x < x1:
        w = min(rnd.uniform(40, 110), x1 - x)
        h = rnd.uniform(50, hmax)
        pts += [(x, base - h), (x + w, base - h)]
        if lit:
            for _ in range(int(w * h / 900)):
                wins.append((rnd.uniform(x + 6, x + w - 12), rnd.uniform(base - h + 10, base - 10)))
        x += w + rnd.uniform(-8, 6)
    pts += [(x1, bottom or base + 40)]
    s.poly(pts, fill=col)
    for wx, wy in wins:
        if rnd.random() < 0.55:
            s.rect(wx, wy, 7, 9, 1, fill="#ffd36b", opacity=rnd.uniform(0.5, 0.95))


def title_bg():
    W, H = 1150, 900
    s = SVG(W, H)
    night_sky(s, W, H, 11)
    g = s.rad(880, 130, 260, [(0, CREAM, 0.35), (1, CREAM, 0)])
    s.circle(880, 130, 260, fill=g)
    s.path(crescent_path(880, 130, 54, 904, 116, 48), fill=CREAM)
    skyline(s, W, 800, "#3a3f6e", 5, lit=False, hmax=260)
    skyline(s, W, 860, "#242b4d", 9, lit=True, hmax=180)
    s.rect(0, 860, W, 40, fill="#1a1f38")
    save(s, "title_bg", "title screen background (night city, moon top right)")


def title_art():
    W, H = 620, 860
    s = SVG(W, H)
    # the key visual: the star-dust studio tower under a huge crescent, ringed by the title's orbit
    g = s.lin(0, 0, 0, H, [(0, "#1f2d52"), (0.5, "#46508f"), (0.78, "#9a86c4"), (1, "#f2b3a8")])
    s.path(rr(10, 10, W - 20, H - 20, 40), fill=g, stroke=CREAM, stroke_width=3)
    rnd = random.Random(21)
    for _ in range(90):
        s.circle(rnd.uniform(30, W - 30), rnd.uniform(30, 600), rnd.uniform(0.8, 2.4), fill=CREAM, opacity=rnd.uniform(0.3, 0.9))
    for x, y, r in ((70, 90, 9), (540, 420, 7), (90, 470, 6), (480, 70, 6)):
        ic.sparkle(s, x, y, r, CREAM, 0.9)
    # moon glow, then the back half of the orbit ring
    gm = s.rad(300, 250, 230, [(0, CREAM, 0.35), (1, CREAM, 0)])
    s.circle(300, 250, 230, fill=gm)
    ring = dict(cx=305, cy=300, rx=270, ry=78)
    rot = "rotate(-14 305 300)"
    s.path("M35 300 A270 78 0 0 1 575 300", fill="none", stroke=LAV, stroke_width=14, stroke_opacity=0.55, transform=rot)
    s.path("M35 300 A270 78 0 0 1 575 300", fill="none", stroke=CREAM, stroke_width=3, stroke_opacity=0.8, transform=rot)
    # crescent moon with one step of shade
    s.path(crescent_path(300, 250, 170, 362, 204, 150), fill=CREAM, stroke=DARK[CREAM], stroke_width=2.5)
    s.path(crescent_path(300, 250, 170, 346, 216, 162), fill=SHADE[CREAM])
    for x, y, r in ((190, 300, 14), (220, 360, 9), (168, 232, 7)):
        s.circle(x, y, r, fill=DARK[CREAM], opacity=0.35)
    # soft clouds
    for cx, cy, sc, col, op in ((120, 520, 1.0, LAV, 0.7), (500, 560, 1.2, "#c9b9ee", 0.7), (300, 610, 1.4, "#d9c6ea", 0.8)):
        s.open(transform="translate(%s %s) scale(%s)" % (cx, cy, sc))
        s.path("M-90 20 C-96 -4 -66 -16 -50 -6 C-44 -34 -4 -40 8 -14 C20 -30 56 -26 58 -2 C84 -6 98 14 86 20Z",
               fill=col, opacity=op)
        s.close()
    # the front half of the ring, with the title swoosh and its star riding on it
    s.path("M575 300 A270 78 0 0 1 35 300", fill="none", stroke=CORAL, stroke_width=16, stroke_linecap="round", transform=rot)
    s.path("M575 300 A270 78 0 0 1 35 300", fill="none", stroke="#ffad9c", stroke_width=6, stroke_linecap="round", transform=rot)
    s.path("M575 300 A270 78 0 0 1 35 300", fill="none", stroke=DARK[CORAL], stroke_width=2, stroke_dasharray="1 14",
           stroke_linecap="round", transform=rot)
    s.path("M555 318 A250 62 0 0 1 55 318", fill="none", stroke=DARK[SKY], stroke_width=9, stroke_linecap="round", transform=rot)
    s.path("M555 318 A250 62 0 0 1 55 318", fill="none", stroke=SKY, stroke_width=5, stroke_linecap="round", transform=rot)
    ic.star(s, 566, 236, 80, "#ffd36b", "#b9822a")
    ic.sparkle(s, 566, 236, 14, "#ffffff")
    # the studio tower
    s.path("M190 800 V530 L236 478 H384 L430 530 V800Z", fill="#2a3158", stroke="#171c36", stroke_width=3, stroke_linejoin="round")
    s.path("M236 478 L310 430 L384 478Z", fill=ROSE, stroke=DARK[ROSE], stroke_width=3, stroke_linejoin="round")
    s.path("M250 478 L310 440 L330 452", fill="none", stroke=LIGHT[ROSE], stroke_width=3, stroke_linecap="round")
    s.path("M310 430 V392", stroke=STONE, stroke_width=3)
    s.path(sparkle_path(310, 384, 18), fill="#ffd36b", stroke="#b9822a", stroke_width=1.5)
    s.path("M190 530 H430 V566 H190Z", fill="#343c6c", stroke="#171c36", stroke_width=2)
    s.circle(310, 548, 15, fill=CREAM, stroke="#171c36", stroke_width=2)
    s.path(sparkle_path(310, 548, 11), fill=CORAL)
    for r in range(7):
        for c in range(5):
            x, y = 214 + c * 40, 584 + r * 30
            lit = (r * 7 + c * 3) % 5 != 0
            s.rect(x, y, 26, 18, 3, fill="#ffd36b" if lit else "#1f2546", opacity=0.92 if lit else 1)
            if lit:
                s.rect(x + 2, y + 2, 10, 5, 2, fill="#fff2c2", opacity=0.8)
    s.rect(190, 530, 240, 270, fill="#171c36", opacity=0.0)
    s.path("M190 530 V800 H214 V540Z", fill="#171c36", opacity=0.35)
    # lower city, the street and two lamps
    skyline(s, W - 22, 800, "#323968", 14, lit=True, hmax=130, x0=22, bottom=800)
    s.path("M10 790 H610 V810 A40 40 0 0 1 570 850 H50 A40 40 0 0 1 10 810Z", fill="#20264a")
    s.path("M10 812 Q310 770 610 812 V810 A40 40 0 0 1 570 850 H50 A40 40 0 0 1 10 810Z", fill="#2b2f55")
    for x in (110, 510):
        s.path("M%s 800 V700" % x, stroke="#171c36", stroke_width=5)
        gl = s.rad(x, 696, 46, [(0, "#ffd36b", 0.5), (1, "#ffd36b", 0)])
        s.circle(x, 696, 46, fill=gl)
        s.circle(x, 696, 9, fill="#fff2c2", stroke="#171c36", stroke_width=2)
    # petals drifting
    for _ in range(14):
        x, y = rnd.uniform(40, 580), rnd.uniform(380, 780)
        s.ellipse(x, y, 5, 2.6, fill=[PEACH, ROSE, CREAM][_ % 3], opacity=0.85,
                  transform="rotate(%s %s %s)" % (f(rnd.uniform(0, 180)), f(x), f(y)))
    s.path(rr(24, 24, W - 48, H - 48, 30), fill="none", stroke=LAV, stroke_width=1.5, stroke_opacity=0.6)
    s.path(rr(10, 10, W - 20, H - 20, 40), fill="none", stroke=CREAM, stroke_width=3)
    save(s, "chuyin_mc", "title key visual chuyin_mc (studio tower, crescent, the title's orbit rings with their star; no letters)")

    s = SVG(W, H)
    g = s.rad(310, 250, 260, [(0, CREAM, 0.35), (0.6, CREAM, 0.08), (1, CREAM, 0)])
    s.circle(310, 250, 260, fill=g)
    g = s.rad(310, 640, 220, [(0, "#ffd36b", 0.3), (1, "#ffd36b", 0)])
    s.circle(310, 640, 220, fill=g)
    save(s, "chuyin_glow", "title key visual overlay 1: moon and window glow (fade / pulse it)")

    s = SVG(W, H)
    rnd = random.Random(5)
    for _ in range(16):
        ic.sparkle(s, rnd.uniform(40, W - 40), rnd.uniform(40, 520), rnd.uniform(5, 13), CREAM, rnd.uniform(0.6, 1))
    s.path("M120 120 L250 60", stroke=CREAM, stroke_width=3, stroke_linecap="round", opacity=0.8)
    s.path("M60 150 L120 120", stroke=CREAM, stroke_width=1.5, stroke_linecap="round", opacity=0.4)
    ic.sparkle(s, 250, 60, 10, "#ffffff")
    save(s, "chuyin_stars", "title key visual overlay 2: twinkles and a shooting star (move / scale it)")


def menu():
    for state in ("normal", "hover"):
        s = SVG(260, 64)
        s.rect(2, 6, 256, 58, 16, fill=INK, opacity=0.3)
        if state == "normal":
            g = s.lin(0, 0, 0, 60, [(0, "#3e5488"), (1, NAVY)])
            s.rect(1, 1, 258, 58, 16, fill=g, fill_opacity=0.88, stroke=CREAM, stroke_width=2)
        else:
            g = s.lin(0, 0, 0, 60, [(0, "#ffad9c"), (0.6, CORAL), (1, SHADE[CORAL])])
            s.rect(1, 1, 258, 58, 16, fill=g, stroke=CREAM, stroke_width=2)
        s.rect(14, 5, 232, 14, 7, fill="#ffffff", opacity=0.16 if state == "normal" else 0.3)
        for x in (20, 240):
            s.poly([(x, 22), (x + 8, 30), (x, 38), (x - 8, 30)], fill=CREAM if state == "normal" else "#ffffff",
                   opacity=0.7 if state == "normal" else 1)
        save(s, "menu_row" + ("_hover" if state == "hover" else ""), "title menu row plate" + (" - hover" if state == "hover" else "; word centred"))
    s = SVG(40, 40)
    s.path("M2 20 H14", stroke=CREAM, stroke_width=3, stroke_linecap="round", opacity=0.6)
    s.path("M6 12 H14 M6 28 H14", stroke=CREAM, stroke_width=2, stroke_linecap="round", opacity=0.4)
    s.path(star_path(26, 20, 13, 5.5, rot=0), fill="#ffd36b", stroke="#b9822a", stroke_width=2, stroke_linejoin="round")
    s.circle(24, 17, 2.5, fill="#ffffff", opacity=0.8)
    save(s, "ants_mc", "title menu pointer (star), stands left of the hovered row")


# ---- boot and logo ---------------------------------------------------------
def boot():
    s = SVG(600, 24)
    s.rect(0, 1, 600, 23, 11.5, fill=INK, opacity=0.3)
    s.rect(1, 1, 598, 21, 10.5, fill=NAVY, fill_opacity=0.85, stroke=CREAM, stroke_width=2)
    save(s, "jzz_track", "preloader bar track")
    s = SVG(600, 24)
    g = s.lin(0, 0, 600, 0, [(0, ROSE), (0.6, CORAL), (1, PEACH)])
    s.rect(4, 4, 592, 15, 7.5, fill=g)
    s.rect(8, 6, 584, 5, 2.5, fill="#ffffff", opacity=0.45)
    save(s, "jzz_fill", "preloader bar fill jzz_mc (scale it horizontally from its left edge; sits on the track)")

    s = SVG(360, 360)
    c = 180
    g = s.rad(c, c, 178, [(0, "#3e5488"), (0.8, NAVY), (1, DARK[NAVY])])
    s.circle(c, c, 172, fill=g, stroke=CREAM, stroke_width=4)
    s.circle(c, c, 156, fill="none", stroke=LAV, stroke_width=2, stroke_dasharray="2 8", stroke_linecap="round")
    # spiral of star dust
    for k in range(60):
        t = k / 60.0
        a = t * 4.2 * math.pi
        r = 20 + t * 120
        s.circle(c + r * math.cos(a), c + r * math.sin(a), 1.2 + 4 * (1 - t), fill=[CREAM, SKY, PEACH, LAV][k % 4], opacity=0.35 + 0.6 * (1 - t))
    s.path(sparkle_path(c, c, 92, 0.2), fill="#ffd36b", stroke="#b9822a", stroke_width=3, stroke_linejoin="round")
    s.path(sparkle_path(c, c, 50, 0.2), fill=CREAM)
    s.path(sparkle_path(c + 86, c - 78, 24, 0.22), fill=CORAL)
    s.path(sparkle_path(c - 92, c + 70, 16, 0.22), fill=SKY)
    s.circle(c, c, 10, fill="#ffffff")
    save(s, "logo_mc", "studio logo emblem (star dust swirl, no letters)")

    s = SVG(360, 360)
    g = s.lin(0, 0, 140, 0, [(0, "#ffffff", 0), (0.5, "#ffffff", 0.85), (1, "#ffffff", 0)])
    s.poly([(60, 0), (120, 0), (80, 360), (20, 360)], fill=g)
    g = s.lin(120, 0, 180, 0, [(0, "#ffffff", 0), (0.5, "#ffffff", 0.5), (1, "#ffffff", 0)])
    s.poly([(132, 0), (152, 0), (112, 360), (92, 360)], fill=g)
    save(s, "fgp_mc", "logo glint: a light streak; sweep its x across the logo (frames 1..60), e.g. from -200 to +360")

    s = SVG(160, 160)
    s.rect(4, 8, 152, 150, 28, fill=INK, opacity=0.3)
    s.rect(3, 3, 154, 150, 28, fill=NAVY, fill_opacity=0.9, stroke=CREAM, stroke_width=3)
    s.rect(14, 14, 132, 128, 20, fill="none", stroke=LAV, stroke_width=1.5, stroke_opacity=0.5)
    ic.warning(s, 80, 82, 110)
    ic.heart(s, 124, 124, 26)
    save(s, "fh_mc", "content-warning sign (warning triangle)")

    for state in ("normal", "hover"):
        s = SVG(120, 48)
        s.rect(1, 5, 118, 43, 22, fill=INK, opacity=0.3)
        fill = NAVY if state == "normal" else CORAL
        s.rect(1, 1, 118, 44, 22, fill=fill, fill_opacity=0.85 if state == "normal" else 1, stroke=CREAM, stroke_width=2)
        ic.ffwd(s, 98, 23, 20, CREAM, DARK[fill])
        save(s, "tiao_btn" + ("_hover" if state == "hover" else ""), "skip-the-opening button (fast forward at the right; word centred, x 28..84)" + (" - hover" if state == "hover" else ""))


def build():
    boot(); title_bg(); title_art(); menu()
    sex_figures(); marks(); creation_misc()
