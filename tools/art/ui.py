#!/usr/bin/env python3
"""Writes every interface picture of Orrowen into assets/pictures/ui/ and its README.

    python3 tools/art/ui.py            # write the SVGs and README.md
    python3 tools/art/ui.py --sheet    # also render docs/art/ui_sheet.png (needs tools/svgshot, montage)
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))

import ui_lib

MODULES = ["ui_hud", "ui_panels", "ui_screens", "ui_backlog"]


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
    import ui_sheet
    ui_sheet.build(ROOT, out, ui_lib.WRITTEN)


if __name__ == "__main__":
    main()
