#!/usr/bin/env python3
"""The game's command line is parsed strictly: odd numbers and empty names are refused at once with
a message that names the option, and exit status 2; nothing starts.

usage: command_line.py ORROWEN VERSION
"""
import subprocess
import sys

REFUSED = [
    (["--screenshot", "shot.png", "nan"], "--screenshot"),
    (["--screenshot", "shot.png", "inf"], "--screenshot"),
    (["--screenshot", "shot.png", "1e308"], "--screenshot"),
    (["--screenshot", "shot.png", "-1"], "--screenshot"),
    (["--screenshot", "shot.png", "2s"], "--screenshot"),
    (["--screenshot", "", "1"], "--screenshot"),
    (["--screenshot", "shot.png"], "--screenshot"),
    (["--size", "0", "0"], "--size"),
    (["--size", "-5", "-5"], "--size"),
    (["--size", "abc", "def"], "--size"),
    (["--size", "800", "600px"], "--size"),
    (["--size", "99999999999", "600"], "--size"),
    (["--size", "800"], "--size"),
    (["--fullscreen"], "--fullscreen"),
]


def main():
    game = sys.argv[1]
    failed = 0
    for args, named in REFUSED:
        p = subprocess.run([game] + args, capture_output=True, text=True, timeout=20)
        if p.returncode != 2 or named not in p.stderr or "orrowen:" not in p.stderr:
            failed += 1
            print("%r: exit %d, stderr %r (wanted exit 2 and a message naming %s)" % (args, p.returncode, p.stderr, named))
    p = subprocess.run([game, "--help"], capture_output=True, text=True, timeout=20)
    if p.returncode != 0 or "--screenshot" not in p.stdout:
        failed += 1
        print("--help: exit %d" % p.returncode)
    # The version is set once in CMakeLists.txt; --version prints it whole.
    p = subprocess.run([game, "--version"], capture_output=True, text=True, timeout=20)
    if p.returncode != 0 or p.stdout.strip() != "orrowen " + sys.argv[2]:
        failed += 1
        print("--version: exit %d, %r (wanted orrowen %s)" % (p.returncode, p.stdout, sys.argv[2]))
    print("%d command lines, %d wrong" % (len(REFUSED) + 2, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
