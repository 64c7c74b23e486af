"""Play-screen pieces: dialogue box, buttons, cursor, choices, chapter card,
place hint, overlay, confirm box and floating tip."""

import math
from ui_lib import *
import ui_icons as ic


def rr2(x, y, w, h, rx, ry):
    """Rounded rectangle with elliptical corners (for pictures scaled unevenly)."""
    return ("M%s %sH%sA%s %s 0 0 1 %s %sV%sA%s %s 0 0 1 %s %sH%sA%s %s 0 0 1 %s %sV%sA%s %s 0 0 1 %s %sZ" % tuple(
        f(v) for v in (x + rx, y, x + w - rx, rx, ry, x + w, y + ry, y + h - ry, rx, ry, x + w - rx, y + h,
                        x + rx, rx, ry, x, y + h - ry, y + ry, rx, ry, x + rx, y)))


def dialogue_plate():
    # Drawn 1130 x 136; the game shows it at vertical scale 1.4 (190 px tall), so all
    # vertical measures are divided by 1.4 to come out round and even on screen.
    W, H, K = 1130, 136, 1.4
    s = SVG(W, H)
    # Opaque: no portrait or lane behind the box competes with the line.
    s.path(rr2(0, 0, W, H, 16, 16 / K), fill=NAVY)
    g = s.lin(0, 0, 0, 60 / K, [(0, SKY, 0.24), (1, SKY, 0)])
    s.path(rr2(3, 3 / K, W - 6, 60 / K, 13, 13 / K), fill=g)
    g2 = s.lin(0, H - 50 / K, 0, H, [(0, NAVY, 0), (1, NAVY, 0.5)])
    s.path(rr2(0, H - 50 / K, W, 50 / K, 16, 16 / K), fill=g2)
    # inner hairline
    s.path(rr2(8, 8 / K, W - 16, H - 16 / K, 10, 10 / K), fill="none", stroke=LAV, stroke_width=1.2, stroke_opacity=0.4)
    # cream 2 px border as a ring (2 px on screen on all four sides)
    ring = rr2(0, 0, W, H, 16, 16 / K) + " " + rr2(2, 2 / K, W - 4, H - 4 / K, 14, 14 / K)
    s.path(ring, fill=CREAM, fill_rule="evenodd")
    # a few star motes in the right corner
    for x, y, r, op in ((1060, 100, 7, 0.55), (1085, 84, 4, 0.4), (1040, 112, 3.5, 0.35), (1096, 108, 3, 0.3)):
        s.open(transform="translate(0 %s) scale(1 %s)" % (f(y - y / K), f(1 / K)))
        ic.sparkle(s, x, y, r, CREAM, op)
        s.close()
    save(s, "dsk_mc", "dialogue box plate; drawn 1130x136 and shown at vertical scale 1.4 (= 1130x190)")


def name_tag():
    s = SVG(260, 44)
    s.rect(2, 5, 256, 38, 16, fill=INK, opacity=0.25)
    s.rect(1, 1, 258, 40, 16, fill=CREAM, stroke=DARK[CREAM], stroke_width=2)
    s.rect(4, 4, 252, 14, 12, fill="#ffffff", opacity=0.45)
    s.path("M3 17 A14 14 0 0 1 17 3 H30 V39 H17 A14 14 0 0 1 3 25Z", fill=CORAL)
    s.path(sparkle_path(18, 21, 8), fill=CREAM)
    s.rect(1, 1, 258, 40, 16, fill="none", stroke=DARK[CREAM], stroke_width=2)
    save(s, "name_tag", "speaker name tag behind jsm_txt (ink text, x 40..250)")
    name_tag_pieces()


def name_tag_pieces():
    """The same tag in three pieces, so that the game can make it as long as the name: the left
    end with the coral cap (40 wide), a middle (200 wide) that the game stretches under the two
    ends, and the right end (20 wide). The ends are opaque, so they hide where the middle runs
    under them."""
    edge_l = "M40 1H17A16 16 0 0 0 1 17V25A16 16 0 0 0 17 41H40"
    edge_r = "M0 1H3A16 16 0 0 1 19 17V25A16 16 0 0 1 3 41H0"
    s = SVG(40, 44)
    s.path(edge_l + "Z", fill=CREAM)
    s.path("M40 4H16A12 7 0 0 0 4 11A12 7 0 0 0 16 18H40Z", fill="#ffffff", opacity=0.45)
    s.path("M3 17 A14 14 0 0 1 17 3 H30 V39 H17 A14 14 0 0 1 3 25Z", fill=CORAL)
    s.path(sparkle_path(18, 21, 8), fill=CREAM)
    s.path(edge_l, fill="none", stroke=DARK[CREAM], stroke_width=2)
    save(s, "name_tag_l", "name tag, left end with the coral cap; the name starts at x 40")
    s = SVG(200, 44)
    s.rect(0, 1, 200, 40, fill=CREAM)
    s.rect(0, 4, 200, 14, fill="#ffffff", opacity=0.45)
    s.rect(0, 0, 200, 2, fill=DARK[CREAM])
    s.rect(0, 40, 200, 2, fill=DARK[CREAM])
    save(s, "name_tag_m", "name tag, middle: stretched under the name, beneath the two ends")
    s = SVG(20, 44)
    s.path(edge_r + "Z", fill=CREAM)
    s.path("M0 4H4A12 7 0 0 1 16 11A12 7 0 0 1 4 18H0Z", fill="#ffffff", opacity=0.45)
    s.path(edge_r, fill="none", stroke=DARK[CREAM], stroke_width=2)
    save(s, "name_tag_r", "name tag, right end")


def end_marker():
    s = SVG(24, 24)
    s.poly([(3, 6), (21, 6), (12, 20)], fill=INK, opacity=0.3, transform="translate(0 2)")
    s.poly([(3, 5), (21, 5), (12, 19)], fill=CREAM, stroke=DARK[CORAL], stroke_width=2, stroke_linejoin="round")
    s.poly([(7, 7), (17, 7), (12, 12)], fill=CORAL)
    save(s, "dhjs_mc", "end-of-line indicator (the game bobs it)")


def small_btn(name, icon, role):
    for state in ("normal", "hover"):
        s = SVG(80, 32)
        s.rect(1, 4, 78, 28, 14, fill=INK, opacity=0.3)
        fill = LIGHT[NAVY] if state == "normal" else CORAL
        g = s.lin(0, 1, 0, 30, [(0, LIGHT.get(fill, "#ffad9c") if state == "normal" else "#ffad9c", 1), (1, fill)])
        if state == "normal":
            g = s.lin(0, 1, 0, 30, [(0, "#4d66a0"), (1, NAVY)])
        s.rect(1, 1, 78, 29, 14, fill=g, stroke=CREAM, stroke_width=2)
        s.rect(8, 4, 64, 8, 4, fill="#ffffff", opacity=0.16)
        icon(s, 18, 15.5, 17, CREAM, NAVY if state == "normal" else DARK[CORAL])
        save(s, name + ("_hover" if state == "hover" else ""),
             role + (" (hover)" if state == "hover" else "; pictogram left, x 32..74 free for a word"))


def confirm_arrow():
    for state in ("normal", "hover", "pressed"):
        s = SVG(90, 60)
        button(s, 1, 1, 88, 57, CORAL, r=16, state=state, border=None)
        dy = 2 if state == "pressed" else 0
        ic.arrow_right(s, 45, 28 + dy, 30, CREAM, DARK[CORAL])
        nm = "qr_btn" + ("" if state == "normal" else "_" + state)
        save(s, nm, "confirm / next button (coral, arrow)" + ("" if state == "normal" else " - " + state))


def gear_btn():
    for state in ("normal", "hover"):
        s = SVG(56, 56)
        s.circle(28, 30.5, 26, fill=INK, opacity=0.3)
        fill = NAVY if state == "normal" else CORAL
        s.circle(28, 28, 26, fill=fill, fill_opacity=0.9, stroke=CREAM, stroke_width=2)
        g = s.lin(0, 4, 0, 30, [(0, SKY if state == "normal" else "#ffffff", 0.3), (1, SKY, 0)])
        s.ellipse(28, 17, 19, 11, fill=g)
        ic.gear(s, 28, 28, 32, CREAM, NAVY if state == "normal" else DARK[CORAL])
        save(s, "tg_btn" + ("" if state == "normal" else "_hover"), "settings button (gear)" + (" - hover" if state == "hover" else ""))


def cursor():
    s = SVG(32, 32)
    pts = [(1.5, 1.5), (1.5, 24), (7.5, 18.5), (12, 28.5), (16.5, 26.5), (12.2, 17), (20.5, 16.5)]
    s.poly([(x + 1.5, y + 1.5) for x, y in pts], fill=INK, opacity=0.3)
    s.poly(pts, fill=CREAM, stroke=NAVY, stroke_width=2, stroke_linejoin="round")
    s.poly([(4, 6), (4, 17), (9, 12.5)], fill=CORAL)
    s.path(sparkle_path(25, 6, 5), fill="#ffd36b", stroke=DARK[CORAL], stroke_width=0.8)
    save(s, "sb_mc", "mouse cursor; the tip is the top-left corner (0,0)")


def text_options():
    W, H = 620, 64
    for state in ("normal", "hover", "pressed"):
        s = SVG(W, H + 4)
        oy = 2 if state == "pressed" else 0
        s.rect(2, 6, W - 4, H - 4, 16, fill=INK, opacity=0.3 if state != "pressed" else 0.15)
        if state == "normal":
            g = s.lin(0, 0, 0, H, [(0, "#3a5183"), (1, NAVY)])
            border, bw = CREAM, 2
        elif state == "hover":
            g = s.lin(0, 0, 0, H, [(0, "#4f6aa6"), (1, "#34497a")])
            border, bw = CORAL, 3
        else:
            g = s.lin(0, 2, 0, H + 2, [(0, ROSE), (1, DARK[ROSE])])
            border, bw = CREAM, 2
        s.rect(1.5, 1.5 + oy, W - 3, H - 3, 16, fill=g, fill_opacity=0.92, stroke=border, stroke_width=bw)
        s.rect(14, 5 + oy, W - 28, 16, 8, fill="#ffffff", opacity=0.12 if state != "hover" else 0.18)
        # bullet: diamond on the left, small flourish on the right
        cx, cy = 34, 32 + oy
        col = {"normal": CREAM, "hover": CORAL, "pressed": CREAM}[state]
        s.poly([(cx, cy - 11), (cx + 11, cy), (cx, cy + 11), (cx - 11, cy)], fill=col,
               stroke=DARK[CORAL] if state == "hover" else NAVY, stroke_width=2, stroke_linejoin="round")
        s.poly([(cx, cy - 5), (cx + 5, cy), (cx, cy + 5), (cx - 5, cy)], fill=NAVY if state != "pressed" else ROSE, opacity=0.7)
        if state == "hover":
            ic.chevron(s, W - 34, cy, 18, CREAM, DARK[CORAL])
            s.rect(4.5, 4.5, W - 9, H - 9, 13, fill="none", stroke=PEACH, stroke_width=1, stroke_opacity=0.6)
        else:
            for i, dx in enumerate((0, 12, 24)):
                s.circle(W - 54 + dx, cy, 2.6, fill=CREAM, opacity=0.35 + 0.15 * i)
        save(s, "option_" + state, "text choice (TextOption) look '%s'; text area x 60..560" % state)


def place_option():
    W, H = 216, 170
    wx, wy, ww, wh = 9, 9, 198, 152
    s = SVG(W, H)
    outer = rr(0, 0, W, H, 16)
    inner = "M%s %sH%sV%sH%sZ" % (wx, wy, wx + ww, wy + wh, wx)
    s.path(outer + " " + inner, fill=CREAM, fill_rule="evenodd")
    s.path(rr(1, 1, W - 2, H - 2, 15), fill="none", stroke=DARK[CREAM], stroke_width=2)
    s.rect(wx - 1, wy - 1, ww + 2, wh + 2, fill="none", stroke=NAVY, stroke_width=2)
    s.rect(wx + 3, wy + 3, ww - 6, wh - 6, fill="none", stroke=CREAM, stroke_width=1, stroke_opacity=0.6)
    for cx, cy in ((5, 5), (W - 5, 5), (5, H - 5), (W - 5, H - 5)):
        s.path(sparkle_path(cx, cy, 5), fill=CORAL)
    save(s, "place_frame", "place option frame; the game draws the place picture in the window (9,9) 198x152")
    s = SVG(200, 40)
    s.rect(1, 4, 198, 36, 18, fill=INK, opacity=0.3)
    s.rect(1, 1, 198, 36, 18, fill=NAVY, fill_opacity=0.9, stroke=CREAM, stroke_width=2)
    s.circle(20, 19, 13, fill=CORAL, stroke=CREAM, stroke_width=1.5)
    ic.pin(s, 20, 18, 18, CREAM, DARK[CORAL], hole=CORAL)
    save(s, "place_nameplate", "name plate for a place option's wb_txt; text x 40..190")


def chapter_card():
    W, H = 700, 300
    s = SVG(W, H)
    navy_plate(s, 0, 10, W, H - 20, 16)
    # deep night gradient inside
    g = s.lin(0, 10, 0, H - 10, [(0, "#3a4f86", 0.5), (1, "#1c2947", 0.6)])
    s.rect(9, 19, W - 18, H - 38, 10, fill=g)
    s.rect(18, 28, W - 36, H - 56, 8, fill="none", stroke=CREAM, stroke_width=1.2, stroke_opacity=0.5,
           stroke_dasharray="2 6")
    for x, y, r, op in ((60, 70, 6, .6), (96, 230, 4, .4), (640, 80, 5, .5), (610, 226, 7, .55), (120, 120, 3, .35),
                        (580, 140, 3, .35), (660, 180, 3.5, .4), (42, 180, 3, .35)):
        ic.sparkle(s, x, y, r, CREAM, op)
    # title line
    s.line(120, 170, 580, 170, stroke=CORAL, stroke_width=2, stroke_opacity=0.8)
    s.poly([(350, 162), (358, 170), (350, 178), (342, 170)], fill=CORAL)
    # money pill: with the coin left of it (the game's layer 3) the two are centred together
    cream_area(s, 290, 196, 200, 44, 22)
    save(s, "card_plate", "chapter card plate (layer 1): title bt_txt over y 80..160, money rmb_txt in the pill (290,196) 200x44, the coin centred at (240,218)")

    s = SVG(760, 96)
    # ribbon with folded tails
    s.poly([(0, 30), (70, 30), (70, 86), (0, 86), (24, 58)], fill=DARK[ROSE])
    s.poly([(760, 30), (690, 30), (690, 86), (760, 86), (736, 58)], fill=DARK[ROSE])
    s.poly([(50, 78), (70, 86), (70, 70)], fill="#8e3252")
    s.poly([(710, 78), (690, 86), (690, 70)], fill="#8e3252")
    g = s.lin(0, 10, 0, 78, [(0, "#ffad9c"), (0.5, CORAL), (1, ROSE)])
    s.rect(50, 10, 660, 68, 8, fill=g, stroke=DARK[ROSE], stroke_width=2)
    s.rect(60, 16, 640, 56, 6, fill="none", stroke=CREAM, stroke_width=1.5, stroke_dasharray="6 4", stroke_opacity=0.8)
    s.rect(70, 14, 620, 14, 7, fill="#ffffff", opacity=0.22)
    ic.star(s, 380, 44, 36, "#ffd36b", "#b9822a")
    for dx in (-1, 1):
        for k in range(3):
            s.circle(380 + dx * (46 + k * 18), 44, 4 - k, fill=CREAM, opacity=0.85)
    save(s, "card_ribbon", "chapter card ribbon (layer 2), laid across the top of the card, 30 px wider each side")

    s = SVG(64, 64)
    ic.coin(s, 32, 31, 56)
    save(s, "card_coin", "chapter card coin (layer 3), beside the money pill")


def place_hint():
    s = SVG(300, 60)
    navy_plate(s, 0, 2, 298, 54, 16, inner=False)
    s.circle(30, 29, 19, fill=CORAL, stroke=CREAM, stroke_width=2)
    ic.pin(s, 30, 28, 26, CREAM, DARK[CORAL], hole=CORAL)
    s.line(58, 14, 58, 44, stroke=CREAM, stroke_width=1.5, stroke_opacity=0.5)
    save(s, "dz_mc", "place hint plate (pin); text wb_txt x 68..288")


def overlay():
    s = SVG(1150, 900)
    s.rect(0, 0, 1150, 900, fill="#0e1322")
    save(s, "zz_mc", "full-screen dark overlay (opaque near-black navy)")


def confirm_box():
    W, H = 560, 260
    s = SVG(W, H)
    navy_plate(s, 0, 0, W, H - 6, 16)
    cream_area(s, 24, 24, W - 48, 136, 12)
    s.rect(30, 30, W - 60, 20, 10, fill="#ffffff", opacity=0.5)
    for x in (40, W - 40):
        ic.sparkle(s, x, 206, 6, CREAM, 0.5)
    save(s, "qrk_mc", "confirm box plate; question text in the cream area (24,24) 512x136; buttons at (100,174) and (300,174)")
    for nm, col, icon, role in (("btn_confirm", CORAL, ic.tick, "confirm box qr_btn (tick at the left; word centred, x 52..150)"),
                                ("btn_cancel", SLATE, ic.cross, "confirm box qx_btn (cross at the left; word centred, x 52..150)")):
        for state in ("normal", "hover"):
            s = SVG(160, 56)
            oy, hh = button(s, 1, 1, 158, 53, col, 16, state)
            icon(s, 32, oy + hh / 2, 26, CREAM, DARK[col])
            save(s, nm + ("_hover" if state == "hover" else ""), role + (" - hover" if state == "hover" else ""))


def tip_plate():
    s = SVG(520, 70)
    s.rect(2, 7, 516, 60, 30, fill=INK, opacity=0.25)
    s.rect(1, 2, 518, 62, 31, fill=NAVY, stroke=CREAM, stroke_width=2)
    g = s.lin(0, 4, 0, 34, [(0, SKY, 0.25), (1, SKY, 0)])
    s.rect(10, 5, 500, 28, 14, fill=g)
    for x in (30, 490):
        s.path(sparkle_path(x, 33, 9), fill="#ffd36b")
        s.circle(x + (14 if x < 100 else -14), 24, 2.2, fill=CREAM, opacity=0.7)
    save(s, "tip_plate", "floating tip plate (提示信息, also the staff-roll rows may go without it); text x 50..470")
    tip_plate_pieces()


def tip_plate_pieces():
    """The tip's plate in three pieces, as long as its words: the ends (70 wide, a star each) and
    a middle (200 wide) that the game stretches under them; opaque, so that no shelf or line
    behind a tip shows through its words."""
    def gloss(s):
        return s.lin(0, 4, 0, 34, [(0, SKY, 0.25), (1, SKY, 0)])
    edge_l = "M70 2H32A31 31 0 0 0 1 33A31 31 0 0 0 32 64H70"
    edge_r = "M0 2H38A31 31 0 0 1 69 33A31 31 0 0 1 38 64H0"
    for name, edge, glint, star, dot, role in (
            ("tip_l", edge_l, "M70 5H24A14 14 0 0 0 10 19A14 14 0 0 0 24 33H70Z", 30, 44, "floating tip plate, left end"),
            ("tip_r", edge_r, "M0 5H46A14 14 0 0 1 60 19A14 14 0 0 1 46 33H0Z", 40, 26, "floating tip plate, right end")):
        s = SVG(70, 70)
        s.path(edge + "Z", fill=NAVY)
        s.path(glint, fill=gloss(s))
        s.path(sparkle_path(star, 33, 9), fill="#ffd36b")
        s.circle(dot, 24, 2.2, fill=CREAM, opacity=0.7)
        s.path(edge, fill="none", stroke=CREAM, stroke_width=2)
        save(s, name, role)
    s = SVG(200, 70)
    s.rect(0, 2, 200, 62, fill=NAVY)
    s.rect(0, 5, 200, 28, fill=gloss(s))
    s.rect(0, 1, 200, 2, fill=CREAM)
    s.rect(0, 63, 200, 2, fill=CREAM)
    save(s, "tip_m", "floating tip plate, middle: stretched under the words, beneath the two ends")


def build():
    dialogue_plate(); name_tag(); end_marker()
    small_btn("save_btn", ic.floppy, "dialogue box save button (floppy)")
    small_btn("load_btn", ic.folder, "dialogue box load button (folder)")
    small_btn("auto_btn", ic.auto, "dialogue box auto button (auto-play)")
    confirm_arrow(); gear_btn(); cursor(); text_options(); place_option()
    chapter_card(); place_hint(); overlay(); confirm_box(); tip_plate()
