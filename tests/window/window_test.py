#!/usr/bin/env python3
"""The real game in a real (virtual) X window, played with real X input events.

From start-up through the logo and the opening (skipped), the title with the roster turned by
clicks at the edge of its swaying arrow, character creation with a typed name, the chapter card
and a few lines with the space bar, the backlog opened and closed with the wheel, a save into the
first slot and a
load from it, with screenshots along the way: none blank, and each differing from the one before
where the screen must have changed. The save is checked in the store file itself.

usage: window_test.py GAME [SHOTS_DIR]      exit 77 (skipped) without Xvfb, xdotool or import
"""
import os
import sqlite3
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xdrive  # noqa: E402

expect, failures = xdrive.expect, xdrive.failures


def spread(png):
    out = subprocess.run(["convert", png, "-colorspace", "Gray", "-format", "%[fx:standard_deviation]", "info:"],
                         capture_output=True, text=True).stdout
    return float(out or 0)


def crop(png, geometry):
    """A part of a screenshot (WxH+X+Y), as a file beside it."""
    out = png[:-4] + "-part.png"
    subprocess.run(["convert", png, "-crop", geometry, "+repage", out], check=True)
    return out


def changed(a, b, area=1150 * 900):
    """Fraction of pixels that differ between two screenshots (of `area` pixels)."""
    p = subprocess.run(["compare", "-metric", "AE", "-fuzz", "3%", a, b, "null:"], capture_output=True, text=True)
    try:
        return float(p.stderr.split()[0]) / area
    except (ValueError, IndexError):
        return 1.0


def main():
    game_bin, shots = xdrive.window_test_args(__doc__, "the real-window test")
    d = xdrive.Display(1150, 900)
    g = xdrive.Game(d, game_bin)
    last = None

    def shot(name, must_change=True, what=""):
        nonlocal last
        p = g.shot(os.path.join(shots, name + ".png"))
        expect(spread(p) > 0.03, "%s: the screen shows something (%s)" % (name, what))
        if must_change and last:
            c = changed(last, p)
            expect(c > 0.01, "%s: the screen changed since %s (%.1f %% of pixels)" % (name, os.path.basename(last), 100 * c))
        last = p
        return p

    try:
        first = g.wait_screen("-", 20) or g.wait_screen("LOGO", 1)
        if not expect(first is not None, "the game draws its first frame"):
            return 1
        g.wait_screen("LOGO", 10)
        time.sleep(3)
        shot("01-logo", what="the logo")
        # The opening starts about 15 s after start-up; skip it.
        wait = 15.5 - (time.time() * 1000 - g.launched) / 1000
        if wait > 0:
            time.sleep(wait)
        if not expect(xdrive.skip_to_title(g) is not None, "the skip button leads to the title"):
            return 1
        time.sleep(3.5)
        shot("02-title", what="the title menu")
        # The roster: its person arrows sway, but a click near the edge of where one stands takes,
        # wherever the picture has swung to (three times, at different moments of the swing).
        g.click(*xdrive.ROSTER)
        time.sleep(4.3)
        before = shot("02a-roster", what="the roster")
        for k in range(3):
            g.click(*xdrive.ROSTER_BACK_EDGE)
            time.sleep(3.1 + 0.37 * k)
            after = g.shot(os.path.join(shots, "02b-roster-%d.png" % k))
            expect(changed(before, after) > 0.01, "a click at the edge of the swaying arrow turns the roster (%d)" % k)
            before = after
        g.click(*xdrive.ROSTER_EXIT)
        time.sleep(1.6)
        if not xdrive.fill_creation(g, "Ann"):
            return 1
        shot("03-creation", what="creation with the name typed")
        g.click(*xdrive.NEXT)
        time.sleep(1.2)
        asked = shot("04-confirm", what="the confirm box")
        # While the question is up the next button is parked right of the stage: the nearest a
        # pointer gets is the window's edge, and nothing happens there (the headless player's
        # click on it takes nothing either).
        g.click(1149, xdrive.NEXT[1])
        time.sleep(0.8)
        edge = g.shot(os.path.join(shots, "04b-edge-click.png"))
        expect(changed(asked, edge) < 0.01, "a click where the parked next button would be changes nothing (%.2f %%)"
               % (100 * changed(asked, edge)))
        expect(g.wait_screen("第一章", 0.1) is None, "the game did not start from the edge click")
        g.click(*xdrive.CONFIRM)
        if not expect(g.wait_screen("第一章", 5) is not None, "confirming starts the game"):
            return 1
        time.sleep(7.5)  # the chapter card
        shot("05-first-line", what="the first line")
        for _ in range(3):
            g.key("space")
            time.sleep(3)
        story = shot("06-fourth-line", what="three lines on")
        # The wheel turned up over the scene reads the lines back; the story waits behind it.
        g.wheel(575, 400, 1)
        time.sleep(0.8)
        backlog = shot("06b-backlog", what="the backlog")
        g.key("space")
        time.sleep(1)
        waited = g.shot(os.path.join(shots, "06c-backlog-space.png"))
        expect(changed(backlog, waited) < 0.01, "the space bar does nothing while the backlog is open (%.2f %%)"
               % (100 * changed(backlog, waited)))
        # Down past the newest line: the scene as it was.
        g.wheel(575, 400, -1)
        time.sleep(0.8)
        back = shot("06d-backlog-closed", what="the backlog closed")
        box = [crop(p, "1150x200+0+700") for p in (story, back)]
        expect(changed(*box, area=1150 * 200) < 0.01, "the wheel down closes the backlog on the same line (%.2f %% of the box)"
               % (100 * changed(*box, area=1150 * 200)))
        g.click(*xdrive.SAVE_BTN)
        time.sleep(1.5)
        shot("07-save-panel", what="the save panel")
        g.click(*xdrive.CARD0)
        time.sleep(1.2)
        g.click(*xdrive.CONFIRM)
        time.sleep(1.5)
        shot("08-saved", what="the slot card filled")
        store = os.path.join(g.data, "Test09.sqlite")
        saved = None
        if expect(os.path.exists(store), "the store file is there"):
            con = sqlite3.connect(store)
            row = con.execute("SELECT value FROM store WHERE key = 'sj00'").fetchone()
            con.close()
            saved = row[0] if row else None
            expect(bool(saved) and saved.startswith("[1,"), "slot 0 holds a chapter-one save: %s" % (saved or "")[:60])
        g.click(*xdrive.PANEL_CLOSE)
        time.sleep(1.5)
        for _ in range(2):
            g.key("space")
            time.sleep(3)
        before_load = shot("09-two-lines-later", what="two lines after the save")
        g.click(*xdrive.LOAD_BTN)
        time.sleep(1.5)
        shot("10-load-panel", what="the load panel")
        g.click(*xdrive.CARD0)
        time.sleep(1.2)
        g.click(*xdrive.CONFIRM)
        time.sleep(3)
        after = shot("11-loaded", what="the saved line again")
        expect(changed(before_load, after) > 0.01, "the load changed the screen from the later line")
        expect(g.proc.poll() is None, "the game is still running")
        err = g.stderr()
        expect("ERROR" not in err and "runtime error" not in err, "nothing wrong on stderr")
    finally:
        g.close()
        d.close()
    print("screenshots in " + shots)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
