"""Runs a command in an Xvfb of its own and exits with the command's status.

    in_xvfb.py COMMAND [ARG...]

Xvfb picks its display number itself (xdrive.Display), so tests started side by side never race
for one, as `xvfb-run -a` can when another server takes the number it chose.
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xdrive  # noqa: E402

if len(sys.argv) < 2:
    print(__doc__)
    sys.exit(2)
display = xdrive.Display(1150, 900)
try:
    sys.exit(subprocess.call(sys.argv[1:], env=display.env()))
finally:
    display.close()
