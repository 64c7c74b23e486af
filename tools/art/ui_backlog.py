"""The backlog panel hg_mc: the veil over the scene, the plate, the scroll bar, the rule between
entries and the speaker button that plays a line's voice again."""

from ui_lib import *
import ui_icons as ic
from ui_panels import round_btn


def plate():
    W, H = 960, 820
    s = SVG(W, H)
    # Nearly opaque: the scene behind must not compete with the text.
    navy_plate(s, 0, 0, W, H - 6, 16, op=0.97)
    g = s.lin(0, 14, 0, 84, [(0, LIGHT[NAVY], 0.7), (1, NAVY, 0.1)])
    s.rect(14, 14, W - 28, 66, 12, fill=g)
    s.line(30, 86, W - 30, 86, stroke=CREAM, stroke_width=1.5, stroke_opacity=0.5)
    for x in (30, W - 30):
        s.poly([(x, 80), (x + 6, 86), (x, 92), (x - 6, 86)], fill=CORAL)
    # the reading area, a shade darker
    s.rect(24, 96, W - 48, H - 126, 12, fill=DARK[NAVY], fill_opacity=0.6)
    for x, y, r, op in ((900, 40, 5, .4), (870, 60, 3, .3), (60, 784, 4, .3)):
        ic.sparkle(s, x, y, r, CREAM, op)
    save(s, "hg_panel", "backlog plate (hg_mc) at (95,40); heading y 14..80, close button at the top right; entries y 100..790")


def veil():
    s = SVG(1150, 900)
    s.rect(0, 0, 1150, 900, fill=INK, opacity=0.55)
    save(s, "hg_veil", "backlog veil over the scene; a click on it closes the backlog")


def scroll_bar():
    s = SVG(12, 690)
    s.rect(1, 1, 10, 688, 5, fill=DARK[NAVY], stroke=LAV, stroke_width=1.2, stroke_opacity=0.6)
    save(s, "hg_track", "backlog scroll track, x 1007, y 140..830")
    s = SVG(12, 64)
    g = s.lin(0, 0, 12, 0, [(0, LIGHT[CORAL]), (1, CORAL)])
    s.rect(1, 1, 10, 62, 5, fill=g, stroke=CREAM, stroke_width=1.5)
    save(s, "hg_thumb", "backlog scroll thumb (12 x 64)")


def rule():
    s = SVG(760, 2)
    s.rect(0, 0, 760, 2, fill=LAV, opacity=0.35)
    save(s, "hg_rule", "backlog rule under each entry")


def voice_button():
    for state in ("normal", "hover"):
        h = state == "hover"
        s = SVG(44, 44)
        round_btn(s, 22, 21, 19, TEAL, hover=h)
        ic.speaker(s, 22, 21, 22, CREAM, DARK[TEAL])
        save(s, "hg_voice_btn" + ("_hover" if h else ""), "backlog speaker button: plays the entry's voice again" + (" - hover" if h else ""))


def build():
    plate(); veil(); scroll_bar(); rule(); voice_button()
