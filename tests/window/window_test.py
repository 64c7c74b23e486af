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


def wait_typed(g, line):
    """Until the line traced as `line` is typed out whole on screen; `line` itself."""
    g.wait_drawn(line["t"], line["n"], timeout=20, typed=True)
    return line


def press_space(g, line, want):
    """The space bar on a complete line; the next line's event (line `want`), or None."""
    mark = g.mark()
    g.key("space")
    return g.wait_event("line", 10, mark, zs=line["zs"], i=want)


def open_panel(g, button, what):
    """Clicks a dialogue-box button and waits until its slot panel is up and still."""
    mark = g.mark()
    g.click(*button)
    shown = g.wait_event("panel_open", 10, mark, panel="cd_mc")
    expect(shown is not None, "the %s button opens the slot panel" % what)
    g.wait_still(shown["n"] if shown else mark)


def confirm_slot(g):
    """The first slot card, then the confirm box's confirm button once it is up."""
    mark = g.mark()
    g.click(*xdrive.CARD0)
    asked = g.wait_event("confirm", 10, mark)
    expect(asked is not None, "the slot card asks to confirm")
    g.wait_still(asked["n"] if asked else mark)
    mark = g.mark()
    g.click(*xdrive.CONFIRM)
    return mark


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
        logo = g.wait_event("screen", 20, label="LOGO")
        if not expect(logo is not None, "the logo shows"):
            return 1
        g.wait_drawn(logo["t"] + 3, logo["n"])  # faded in
        shot("01-logo", what="the logo")
        # The opening starts about 14 s after the logo; skip it.
        if not expect(xdrive.skip_to_title(g) is not None, "the skip button leads to the title"):
            return 1
        ready = g.wait_event("menu_ready", 10)
        expect(ready is not None, "the title menu has come in")
        g.wait_still(ready["n"] if ready else 0)
        shot("02-title", what="the title menu")
        # The opening's and the title's pictures were made ready while the logo played.
        opening = g.wait_event("opening", 1)
        lacking = [e["t"] for e in g.events()[opening["n"] if opening else 0:] if e["ev"] == "frame" and e["lacking"]]
        expect(opening is not None and not lacking, "no frame of the opening or the title lacks a picture (%s)" % lacking[:5])
        # The roster: its person arrows sway, but a click near the edge of where one stands takes,
        # wherever the picture has swung to (three times, at different moments of the swing).
        mark = g.mark()
        g.click(*xdrive.ROSTER)
        ready = g.wait_event("panel_ready", 10, mark, panel="jsjj_mc")
        expect(ready is not None, "the roster row opens the roster")
        g.wait_drawn(ready["t"] if ready else 0, ready["n"] if ready else mark)
        before = shot("02a-roster", what="the roster")
        for k in range(3):
            mark = g.mark()
            g.click(*xdrive.ROSTER_BACK_EDGE)
            turned = g.wait_event("roster_entry", 5, mark)
            ready = g.wait_event("panel_ready", 10, mark, panel="jsjj_mc")
            if ready:
                g.wait_drawn(ready["t"] + 0.37 * k, ready["n"])
            after = g.shot(os.path.join(shots, "02b-roster-%d.png" % k))
            expect(turned is not None and changed(before, after) > 0.01,
                   "a click at the edge of the swaying arrow turns the roster (%d)" % k)
            before = after
        mark = g.mark()
        g.click(*xdrive.ROSTER_EXIT)
        back = g.wait_event("menu_shown", 10, mark)
        expect(back is not None, "the roster's back button leads to the title menu")
        g.wait_still(back["n"] if back else mark)
        if not xdrive.fill_creation(g, "Ann"):
            return 1
        shot("03-creation", what="creation with the name typed")
        mark = g.mark()
        g.click(*xdrive.NEXT)
        asked = g.wait_event("confirm", 10, mark)
        if not expect(asked is not None and "Ann" in asked.get("question", ""), "the confirm box asks about the typed name"):
            return 1
        g.wait_still(asked["n"])
        asked_png = shot("04-confirm", what="the confirm box")
        # While the question is up the next button is parked right of the stage: the nearest a
        # pointer gets is the window's edge, and nothing happens there (the headless player's
        # click on it takes nothing either).
        mark = g.mark()
        g.click(1149, xdrive.NEXT[1])
        g.wait_still(mark)
        edge = g.shot(os.path.join(shots, "04b-edge-click.png"))
        expect(changed(asked_png, edge) < 0.01, "a click where the parked next button would be changes nothing (%.2f %%)"
               % (100 * changed(asked_png, edge)))
        expect(not [e for e in g.events()[mark:] if e["ev"] in ("confirm", "screen")], "the game did not start from the edge click")
        mark = g.mark()
        g.click(*xdrive.CONFIRM)
        if not expect(g.wait_event("screen", 10, mark, label="第一章") is not None, "confirming starts the game"):
            return 1
        line = g.wait_event("line", 20, mark, zs=1, i=0)  # after the chapter card
        expect(line is not None, "the chapter card leads to the first line")
        typed = wait_typed(g, line)
        shot("05-first-line", what="the first line")
        for k in range(3):
            line = press_space(g, typed, k + 1)
            expect(line is not None, "the space bar goes on to line %d" % (k + 1))
            typed = wait_typed(g, line)
        story = shot("06-fourth-line", what="three lines on")
        # The wheel turned up over the scene reads the lines back; the story waits behind it.
        mark = g.mark()
        g.wheel(575, 400, 1)
        opened = g.wait_event("backlog", 5, mark, open=True)
        expect(opened is not None, "the wheel up opens the backlog")
        g.wait_still(opened["n"] if opened else mark)
        backlog = shot("06b-backlog", what="the backlog")
        mark = g.mark()
        g.key("space")
        g.wait_still(mark)
        waited = g.shot(os.path.join(shots, "06c-backlog-space.png"))
        expect(changed(backlog, waited) < 0.01 and not [e for e in g.events()[mark:] if e["ev"] in ("line", "backlog")],
               "the space bar does nothing while the backlog is open (%.2f %%)" % (100 * changed(backlog, waited)))
        # Down past the newest line: the scene as it was.
        mark = g.mark()
        g.wheel(575, 400, -1)
        closed = g.wait_event("backlog", 5, mark, open=False)
        expect(closed is not None, "the wheel down closes the backlog")
        g.wait_still(closed["n"] if closed else mark)
        back = shot("06d-backlog-closed", what="the backlog closed")
        box = [crop(p, "1150x200+0+700") for p in (story, back)]
        expect(changed(*box, area=1150 * 200) < 0.01, "the wheel down closes the backlog on the same line (%.2f %% of the box)"
               % (100 * changed(*box, area=1150 * 200)))
        open_panel(g, xdrive.SAVE_BTN, "save")
        shot("07-save-panel", what="the save panel")
        confirm_slot(g)
        saved_ev = g.wait_event("save", 10, slot=0)
        expect(saved_ev is not None and saved_ev.get("ok"), "the game tells the save into slot 0 took")
        g.wait_still(saved_ev["n"] if saved_ev else g.mark())
        shot("08-saved", what="the slot card filled")
        store = os.path.join(g.data, "Test09.sqlite")
        saved = None
        if expect(os.path.exists(store), "the store file is there"):
            con = sqlite3.connect(store)
            row = con.execute("SELECT value FROM store WHERE key = 'sj00'").fetchone()
            con.close()
            saved = row[0] if row else None
            expect(bool(saved) and saved.startswith("[1,"), "slot 0 holds a chapter-one save: %s" % (saved or "")[:60])
        mark = g.mark()
        g.click(*xdrive.PANEL_CLOSE)
        closed = g.wait_event("panel_close", 5, mark)
        expect(closed is not None, "the panel's cross closes it")
        g.wait_still(closed["n"] if closed else mark)
        for k in range(2):
            line = press_space(g, typed, typed["i"] + 1)
            expect(line is not None, "the space bar goes on after the save (%d)" % k)
            typed = wait_typed(g, line)
        before_load = shot("09-two-lines-later", what="two lines after the save")
        open_panel(g, xdrive.LOAD_BTN, "load")
        shot("10-load-panel", what="the load panel")
        mark = confirm_slot(g)
        loaded = g.wait_event("load", 10, mark)
        expect(loaded is not None, "the game tells the load")
        line = g.wait_event("line", 10, loaded["n"] if loaded else mark)
        if line:
            wait_typed(g, line)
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
