#!/usr/bin/env python3
"""F11 and resizing in a real X window on a 1920 x 1080 screen, with no window manager and under
openbox: full screen shows the whole stage in its own proportions between two even bars (nothing
cropped, nothing stretched), a click lands where the player sees the button, F11 again brings the window back as it was, and a
window the manager resizes is drawn whole at its new size.

usage: full_screen_test.py GAME [SHOTS_DIR]    exit 77 (skipped) without Xvfb, xdotool, import or openbox
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xdrive  # noqa: E402

SCREEN = (1920, 1080)
expect, failures = xdrive.expect, xdrive.failures


def mean(png, crop):
    """Mean brightness (0..1) of a region w x h + x + y of a screenshot."""
    out = subprocess.run(["convert", png, "-crop", crop, "+repage", "-colorspace", "Gray", "-format", "%[fx:mean]", "info:"],
                         capture_output=True, text=True).stdout
    return float(out or 0)


def image_size(png):
    out = subprocess.run(["identify", "-format", "%w %h", png], capture_output=True, text=True).stdout.split()
    return tuple(int(v) for v in out) if len(out) == 2 else (0, 0)


class Window:
    def __init__(self, game):
        self.g = game
        self.id = None
        for _ in range(300):
            p = subprocess.run(["xdotool", "search", "--name", "^Orrowen$"], env=game.display.env(), capture_output=True, text=True)
            if p.stdout.split():
                self.id = p.stdout.split()[0]
                break
            time.sleep(0.1)

    def geometry(self):
        out = subprocess.run(["xwininfo", "-id", self.id], env=self.g.display.env(), capture_output=True, text=True).stdout
        get = {k.strip(): v.strip() for k, v in (ln.split(":", 1) for ln in out.splitlines() if ":" in ln)}
        return (int(get.get("Width", 0)), int(get.get("Height", 0)))

    def shot(self, path):
        subprocess.run(["import", "-window", self.id, path], env=self.g.display.env(), check=True)
        return path

    def settle(self, size, since, timeout=30):
        """Until the window has `size` and the game has drawn a frame of that size since trace
        index `since` and gone still; the window's size then."""
        end = time.time() + timeout
        while time.time() < end and self.geometry() != size:
            time.sleep(0.1)
        drawn = self.g.wait_event("frame", max(0.1, end - time.time()), since, w=size[0], h=size[1])
        if drawn:
            self.g.wait_still(drawn["n"], max(0.1, end - time.time()))
        return self.geometry()


def manager_running(d, timeout=10):
    """Until a window manager has announced itself on the root window (_NET_SUPPORTING_WM_CHECK)."""
    end = time.time() + timeout
    while time.time() < end:
        p = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=d.env(), capture_output=True, text=True)
        if "window id" in p.stdout:
            return True
        time.sleep(0.05)
    return False


def corners_drawn(png, w, h, what):
    """Each corner of the picture shows the game: a window drawn at a size it no longer has leaves
    black bands at the right and bottom (or shows a cropped frame)."""
    box = 120
    for name, x, y in (("top left", 0, 0), ("top right", w - box, 0), ("bottom left", 0, h - box), ("bottom right", w - box, h - box)):
        m = mean(png, "%dx%d+%d+%d" % (box, box, x, y))
        expect(m > 0.08, "%s: the %s corner shows the game (brightness %.2f)" % (what, name, m))


def stage_kept(png, what):
    """On the 16:9 screen the stage keeps its proportions: 1380 x 1080 in the middle, the bars
    left and right one even colour, the stage's own edges drawn."""
    k = SCREEN[1] / 900
    x0 = (SCREEN[0] - round(1150 * k)) // 2
    for name, x in (("left", 0), ("right", SCREEN[0] - x0)):
        out = subprocess.run(["convert", png, "-crop", "%dx%d+%d+0" % (x0, SCREEN[1], x), "+repage", "-format",
                              "%[fx:standard_deviation] %[fx:mean.r] %[fx:mean.g] %[fx:mean.b]", "info:"],
                             capture_output=True, text=True).stdout.split()
        sd, rgb = float(out[0]), tuple(round(float(v) * 255) for v in out[1:])
        expect(sd < 0.01 and all(abs(a - b) <= 2 for a, b in zip(rgb, (0x2B, 0x27, 0x30))),
               "%s: the %s bar is the game's ink colour, even (rgb %s, spread %.3f)" % (what, name, rgb, sd))
    edge = mean(png, "4x%d+%d+0" % (SCREEN[1], x0)) + mean(png, "4x%d+%d+0" % (SCREEN[1], SCREEN[0] - x0 - 4))
    expect(abs(edge - 2 * 0x2B / 255) > 0.02, "%s: the stage's left and right edges show the game, not the bar" % what)


def play(shots, game_bin, manager):
    tag = "openbox" if manager else "no-wm"
    d = xdrive.Display(*SCREEN)
    wm = None
    if manager:
        wm = subprocess.Popen(["openbox"], env=d.env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        expect(manager_running(d), "openbox has taken the screen")
    g = xdrive.Game(d, game_bin, size=(1150, 900))
    try:
        if not expect(g.wait_screen("LOGO", 20) is not None, "%s: the logo shows" % tag):
            return
        win = Window(g)
        if not expect(win.id is not None, "%s: the game's window is found" % tag):
            return
        windowed = win.settle((1150, 900), 0)
        expect(windowed == (1150, 900), "%s: the window opens at 1150 x 900 (%s)" % (tag, windowed))

        mark = g.mark()
        g.key("F11")
        got = win.settle(SCREEN, mark)
        expect(got == SCREEN, "%s: F11 makes the window the screen's size (%s)" % (tag, got))
        g.shot(os.path.join(shots, "%s-1-logo-full-screen.png" % tag))

        # The opening starts about 14 s after the logo; its skip button, where the player sees it
        # on the stage kept in its proportions between bars, leads to the title.
        title = xdrive.skip_to_title(g, SCREEN)
        expect(title is not None, "%s: in full screen the skip button takes the click where it is seen" % tag)
        ready = g.wait_event("menu_ready", 10)
        g.wait_still(ready["n"] if ready else 0)
        full = g.shot(os.path.join(shots, "%s-2-title-full-screen.png" % tag))
        corners_drawn(full, SCREEN[0], SCREEN[1], "%s full screen" % tag)
        stage_kept(full, "%s full screen" % tag)

        mark = g.mark()
        g.key("F11")
        back = win.settle((1150, 900), mark)
        expect(back == (1150, 900), "%s: F11 again brings the window back to 1150 x 900 (%s)" % (tag, back))
        p = win.shot(os.path.join(shots, "%s-3-windowed.png" % tag))
        expect(image_size(p) == (1150, 900), "%s: the window's picture is 1150 x 900 again" % tag)
        corners_drawn(p, 1150, 900, "%s windowed again" % tag)

        if manager:
            mark = g.mark()
            subprocess.run(["xdotool", "windowsize", win.id, "800", "626"], env=d.env(), check=True)
            got = win.settle((800, 626), mark)
            expect(got == (800, 626), "openbox: the window takes the size it is given (%s)" % (got,))
            p = win.shot(os.path.join(shots, "openbox-4-resized.png"))
            corners_drawn(p, 800, 626, "openbox resized")
    finally:
        g.close()
        if wm:
            wm.terminate()
            wm.wait(5)
        d.close()


def main():
    game_bin, shots = xdrive.window_test_args(__doc__, "the full-screen test", ("openbox", "xwininfo", "identify", "xprop"))
    play(shots, game_bin, manager=False)
    play(shots, game_bin, manager=True)
    print("%d failed" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
