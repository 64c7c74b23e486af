"""The thirteen ending pictures (looking back on the two days) and the cover.
Each is one of the game's places, drawn in a warm remembered light, with the
people of the story as small simple figures."""

from bg_lib import *
from bg_parts import *

ENDINGS = {}


def ending(label, mood=MEMORY):
    def deco(fn):
        def make():
            p = Pic(mood)
            fn(p)
            vignette(p)
            return p
        ENDINGS[label] = make
        return fn
    return deco


def vignette(p):
    edge = "#2b2730" if p.mood.name in ("night", "late") else "#6b4f6a"
    g = p.rad(575, 420, 760, [(0, edge, 0), (0.62, edge, 0), (1, edge, 0.45)])
    p.rect(0, 0, W, H, g, stroke=False)


def heart(p, x, y, s, col=ROSE):
    p.path("M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z" % (
        f(x), f(y + 18 * s), f(x - 30 * s), f(y - 4 * s), f(x - 14 * s), f(y - 26 * s), f(x), f(y - 10 * s),
        f(x + 14 * s), f(y - 26 * s), f(x + 30 * s), f(y - 4 * s), f(x), f(y + 18 * s)), col, sw=2)


def sparkle(p, x, y, r, col="#fff6c8", op=0.9):
    p.poly(star(x, y, r, r * 0.35, 4), "=" + col, stroke=False, op=op)


@ending("01")
def arrival(p):
    """Arriving at the studio for the interview."""
    company_front(p)
    figure(p, 575, 980, 1.5, "me", back=True)
    for x, y in ((400, 200), (760, 160), (880, 300)):
        sparkle(p, x, y, 16)


@ending("02")
def meeting_rcpn(p):
    """The receptionist behind the front desk."""
    reception_wall(p)
    p.rect(-3, 608, W + 6, H, "#d2c4b2")
    plant(p, 90, 640, 1.5)
    plant(p, 1060, 640, 1.4)
    figure(p, 575, 640, 1.05, "rcpn", arm="wave")
    reception_desk(p)
    figure(p, 230, 1010, 1.35, "me", back=True)
    heart(p, 700, 250, 1.0)


@ending("03")
def interview(p):
    """The interview with the lead planner."""
    meeting_room(p)
    figure(p, 820, 640, 0.95, "ldpl")
    meeting_table(p)
    figure(p, 330, 1040, 1.5, "me", back=True)
    sparkle(p, 720, 260, 18)


@ending("04", DUSK)
def road_home(p):
    """Walking home at dusk with the tester."""
    lane_scene(p)
    figure(p, 500, 800, 0.95, "me", back=True)
    figure(p, 640, 805, 1.0, "tstr", back=True, arm="wave")


@ending("05")
def store_night(p):
    """The shopkeeper's supermarket on the first night."""
    supermarket(p)
    figure(p, 230, 600, 0.9, "grcr", arm="wave")
    p.rect(-3, 560, 300, 200, "#e0c9a8")
    p.rect(-3, 540, 310, 24, "#f4f1ec")
    p.rect(160, 470, 110, 74, INK, rx=6)
    p.rect(172, 480, 86, 40, "=#9fd3ff", stroke=False)
    figure(p, 640, 1000, 1.35, "me", back=True)
    p.glow(575, 100, 500, LAMP, 0.25)


@ending("06", NIGHT)
def night_home(p):
    """The first night at home, looking out of the window."""
    home(p)
    figure(p, 530, 900, 1.25, "me", back=True)


@ending("07", MORNING)
def cat(p):
    """The cat in the cardboard box on the way to work."""
    cat_box(p)
    figure(p, 1000, 1000, 1.3, "rcpn", arm="wave")
    heart(p, 575, 200, 1.4)
    heart(p, 660, 150, 0.8, CORAL)


@ending("08", MORNING)
def drive(p):
    """A lift to work in the receptionist's car."""
    car_interior(p)
    sparkle(p, 600, 168, 30)
    for x, y in ((300, 150), (820, 200)):
        sparkle(p, x, y, 14)


@ending("09")
def studio_work(p):
    """The studio at work: the team at their desks."""
    studio(p)
    figure(p, 330, 660, 0.8, "plnr", arm="wave")
    figure(p, 575, 650, 0.8, "ldpl")
    figure(p, 820, 660, 0.8, "boss")
    # the protagonist at the old computer in front
    desk(p, 380, 760, 390, 22, "#e0c9a8", legs=150)
    p.rect(470, 640, 140, 120, "#e6dcc4", rx=12)
    p.rect(486, 654, 108, 80, "=#3b5a6a", stroke=False, rx=10)
    figure(p, 680, 1060, 1.2, "me", back=True)


@ending("10")
def shop(p):
    """Shopping with the receptionist."""
    shop_interior(p)
    figure(p, 430, 600, 1.0, "rcpn", arm="wave")
    figure(p, 720, 600, 1.0, "me")
    p.rect(-3, 560, W + 6, 40, "#e0c9a8")
    p.rect(-3, 596, W + 6, H, "#c8a98a")
    for x, y in ((575, 180), (320, 260), (830, 240)):
        sparkle(p, x, y, 16)


@ending("11")
def field(p):
    """The concept artist's sunflower field."""
    sunflower_field(p)
    figure(p, 520, 700, 0.85, "artr")
    # her easel
    p.pline([(640, 690), (690, 430), (740, 690)], "#a8876a", sw=8)
    p.rect(630, 420, 120, 150, "#ffffff")
    p.circle(670, 470, 18, "#ffd86b", sw=2)
    p.rect(650, 520, 80, 30, "#7cc48a", sw=2)


@ending("12", NIGHT)
def fight(p):
    """The fight in the internet café."""
    net_cafe(p)
    figure(p, 400, 760, 1.15, "me", arm="up")
    figure(p, 760, 760, 1.25, "thug", back=True)
    p.poly(star(585, 380, 110, 45, 9), "=#ffd86b", stroke="=#ff8f7a", sw=5)
    p.poly(star(585, 380, 60, 26, 9), "=#fff6e8", stroke=False)
    for a in range(0, 360, 45):
        import math as _m
        x1, y1 = 585 + 140 * _m.cos(_m.radians(a)), 380 + 140 * _m.sin(_m.radians(a))
        x2, y2 = 585 + 200 * _m.cos(_m.radians(a)), 380 + 200 * _m.sin(_m.radians(a))
        p.line(x1, y1, x2, y2, "=#fff6e8", sw=6, op=0.8)


@ending("13", DUSK)
def team(p):
    """The whole team together in front of the studio."""
    company_front(p)
    people = ["artr", "boss", "ldpl", "me", "rcpn", "plnr", "tstr", "grcr"]
    for i, who in enumerate(people):
        x = 130 + i * 127
        figure(p, x, 830 + (i % 2) * 20, 0.95, who, arm="up" if who in ("plnr", "tstr", "me") else "wave" if who in ("rcpn", "grcr") else None)
    for x, y in ((150, 150), (330, 90), (820, 110), (1000, 170), (575, 60)):
        sparkle(p, x, y, 18, "#ffe9a0")


@ending("cover", LATE)
def cover(p):
    """A calm night over the city, the studio's tower asleep."""
    sky(p, 0, 700, seed=131)
    skyline(p, 640, seed=132, hmin=80, hmax=240, tone="#2c3e66")
    company_tower(p, 500, 300, 150, 700)
    r = rng(133)
    x = -10
    while x < W:
        w = 90 + r() * 80
        h = 60 + r() * 120
        if not (470 < x + w and x < 680):
            p.rect(x, 700 - h, w, h + 4, "#3a4a78", stroke=False)
            for k in range(int(h / 40)):
                if r() < 0.5:
                    p.rect(x + 16 + r() * (w - 30), 700 - h + 14 + k * 36, 10, 14, "=" + LAMP, stroke=False, op=0.8)
        x += w + 4
    p.rect(-3, 700, W + 6, H, "=#0f1630", stroke=False)
    p.rect(-3, 700, W + 6, 4, "=#2c3e66", stroke=False)
