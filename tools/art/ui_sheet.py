"""Contact sheet docs/art/ui_sheet.png: five screen mock-ups built from the pieces,
then every piece with its file name."""

import os
import re
import subprocess
import tempfile


def _piece(path, tx, ty, sx, sy, pre):
    t = open(path, encoding="utf-8").read()
    t = re.sub(r'id="(g\d+)"', lambda m: 'id="%s%s"' % (pre, m.group(1)), t)
    t = re.sub(r'url\(#(g\d+)\)', lambda m: "url(#%s%s)" % (pre, m.group(1)), t)
    inner = t[t.index(">", t.index("<svg")) + 1:t.rindex("</svg>")]
    defs = "".join(re.findall(r"<defs>(.*?)</defs>", inner, re.S))
    body = re.sub(r"<defs>.*?</defs>", "", inner, flags=re.S)
    return defs, '<g transform="translate(%s %s) scale(%s %s)">%s</g>' % (tx, ty, sx, sy, body)


def _mock(ui, items, out):
    D, B = [], []
    for k, it in enumerate(items):
        p, x, y = it[:3]
        sx, sy = (it[3], it[4]) if len(it) > 3 else (1, 1)
        path = p if p.startswith("/") else os.path.join(ui, p + ".svg")
        d, b = _piece(path, x, y, sx, sy, "m%d" % k)
        D.append(d)
        B.append(b)
    with open(out, "w", encoding="utf-8") as fh:
        fh.write('<svg xmlns="http://www.w3.org/2000/svg" width="1150" height="900" viewBox="0 0 1150 900">'
                 "<defs>%s</defs>%s</svg>" % ("".join(D), "".join(B)))


def mocks(root, ui, tmp):
    bg = os.path.join(root, "assets", "pictures", "bg", "公司前台.svg")
    if not os.path.exists(bg):
        bg = os.path.join(ui, "create_bg.svg")
    title = os.path.join(ui, "title_bg.svg")
    scenes = {
        "play": [(bg, 0, 0), ("dsk_mc", 10, 706, 1, 1.4), ("name_tag", 30, 684), ("save_btn", 830, 716), ("load_btn", 920, 716),
                 ("auto_btn_hover", 1010, 716), ("qr_btn", 1005, 820), ("dhjs_mc", 960, 858), ("tg_btn", 1080, 14),
                 ("dz_mc", 150, 20), ("option_normal", 265, 200), ("option_hover", 265, 290), ("option_pressed", 265, 380),
                 ("sb_mc", 700, 320)],
        "card": [(bg, 0, 0), ("zz_mc", 0, 0), ("card_plate", 225, 300), ("card_ribbon", 195, 270), ("card_coin", 439, 486),
                 ("tip_plate", 315, 100)],
        "choice": [(bg, 0, 0), ("place_frame", 160, 250), ("place_nameplate", 180, 400), ("place_frame", 450, 250, 1.2, 1.2),
                   ("place_nameplate", 484, 430), ("qrk_mc", 295, 560), ("btn_confirm", 395, 734), ("btn_cancel_hover", 595, 734)],
        "title": [(title, 0, 0), ("chuyin_mc", 40, 20), ("chuyin_glow", 40, 20), ("chuyin_stars", 40, 20)]
                 + [("menu_row_hover" if k == 2 else "menu_row", 800, 228 + 100 * k) for k in range(6)] + [("ants_mc", 750, 440)],
        "create": [(os.path.join(ui, "create_bg.svg"), 0, 0), ("sex_male_chosen", 180, 100), ("sex_female_notchosen", 670, 100),
                   ("dsk_mc", 10, 706, 1, 1.4), ("sgk01_mc", 400, 150), ("name_field", 435, 782), ("sjxm_btn", 715, 790),
                   ("qr_btn", 1005, 820)],
        "shop": [(bg, 0, 0), ("shop_panel", 300, 14)]
                + [("shelf_sold" if k == 1 else "shelf_sale", 344, 84 + 128 * k) for k in range(4)]
                + [("item_%d" % (k + 1), 346, 86 + 128 * k) for k in range(4)]
                + [("buy_btn", 824, 122 + 128 * k) for k in (0, 2, 3)] + [("shelf_highlight", 344, 340)]
                + [("fyz_btn", 580, 624), ("fyy_btn", 790, 624), ("exit_btn", 1030, 618), ("dsk_mc", 10, 706, 1, 1.4)],
        "save": [(bg, 0, 0), ("cd_panel", 75, 100), ("mode_badge", 101, 120), ("btn_close", 1010, 114)]
                + [("slot_card", 101 + 324 * (k % 3), 200 + 188 * (k // 3)) for k in range(9)] + [("slot_card_hover", 425, 388)],
        "settings": [(bg, 0, 0), ("tsk_mc", 275, 240), ("btn_close", 817, 250)]
                    + [("level_selected" if c == 3 - r else "level_plain", 451 + c * 102, 334 + r * 76) for r in range(3) for c in range(4)]
                    + [("btn_title", 345, 582), ("btn_quit_hover", 555, 582)],
    }
    pngs = []
    for name, items in scenes.items():
        svg = os.path.join(tmp, "mock_%s.svg" % name)
        _mock(ui, items, svg)
        png = os.path.join(tmp, "mock_%s.png" % name)
        subprocess.run([os.path.join(root, "tools", "svgshot"), svg, png, "0.4"], check=True, stdout=subprocess.DEVNULL)
        pngs.append(png)
    return pngs


def build(root, ui, written):
    tmp = tempfile.mkdtemp(prefix="uisheet")
    top = os.path.join(tmp, "top.png")
    subprocess.run(["montage"] + mocks(root, ui, tmp) + ["-tile", "4x", "-geometry", "+8+8", "-background", "#e9e4dc", top], check=True)
    pngs = []
    for name, w, h, _ in written:
        big = max(w, h)
        scale = 180.0 / big if big > 180 else min(1.5, 96.0 / big)
        png = os.path.join(tmp, name + ".png")
        subprocess.run([os.path.join(root, "tools", "svgshot"), os.path.join(ui, name + ".svg"), png, "%.3f" % scale],
                       check=True, stdout=subprocess.DEVNULL)
        pngs.append(png)
    args = ["montage"]
    for p in pngs:
        args += ["-label", os.path.basename(p)[:-4], p]
    grid = os.path.join(tmp, "grid.png")
    args += ["-tile", "10x", "-geometry", "182x182+4+4", "-background", "#e9e4dc", "-pointsize", "13", grid]
    subprocess.run(args, check=True)
    dest = os.path.join(root, "docs", "art", "ui_sheet.png")
    os.makedirs(os.path.dirname(dest), exist_ok=True)
    subprocess.run(["convert", top, grid, "-background", "#e9e4dc", "-gravity", "center", "-append", "+repage",
                    "-colors", "128", "PNG8:" + dest], check=True)
    print("sheet:", dest, os.path.getsize(dest), "bytes")
