#!/usr/bin/env python3
"""Start-up side by side: two builds of the windowed game started in turn (A B A B ...) in one
virtual X display at 1150 x 900, each time to the logo's first visible frame (alpha above 0); the
medians and the ratio A/B pair by pair, so that a comparison holds while the machine's load drifts.

usage: logo_ab.py GAME_A GAME_B [PAIRS]      (PAIRS default 6)
"""
import os
import statistics
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(HERE)), "tests", "window"))
sys.path.insert(0, HERE)
import bench  # noqa: E402
import xdrive  # noqa: E402


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    games = {"A": sys.argv[1], "B": sys.argv[2]}
    pairs = int(sys.argv[3]) if len(sys.argv) > 3 else 6
    logo = {"A": [], "B": []}
    first = {"A": [], "B": []}
    d = xdrive.Display(1150, 900)
    try:
        for _ in range(pairs):
            for k, game in games.items():
                g = xdrive.Game(d, game)
                try:
                    f = g.wait_screen("-", 20)
                    shown = bench.logo_shown(g)
                    if f and shown:
                        first[k].append(f[2] - g.launched)
                        logo[k].append(shown - g.launched)
                finally:
                    g.close()
    finally:
        d.close()
    for k in games:
        v = logo[k]
        print("%s %s: start to the logo shown %.0f ms (%.0f-%.0f), start to the first frame %.0f ms, %d runs"
              % (k, games[k], statistics.median(v), min(v), max(v), statistics.median(first[k]), len(v)))
    print("A/B pair by pair, start to the logo shown: median %.2f" % statistics.median(a / b for a, b in zip(logo["A"], logo["B"])))
    print("load average: %.2f %.2f %.2f" % os.getloadavg())
    return 0


if __name__ == "__main__":
    sys.exit(main())
