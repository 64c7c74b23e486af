#!/usr/bin/env python3
"""Orrowen beside a classic engine of the genre (Debian's `onscripter`), at 1150 x 900 in Xvfb,
in one run, alternating (ours, then the peer's, PAIRS times), so that a change in the machine's
load falls on both. The peer runs the folder tools/bench/peer/make_game.py builds: the same
font, 1150 x 900 backgrounds, chapter one's first lines at their size and speed.

usage: peer.py BUILD_DIR [--pairs N] [--lines N]

Per session: start to first frame, start to the first scene (ours: the logo's first frame with
its alpha above 0; the peer's first frame is already its first scene, a background with a
line), CPU while a finished line waits (30 s), CPU over a typed stretch (the space bar every 2 s,
N lines, 20 by default: the same lines on both), and peak memory (VmHWM) at its end. Our frames
are read from ORROWEN_TIMING and the trace, the peer's from a preloaded shim
(peer/frame_clock.c) that tells the wall clock of each frame it puts on screen.
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tests", "window"))
import xdrive  # noqa: E402

PEER = shutil.which("onscripter") or "/usr/games/onscripter"
IDLE_S = 30
PRESS_EVERY_S = 2.0


def cpu_ticks(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def cpu_over(pid, seconds, action=None, every=None):
    """CPU in per cent of one core over `seconds`; `action` run every `every` seconds meanwhile."""
    hz = os.sysconf("SC_CLK_TCK")
    a, t0 = cpu_ticks(pid), time.time()
    if action:
        n = int(seconds / every)
        for k in range(n):
            action()
            time.sleep(max(0, t0 + (k + 1) * every - time.time()))
    else:
        time.sleep(seconds)
    b, t1 = cpu_ticks(pid), time.time()
    return 100.0 * (b - a) / hz / (t1 - t0)


def vmhwm_mb(pid):
    with open("/proc/%d/status" % pid) as f:
        for ln in f:
            if ln.startswith("VmHWM:"):
                return int(ln.split()[1]) / 1024.0
    return float("nan")


def ours(d, game, lines):
    g = xdrive.Game(d, game)
    got = {}
    try:
        first = g.wait_screen("-", 20)
        logo = g.wait_screen("LOGO", 20)
        if first:
            got["first_frame"] = first[2] - g.launched
        if logo:
            shown = g.wait_event("screen", 10, label="LOGO")
            # The logo screen's first frame starts its fade-in at alpha 0: the next frame shows it.
            end = time.time() + 10
            while shown and "first_scene" not in got and time.time() < end:
                for e in g.events()[shown["n"]:]:
                    if e["ev"] == "frame" and e["t"] * 1000 > logo[1] + 0.5:
                        got["first_scene"] = (logo[2] - logo[1]) + e["t"] * 1000 - g.launched
                        break
                time.sleep(0.02)
        title = xdrive.skip_to_title(g)
        if not title:
            return got
        g.wait_still(title["n"])  # the menu has slid in: its rows take clicks
        if not xdrive.fill_creation(g, "Ann"):
            return got
        mark = g.mark()
        g.click(*xdrive.NEXT)
        xdrive.click_until(g, xdrive.CONFIRM, "screen", tries=5, timeout=3)
        line = g.wait_event("line", 30, mark)
        if not line:
            return got
        # The line typed out and the place hint over: the game asleep with nothing due.
        end = time.time() + 30
        while time.time() < end:
            e = g.wait_event("idle", 5, g.mark() - 1)
            if e and e["wake"] is None:
                break
        got["idle_cpu"] = cpu_over(g.proc.pid, IDLE_S)
        got["typing_cpu"] = cpu_over(g.proc.pid, lines * PRESS_EVERY_S, lambda: g.key("space"), PRESS_EVERY_S)
        got["vmhwm"] = vmhwm_mb(g.proc.pid)
        return got
    finally:
        g.close()


def peer(d, folder, shim, lines):
    env = d.env()
    env.update({"LD_PRELOAD": shim, "SDL_AUDIODRIVER": "dummy"})
    env.pop("SDL_VIDEODRIVER", None)
    err = tempfile.NamedTemporaryFile("w+", prefix="peer-err-", delete=False)
    launched = time.time() * 1000
    p = subprocess.Popen([PEER, "-r", folder], env=env, stdout=subprocess.DEVNULL, stderr=err)
    got = {}
    try:
        end = time.time() + 20
        first = None
        while time.time() < end and p.poll() is None and first is None:
            with open(err.name) as f:
                for ln in f:
                    if ln.startswith("peer-timing: frame n=0 "):
                        first = float(ln.rsplit("epoch_ms=", 1)[1])
            time.sleep(0.02)
        if first is None:
            return got
        got["first_frame"] = got["first_scene"] = first - launched
        time.sleep(4)  # the first line (about 30 characters at 30 ms) typed out
        got["idle_cpu"] = cpu_over(p.pid, IDLE_S)

        def press():
            subprocess.run(["xdotool", "key", "space"], env=env, check=True)
        got["typing_cpu"] = cpu_over(p.pid, lines * PRESS_EVERY_S, press, PRESS_EVERY_S)
        got["vmhwm"] = vmhwm_mb(p.pid)
        return got
    finally:
        p.terminate()
        try:
            p.wait(5)
        except subprocess.TimeoutExpired:
            p.kill()
        err.close()
        os.unlink(err.name)


ROWS = (("first_frame", "start to first frame", "%.0f ms"),
        ("first_scene", "start to first scene (ours: the logo, alpha above 0; the peer: a background with a line)", "%.0f ms"),
        ("idle_cpu", "CPU while a finished line waits (%d s), %% of one core" % IDLE_S, "%.2f"),
        ("typing_cpu", "CPU over a typed stretch (space bar every %.0f s), %% of one core" % PRESS_EVERY_S, "%.2f"),
        ("vmhwm", "peak memory at the end (VmHWM)", "%.1f MB"))


def spread(v, fmt):
    if not v:
        return "-"
    return "%s (%s–%s)" % (fmt % statistics.median(v), fmt % min(v), fmt % max(v))


def main():
    if len(sys.argv) < 2 or not os.path.exists(PEER):
        print(__doc__ if len(sys.argv) < 2 else "needs Debian's onscripter package (apt-get install onscripter)")
        sys.exit(2)
    build = sys.argv[1]
    pairs = int(sys.argv[sys.argv.index("--pairs") + 1]) if "--pairs" in sys.argv else 3
    lines = int(sys.argv[sys.argv.index("--lines") + 1]) if "--lines" in sys.argv else 20
    work = tempfile.mkdtemp(prefix="orrowen-peer-")
    try:
        folder = os.path.join(work, "game")
        subprocess.run([sys.executable, os.path.join(HERE, "peer", "make_game.py"), folder, "300"], check=True)
        shim = os.path.join(work, "frame_clock.so")
        subprocess.run(["cc", "-shared", "-fPIC", "-O2", os.path.join(HERE, "peer", "frame_clock.c"), "-o", shim, "-ldl"], check=True)
        game = os.path.join(build, "orrowen")
        a, b, ratios, loads = {}, {}, {}, []
        d = xdrive.Display(1150, 900)
        try:
            for k in range(pairs):
                loads.append(os.getloadavg()[0])
                ra = ours(d, game, lines)
                loads.append(os.getloadavg()[0])
                rb = peer(d, folder, shim, lines)
                print("pair %d: ours %s | peer %s" % (k + 1, {x: round(y, 2) for x, y in ra.items()},
                                                     {x: round(y, 2) for x, y in rb.items()}), flush=True)
                for key in ra:
                    a.setdefault(key, []).append(ra[key])
                for key in rb:
                    b.setdefault(key, []).append(rb[key])
                for key in ra:
                    if key in rb and rb[key] > 0:
                        ratios.setdefault(key, []).append(ra[key] / rb[key])
        finally:
            d.close()
        print("\n%d pairs at 1150x900, alternating; 1-minute load average %.1f–%.1f (%d processors)\n"
              % (pairs, min(loads), max(loads), os.cpu_count() or 0))
        print("| figure | Orrowen | the peer | ratio, pair by pair |")
        print("|---|---|---|---|")
        for key, what, fmt in ROWS:
            print("| %s | %s | %s | %s |" % (what, spread(a.get(key), fmt), spread(b.get(key), fmt), spread(ratios.get(key), "%.2f")))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
