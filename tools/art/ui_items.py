"""The eight shop items, each drawn in a 100 x 100 box."""

import math
from ui_lib import *
import ui_icons as ic

NAMES = {1: "blue-rose necklace 蓝玫瑰项链", 2: "handbag 手提包", 3: "fine gift box 精致礼盒",
         4: "warrior figurine 战士玩偶", 5: "chocolates 费丽罗", 6: "energy drink 妹汁",
         7: "heart pendant 心形吊坠", 8: "blue-rose bouquet 蓝玫瑰花束"}

BLUE, BLUE_D, BLUE_L = "#6f9fe8", "#3d63a8", "#b7d2ff"
GOLD, GOLD_D, GOLD_L = "#ffd36b", "#b9822a", "#fff0b8"
LEAF, LEAF_D = TEAL, DARK[TEAL]


def rose(s, cx, cy, r, col=BLUE, dk=BLUE_D, lt=BLUE_L):
    s.circle(cx, cy, r, fill=col, stroke=dk, stroke_width=2)
    s.path("M%s %s A%s %s 0 1 1 %s %s" % tuple(f(v) for v in (cx - r * 0.55, cy + r * 0.1, r * 0.6, r * 0.6, cx + r * 0.5, cy + r * 0.3)),
           fill="none", stroke=dk, stroke_width=1.8, stroke_linecap="round")
    s.path("M%s %s A%s %s 0 1 0 %s %s" % tuple(f(v) for v in (cx + r * 0.3, cy - r * 0.25, r * 0.3, r * 0.3, cx - r * 0.2, cy)),
           fill="none", stroke=dk, stroke_width=1.6, stroke_linecap="round")
    s.ellipse(cx - r * 0.35, cy - r * 0.45, r * 0.3, r * 0.16, fill=lt, opacity=0.8)


def leaf(s, x, y, ang, L=14):
    s.open(transform="rotate(%s %s %s)" % (f(ang), f(x), f(y)))
    s.path("M%s %s Q%s %s %s %s Q%s %s %s %sZ" % tuple(f(v) for v in (x, y, x + L * 0.5, y - L * 0.4, x + L, y, x + L * 0.5, y + L * 0.4, x, y)),
           fill=LEAF, stroke=LEAF_D, stroke_width=1.5)
    s.close()


def draw(s, k):
    if k == 1:  # blue-rose necklace
        s.path("M18 16 C18 60 40 70 50 72 C60 70 82 60 82 16", fill="none", stroke=GOLD_D, stroke_width=4.5, stroke_linecap="round")
        s.path("M18 16 C18 60 40 70 50 72 C60 70 82 60 82 16", fill="none", stroke=GOLD, stroke_width=2.5, stroke_linecap="round", stroke_dasharray="3 3")
        leaf(s, 40, 70, 200, 16); leaf(s, 60, 70, -20, 16)
        rose(s, 50, 76, 14)
        s.circle(50, 94, 3.5, fill=BLUE_L, stroke=BLUE_D, stroke_width=1.5)
    elif k == 2:  # handbag
        s.path("M34 40 C34 14 66 14 66 40", fill="none", stroke=DARK[ROSE], stroke_width=7, stroke_linecap="round")
        s.path("M34 40 C34 14 66 14 66 40", fill="none", stroke=ROSE, stroke_width=3.5, stroke_linecap="round")
        s.path("M16 40 H84 L90 88 Q90 92 86 92 H14 Q10 92 10 88Z", fill=CORAL, stroke=DARK[CORAL], stroke_width=2.5, stroke_linejoin="round")
        s.path("M16 40 H84 L86 56 Q50 66 14 56Z", fill=ROSE, stroke=DARK[ROSE], stroke_width=2, stroke_linejoin="round")
        s.rect(44, 54, 12, 12, 3, fill=GOLD, stroke=GOLD_D, stroke_width=1.5)
        s.rect(20, 70, 22, 6, 3, fill="#ffffff", opacity=0.35)
    elif k == 3:  # gift box
        s.rect(14, 44, 72, 48, 4, fill=LAV, stroke=DARK[LAV], stroke_width=2.5)
        s.rect(14, 44, 72, 10, fill=SHADE[LAV])
        s.rect(10, 32, 80, 16, 4, fill=LIGHT[LAV], stroke=DARK[LAV], stroke_width=2.5)
        s.rect(44, 32, 12, 60, fill=CORAL, stroke=DARK[CORAL], stroke_width=2)
        for sg in (-1, 1):
            s.path("M50 32 C%s 8 %s 14 %s 26 C%s 32 %s 32 50 32Z" % (f(50 + 26 * sg), f(50 + 34 * sg), f(50 + 30 * sg), f(50 + 26 * sg), f(50 + 12 * sg)),
                   fill=CORAL, stroke=DARK[CORAL], stroke_width=2, stroke_linejoin="round")
        s.circle(50, 30, 6, fill=ROSE, stroke=DARK[CORAL], stroke_width=2)
        ic.sparkle(s, 76, 70, 6, CREAM, 0.9)
    elif k == 4:  # warrior figurine
        s.ellipse(50, 90, 30, 7, fill=STONE, stroke=DARK[STONE], stroke_width=2)
        s.rect(32, 78, 36, 12, 3, fill=SLATE, stroke=DARK[SLATE], stroke_width=2)
        # sword
        s.path("M74 18 L80 22 L60 64 L56 62Z", fill="#e8eef6", stroke=SLATE, stroke_width=1.5, stroke_linejoin="round")
        s.rect(52, 58, 14, 5, 2, fill=GOLD, stroke=GOLD_D, stroke_width=1.2, transform="rotate(-25 59 60)")
        # body & cape
        s.path("M36 46 L30 80 H70 L64 46Z", fill=ROSE, stroke=DARK[ROSE], stroke_width=2, stroke_linejoin="round")
        s.path("M40 44 H60 L62 76 H38Z", fill=SKY, stroke=DARK[SKY], stroke_width=2, stroke_linejoin="round")
        s.rect(38, 60, 24, 5, fill=GOLD, stroke=GOLD_D, stroke_width=1)
        s.circle(50, 34, 13, fill=SKIN, stroke=DARK[SKIN], stroke_width=2)
        s.path("M36 32 C36 16 64 16 64 32 L60 28 L50 30 L40 28Z", fill="#c9d3e0", stroke=SLATE, stroke_width=2, stroke_linejoin="round")
        s.path("M50 17 L52 8 L56 16", fill=CORAL, stroke=DARK[CORAL], stroke_width=1.5)
        for x in (45, 55):
            s.rect(x - 1.5, 33, 3, 5, 1.5, fill=INK)
        s.path("M46 41 Q50 43 54 41", fill="none", stroke=DARK[SKIN], stroke_width=1.5, stroke_linecap="round")
        s.circle(66, 64, 5, fill=SKIN, stroke=DARK[SKIN], stroke_width=1.5)
    elif k == 5:  # gold-wrapped chocolates in a box
        s.path("M10 54 H90 L84 92 H16Z", fill="#7b4a3a", stroke="#4e2c22", stroke_width=2.5, stroke_linejoin="round")
        s.path("M10 54 H90 L88 64 H12Z", fill="#95604c")
        for x, y in ((30, 44), (50, 40), (70, 44), (40, 60), (60, 60)):
            s.circle(x, y, 12, fill=GOLD, stroke=GOLD_D, stroke_width=2)
            s.path("M%s %s L%s %s L%s %s" % tuple(f(v) for v in (x - 7, y - 2, x, y + 3, x + 7, y - 2)), fill="none", stroke=GOLD_D, stroke_width=1.2)
            s.ellipse(x - 4, y - 5, 4, 2.5, fill=GOLD_L, opacity=0.9)
        s.rect(30, 74, 40, 10, 5, fill=CREAM, stroke="#4e2c22", stroke_width=1.5)
    elif k == 6:  # mysterious drink
        s.path("M38 10 H62 V24 C62 30 76 34 76 50 V86 Q76 92 70 92 H30 Q24 92 24 86 V50 C24 34 38 30 38 24Z",
               fill=LIGHT[LAV], stroke=DARK[LAV], stroke_width=2.5, stroke_linejoin="round")
        s.path("M27 56 H73 V86 Q73 89 70 89 H30 Q27 89 27 86Z", fill=ROSE)
        s.path("M27 56 Q38 50 50 56 Q62 62 73 56 V62 H27Z", fill=LIGHT[ROSE])
        s.rect(36, 6, 28, 10, 3, fill=CORAL, stroke=DARK[CORAL], stroke_width=2)
        s.path(heart_p(50, 72, 16), fill=CREAM, opacity=0.95)
        s.rect(31, 34, 6, 20, 3, fill="#ffffff", opacity=0.5)
        for x, y, r in ((44, 66, 2), (60, 80, 2.5), (36, 80, 1.8)):
            s.circle(x, y, r, fill="#ffffff", opacity=0.7)
    elif k == 7:  # heart pendant
        s.path("M22 10 C26 36 40 44 50 46 C60 44 74 36 78 10", fill="none", stroke=GOLD_D, stroke_width=4, stroke_linecap="round")
        s.path("M22 10 C26 36 40 44 50 46 C60 44 74 36 78 10", fill="none", stroke=GOLD, stroke_width=2, stroke_linecap="round")
        s.circle(50, 48, 4, fill="none", stroke=GOLD_D, stroke_width=2.5)
        s.path(heart_p(50, 72, 52), fill=GOLD, stroke=GOLD_D, stroke_width=2.5, stroke_linejoin="round")
        s.path(heart_p(50, 72, 36), fill=ROSE, stroke=DARK[ROSE], stroke_width=2)
        s.ellipse(42, 64, 5, 3, fill="#ffffff", opacity=0.7, transform="rotate(-35 42 64)")
        ic.sparkle(s, 80, 56, 7, GOLD_L)
        ic.sparkle(s, 20, 76, 5, GOLD_L)
    elif k == 8:  # blue-rose bouquet
        for a, L in ((-30, 38), (-10, 42), (14, 42), (34, 36)):
            r = math.radians(a - 90)
            s.line(50, 78, 50 + L * math.cos(r), 78 + L * math.sin(r), stroke=LEAF_D, stroke_width=3)
        leaf(s, 26, 46, 200, 16); leaf(s, 74, 46, -20, 16)
        for x, y, r in ((32, 40, 12), (68, 40, 12), (50, 28, 13), (42, 52, 11), (60, 52, 11)):
            rose(s, x, y, r)
        s.path("M30 62 H70 L58 94 H42Z", fill=PEACH, stroke=DARK[PEACH], stroke_width=2.5, stroke_linejoin="round")
        s.path("M30 62 L40 94 H42 L36 62Z", fill=SHADE[PEACH])
        s.path("M50 76 C40 68 36 80 46 80 M50 76 C60 68 64 80 54 80", fill="none", stroke=CORAL, stroke_width=3, stroke_linecap="round")
        s.circle(50, 77, 3.5, fill=ROSE)


def heart_p(cx, cy, z):
    return ic.heart_path(cx, cy, z)
