#!/usr/bin/python3
"""Cuts Noto Sans CJK SC (regular and bold) down to the characters the game can show, for the
browser build, where the font is downloaded with the page and the full faces weigh 16 MB each.

    tools/web/font_subset.py OUT_DIR            writes OUT_DIR/orrowen-sc-{regular,bold}.otf
    tools/web/font_subset.py --chars            prints the characters kept

The characters kept: printable ASCII, and every other character in the game's texts (the story
tables and scripts, the supporting texts with the name pool) and in the code's own strings (tips,
notices, panel texts), which the C++ sources hold literally. A player may type any character into
the name field; one outside this set shows as the face's missing-glyph box.
"""
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
FACES = {
    "regular": "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "bold": "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc",
}
SC_INDEX = 2  # Noto Sans CJK SC inside the collections
TEXT_FOLDERS = ["assets/story", "assets/text"]
CODE_FOLDERS = ["common", "shell", "story", "save", "ui", "shop", "ending", "engine"]


def game_characters(root=ROOT):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    chars.add("\ufffd")  # what ill-formed text reads as
    files = []
    for folder in TEXT_FOLDERS:
        for dirpath, _, names in os.walk(os.path.join(root, folder)):
            files += [os.path.join(dirpath, n) for n in names if not n.endswith((".py", ".md"))]
    for folder in CODE_FOLDERS:
        for dirpath, _, names in os.walk(os.path.join(root, folder)):
            files += [os.path.join(dirpath, n) for n in names if n.endswith((".cpp", ".h"))]
    for path in sorted(files):
        with open(path, encoding="utf-8", errors="replace") as f:
            chars.update(c for c in f.read() if ord(c) > 0x7F and c not in "\u200b\ufeff")
    return "".join(sorted(chars))


def main():
    if len(sys.argv) == 2 and sys.argv[1] == "--chars":
        print(game_characters())
        return 0
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    from fontTools import subset

    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    text = game_characters()
    for weight, path in FACES.items():
        options = subset.Options()
        options.font_number = SC_INDEX
        options.layout_features = ["*"]
        options.name_IDs = ["*"]
        options.notdef_outline = True  # the missing-glyph box for what a player types outside the set
        options.hinting = False
        font = subset.load_font(path, options)
        sub = subset.Subsetter(options)
        sub.populate(text=text)
        sub.subset(font)
        subset.save_font(font, os.path.join(out, "orrowen-sc-%s.otf" % weight), options)
    return 0


if __name__ == "__main__":
    sys.exit(main())
