#!/usr/bin/env python3
"""Builds the peer's test game: a folder the classic engine (Debian's `onscripter`) runs, made to
cost what Orrowen's opening of chapter one costs: 1150 x 900 backgrounds, the same CJK font
(default.ttf), and chapter one's first lines at their size (36 px) and speed (30 ms a character),
in a Shift-JIS 0.txt. A character Shift-JIS lacks (most simplified ones) becomes one it has, so
each line keeps its length.

usage: make_game.py FOLDER [LINES]   (LINES: 300 by default, chapter one's rows taken in turn)

The first scene is a background with the first line typing, as Orrowen's is the logo; with
QUIT_AFTER_FIRST=1 in the environment the script shows the first background and ends, so that
a whole-process timer reads start, first scene and exit.
"""
import os
import shutil
import struct
import subprocess
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(HERE)))
W, H = 1150, 900
BACKGROUNDS = 6


def png(path, top, bottom):
    """A W x H RGB picture, a vertical gradient from `top` to `bottom` with a soft stripe, so it
    neither compresses to nothing nor costs more to decode than a painted background would."""
    rows = []
    for y in range(H):
        k = y / (H - 1)
        c = bytes(int(a + (b - a) * k) for a, b in zip(top, bottom))
        stripe = bytes(min(255, v + 24) for v in c)
        line = (c * 40 + stripe * 10) * (W // 50)
        rows.append(b"\0" + line[: W * 3])
    raw = zlib.compress(b"".join(rows), 6)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", raw) + chunk(b"IEND", b""))


def sjis_line(text):
    """The line in Shift-JIS, each character it cannot hold replaced by one it can."""
    out = []
    for ch in text:
        try:
            out.append(ch.encode("cp932"))
        except UnicodeEncodeError:
            out.append("言".encode("cp932"))
    return b"".join(out)


def story_lines():
    lines = []
    with open(os.path.join(ROOT, "assets", "story", "a01.tsv"), encoding="utf-8") as f:
        for ln in f:
            if ln.startswith("#") or not ln.strip():
                continue
            cols = ln.rstrip("\n").split("\t")
            if len(cols) >= 7 and cols[6]:
                # The peer's script reads these as commands or markup; its lines hold neither.
                text = cols[6].replace("{name}", "安").translate(str.maketrans("", "", "@\\/#!_;`\"*{}[]<>|~"))
                lines.append(text[:81])  # three rows of 27
    return lines


def font_file():
    try:
        out = subprocess.run(["fc-match", "-f", "%{file}", "Noto Sans CJK SC"], capture_output=True, text=True).stdout
    except OSError:
        out = ""
    return out or "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        sys.exit(2)
    folder = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 300
    quit_after_first = os.environ.get("QUIT_AFTER_FIRST") == "1"
    os.makedirs(folder, exist_ok=True)
    for i in range(BACKGROUNDS):
        name = os.path.join(folder, "bg%d.png" % i)
        if not os.path.exists(name):
            png(name, (40 + 30 * i, 60, 120 - 10 * i), (200, 150 + 10 * i, 90))
    shutil.copyfile(font_file(), os.path.join(folder, "default.ttf"))
    story = story_lines()
    script = [b";$V200G200S%d,%d" % (W, H), b"*define", b'caption "peer"', b"game", b"*start",
              # x, y, 28 characters by 3 rows of 36 px, pitch 2 / 12, 30 ms a character, no bold,
              # a shadow, a dark translucent box behind the text
              b"setwindow 60,690,27,3,36,36,2,12,30,0,1,#303040,40,670,1110,880",
              b'bg "bg0.png",1']
    for i in range(0 if quit_after_first else count):
        if i and i % 25 == 0:
            script.append(b'bg "bg%d.png",1' % ((i // 25) % BACKGROUNDS))
        script.append(sjis_line(story[i % len(story)]) + b"\\")
    script.append(b"end")
    with open(os.path.join(folder, "0.txt"), "wb") as f:
        f.write(b"\r\n".join(script) + b"\r\n")


if __name__ == "__main__":
    main()
