#!/usr/bin/env python3
"""Orrowen's benchmarks, printed as one table (the figures kept in docs/PERFORMANCE.md).

usage: bench.py BUILD_DIR [--quick]

Needs Xvfb and xdotool for the windowed figures (start-up, idle CPU, the windowed game's memory,
frame cost, the play-through in the window); without them those rows say so, and /usr/bin/time for
the headless player's memory. The windowed game runs in a virtual X display and is played with
real X input events; ORROWEN_TIMING makes it tell on stderr the wall clock of the first frame of
each screen. Every figure is the median of RUNS runs or more, shown with its spread and the load
average; see QUIET_LOAD for when a missed timing counts.
"""
import os
import platform
import re
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tests", "window"))
import xdrive  # noqa: E402

rows = []
# Timings count against their target only on a quiet machine: the 1-minute load average, read
# before each run of the figure, at most half the processors. Memory does not depend on the load
# and always counts.
QUIET_LOAD = (os.cpu_count() or 2) / 2.0
RUNS = 3


def load_now():
    return os.getloadavg()[0]


class Runs:
    """The runs of one figure: its values and the highest load average seen before one."""

    def __init__(self):
        self.values, self.load = [], 0.0

    def before(self):
        self.load = max(self.load, load_now())

    def add(self, v):
        self.values.append(v)

    def median(self):
        return statistics.median(self.values)

    def text(self, fmt="%.1f", unit=""):
        """median (min–max) over n runs."""
        v = self.values
        if len(v) == 1:
            return (fmt % v[0]) + unit
        return "%s%s (%s–%s, %d runs)" % (fmt % self.median(), unit, fmt % min(v), fmt % max(v), len(v))


def verdict(ok, load=None):
    """yes / NO, and for a timing missed on a busy machine, why it does not count."""
    if ok is None:
        return "-"
    if ok:
        return "yes"
    if load is not None and load > QUIET_LOAD:
        return "missed (busy: load %.1f > %.1f)" % (load, QUIET_LOAD)
    return "NO"


def row(what, value, target, ok, load=None, timing=True):
    """ok: True, False or None (no target). A timing's load decides whether a miss counts."""
    shown_load = "%.1f" % load if load is not None else ""
    rows.append((what, value, target, shown_load, verdict(ok, load if timing else None)))
    print("  %-58s %s  [load %s] %s" % (what, value, shown_load or "-", rows[-1][4]), flush=True)


NEW_GAME = """wait 15
click tiao_btn
wait 3.5
click start_btn
wait 2
click bz_mc
click sr_txt
type 小明
click qr_btn
wait 1
click qrk_mc.qr_btn
wait 7
playthrough
"""


def run_measured(cmd, stdin_text, env):
    """Runs a command; returns (exit status, stdout, peak RSS in MB of the command's own process).

    The peak comes from /usr/bin/time: a child of this script would start from a copy of the
    script's own memory, and its ru_maxrss counts that copy."""
    import tempfile
    with tempfile.TemporaryFile("w+") as out, tempfile.TemporaryFile("w+") as inp, tempfile.NamedTemporaryFile("r") as peak:
        inp.write(stdin_text)
        inp.seek(0)
        code = subprocess.call(["/usr/bin/time", "-f", "%M", "-o", peak.name] + cmd, stdin=inp, stdout=out,
                               stderr=subprocess.DEVNULL, env=env)
        out.seek(0)
        kb = re.findall(r"^(\d+)$", peak.read(), re.M)
        return code, out.read(), int(kb[-1]) / 1024.0 if kb else float("nan")


def headless(build):
    times, rss, lines = Runs(), Runs(), 0
    env = dict(os.environ, ORROWEN_DATA_DIR=os.path.join(build, "bench-autoplay-data"))
    for seed in range(1, 8):
        times.before()
        t0 = time.perf_counter()
        code, out, mb = run_measured([os.path.join(build, "orrowen-autoplay"), "--seed", str(seed)], NEW_GAME, env)
        times.add((time.perf_counter() - t0) * 1000)
        rss.add(mb)
        if code != 0 or '"done":2' not in out:
            row("headless play-through (seed %d)" % seed, "FAILED: " + out[-200:], "", False, timing=False)
            return
        lines += out.count('"ev":"line"')
    row("headless play-through of both chapters on the virtual clock, wall time (7 seeds, %d lines each on average)" % (lines // 7),
        times.text("%.0f", " ms"), "< 1 s", times.median() < 1000, times.load)
    row("the headless player (orrowen-autoplay: no window, no pictures), peak memory over a play-through (`/usr/bin/time -f %M`)",
        rss.text("%.1f", " MB"), "< 200 MB", max(rss.values) < 200, timing=False)


def save_cost(build):
    save, save_max, restore, restore_max = Runs(), Runs(), Runs(), Runs()
    for _ in range(RUNS):
        save.before()
        p = subprocess.run([os.path.join(build, "orrowen-bench-save"), "--dir", os.path.join(build, "bench-save-data"), "--n", "45"],
                           capture_output=True, text=True)
        m = dict(re.findall(r"(\w+)=([\d.]+)", p.stdout))
        if not m:
            row("save / restore", "FAILED: " + p.stderr[-200:], "", False, timing=False)
            return
        save.add(float(m["save_median_ms"])), save_max.add(float(m["save_max_ms"]))
        restore.add(float(m["restore_median_ms"])), restore_max.add(float(m["restore_max_ms"]))
    row("one save (confirm click to the slot committed on disk), median of 45", save.text("%.2f", " ms"), "< 5 ms",
        save.median() < 5, save.load)
    row("one save, slowest of 45", save_max.text("%.2f", " ms"), "", None, save.load)
    row("one restore (confirm click to the saved line shown), median / slowest of 45",
        "%s / %s" % (restore.text("%.2f", " ms"), restore_max.text("%.2f", " ms")), "", None, save.load)


# What the game picks on this machine, OpenGL asked for by name (on a machine without a GPU,
# Mesa's llvmpipe), and SDL's own software renderer.
FRAME_VARIANTS = (("OpenGL", {"SDL_RENDER_DRIVER": "opengl"}), ("SDL's software renderer", {"BENCH_SDL_SOFTWARE": "1"}))
# Our compositor, at each window size: p50 and p99 targets, and the slowest frame allowed.
FRAME_TARGETS = ((1150, 900, 4, 8, None), (1920, 1080, 4, 8, None), (3840, 2160, 16, 33, 50))
# Peak memory of the frame benchmark's process at 3840x2160: the pictures' whole budget there
# (190 MB, 6 full-window frames), which the cache fills once the still moments ready pictures
# ahead; one picture more while it comes in and the least recently drawn goes (a background
# there is 24 MB); and what the rest takes (the game, the fonts, the compositor's frame and a
# picture being rasterised: about 90 MB).
MEMORY_GOAL_4K_MB = 300


def bench_frame(build, d, w, h, frames, env, extra=()):
    p = subprocess.run([os.path.join(build, "orrowen-bench-frame"), "--size", str(w), str(h), "--frames", str(frames)] + list(extra),
                       capture_output=True, text=True, env=dict(d.env(), SDL_AUDIODRIVER="dummy", **env))
    m = dict(re.findall(r"(\w+)=([\w.-]+)", p.stdout))
    return m if m else None


def frame_runs(build, w, h, frames, env, label):
    """RUNS runs of the busiest moment; dict of Runs by figure, or None."""
    d = xdrive.Display(w, h)
    got = {k: Runs() for k in ("frame_median_ms", "frame_p99_ms", "frame_max_ms", "draw_median_ms", "draw_p99_ms", "peak_rss_mb",
                               "pictures_kept_mb")}
    renderer = "?"
    try:
        for _ in range(RUNS):
            for r in got.values():
                r.before()
            m = bench_frame(build, d, w, h, frames, env)
            if not m:
                row("frame at %dx%d, %s" % (w, h, label), "FAILED", "", False, timing=False)
                return None, renderer
            renderer = m["renderer"]
            for k, r in got.items():
                if k in m:
                    r.add(float(m[k]))
    finally:
        d.close()
    return got, renderer


def frame_cost(build, quick):
    frames = 240 if quick else 600
    for w, h, p50, p99, worst in FRAME_TARGETS:
        got, renderer = frame_runs(build, w, h, frames, {"SDL_RENDER_DRIVER": "software"}, "our compositor")
        if not got:
            continue
        load = got["frame_median_ms"].load
        what = "frame at %dx%d, busiest moment incl. background changes, our compositor" % (w, h)
        row(what + ": p50", got["frame_median_ms"].text("%.1f", " ms"), "< %d ms" % p50, got["frame_median_ms"].median() < p50, load)
        row(what + ": p99", got["frame_p99_ms"].text("%.1f", " ms"), "< %d ms" % p99, got["frame_p99_ms"].median() < p99, load)
        if worst:
            row(what + ": slowest frame", got["frame_max_ms"].text("%.1f", " ms"), "< %d ms" % worst,
                got["frame_max_ms"].median() < worst, load)
        row(what + ": draw alone, p50 / p99", "%s / %s" % (got["draw_median_ms"].text("%.1f", " ms"), got["draw_p99_ms"].text("%.1f", " ms")),
            "", None, load)
        if w == 3840 and got["peak_rss_mb"].values:
            pics = got["pictures_kept_mb"]
            row("frame benchmark at 3840x2160, peak memory of its process (VmHWM; pictures kept %s of a 190 MB budget)"
                % (pics.text("%.0f", " MB") if pics.values else "?"), got["peak_rss_mb"].text("%.0f", " MB"),
                "< %d MB" % MEMORY_GOAL_4K_MB, max(got["peak_rss_mb"].values) < MEMORY_GOAL_4K_MB, timing=False)
    for label, env in FRAME_VARIANTS:
        got, renderer = frame_runs(build, 1920, 1080, frames, env, label)
        if got:
            row("the same at 1920x1080 on %s (%s): p50 / p99" % (label, renderer),
                "%s / %s" % (got["frame_median_ms"].text("%.1f", " ms"), got["frame_p99_ms"].text("%.1f", " ms")), "", None,
                got["frame_median_ms"].load)
    d = xdrive.Display(1150, 900)
    try:
        for label, env in (("our compositor", {"SDL_RENDER_DRIVER": "software"}), ("OpenGL", {"SDL_RENDER_DRIVER": "opengl"})):
            mb = Runs()
            for _ in range(RUNS):
                m = bench_frame(build, d, 1150, 900, 60, env, ["--all-pictures"])
                if m and "peak_rss_mb" in m:
                    mb.add(float(m["peak_rss_mb"]))
            if mb.values:
                # OpenGL on the CPU brings its own memory; the game itself does not use it there.
                gl = "opengl" in env.values()
                row("peak memory with every picture of the game drawn once, 1150x900, %s" % label, mb.text("%.1f", " MB"),
                    "" if gl else "< 200 MB", None if gl else mb.median() < 200, timing=False)
    finally:
        d.close()


def logo_shown(g, timeout=20):
    """Wall clock (ms since the epoch) of the first frame that shows the logo (its alpha above 0:
    the frame after the logo screen's first, which starts its fade-in), from the game's trace; the
    stage clock runs on the wall clock, so the logo screen's first frame gives the offset."""
    logo = g.wait_screen("LOGO", timeout)
    screen = g.wait_event("screen", timeout, label="LOGO")
    if not logo or not screen:
        return None
    end = time.time() + 5
    while time.time() < end:
        for e in g.events()[screen["n"]:]:
            if e["ev"] == "frame" and e["t"] * 1000 > logo[1] + 0.5:
                return (logo[2] - logo[1]) + e["t"] * 1000
        time.sleep(0.02)
    return None


def typed_stretch_cpu(g, lines):
    """CPU, in per cent of one core, while `lines` lines are typed out, each followed by the space
    bar as soon as it is complete (a player reading fast)."""
    hz = os.sysconf("SC_CLK_TCK")
    a, t0 = g.cpu_ticks(), time.time()
    for _ in range(lines):
        mark = g.mark()
        g.key("space")
        line = g.wait_event("line", 10, mark)
        if not line or not g.wait_drawn(line["t"], line["n"], timeout=20, typed=True):
            break
    b, t1 = g.cpu_ticks(), time.time()
    return 100.0 * (b - a) / hz / (t1 - t0)


def windowed(build, quick):
    """Start-up, the title, idle CPU and early memory: RUNS sessions of the real game."""
    game = os.path.join(build, "orrowen")
    fig = {k: Runs() for k in ("start", "logo", "skip", "chain", "idle", "respond", "typing", "wait", "mem")}
    d = xdrive.Display(1150, 900)
    try:
        for _ in range(2):  # start-up alone, warm disk
            fig["start"].before()
            g = xdrive.Game(d, game)
            f = g.wait_screen("-", 20)
            if f:
                fig["start"].add(f[2] - g.launched)
            g.close()
            time.sleep(0.5)
        for _ in range(1 if quick else RUNS):
            for r in fig.values():
                r.before()
            g = xdrive.Game(d, game)
            try:
                f = g.wait_screen("-", 20)
                if f:
                    fig["start"].add(f[2] - g.launched)
                shown = logo_shown(g)
                if shown:
                    fig["logo"].add(shown - g.launched)
                time.sleep(max(0, 15.5 - (time.time() * 1000 - g.launched) / 1000))
                clicked = time.time() * 1000
                g.click(*xdrive.SKIP)
                title = g.wait_screen("游戏登录", 10)
                if title:
                    fig["skip"].add(title[2] - clicked)
                    fig["chain"].add((title[2] - g.launched) - title[1])
                time.sleep(4)
                # 30 s of 100 Hz ticks resolve 0.03 % of a core.
                fig["idle"].add(g.cpu_percent(10 if quick else 30))
                clicked = time.time() * 1000
                g.click(*xdrive.START)
                c = g.wait_screen("角色选择", 5)
                if c:
                    fig["respond"].add(c[2] - clicked)
                time.sleep(2)
                g.click(*xdrive.MALE)
                g.click(*xdrive.NAME_FIELD)
                g.type("Ann")
                g.click(*xdrive.NEXT)
                time.sleep(1.2)
                g.click(*xdrive.CONFIRM)
                g.wait_screen("第一章", 5)
                time.sleep(7.5)
                for _ in range(4):
                    g.key("space")
                    time.sleep(3)
                fig["typing"].add(typed_stretch_cpu(g, 10))
                time.sleep(11)  # the place hint of the opening lines plays for 10 s
                fig["wait"].add(g.cpu_percent(5))
                fig["mem"].add(g.peak_rss_mb())
            finally:
                g.close()
    finally:
        d.close()
    if fig["start"].values:
        row("start-up: process start to first frame drawn", fig["start"].text("%.0f", " ms"), "< 150 ms",
            fig["start"].median() < 150, fig["start"].load)
    if fig["logo"].values:
        row("start-up: process start to the logo's first frame on screen (alpha above 0)", fig["logo"].text("%.0f", " ms"), "< 300 ms",
            fig["logo"].median() < 300, fig["logo"].load)
    if fig["skip"].values:
        row("skip click to the title's first frame", fig["skip"].text("%.0f", " ms"), "", None, fig["skip"].load)
        row("our cost around the logo chain (wall time minus game time at the title)", fig["chain"].text("%.0f", " ms"), "", None,
            fig["chain"].load)
    if fig["idle"].values:
        row("CPU while the title idles (%d s)" % (10 if quick else 30), fig["idle"].text("%.2f", " % of one core"), "< 1 %", fig["idle"].median() < 1,
            fig["idle"].load)
    if fig["respond"].values:
        row("title responding: start click to creation's first frame (1000 ms of it the menu's own fade)",
            fig["respond"].text("%.0f", " ms"), "", None, fig["respond"].load)
    if fig["typing"].values:
        row("CPU over a typed stretch of play: 10 lines, each typed out, then the space bar at once", fig["typing"].text("%.1f", " % of one core"),
            "", None, fig["typing"].load)
    if fig["wait"].values:
        row("CPU while a finished line waits for the player (5 s, after the place hint's 10 s)", fig["wait"].text("%.2f", " % of one core"),
            "< 1 %", fig["wait"].median() < 1, fig["wait"].load)
    if fig["mem"].values:
        row("windowed game, peak memory after the title and a few lines, 1150x900", fig["mem"].text("%.1f", " MB"), "", None,
            timing=False)


# Peak memory over a whole play-through in the window, by window size, and its target.
PLAY_TARGETS = ((1150, 900, 95), (1920, 1080, 150))


def window_play(build, quick):
    """RUNS play-throughs of both chapters at each size, all at once (each in its own display)."""
    runs = 1 if quick else RUNS
    procs = []
    for w, h, target in PLAY_TARGETS:
        for _ in range(runs):
            procs.append((w, h, target, subprocess.Popen(
                [sys.executable, os.path.join(HERE, "window_play.py"), os.path.join(build, "orrowen"), str(w), str(h)],
                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)))
    results = {}
    for w, h, target, p in procs:
        out = p.communicate()[0]
        m = dict(re.findall(r"(\w+)=([\w.-]+)", out))
        results.setdefault((w, h, target), []).append(m)
    for (w, h, target), got in results.items():
        done = [m for m in got if m.get("reached") == "1"]
        if len(done) < len(got):
            why = ", ".join(m.get("failed", "timeout") for m in got if m.get("reached") != "1")
            row("play-through in the window at %dx%d" % (w, h), "FAILED: %d of %d did not reach the ending (%s)" % (len(got) - len(done), len(got), why),
                "", False, timing=False)
        if not done:
            continue
        peak = Runs()
        for m in done:
            peak.add(float(m["peak_rss_mb"]))
        row("peak memory over a play-through of both chapters in the window, real X input, %dx%d (VmHWM)" % (w, h),
            peak.text("%.1f", " MB"), "<= %d MB" % target, peak.median() <= target, timing=False)
        parts = Runs()
        for m in done:
            parts.add(float(m["seconds"]))
        keys = ("pictures_peak_mb", "pictures_budget_mb", "glyphs_mb", "font", "heap", "frame", "libraries", "other")
        last = done[len(done) // 2]
        row("where it goes at %dx%d (one run, at the ending; MB)" % (w, h),
            ", ".join("%s %s" % (k.replace("_mb", "").replace("_", " "), last.get(k, "?")) for k in keys), "", None, timing=False)
        row("play-through at %dx%d, wall time" % (w, h), parts.text("%.0f", " s"), "", None, timing=False)


def machine():
    cpu = "?"
    try:
        with open("/proc/cpuinfo") as f:
            cpu = re.search(r"model name\s*:\s*(.*)", f.read()).group(1)
    except (OSError, AttributeError):
        pass
    sdl = subprocess.run(["pkg-config", "--modversion", "sdl2"], capture_output=True, text=True).stdout.strip()
    return "%s, %d cores, %s %s, SDL %s" % (cpu, os.cpu_count(), platform.system(), platform.release(), sdl)


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    build = os.path.abspath(sys.argv[1])
    quick = "--quick" in sys.argv
    print("machine: " + machine(), flush=True)
    print("quiet machine: 1-minute load average at most %.1f before each run of a timing" % QUIET_LOAD, flush=True)
    print("load average at the start: %.2f %.2f %.2f" % os.getloadavg(), flush=True)
    headless(build)
    save_cost(build)
    missing = xdrive.missing_tools()
    if missing:
        row("windowed figures", "not measured: %s missing" % ", ".join(missing), "", None)
    else:
        windowed(build, quick)
        frame_cost(build, quick)
        window_play(build, quick)
    print("load average at the end: %.2f %.2f %.2f" % os.getloadavg())
    print()
    print("| what | figure: median (min–max, runs) | target | load | met |")
    print("|---|---|---|---|---|")
    for r in rows:
        print("| %s | %s | %s | %s | %s |" % r)
    missed = [r for r in rows if r[4] == "NO"]
    busy = [r for r in rows if r[4].startswith("missed")]
    if busy:
        print("\n%d timing(s) missed on a busy machine: not counted; run again when it is quiet." % len(busy))
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
