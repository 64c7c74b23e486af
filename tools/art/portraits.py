#!/usr/bin/env python3
"""Builds the seven character portraits of Orrowen.

    python3 tools/art/portraits.py            # writes assets/pictures/portraits/
    python3 tools/art/portraits.py --sheet    # also renders docs/art/portraits_sheet.png

Every picture of a character is assembled from one drawing of that person
(hair, head, body, clothes, arms in a few poses, from pt_cast.py) and one set
of face parts per expression (pt_face.py), so all of them show the same person.
Files are 600 x 860; the head centre sits at file y 200 (moved a little by the
character's height), the close-ups ("大图") scale the same figure up around
the head.
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from pt_draw import f  # noqa: E402
from pt_cast import CAST  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "assets", "pictures", "portraits")
W, H = 600, 860

# The expressions each portrait carries (the labels its dialogue rows use).
LABELS = {
    "rcpn": "开心A 开心B 开心C 普通A 普通B 普通C 伤感A 伤感B 伤感C 害羞A 生气A 惊讶A 大图A",
    "ldpl": "开心A 开心B 开心C 普通A 普通B 普通C 伤感A 伤感B 害羞B 生气A 惊讶A 大图A 大图B",
    "tstr": "开心A 开心B 开心C 普通A 伤感A 伤感B 害羞A 害羞B 生气A 惊讶A",
    "plnr": "开心A 开心B 开心D 普通A 普通B 普通C 伤感A 害羞A 害羞C 生气A 惊讶A 大图A 大图B 大图C",
    "grcr": "开心A 普通A",
    "artr": "开心A 开心B 普通A 伤感A 害羞A 害羞B 惊讶A 大图A 大图B",
    "boss": "开心A 普通A",
}
POSES = ("pose1", "pose2", "pose3")


def svg(body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
            % (W, H, W, H)) + body + "</svg>\n"


def picture(ch, label):
    face, pose = ch.expression(label)
    fig = ch.figure(face, pose)
    hy = 200 + ch.dy
    if label.startswith("大图"):
        k = 1.72
        t = "translate(300 %s) scale(%s) translate(0 %s)" % (f(292), f(k), f(-10))
    else:
        t = "translate(300 %s)" % f(hy)
    return svg('<g transform="%s">%s</g>' % (t, fig))


def build(keys=None):
    written = []
    for key, ch in CAST.items():
        if keys and key not in keys:
            continue
        d = os.path.join(OUT, key)
        os.makedirs(d, exist_ok=True)
        for label in LABELS[key].split() + list(POSES):
            p = os.path.join(d, label + ".svg")
            with open(p, "w", encoding="utf-8") as fh:
                fh.write(picture(ch, label))
            written.append(p)
    return written


def sheet(files):
    tmp = os.path.join(ROOT, "build", "portraits_sheet")
    os.makedirs(tmp, exist_ok=True)
    shot = os.path.join(ROOT, "tools", "svgshot")
    rows = {}
    for p in files:
        key = os.path.basename(os.path.dirname(p))
        name = os.path.splitext(os.path.basename(p))[0]
        png = os.path.join(tmp, "%s_%s.png" % (key, name))
        subprocess.run([shot, p, png, "0.25"], check=True, stdout=subprocess.DEVNULL)
        rows.setdefault(key, []).append(png)
    cols = max(len(r) for r in rows.values())
    tiles = []
    for key in CAST:  # one row per character, in cast order
        r = rows.get(key, [])
        tiles += r + ["null:"] * (cols - len(r))
    os.makedirs(os.path.join(ROOT, "docs", "art"), exist_ok=True)
    out = os.path.join(ROOT, "docs", "art", "portraits_sheet.png")
    subprocess.run(["montage"] + tiles + ["-tile", "%dx" % cols, "-geometry", "+3+3", "-background", "#5a5560",
                                          "-depth", "8", "-define", "png:compression-level=9", "PNG24:" + out], check=True)
    print("sheet:", out, os.path.getsize(out), "bytes")


if __name__ == "__main__":
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    files = build(args or None)
    total = sum(os.path.getsize(p) for p in files)
    print("%d files, %d bytes" % (len(files), total))
    if "--sheet" in sys.argv:
        sheet(build())
