"""The real game in a virtual X display (Xvfb), driven by real X input events (xdotool).

Used by the real-window test (window_test.py) and the benchmarks (tools/bench/bench.py).
The display's screen is exactly the window's size, so the window (there is no window manager)
sits at 0,0 and screen coordinates are window coordinates.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time


def missing_tools():
    return [t for t in ("Xvfb", "xdotool", "import") if not shutil.which(t)]


def window_test_args(doc, what, extra_tools=()):
    """GAME [SHOTS_DIR] from the command line, the folder made. Exits 2 with the usage when the game
    is not named, and 77 (a skipped test) when a tool is missing."""
    if len(sys.argv) < 2:
        print(doc)
        sys.exit(2)
    missing = missing_tools() + [t for t in extra_tools if not shutil.which(t)]
    if missing:
        print("SKIPPED: %s needs %s (sh tools/setup.sh installs them)" % (what, ", ".join(missing)))
        sys.exit(77)
    game_bin = sys.argv[1]
    shots = sys.argv[2] if len(sys.argv) > 2 else os.path.join(os.path.dirname(os.path.abspath(game_bin)), "window-shots")
    os.makedirs(shots, exist_ok=True)
    return game_bin, shots


class Display:
    def __init__(self, w, h):
        # Xvfb picks a free display number itself and tells it on a pipe.
        r, wfd = os.pipe()
        self.proc = subprocess.Popen(["Xvfb", "-displayfd", str(wfd), "-screen", "0", "%dx%dx24" % (w, h), "-nolisten", "tcp"],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, pass_fds=(wfd,))
        os.close(wfd)
        with os.fdopen(r) as f:
            number = f.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.name = ":" + number
        time.sleep(0.2)

    def env(self):
        e = dict(os.environ)
        e["DISPLAY"] = self.name
        return e

    def close(self):
        self.proc.terminate()
        try:
            self.proc.wait(5)
        except subprocess.TimeoutExpired:
            self.proc.kill()


class Game:
    """The game's process on a display, with its ORROWEN_TIMING lines on stderr."""

    def __init__(self, display, binary, size=(1150, 900), extra_env=None):
        self.display = display
        self.data = tempfile.mkdtemp(prefix="orrowen-window-")
        env = display.env()
        env.update({"ORROWEN_TIMING": "1", "SDL_AUDIODRIVER": env.get("SDL_AUDIODRIVER", "dummy"), "ORROWEN_DATA_DIR": self.data})
        env.pop("SDL_VIDEODRIVER", None)
        env.update(extra_env or {})
        self.err = open(os.path.join(self.data, "stderr.txt"), "w+")
        self.launched = time.time() * 1000
        self.proc = subprocess.Popen([binary, "--size", str(size[0]), str(size[1])], env=env, stdout=subprocess.DEVNULL, stderr=self.err)

    def frames(self):
        """(screen, stage ms, epoch ms) of every frame told so far."""
        self.err.flush()
        with open(self.err.name) as f:
            text = f.read()
        return [(m.group(1), float(m.group(2)), float(m.group(3)))
                for m in re.finditer(r"orrowen-timing: frame screen=(\S+) stage_ms=([\d.]+) epoch_ms=([\d.]+)", text)]

    def stderr(self):
        with open(self.err.name) as f:
            return f.read()

    def wait_screen(self, screen, timeout):
        end = time.time() + timeout
        while time.time() < end:
            for f in self.frames():
                if f[0] == screen:
                    return f
            if self.proc.poll() is not None:
                return None
            time.sleep(0.02)
        return None

    def xdo(self, *args):
        subprocess.run(["xdotool"] + [str(a) for a in args], env=self.display.env(), check=True)

    def click(self, x, y):
        self.xdo("mousemove", x, y)
        time.sleep(0.05)
        self.xdo("click", 1)

    def wheel(self, x, y, notches):
        """Turns the wheel where (x, y) is: X buttons 4 (up) and 5 (down), one click a notch."""
        self.xdo("mousemove", x, y)
        time.sleep(0.05)
        self.xdo("click", "--repeat", abs(notches), "--delay", 80, 4 if notches > 0 else 5)

    def key(self, name):
        self.xdo("key", name)

    def type(self, text):
        self.xdo("type", "--delay", "60", text)

    def shot(self, path):
        subprocess.run(["import", "-window", "root", path], env=self.display.env(), check=True)
        return path

    def cpu_ticks(self):
        with open("/proc/%d/stat" % self.proc.pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])  # utime + stime

    def cpu_percent(self, seconds):
        """CPU used over `seconds`, in per cent of one core."""
        hz = os.sysconf("SC_CLK_TCK")
        a, t0 = self.cpu_ticks(), time.time()
        time.sleep(seconds)
        b, t1 = self.cpu_ticks(), time.time()
        return 100.0 * (b - a) / hz / (t1 - t0)

    def peak_rss_mb(self):
        with open("/proc/%d/status" % self.proc.pid) as f:
            for ln in f:
                if ln.startswith("VmHWM:"):
                    return int(ln.split()[1]) / 1024.0
        return 0.0

    def close(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
        self.err.close()
        shutil.rmtree(self.data, ignore_errors=True)


def window_point(p, w, h):
    """The window pixel of a stage point in a w x h window: the stage keeps its proportions, as
    large as fits, centred between bars (as engine/sdl/stage_view.cpp places it)."""
    k = min(w / 1150.0, h / 900.0)
    x0, y0 = (w - round(1150 * k)) // 2, (h - round(900 * k)) // 2
    return (int(x0 + p[0] * k), int(y0 + p[1] * k))


# Where things are on a 1150 x 900 window (stage pixels).
SKIP = (1060, 844)          # the opening's skip button
START = (930, 260)          # the title menu's start row
ROSTER = (930, 460)         # the title menu's roster row
ROSTER_BACK_EDGE = (978, 478)  # the roster's "previous person" arrow, 3 px in from its right edge at rest
ROSTER_EXIT = (1021, 132)   # the roster's back button
MALE = (330, 400)           # creation: the male figure
NAME_FIELD = (575, 815)
NEXT = (1095, 856)          # creation: next
CONFIRM = (475, 472)        # the confirm box's confirm button
SAVE_BTN = (900, 682)       # the dialogue box's save button
LOAD_BTN = (990, 682)       # the dialogue box's load button
CARD0 = (251, 285)          # the in-game panel's first slot card
PANEL_CLOSE = (1034, 138)   # the in-game panel's close button


# ---------------------------------------------------------------- shared by the window tests

failures = []


def expect(ok, what):
    """Prints one checked fact; a false one is kept in `failures`."""
    print(("ok   " if ok else "FAIL ") + what, flush=True)
    if not ok:
        failures.append(what)
    return ok


def skip_to_title(g):
    """Clicks the opening's skip button until the title shows (a loaded machine, a sanitizer build
    or other tests, starts the opening later); the title's first frame, or None."""
    for _ in range(8):
        g.click(*SKIP)
        title = g.wait_screen("游戏登录", 3)
        if title:
            return title
    return None


def fill_creation(g, name):
    """From the title menu: the start row, then the male figure and a typed name on the creation
    screen (not confirmed yet); False when creation did not show."""
    g.click(*START)
    if not expect(g.wait_screen("角色选择", 5) is not None, "the start row leads to character creation"):
        return False
    time.sleep(2)
    g.click(*MALE)
    time.sleep(0.3)
    g.click(*NAME_FIELD)
    time.sleep(0.3)
    g.type(name)
    time.sleep(0.5)
    return True

