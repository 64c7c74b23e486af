"""Panels: title information panels, help pages, save panel and slot cards,
settings box, shop, and the ending's affinity readout."""

import math
from ui_lib import *
import ui_icons as ic
import ui_items


# ---- small round buttons -------------------------------------------------
def round_btn(s, cx, cy, r, col, ring=CREAM, hover=False):
    s.circle(cx, cy + 3, r, fill=INK, opacity=0.3)
    base = LIGHT.get(col, col) if hover else col
    g = s.lin(0, cy - r, 0, cy + r, [(0, LIGHT.get(base, base)), (0.6, base), (1, SHADE.get(col, col))])
    s.circle(cx, cy, r, fill=g, stroke=ring, stroke_width=2)
    s.ellipse(cx, cy - r * 0.45, r * 0.62, r * 0.3, fill="#ffffff", opacity=0.22)


def panel_buttons():
    for state in ("normal", "hover"):
        h = state == "hover"
        sfx = "_hover" if h else ""
        s = SVG(64, 64)
        round_btn(s, 32, 31, 29, CORAL, hover=h)
        ic.back(s, 32, 31, 32, CREAM, DARK[CORAL])
        save(s, "exit_btn" + sfx, "panel back button exit_btn (u-turn arrow)" + (" - hover" if h else ""))
        for nm, left in (("fyz_btn", True), ("fyy_btn", False)):
            s = SVG(56, 56)
            round_btn(s, 28, 27, 25, NAVY if not h else TEAL)
            ic.triangle(s, 28 + (-2 if left else 2), 27, 26, CREAM, DARK[NAVY] if not h else DARK[TEAL], left=left)
            save(s, nm + sfx, "page arrow %s (%s)" % (nm, "previous" if left else "next") + (" - hover" if h else ""))
        for nm, left in (("lhz_btn", True), ("lhy_btn", False)):
            s = SVG(44, 44)
            round_btn(s, 22, 21, 19, LAV if not h else CORAL, ring=CREAM)
            ic.chevron(s, 22 + (-1 if left else 1), 21, 20, CREAM, DARK[LAV] if not h else DARK[CORAL], left=left)
            save(s, nm + sfx, "roster portrait arrow %s (%s pose)" % (nm, "previous" if left else "next") + (" - hover" if h else ""))
        s = SVG(48, 48)
        round_btn(s, 24, 23, 21, ROSE, hover=h)
        ic.cross(s, 24, 23, 24, CREAM, DARK[ROSE])
        save(s, "btn_close" + sfx, "close button (cross): save panel lk_btn, settings qx_btn" + (" - hover" if h else ""))


def panel_plate():
    W, H = 1000, 760
    s = SVG(W, H)
    navy_plate(s, 0, 0, W, H - 6, 16)
    # header band and a divider for the name / sex / job line
    g = s.lin(0, 20, 0, 110, [(0, LIGHT[NAVY], 0.6), (1, NAVY, 0.2)])
    s.rect(20, 20, W - 40, 96, 12, fill=g)
    s.line(40, 124, W - 40, 124, stroke=CREAM, stroke_width=1.5, stroke_opacity=0.55)
    for x in (40, W - 40):
        s.poly([(x, 118), (x + 6, 124), (x, 130), (x - 6, 124)], fill=CORAL)
    # corner ornaments
    for cx, cy, sx, sy in ((20, 20, 1, 1), (W - 20, 20, -1, 1), (20, H - 26, 1, -1), (W - 20, H - 26, -1, -1)):
        d = "M%s %s V%s M%s %s H%s" % tuple(f(v) for v in (cx, cy + 40 * sy, cy, cx, cy, cx + 40 * sx))
        s.path(d, fill="none", stroke=CORAL, stroke_width=3, stroke_linecap="round")
        s.circle(cx + 10 * sx, cy + 10 * sy, 3, fill=CREAM, opacity=0.8)
    for x, y, r, op in ((930, 180, 6, .35), (960, 240, 3.5, .3), (70, 690, 5, .3), (110, 660, 3, .25), (500, 705, 4, .25)):
        ic.sparkle(s, x, y, r, CREAM, op)
    save(s, "zzbg_mc", "shared panel plate zzbg_mc (roster, production, help, title load); header band y 20..116")


def team_picture(weary):
    """The production panel's picture (our team at the desk) and, for kb_mc, the same team
    on draft seven."""
    s = SVG(320, 300)
    s.rect(4, 10, 312, 286, 20, fill=INK, opacity=0.25)
    s.rect(2, 4, 316, 286, 20, fill=PAPER, stroke=DARK[PAPER], stroke_width=2.5)
    if weary:
        g = s.rad(160, 150, 170, [(0, "#ffffff", 0.8), (1, LAV, 0.55)])
    else:
        g = s.rad(160, 150, 170, [(0, "#ffffff", 0.9), (1, SKY, 0.6)])
    s.rect(14, 16, 292, 262, 14, fill=g)
    if not weary:
        for x, y, r in ((40, 44, 8), (282, 60, 10), (60, 110, 5), (250, 30, 5), (160, 40, 7)):
            ic.sparkle(s, x, y, r, "#ffd36b")
    # three faces over the desk edge
    for cx, hair, tilt in ((96, NAVY, -8), (160, ROSE, 0), (224, SLATE, 7)):
        if not weary:
            tilt = -tilt / 2
        s.open(transform="rotate(%s %s 200)" % (f(tilt), cx))
        s.ellipse(cx, 168, 36, 42, fill=SKIN, stroke=DARK[SKIN], stroke_width=2.5)
        s.path("M%s 164 C%s 104 %s 104 %s 164 C%s 136 %s 132 %s 164Z" % tuple(f(v) for v in (
            cx - 38, cx - 34, cx + 34, cx + 38, cx + 16, cx - 16, cx - 38)), fill=hair, stroke=DARK.get(hair, INK), stroke_width=2.5)
        for ex in (-14, 14):
            if weary:
                s.path("M%s 168 Q%s 163 %s 168" % (f(cx + ex - 7), f(cx + ex), f(cx + ex + 7)), fill="none", stroke=INK, stroke_width=2.5, stroke_linecap="round")
                s.path("M%s 177 Q%s 182 %s 177" % (f(cx + ex - 6), f(cx + ex), f(cx + ex + 6)), fill="none", stroke=LAV, stroke_width=2.5, stroke_linecap="round")
            else:
                s.path("M%s 170 Q%s 162 %s 170" % (f(cx + ex - 7), f(cx + ex), f(cx + ex + 7)), fill="none", stroke=INK, stroke_width=3, stroke_linecap="round")
                s.ellipse(cx + ex * 1.5, 182, 6, 3.5, fill=ROSE, opacity=0.35)
        if weary:
            s.path("M%s 196 Q%s 191 %s 196" % (f(cx - 7), f(cx), f(cx + 7)), fill="none", stroke=DARK[SKIN], stroke_width=2.5, stroke_linecap="round")
        else:
            s.path("M%s 190 Q%s 200 %s 190Z" % (f(cx - 9), f(cx), f(cx + 9)), fill=CORAL, stroke=DARK[SKIN], stroke_width=2, stroke_linejoin="round")
        s.close()
    if weary:
        s.path("M252 118 C246 130 246 138 252 140 C258 138 258 130 252 118Z", fill=SKY, stroke=DARK[SKY], stroke_width=1.5)
    s.rect(14, 222, 292, 56, 0, fill=PEACH, stroke=DARK[PEACH], stroke_width=2)
    s.rect(14, 222, 292, 10, fill="#ffffff", opacity=0.35)
    for k in range(9 if weary else 1):
        s.rect(20 + (k % 2) * 3, 212 - k * 7, 40, 8, 2, fill=CREAM if k % 2 else PAPER, stroke=DARK[CREAM], stroke_width=1.5)
    s.rect(266, 196, 28, 34, 5, fill=CORAL if weary else TEAL, stroke=DARK[CORAL] if weary else DARK[TEAL], stroke_width=2)
    s.path("M294 203 C304 203 304 222 294 222", fill="none", stroke=DARK[CORAL] if weary else DARK[TEAL], stroke_width=3.5)
    for x in (274, 286):
        s.path("M%s 188 C%s 180 %s 176 %s 168" % (x, x - 5, x + 5, x), fill="none", stroke=STONE, stroke_width=2.5, stroke_linecap="round")
    if not weary:
        ic.star(s, 160, 250, 30)
    s.rect(2, 4, 316, 286, 20, fill="none", stroke=CORAL if weary else TEAL, stroke_width=3)
    if weary:
        save(s, "kb_mc", "production panel kb_mc: shown over the picture while the pointer rests on it (the team on draft seven)")
    else:
        save(s, "zzxg_lh", "production panel picture lh_mc: our team at the desk, all smiles")


def kb_highlight():
    team_picture(False)
    team_picture(True)


# ---- help pages ----------------------------------------------------------
def help_base(s):
    W, H = 560, 320
    s.rect(0, 0, W, H, 16, fill=DARK[NAVY])
    g = s.lin(0, 0, 0, H, [(0, "#b9dcf5"), (1, "#e8dcf5")])
    s.rect(4, 4, W - 8, H - 8, 13, fill=g)
    s.rect(4, H - 70, W - 8, 66, 0, fill="#d6cfe8", opacity=0.5)
    s.rect(2, 2, W - 4, H - 4, 15, fill="none", stroke=CREAM, stroke_width=3)


def mini_box(s, x, y, w, h, lines=2):
    s.rect(x, y, w, h, 8, fill=NAVY, stroke=CREAM, stroke_width=2)
    for k in range(lines):
        s.rect(x + 20, y + 18 + k * 16, (w - 60) * (1 - 0.3 * k), 6, 3, fill=CREAM, opacity=0.8)


def mini_cursor(s, x, y, k=1.0):
    pts = [(0, 0), (0, 22), (5.5, 17), (9.5, 26), (13.5, 24.5), (9.8, 16), (17, 15.5)]
    s.poly([(x + px * k, y + py * k) for px, py in pts], fill=CREAM, stroke=NAVY, stroke_width=2, stroke_linejoin="round")


def click_burst(s, x, y, col=CORAL):
    for a in range(0, 360, 60):
        r = math.radians(a - 90)
        s.line(x + 9 * math.cos(r), y + 9 * math.sin(r), x + 16 * math.cos(r), y + 16 * math.sin(r),
               stroke=col, stroke_width=3, stroke_linecap="round")


def figure(s, cx, top, h, col, hair, female, op=1.0):
    """Small full-body silhouette for pictograms."""
    k = h / 600.0
    body_pts(s, cx, top, k, col, hair, female, op)


def body_pts(s, cx, top, k, col, hair, female, op=1.0, outline=None):
    import ui_screens
    ui_screens.draw_figure(s, cx, top, k, female, col, hair, outline=outline, op=op, simple=True)


def help_pages():
    W, H = 560, 320
    # 1: sex and name
    s = SVG(W, H); help_base(s)
    for cx, col, hair, fem in ((110, SKY, NAVY, False), (250, PEACH, ROSE, True)):
        s.ellipse(cx, 290, 56, 10, fill=NAVY, opacity=0.15)
        figure(s, cx, 40, 250, col, hair, fem)
    s.circle(296, 66, 16, fill=CORAL, stroke=CREAM, stroke_width=2); ic.tick(s, 296, 66, 18, CREAM, DARK[CORAL], w=3)
    mini_cursor(s, 262, 150)
    click_burst(s, 262, 150)
    s.rect(340, 120, 150, 46, 10, fill=CREAM, stroke=DARK[CREAM], stroke_width=2)
    s.rect(356, 136, 3, 16, fill=INK)
    for k in range(3):
        s.rect(366 + k * 22, 140, 14, 8, 3, fill=STONE)
    s.rect(498, 118, 50, 50, 12, fill=NAVY, stroke=CREAM, stroke_width=2)
    ic.dice(s, 523, 143, 32)
    s.rect(370, 200, 110, 60, 14, fill=DARK[CORAL]); s.rect(370, 196, 110, 60, 14, fill=CORAL, stroke=DARK[CORAL], stroke_width=2)
    ic.arrow_right(s, 425, 226, 30)
    save(s, "help_1", "help page 1 picture: choosing sex and name")
    # 2: play screen
    s = SVG(W, H); help_base(s)
    s.rect(30, 24, 380, 236, 10, fill="#f6e9d7", stroke=DARK[NAVY], stroke_width=2)
    s.rect(30, 24, 380, 150, 10, fill=SKY, opacity=0.5)
    figure(s, 220, 36, 214, PEACH, TEAL, True)
    mini_box(s, 40, 180, 360, 70)
    s.poly([(370, 232), (382, 232), (376, 241)], fill=CORAL)
    for k, icon in enumerate((ic.floppy, ic.folder, ic.auto)):
        s.rect(244 + k * 50, 170, 44, 20, 10, fill="#4d66a0", stroke=CREAM, stroke_width=1.5)
        icon(s, 266 + k * 50, 180, 13)
    s.circle(386, 48, 17, fill=NAVY, stroke=CREAM, stroke_width=2); ic.gear(s, 386, 48, 22)
    # mouse and space bar
    s.rect(428, 40, 110, 60, 12, fill=CORAL, stroke=DARK[CORAL], stroke_width=2)
    ic.arrow_right(s, 483, 70, 30)
    ic.mouse(s, 470, 150, 44)
    mini_cursor(s, 500, 80, 0.9); click_burst(s, 500, 80, CREAM)
    s.rect(424, 222, 118, 34, 8, fill=DARK[PAPER]); s.rect(424, 218, 118, 34, 8, fill=PAPER, stroke=SLATE, stroke_width=2)
    s.path("M452 230 V240 H514 V230", fill="none", stroke=SLATE, stroke_width=3, stroke_linecap="round", stroke_linejoin="round")
    s.path("M483 196 V210 M476 204 L483 211 L490 204", fill="none", stroke=CORAL, stroke_width=3, stroke_linecap="round", stroke_linejoin="round")
    save(s, "help_2", "help page 2 picture: the play screen, mouse / space bar, box buttons, settings")
    # 3: text choices
    s = SVG(W, H); help_base(s)
    for k in range(3):
        y = 50 + k * 62
        hov = k == 1
        s.rect(70, y, 330, 46, 12, fill="#4f6aa6" if hov else NAVY, stroke=CORAL if hov else CREAM, stroke_width=3 if hov else 2)
        s.poly([(92, y + 15), (100, y + 23), (92, y + 31), (84, y + 23)], fill=CORAL if hov else CREAM)
        s.rect(114, y + 20, 180 - k * 30, 7, 3.5, fill=CREAM, opacity=0.8)
    mini_cursor(s, 320, 128); click_burst(s, 320, 128)
    ic.heart(s, 460, 90, 54)
    ic.heart(s, 500, 160, 30)
    s.path("M470 150 V210 M460 200 L470 212 L480 200", fill="none", stroke=SLATE, stroke_width=3, stroke_linecap="round", stroke_linejoin="round")
    ic.heart(s, 440, 200, 28, STONE, SLATE)
    s.path("M430 60 V30 M422 38 L430 28 L438 38", fill="none", stroke=CORAL, stroke_width=3, stroke_linecap="round", stroke_linejoin="round")
    mini_box(s, 60, 252, 440, 52, 1)
    save(s, "help_3", "help page 3 picture: text choices and affinity")
    # 4: place choices
    s = SVG(W, H); help_base(s)
    scenes = ((40, 70, 1.0, ("#ffd9b8", "#ff8f7a")), (210, 48, 1.2, ("#9fd3ff", "#4fb3bf")), (400, 70, 1.0, ("#b9a7e6", "#2c3e66")))
    for x, y, sc, (c1, c2) in scenes:
        w, h = 130 * sc, 96 * sc
        s.rect(x - 6, y - 6, w + 12, h + 12, 10, fill=CREAM, stroke=DARK[CREAM], stroke_width=2)
        g = s.lin(0, y, 0, y + h, [(0, c1), (1, c2)])
        s.rect(x, y, w, h, fill=g)
        s.poly([(x, y + h), (x, y + h * 0.6), (x + w * 0.3, y + h * 0.45), (x + w * 0.3, y + h), ], fill=DARK[NAVY], opacity=0.35)
        s.rect(x + w * 0.45, y + h * 0.35, w * 0.3, h * 0.65, fill=DARK[NAVY], opacity=0.3)
        s.circle(x + w * 0.8, y + h * 0.25, 9 * sc, fill=CREAM, opacity=0.8)
        ic.pin(s, x + w / 2, y - 14, 26 * sc)
    s.rect(220, 200, 138, 30, 15, fill=NAVY, stroke=CREAM, stroke_width=2)
    s.rect(250, 212, 80, 6, 3, fill=CREAM, opacity=0.8)
    mini_cursor(s, 300, 140); click_burst(s, 300, 140, CREAM)
    s.path("M70 270 C180 300 380 240 500 275", fill="none", stroke=CORAL, stroke_width=4, stroke_dasharray="10 8", stroke_linecap="round")
    s.path("M70 270 C160 240 300 300 500 250", fill="none", stroke=TEAL, stroke_width=4, stroke_dasharray="10 8", stroke_linecap="round")
    save(s, "help_4", "help page 4 picture: place choices and routes")
    # 5: shop
    s = SVG(W, H); help_base(s)
    s.rect(150, 20, 380, 280, 14, fill=NAVY, fill_opacity=0.9, stroke=CREAM, stroke_width=2)
    for k, item in enumerate((1, 5, 8)):
        y = 40 + k * 80
        s.rect(170, y, 300, 68, 10, fill=CREAM, stroke=DARK[CREAM], stroke_width=2)
        s.rect(178, y + 6, 56, 56, 10, fill=PAPER, stroke=DARK[CREAM], stroke_width=1.5)
        s.open(transform="translate(180 %s) scale(0.52)" % f(y + 8)); ui_items.draw(s, item); s.close()
        s.rect(248, y + 16, 90, 8, 4, fill=STONE); ic.coin(s, 256, y + 46, 14); s.rect(268, y + 42, 40, 8, 4, fill=STONE)
        s.rect(388, y + 18, 70, 32, 10, fill=CORAL if k != 1 else ROSE, stroke=DARK[CORAL], stroke_width=2)
        ic.coin(s, 404, y + 34, 16)
        if k == 1:
            s.rect(166, y - 4, 308, 76, 12, fill="none", stroke="#ffd36b", stroke_width=3)
    ic.triangle(s, 484, 150, 22, CREAM, DARK[NAVY]); 
    mini_cursor(s, 430, 140); click_burst(s, 430, 140, CREAM)
    figure(s, 74, 60, 230, SLATE, INK, False)
    save(s, "help_5", "help page 5 picture: the shop")
    # 6: save / load
    s = SVG(W, H); help_base(s)
    s.rect(140, 20, 400, 280, 14, fill=NAVY, fill_opacity=0.9, stroke=CREAM, stroke_width=2)
    for r in range(3):
        for c in range(3):
            x, y = 160 + c * 124, 44 + r * 84
            hl = (r, c) == (1, 1)
            s.rect(x, y, 112, 72, 8, fill=CREAM, stroke=CORAL if hl else DARK[CREAM], stroke_width=3 if hl else 1.5)
            s.rect(x + 6, y + 8, 34, 56, 5, fill=NAVY if (r + c) % 3 else LAV)
            ic.sparkle(s, x + 23, y + 26, 6, CREAM, 0.8)
            for k in range(3):
                s.rect(x + 48, y + 14 + k * 16, 52 - k * 10, 6, 3, fill=STONE)
    mini_cursor(s, 260, 150); click_burst(s, 260, 150)
    s.rect(28, 70, 90, 60, 14, fill="#4d66a0", stroke=CREAM, stroke_width=2); ic.floppy(s, 73, 100, 34)
    s.rect(28, 170, 90, 60, 14, fill="#4d66a0", stroke=CREAM, stroke_width=2); ic.folder(s, 73, 200, 34)
    save(s, "help_6", "help page 6 picture: saving and loading in nine slots")


# ---- save panel ----------------------------------------------------------
def save_panel():
    W, H = 1000, 700
    s = SVG(W, H)
    navy_plate(s, 0, 0, W, H - 6, 16)
    g = s.lin(0, 14, 0, 84, [(0, LIGHT[NAVY], 0.7), (1, NAVY, 0.1)])
    s.rect(14, 14, W - 28, 66, 12, fill=g)
    s.line(30, 86, W - 30, 86, stroke=CREAM, stroke_width=1.5, stroke_opacity=0.5)
    ic.floppy(s, 350, 47, 30, CREAM, DARK[NAVY])
    ic.folder(s, 650, 47, 30, CREAM, DARK[NAVY])
    for x in (380, 620):
        ic.sparkle(s, x, 47, 5, CREAM, 0.6)
    save(s, "cd_panel", "save / load panel plate (cd_mc); heading y 14..80 between the two pictograms; cards from (26,100) in steps of 324 x 188")

    s = SVG(300, 170)
    s.rect(2, 5, 296, 164, 14, fill=INK, opacity=0.28)
    s.rect(1, 1, 298, 164, 14, fill=CREAM, stroke=DARK[CREAM], stroke_width=2)
    s.rect(6, 5, 288, 18, 9, fill="#ffffff", opacity=0.5)
    # thumbnail: a small night window over the studio roofs
    g = s.lin(0, 14, 0, 152, [(0, "#3a4f86"), (1, LAV)])
    s.rect(12, 14, 104, 138, 8, fill=g, stroke=DARK[NAVY], stroke_width=2)
    s.circle(86, 42, 12, fill=CREAM); s.circle(92, 38, 10, fill="#45598f")
    for x, y, r in ((30, 34, 4), (52, 58, 3), (100, 76, 3), (40, 88, 2.5)):
        ic.sparkle(s, x, y, r, CREAM, 0.9)
    s.path("M13 152 V118 H36 V104 H60 V124 H78 V96 H100 V126 H115 V152Z", fill=NAVY)
    for x, y in ((42, 112), (84, 104), (84, 116), (66, 130)):
        s.rect(x, y, 6, 6, 1, fill="#ffd36b", opacity=0.9)
    # four text lines
    for k in range(4):
        y = 44 + k * 31
        s.line(130, y, 286, y, stroke=DARK[CREAM], stroke_width=1.5, stroke_dasharray="3 4")
    s.rect(282, 12, 10, 10, 2, fill=CORAL, transform="rotate(45 287 17)")
    save(s, "slot_card", "save slot card (SlotCard) plate; thumbnail (12,14) 104x138, text lines x 130..290 on rules at y 44/75/106/137")

    s = SVG(300, 170)
    s.rect(1.5, 1.5, 297, 163, 14, fill="none", stroke=CORAL, stroke_width=4)
    s.rect(5.5, 5.5, 289, 155, 11, fill="none", stroke="#ffd36b", stroke_width=2, stroke_opacity=0.9)
    g = s.lin(0, 0, 0, 170, [(0, "#ffffff", 0.35), (0.5, "#ffffff", 0), (1, CORAL, 0.18)])
    s.rect(6, 6, 288, 154, 10, fill=g)
    for x, y, r in ((10, 10, 8), (290, 160, 8), (290, 10, 5), (10, 160, 5)):
        ic.sparkle(s, x, y, r, "#ffd36b")
    save(s, "slot_card_hover", "slot card highlight dc_mc, laid over the card while hovered")

    s = SVG(180, 44)
    s.rect(1, 4, 178, 40, 20, fill=INK, opacity=0.3)
    g = s.lin(0, 1, 0, 41, [(0, "#ffad9c"), (1, ROSE)])
    s.rect(1, 1, 178, 39, 19.5, fill=g, stroke=CREAM, stroke_width=2)
    s.circle(24, 20.5, 12, fill=CREAM)
    s.circle(24, 20.5, 5, fill=ROSE)
    save(s, "mode_badge", "save panel mode badge (存储中 / 加载中 written by the game, x 44..170)")


# ---- settings box --------------------------------------------------------
def settings():
    W, H = 600, 420
    s = SVG(W, H)
    navy_plate(s, 0, 0, W, H - 6, 16)
    s.circle(44, 40, 22, fill=CORAL, stroke=CREAM, stroke_width=2)
    ic.gear(s, 44, 40, 28, CREAM, DARK[CORAL])
    s.line(80, 66, W - 30, 66, stroke=CREAM, stroke_width=1.5, stroke_opacity=0.5)
    for k, icon in enumerate((ic.note, ic.speaker, ic.mic)):
        y = 86 + k * 76
        s.rect(24, y, W - 48, 60, 12, fill=DARK[NAVY], fill_opacity=0.55)
        s.circle(56, y + 30, 20, fill=LIGHT[NAVY], stroke=CREAM, stroke_width=1.5)
        icon(s, 56, y + 30, 24, CREAM, DARK[NAVY])
    s.line(30, 326, W - 30, 326, stroke=CREAM, stroke_width=1.5, stroke_opacity=0.35)
    save(s, "tsk_mc", "settings box plate; rows y 86/162/238 (60 high), row word x 84..170, level buttons x 176..576; close at top-right, title/quit buttons at y 342")
    for state in ("plain", "selected"):
        s = SVG(90, 44)
        if state == "plain":
            s.rect(1, 4, 88, 39, 12, fill=INK, opacity=0.3)
            s.rect(1, 1, 88, 39, 12, fill=LIGHT[NAVY], stroke=CREAM, stroke_width=2)
            s.rect(8, 4, 74, 9, 4.5, fill="#ffffff", opacity=0.14)
        else:
            button(s, 1, 1, 88, 41, CORAL, 12)
            s.rect(1, 1, 88, 38, 12, fill="none", stroke=CREAM, stroke_width=2)
            s.circle(78, 12, 5, fill=CREAM)
        save(s, "level_" + state, "settings level button, %s look" % state)
    for nm, col, icon, role in (("btn_title", TEAL, ic.home, "settings: back to the title fh_btn (house)"),
                                ("btn_quit", ROSE, ic.power, "settings: quit the game close_btn (power)")):
        for state in ("normal", "hover"):
            s = SVG(180, 56)
            oy, hh = button(s, 1, 1, 178, 53, col, 16, state)
            icon(s, 34, oy + hh / 2, 28, CREAM, DARK[col])
            save(s, nm + ("_hover" if state == "hover" else ""), role + ("; word x 60..170" if state == "normal" else " - hover"))


# ---- shop ----------------------------------------------------------------
def shop():
    # The panel stands 20 px clear of the settings gear; the rows run to 44 px of either edge.
    W, H = 760, 680
    RW = 672                      # a shelf row
    BX = RW - 140                 # its buy button
    s = SVG(W, H)
    navy_plate(s, 0, 0, W, H - 6, 16)
    # awning
    n = 13
    sw = (W - 28) / n
    for k in range(n):
        x = 14 + k * sw
        col = CORAL if k % 2 == 0 else CREAM
        s.path("M%s 14 H%s V48 A%s 12 0 0 1 %s 48Z" % (f(x), f(x + sw), f(sw / 4), f(x)), fill=col,
               stroke=DARK[CORAL], stroke_width=1.5)
    s.line(30, 600, W - 30, 600, stroke=CREAM, stroke_width=1.5, stroke_opacity=0.4)
    s.circle(66, 636, 16, fill="#ffd36b", stroke="#c08a2a", stroke_width=1.5)
    s.circle(66, 636, 9, fill="none", stroke="#c08a2a", stroke_width=1.5)
    s.rect(W / 2 - 60, 614, 120, 48, 24, fill=DARK[NAVY], fill_opacity=0.7, stroke=CREAM, stroke_width=1.5)
    save(s, "shop_panel", "shop panel plate gmk_mc, at (300,14); rows from x 44 to 716; money after the coin at (66,636); page number yema_txt in the oval (320,614) 120x48; arrows beside it")
    for state in ("sale", "sold"):
        s = SVG(RW, 124)
        sold = state == "sold"
        s.rect(2, 5, RW - 4, 118, 14, fill=INK, opacity=0.28)
        s.rect(1, 1, RW - 2, 118, 14, fill=CREAM if not sold else "#e7e1d8", stroke=DARK[CREAM] if not sold else STONE, stroke_width=2)
        s.rect(8, 5, RW - 16, 18, 9, fill="#ffffff", opacity=0.5 if not sold else 0.25)
        s.rect(10, 10, 104, 104, 14, fill=PAPER if not sold else "#d8d2c8", stroke=DARK[CREAM] if not sold else STONE, stroke_width=2)
        s.line(132, 62, BX - 20, 62, stroke=DARK[CREAM], stroke_width=1.5, stroke_dasharray="3 4")
        ic.coin(s, 146, 88, 22, "#ffd36b" if not sold else STONE, "#c08a2a" if not sold else SLATE)
        if sold:
            cx = BX + 60
            s.open(transform="rotate(-14 %s 60)" % cx)
            s.circle(cx, 60, 42, fill="none", stroke=ROSE, stroke_width=4)
            s.circle(cx, 60, 34, fill=ROSE, fill_opacity=0.85)
            ic.tick(s, cx, 60, 40, CREAM, DARK[ROSE])
            s.close()
            s.rect(1, 1, RW - 2, 118, 14, fill=STONE, opacity=0.25)
        save(s, "shelf_" + state, "shop shelf slot, %s look; icon well (10,10) 104x104, name x 132..%d above y 62, price x 164..%d at y 74..102%s" % (
            "for sale (待售)" if not sold else "sold (已出售)", BX - 20, BX - 20, "; buy button at (%d,38)" % BX if not sold else ""))
    s = SVG(672, 124)
    s.rect(2, 2, 668, 116, 14, fill="none", stroke="#ffd36b", stroke_width=4)
    s.rect(6, 6, 660, 108, 11, fill="none", stroke=CORAL, stroke_width=1.5)
    for x, y in ((8, 8), (664, 116)):
        ic.sparkle(s, x, y, 9, "#ffd36b")
    save(s, "shelf_highlight", "shop slot highlight gq_mc, laid over the slot")
    for state in ("normal", "hover"):
        s = SVG(120, 48)
        oy, hh = button(s, 1, 1, 118, 45, CORAL, 16, state)
        ic.coin(s, 24, oy + hh / 2, 22)
        save(s, "buy_btn" + ("_hover" if state == "hover" else ""), "shop buy button gm_btn (coin; word x 42..112)" + (" - hover" if state == "hover" else ""))
    for k in range(1, 9):
        s = SVG(100, 100)
        ui_items.draw(s, k)
        save(s, "item_%d" % k, "shop item icon %d: %s" % (k, ui_items.NAMES[k]))


# ---- ending --------------------------------------------------------------
def affinity():
    W, H = 900, 160
    s = SVG(W, H)
    navy_plate(s, 0, 0, W, H - 4, 16)
    for k in range(6):
        x = 18 + k * 146
        s.rect(x, 18, 134, 118, 12, fill=DARK[NAVY], fill_opacity=0.6, stroke=CREAM, stroke_width=1.2, stroke_opacity=0.6)
        s.line(x + 14, 60, x + 120, 60, stroke=CREAM, stroke_width=1, stroke_opacity=0.4)
        cream_area(s, x + 10, 70, 114, 54, 12)
        ic.heart(s, x + 30, 97, 22)
    save(s, "hgd_mc", "ending affinity readout hgd_mc: six slots at x 18+146n (134 wide); name y 22..58, number in the cream field x+44..x+120, y 70..124")


def build():
    panel_buttons(); panel_plate(); kb_highlight(); help_pages()
    save_panel(); settings(); shop(); affinity()
