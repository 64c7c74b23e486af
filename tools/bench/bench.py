#!/usr/bin/env python3
"""Orrowen's benchmarks, printed as one table (the figures kept in docs/PERFORMANCE.md).

usage: bench.py BUILD_DIR [--quick]

Needs Xvfb and xdotool for the windowed figures (start-up, idle CPU, the windowed game's memory,
frame cost); without them those rows say so. The windowed game runs in a virtual X display at
1150 x 900 and is played with real X input events; ORROWEN_TIMING makes it tell on stderr the wall
clock of the first frame of each screen.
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


def row(what, value, target, ok):
    rows.append((what, value, target, "yes" if ok is True else "NO" if ok is False else ok))
    print("  %-58s %s" % (what, value), flush=True)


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
    """Runs a command; returns (exit status, stdout, peak RSS in MB) of that process alone."""
    import tempfile
    with tempfile.TemporaryFile("w+") as out, tempfile.TemporaryFile("w+") as inp:
        inp.write(stdin_text)
        inp.seek(0)
        p = subprocess.Popen(cmd, stdin=inp, stdout=out, stderr=subprocess.DEVNULL, env=env)
        _, status, usage = os.wait4(p.pid, 0)
        p.returncode = os.waitstatus_to_exitcode(status)
        out.seek(0)
        return p.returncode, out.read(), usage.ru_maxrss / 1024.0


def headless(build):
    times, rss, lines = [], [], 0
    env = dict(os.environ, ORROWEN_DATA_DIR=os.path.join(build, "bench-autoplay-data"))
    for seed in range(1, 8):
        t0 = time.perf_counter()
        code, out, mb = run_measured([os.path.join(build, "orrowen-autoplay"), "--seed", str(seed)], NEW_GAME, env)
        times.append(time.perf_counter() - t0)
        rss.append(mb)
        if code != 0 or '"done":2' not in out:
            row("headless play-through (seed %d)" % seed, "FAILED: " + out[-200:], "", False)
            return
        lines += out.count('"ev":"line"')
    med = statistics.median(times)
    row("headless play-through of both chapters, wall time (median of 7)", "%.0f ms (%d lines each on average)" % (med * 1000, lines // 7),
        "< 1 s", med < 1)
    row("headless play-through, peak memory (max RSS)", "%.1f MB" % max(rss), "< 200 MB", max(rss) < 200)


def save_cost(build):
    p = subprocess.run([os.path.join(build, "orrowen-bench-save"), "--dir", os.path.join(build, "bench-save-data"), "--n", "45"],
                       capture_output=True, text=True)
    m = dict(re.findall(r"(\w+)=([\d.]+)", p.stdout))
    if not m:
        row("save / restore", "FAILED: " + p.stderr[-200:], "", False)
        return
    row("one save (confirm click to the slot on disk), median / max of 45",
        "%s / %s ms" % (m["save_median_ms"], m["save_max_ms"]), "< 5 ms", float(m["save_median_ms"]) < 5)
    row("one restore (confirm click to the line shown), median / max", "%s / %s ms" % (m["restore_median_ms"], m["restore_max_ms"]),
        "", "-")


# What the game picks on this machine, our software compositor asked for by name, OpenGL asked for
# by name (on a machine without a GPU, Mesa's llvmpipe), and SDL's own software renderer.
FRAME_VARIANTS = (("the game's choice", {}), ("software compositor", {"SDL_RENDER_DRIVER": "software"}),
                  ("OpenGL", {"SDL_RENDER_DRIVER": "opengl"}), ("SDL's software renderer", {"BENCH_SDL_SOFTWARE": "1"}))


def frame_cost(build, quick):
    d = xdrive.Display(1920, 1080)
    try:
        for label, env in FRAME_VARIANTS:
            p = subprocess.run([os.path.join(build, "orrowen-bench-frame"), "--size", "1920", "1080", "--frames", "240" if quick else "600"],
                               capture_output=True, text=True, env=dict(d.env(), SDL_AUDIODRIVER="dummy", **env))
            m = dict(re.findall(r"(\w+)=([\w.-]+)", p.stdout))
            if not m:
                row("frame cost, " + label, "FAILED: " + p.stderr[-200:], "", False)
                continue
            ours = m["renderer"] == "orrowen-software"
            ok = (float(m["frame_median_ms"]) < 4 and float(m["frame_p99_ms"]) < 8) if ours else "-"
            row("frame at 1920x1080, busiest moment, %s (%s): median / p99" % (label, m["renderer"]),
                "%s / %s ms (draw alone %s / %s)" % (m["frame_median_ms"], m["frame_p99_ms"], m["draw_median_ms"], m["draw_p99_ms"]),
                "< 4 / < 8 ms (software)" if ours else "", ok)
        for label, env in FRAME_VARIANTS[:3]:
            p = subprocess.run([os.path.join(build, "orrowen-bench-frame"), "--size", "1150", "900", "--frames", "60", "--all-pictures"],
                               capture_output=True, text=True, env=dict(d.env(), SDL_AUDIODRIVER="dummy", **env))
            m = dict(re.findall(r"(\w+)=([\w.-]+)", p.stdout))
            if "peak_rss_mb" in m:
                mb = float(m["peak_rss_mb"])
                # OpenGL on the CPU brings its own memory; the game itself does not use it there.
                gl = env.get("SDL_RENDER_DRIVER") == "opengl"
                row("peak memory with every picture of the game drawn once, 1150x900, %s (%s)" % (label, m["renderer"]),
                    "%.1f MB" % mb, "" if gl else "< 200 MB", "-" if gl else mb < 200)
    finally:
        d.close()


def windowed(build, quick):
    game = os.path.join(build, "orrowen")
    firsts = []
    d = xdrive.Display(1150, 900)
    try:
        for _ in range(2 if quick else 4):  # start-up alone, warm disk
            g = xdrive.Game(d, game)
            f = g.wait_screen("-", 20)
            if f:
                firsts.append(f[2] - g.launched)
            g.close()
            time.sleep(0.5)
        g = xdrive.Game(d, game)
        try:
            f = g.wait_screen("-", 20)
            if f:
                firsts.append(f[2] - g.launched)
            firsts.sort()
            row("start-up: process start to first frame drawn (median of %d)" % len(firsts),
                "%.0f ms (all: %s)" % (statistics.median(firsts), ", ".join("%.0f" % x for x in firsts)), "< 150 ms",
                statistics.median(firsts) < 150)
            logo = g.wait_screen("LOGO", 10)
            wait = 15.5 - (time.time() * 1000 - g.launched) / 1000
            time.sleep(max(0, wait))
            clicked = time.time() * 1000
            g.click(*xdrive.SKIP)
            title = g.wait_screen("游戏登录", 10)
            if title:
                row("title: skip click to the title's first frame", "%.0f ms" % (title[2] - clicked), "", "-")
                row("our cost around the logo chain (wall minus game time at the title)",
                    "%.0f ms" % ((title[2] - g.launched) - title[1]), "", "-")
            del logo
            time.sleep(4)
            row("CPU while the title idles (5 s)", "%.2f %% of one core" % g.cpu_percent(5), "< 1 %", None)
            rows[-1] = rows[-1][:3] + ("yes" if float(rows[-1][1].split()[0]) < 1 else "NO",)
            clicked = time.time() * 1000
            g.click(*xdrive.START)
            c = g.wait_screen("角色选择", 5)
            if c:
                row("title responding: start click to the creation screen's first frame",
                    "%.0f ms (of which 1000 ms is the menu's own fade)" % (c[2] - clicked), "", "-")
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
            time.sleep(11)  # the place hint of the opening lines plays for 10 s
            cpu = g.cpu_percent(5)
            row("CPU while a finished line waits for the player (5 s)", "%.2f %% of one core" % cpu, "< 1 %", cpu < 1)
            mb = g.peak_rss_mb()
            row("windowed game, peak memory after the title and a few lines (VmHWM)", "%.1f MB" % mb, "< 200 MB", mb < 200)
        finally:
            g.close()
    finally:
        d.close()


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
    headless(build)
    save_cost(build)
    missing = xdrive.missing_tools()
    if missing:
        row("windowed figures", "not measured: %s missing" % ", ".join(missing), "", "-")
    else:
        windowed(build, quick)
        frame_cost(build, quick)
    print()
    print("| what | figure | target | met |")
    print("|---|---|---|---|")
    for r in rows:
        print("| %s | %s | %s | %s |" % r)
    return 0 if all(r[3] != "NO" for r in rows) else 1


if __name__ == "__main__":
    sys.exit(main())
