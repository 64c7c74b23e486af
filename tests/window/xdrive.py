"""The real game in a virtual X display (Xvfb), driven by real X input events (xdotool).

Used by the real-window test (window_test.py) and the benchmarks (tools/bench/bench.py).
The display's screen is exactly the window's size, so the window (there is no window manager)
sits at 0,0 and screen coordinates are window coordinates.
"""
import json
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
        # Xvfb picks a free display number itself and tells it on a pipe. It does not reset when its
        # last client leaves, so a program that closes its display and opens it again (one test after
        # another in one process) finds the same server as it left it.
        r, wfd = os.pipe()
        self.proc = subprocess.Popen(["Xvfb", "-displayfd", str(wfd), "-screen", "0", "%dx%dx24" % (w, h), "-nolisten", "tcp", "-noreset"],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, pass_fds=(wfd,))
        os.close(wfd)
        with os.fdopen(r) as f:
            number = f.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.name = ":" + number  # told once the server takes connections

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
    """The game's process on a display, with its ORROWEN_TIMING lines on stderr and its trace
    (ORROWEN_TRACE: the game's events, each frame drawn, and each time it goes to sleep) in a file."""

    def __init__(self, display, binary, size=(1150, 900), extra_env=None):
        self.display = display
        self.data = tempfile.mkdtemp(prefix="orrowen-window-")
        env = display.env()
        self.trace_path = os.path.join(self.data, "trace.jsonl")
        self._trace_pos, self._events = 0, []
        env.update({"ORROWEN_TIMING": "1", "ORROWEN_TRACE": self.trace_path, "SDL_AUDIODRIVER": env.get("SDL_AUDIODRIVER", "dummy"), "ORROWEN_DATA_DIR": self.data})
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

    def events(self):
        """The trace so far, each event with its index `n`; read on from where the last call stopped."""
        try:
            with open(self.trace_path, "rb") as f:
                f.seek(self._trace_pos)
                chunk = f.read()
        except FileNotFoundError:
            return self._events
        whole = chunk.rfind(b"\n") + 1  # a line being written is read next time
        self._trace_pos += whole
        for line in chunk[:whole].splitlines():
            e = json.loads(line)
            e["n"] = len(self._events)
            self._events.append(e)
        return self._events

    def mark(self):
        """Where the trace is now: waits from here see only what happens after."""
        return len(self.events())

    def _until(self, found, timeout):
        end = time.time() + timeout
        while True:
            got = found(self.events())
            if got is not None or self.proc.poll() is not None or time.time() >= end:
                return got
            time.sleep(0.02)

    def wait_event(self, ev, timeout=10, since=0, **fields):
        """The first event `ev` from index `since` whose fields have the values given, or None
        after `timeout` seconds."""
        def found(evs):
            for e in evs[since:]:
                if e["ev"] == ev and all(e.get(k) == v for k, v in fields.items()):
                    return e
            return None
        return self._until(found, timeout)

    def wait_drawn(self, at, since=0, timeout=30, typed=False):
        """Until the window shows the stage at time `at` (seconds), as traced from index `since`: a
        frame drawn at or after it (with no line still typing, when `typed`), or the game asleep
        with the screen complete and nothing due until after `at`. The last event seen, or None."""
        def found(evs):
            seen = evs[since:]
            for k in range(len(seen) - 1, -1, -1):
                e = seen[k]
                if e["ev"] == "idle":
                    if e["wake"] is not None and e["wake"] <= at:
                        return None
                    if not typed:
                        return e
                    # Asleep between two characters is not a whole line: the last frame tells.
                    last = next((f for f in reversed(seen[:k]) if f["ev"] == "frame"), None)
                    return e if last is not None and not last["typing"] else None
                if e["ev"] == "frame":
                    if e["t"] >= at and not (typed and e["typing"]):
                        return e
                    return None
            return None
        return self._until(found, timeout)

    def wait_still(self, since, timeout=30):
        """The first time the game goes to sleep after index `since` with the screen complete:
        what was done before has been handled and drawn, and nothing moves. None after `timeout`."""
        return self.wait_event("idle", timeout, since)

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
        # X delivers the move before the press: the game sees the pointer arrive, then the click.
        self.xdo("mousemove", x, y)
        self.xdo("click", 1)

    def wheel(self, x, y, notches):
        """Turns the wheel where (x, y) is: X buttons 4 (up) and 5 (down), one click a notch."""
        self.xdo("mousemove", x, y)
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


def skip_to_title(g, window=(1150, 900)):
    """Clicks the opening's skip button until the title shows (a loaded machine, a sanitizer build
    or other tests, starts the opening later); the title's screen event, or None. `window`: the
    window's size, where the stage keeps its proportions between bars."""
    opening = g.wait_event("opening", 60)
    if not opening:
        return None
    # The skip button slides in with the opening.
    g.wait_drawn(opening["t"] + 1.5, opening["n"])
    for _ in range(8):
        mark = g.mark()
        g.click(*window_point(SKIP, *window))
        title = g.wait_event("screen", 3, mark, label="游戏登录")
        if title:
            return title
    return None


def click_until(g, xy, ev, tries=5, timeout=2, **fields):
    """Clicks at xy until the game traces `ev` (a click that comes while a screen still slides
    in is not taken); the event, or None."""
    for _ in range(tries):
        mark = g.mark()
        g.click(*xy)
        got = g.wait_event(ev, timeout, mark, **fields)
        if got:
            return got
    return None


def fill_creation(g, name):
    """From the title menu: the start row, then the male figure and a typed name on the creation
    screen (not confirmed yet); False when creation did not show."""
    mark = g.mark()
    g.click(*START)
    shown = g.wait_event("screen", 10, mark, label="角色选择")
    if not expect(shown is not None, "the start row leads to character creation"):
        return False
    g.wait_still(shown["n"])
    if not expect(click_until(g, MALE, "sex") is not None, "the male figure is chosen"):
        return False
    mark = g.mark()
    g.click(*NAME_FIELD)
    g.wait_still(mark)  # the field has focus: what is typed next goes into it
    mark = g.mark()
    g.type(name)
    g.wait_still(mark)
    return True
