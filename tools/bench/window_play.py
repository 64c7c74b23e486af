#!/usr/bin/env python3
"""A play-through of both chapters in the real window, driven by real X input (xdotool).

usage: window_play.py GAME WIDTH HEIGHT [--timeout SECONDS] [--cpu-seconds SECONDS]

Starts its own Xvfb of the window's size, skips the opening, starts a new game, makes a hero
and then plays as an impatient player would: the space bar about four times a second (it does
nothing while a line types), and at each turn a click where the first answer of a text choice
and the first place of a place choice stand, on the shop's exit and on the confirm box's yes
(none of those places holds anything else that a click changes). Ends when the ending's first
frame is drawn. Prints one line: `reached=1 seconds=… peak_rss_mb=…` and, from the game's own
report at exit, where the memory went. With --cpu-seconds it stops that long after the first line
instead (at this pace about 0.7 lines a second: 140 s is a hundred lines) and prints the CPU the
game used meanwhile, `play_cpu_pct=…` (per cent of one core).

The game runs as a player runs it, without the event trace the window tests read
(ORROWEN_TRACE): this drive needs only the first frame of each screen, which ORROWEN_TIMING tells.
"""
import os
import re
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "window"))
import xdrive  # noqa: E402


def play_points():
    """The stage points (1150 x 900) clicked at every turn of play, from play_points.txt."""
    points = {}
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "play_points.txt")) as f:
        for ln in f:
            if ln.strip() and not ln.startswith("#"):
                name, x, y = ln.split()
                points[name] = (int(x), int(y))
    return points


POINTS = play_points()
FIRST_ANSWER = POINTS["first_answer"]  # a text choice's first answer
FIRST_PLACE = POINTS["first_place"]  # a place choice's first card, of two, three or four
SHOP_EXIT = POINTS["shop_exit"]  # the shop's exit button
ENDING = "结束ED"


def smaps_mb(pid):
    """Resident MB of the process by kind of mapping."""
    kinds = {"font": 0, "libraries": 0, "frame (shared with X)": 0, "heap": 0, "other": 0}
    kind = "other"
    with open("/proc/%d/smaps" % pid) as f:
        for ln in f:
            head = re.match(r"^[0-9a-f]+-[0-9a-f]+ \S+ \S+ \S+ \S+\s*(.*)$", ln)
            if head:
                path = head.group(1)
                kind = ("font" if re.search(r"\.(ttc|otf|ttf)$", path) else
                        "libraries" if ".so" in path or path.startswith("/usr/") else
                        "frame (shared with X)" if path.startswith("/SYSV") else
                        "heap" if path in ("", "[heap]") else "other")
            elif ln.startswith("Rss:"):
                kinds[kind] += int(ln.split()[1]) / 1024.0
    return kinds


def main():
    args = sys.argv[1:]
    if len(args) < 3:
        print(__doc__)
        return 2
    game, w, h = args[0], int(args[1]), int(args[2])
    timeout = float(args[args.index("--timeout") + 1]) if "--timeout" in args else 900
    cpu_seconds = float(args[args.index("--cpu-seconds") + 1]) if "--cpu-seconds" in args else 0
    d = xdrive.Display(w, h)
    # An empty ORROWEN_TRACE writes no trace: the CPU measured is the game's alone.
    g = xdrive.Game(d, game, size=(w, h), extra_env={"ORROWEN_MEMORY": "1", "ORROWEN_TRACE": ""})
    at = lambda p: xdrive.window_point(p, w, h)  # noqa: E731
    reached, start, breakdown = False, time.time(), {}
    try:
        def until(screen, point, seconds, every=1.0):
            """Clicks `point` until `screen` is drawn (a busy machine may be slow to get there)."""
            end = time.time() + seconds
            while time.time() < end and g.proc.poll() is None:
                if g.wait_screen(screen, every):
                    return True
                g.click(*at(point))
            return False

        if not g.wait_screen("LOGO", 60):
            print("reached=0 failed=no-logo")
            return 1
        time.sleep(max(0, 15.5 - (time.time() * 1000 - g.launched) / 1000))
        if not until("游戏登录", xdrive.SKIP, 90):
            print("reached=0 failed=no-title")
            return 1
        time.sleep(4)
        if not until("角色选择", xdrive.START, 30, 2.5):
            print("reached=0 failed=no-creation")
            return 1
        time.sleep(2)
        for _ in range(5):
            g.click(*at(xdrive.MALE))
            g.click(*at(xdrive.NAME_FIELD))
            g.type("Ann")
            g.click(*at(xdrive.NEXT))
            time.sleep(1.2)
            if until("第一章", xdrive.CONFIRM, 6, 1.5):
                break
            g.key("BackSpace BackSpace BackSpace")
        else:
            print("reached=0 failed=no-play")
            return 1
        turn = []
        for p in (FIRST_ANSWER, FIRST_PLACE, SHOP_EXIT, xdrive.CONFIRM):
            turn += ["mousemove"] + list(at(p)) + ["click", "1"]
        turn += ["key", "space"]
        hz = os.sysconf("SC_CLK_TCK")
        cpu0, played = g.cpu_ticks(), time.time()
        while time.time() - start < timeout and g.proc.poll() is None:
            g.xdo(*turn)
            time.sleep(0.25)
            if cpu_seconds and time.time() - played >= cpu_seconds:
                print("play_cpu_pct=%.2f seconds=%.0f" % (100.0 * (g.cpu_ticks() - cpu0) / hz / (time.time() - played),
                                                          time.time() - played), flush=True)
                return 0
            if any(f[0] == ENDING for f in g.frames()):
                reached = True
                break
        breakdown = smaps_mb(g.proc.pid)
        peak = g.peak_rss_mb()
    finally:
        g.proc.terminate()
        try:
            g.proc.wait(10)
        except Exception:
            pass
        report = g.stderr()
        g.close()
        d.close()
    own = {}
    for line in re.findall(r"^orrowen-memory: (.*)$", report, re.M):
        own.update(re.findall(r"(\w+)=([\d.]+)", line))
    print("reached=%d seconds=%.0f peak_rss_mb=%.1f %s %s" % (
        reached, time.time() - start, peak,
        " ".join("%s=%.1f" % (k.split()[0], v) for k, v in breakdown.items()),
        " ".join("%s=%s" % kv for kv in own.items())), flush=True)
    return 0 if reached else 1


if __name__ == "__main__":
    sys.exit(main())
