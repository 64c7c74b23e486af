"""README for assets/pictures/ui/, generated with the pictures."""

HEAD = """# Interface pictures

Written by `tools/art/ui.py` (run `python3 tools/art/ui.py --sheet` to rebuild
these files and `docs/art/ui_sheet.png`); do not edit the SVGs by hand.
Sizes are stage pixels (the SVG's width and height). Every piece is blank where
the game writes words: text is drawn on top with Noto Sans CJK. Notes on
placement, anchors and text areas are in `docs/art/ui.md`.

| file | size | role |
|---|---|---|
"""


def text(written):
    rows = ["| `%s.svg` | %s × %s | %s |" % (n, w, h, r) for n, w, h, r in written]
    return HEAD + "\n".join(rows) + "\n"
