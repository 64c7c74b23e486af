#!/usr/bin/env python3
"""Writes every Orrowen background, the two name-badge pictures and the
ending pictures as SVG:

    python3 tools/art/backgrounds.py          # all
    python3 tools/art/backgrounds.py 网吧 03   # only these labels
    python3 tools/art/backgrounds.py --sheet  # all, then the contact sheet

Output: assets/pictures/bg/<label>.svg and assets/pictures/ending/<n>.svg.
Shared scenery lives in bg_parts.py, the drawing core in bg_lib.py, the
ending pictures in bg_ending.py."""

import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from bg_lib import *          # noqa: E402,F401
from bg_parts import *        # noqa: E402,F401
import bg_scenes              # noqa: E402
import bg_ending              # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
BG_DIR = os.path.join(ROOT, "assets", "pictures", "bg")
END_DIR = os.path.join(ROOT, "assets", "pictures", "ending")


SHEET = os.path.join(ROOT, "docs", "art", "backgrounds_sheet.png")


def contact_sheet(items):
    """Render every picture at 0.2 with tools/svgshot and tile them (montage)."""
    tmp = tempfile.mkdtemp(prefix="bgsheet")
    pngs = []
    try:
        for i, (folder, label) in enumerate(items):
            out = os.path.join(tmp, "%02d.png" % i)
            subprocess.run([os.path.join(ROOT, "tools", "svgshot"), os.path.join(folder, label + ".svg"), out, "0.2"],
                           check=True, stdout=subprocess.DEVNULL)
            pngs.append(out)
        os.makedirs(os.path.dirname(SHEET), exist_ok=True)
        subprocess.run(["montage"] + pngs + ["-tile", "6x", "-geometry", "+4+4", "-background", "#2b2730",
                                             "-depth", "8", SHEET], check=True)
    finally:
        shutil.rmtree(tmp)
    print("%s %d bytes" % (os.path.relpath(SHEET, ROOT), os.path.getsize(SHEET)))


def main(argv):
    sheet = "--sheet" in argv
    argv = [a for a in argv if a != "--sheet"]
    os.makedirs(BG_DIR, exist_ok=True)
    os.makedirs(END_DIR, exist_ok=True)
    jobs = [(BG_DIR, k, v) for k, v in bg_scenes.SCENES.items()]
    jobs += [(END_DIR, k, v) for k, v in bg_ending.ENDINGS.items()]
    want = set(argv)
    total = 0
    for folder, label, fn in jobs:
        if want and label not in want:
            continue
        p = fn()
        data = p.svg()
        path = os.path.join(folder, label + ".svg")
        with open(path, "w", encoding="utf-8") as fh:
            fh.write(data)
        total += len(data.encode("utf-8"))
        print("%-40s %7d bytes" % (os.path.relpath(path, ROOT), len(data.encode("utf-8"))))
    print("total %d bytes" % total)
    if sheet:
        contact_sheet([(folder, label) for folder, label, _ in jobs])


if __name__ == "__main__":
    main(sys.argv[1:])
