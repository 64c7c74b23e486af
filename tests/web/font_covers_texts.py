#!/usr/bin/python3
"""The browser's cut-down fonts hold every character the game can show: every row of both
chapters' tables built with each name of the random-name pool (the dialogue embeds the name),
every text shown in seeded play-throughs to the staff roll (lines, speakers, answers, tips,
questions, place hints, chapter cards, the backlog, the staff roll), the title panels' and the
shop's texts, in the regular and the bold face alike.

    font_covers_texts.py FONT_DIR NATIVE_AUTOPLAY
"""
import json
import os
import subprocess
import sys
import tempfile

from fontTools.ttLib import TTFont

font_dir, player = sys.argv[1:3]
root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
assets = os.path.join(root, "assets")
shown = {}  # character -> where it was seen first


def take(text, where):
    for c in text:
        if c not in "\n\r\t" and c not in shown:
            shown[c] = where


# Keys of trace events that name things rather than show them.
NOT_SHOWN = {"ev", "label", "path", "code", "codes", "by", "what", "voice", "panel", "bg", "cue", "screen"}


def walk(value, where, key=""):
    if isinstance(value, str):
        if key not in NOT_SHOWN:
            take(value, where + "." + key)
    elif isinstance(value, dict):
        for k, v in value.items():
            walk(v, where, k)
    elif isinstance(value, list):
        for v in value:
            walk(v, where, key)


names = [l.strip() for l in open(os.path.join(assets, "text", "names.txt"), encoding="utf-8")
         if l.strip() and not l.startswith("#")]
assert names, "no name pool"
for name in names:
    out = subprocess.run([player, "--dump-tables", "--name", name], capture_output=True, text=True, check=True)
    walk(json.loads(out.stdout), "tables(%s)" % name)

script = open(os.path.join(root, "tests", "autoplay", "new_game.txt"), encoding="utf-8").read()
script += "wheel 3\nwheel -30\nplaythrough\n"
for seed in range(1, 7):
    with tempfile.TemporaryDirectory() as data:
        out = subprocess.run([player, "--seed", str(seed)], input=script, capture_output=True, text=True,
                             env=dict(os.environ, ORROWEN_DATA_DIR=data), timeout=300)
    for line in out.stdout.splitlines():
        walk(json.loads(line), "play-through %d" % seed)

for f in ("roster.tsv", "help.tsv", "production.tsv", "shop.tsv", "credits.tsv", "logo.tsv"):
    take(open(os.path.join(assets, "text", f), encoding="utf-8").read(), f)

missing = {}
for face in ("regular", "bold"):
    cmap = TTFont(os.path.join(font_dir, "orrowen-sc-%s.otf" % face)).getBestCmap()
    for c, where in shown.items():
        if c != " " and ord(c) not in cmap:
            missing.setdefault(c, (face, where))
assert not missing, "characters the game shows are not in the web fonts: " + ", ".join(
    "%r (U+%04X, %s face, from %s)" % (c, ord(c), f, w) for c, (f, w) in sorted(missing.items()))
print("ok: %d characters shown, all in both faces" % len(shown))
