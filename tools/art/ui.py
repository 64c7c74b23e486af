#!/usr/bin/env python3
"""Writes every interface picture of Orrowen into assets/pictures/ui/ and its README.

    python3 tools/art/ui.py            # write the SVGs and README.md
    python3 tools/art/ui.py --sheet    # also render docs/art/ui_sheet.png (needs tools/svgshot, montage)
"""

import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))

import ui_lib

MODULES = ["ui_hud", "ui_panels", "ui_screens"]


def main():
    out = os.path.join(ROOT, "assets", "pictures", "ui")
    os.makedirs(out, exist_ok=True)
    ui_lib.OUT_DIR = out
    for m in MODULES:
        try:
            mod = __import__(m)
        except ModuleNotFoundError as e:
            if e.name == m:
                continue
            raise
        mod.build()
    write_readme(out)
    print("wrote %d pictures" % len(ui_lib.WRITTEN))
    if "--sheet" in sys.argv:
        sheet(out)


def write_readme(out):
    import ui_readme
    with open(os.path.join(out, "README.md"), "w", encoding="utf-8") as fh:
        fh.write(ui_readme.text(ui_lib.WRITTEN))


def sheet(out):
    tmp = tempfile.mkdtemp(prefix="uisheet")
    pngs = []
    for name, w, h, _ in ui_lib.WRITTEN:
        big = max(w, h)
        scale = min(1.0, 300.0 / big) if big > 300 else min(2.0, 120.0 / big)
        png = os.path.join(tmp, name + ".png")
        subprocess.run([os.path.join(ROOT, "tools", "svgshot"), os.path.join(out, name + ".svg"), png, "%.3f" % scale],
                       check=True, stdout=subprocess.DEVNULL)
        pngs.append(png)
    dest = os.path.join(ROOT, "docs", "art", "ui_sheet.png")
    os.makedirs(os.path.dirname(dest), exist_ok=True)
    args = ["montage"]
    for p in pngs:
        args += ["-label", os.path.basename(p)[:-4], p]
    args += ["-tile", "10x", "-geometry", "240x200+6+6", "-background", "#e9e4dc", "-pointsize", "11",
             "-colors", "256", "PNG8:" + dest]
    subprocess.run(args, check=True)
    print("sheet:", dest, os.path.getsize(dest), "bytes")


if __name__ == "__main__":
    main()
