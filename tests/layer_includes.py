#!/usr/bin/env python3
"""Compiles one include at a time with a game library's own include path: the folders a library
links must be in reach, every other game folder out of it.

usage: layer_includes.py CXX LAYER=DIR:DIR... ...
"""
import subprocess
import sys

# (library, header, whether it must be in reach)
CASES = [
    ("common", "display.h", True),
    ("common", "sdl/window_app.h", False),
    ("common", "shell/main_stage.h", False),
    ("common", "story/script.h", False),
    ("shell", "common/story_data.h", True),
    ("shell", "story/script.h", False),
    ("shell", "ui/tip_fit.h", False),
    ("shell", "save/slot_records.h", False),
    ("story", "shell/main_stage.h", True),
    ("story", "save/slot_records.h", False),
    ("story", "shop/shop_panel.h", False),
    ("story", "ui/tip_fit.h", False),
    ("story", "sdl/stage_view.h", False),
    ("save", "story/script.h", True),
    ("save", "shop/shop_panel.h", False),
    ("shop", "story/script.h", False),
    ("shop", "ui/tip_fit.h", False),
    ("shop", "save/slot_records.h", False),
    ("ui", "story/script.h", False),
    ("ui", "shop/shop_panel.h", False),
    ("ending", "story/script.h", False),
    ("ending", "save/slot_records.h", False),
    ("ending", "common/characters.h", True),
]


def main():
    cxx, pairs = sys.argv[1], sys.argv[2:]
    paths = {}
    for p in pairs:
        layer, _, dirs = p.partition("=")
        paths[layer] = [d for d in dirs.split(":") if d]
    failed = 0
    for layer, header, reachable in CASES:
        flags = [f"-I{d}" for d in paths[layer]]
        run = subprocess.run([cxx, "-std=c++20", "-fsyntax-only", "-x", "c++", "-", *flags],
                             input=f'#include "{header}"\n', capture_output=True, text=True)
        ok = run.returncode == 0
        if ok != reachable:
            failed += 1
            seen = "compiles" if ok else "does not compile:\n" + run.stderr.strip().splitlines()[0]
            print(f"{layer}: #include \"{header}\" should {'' if reachable else 'not '}compile, but it {seen}")
    print(f"{len(CASES) - failed} of {len(CASES)} includes as the layers say")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
