#!/usr/bin/env python3
"""Many random play-throughs of the real game in the headless player, until a time is up.

Each run is one process of the headless player (built with AddressSanitizer, LeakSanitizer and
UndefinedBehaviorSanitizer) on a fresh data folder, playing a random script: new games with a
random sex and name, random answers, shop visits with random purchases, saves and loads in random
slots (in play and from the title), the settings box (levels, closing, back to the title), the
ending with its staff roll back to the logo, and again. Every trace is checked:

- the player and the sanitizers are silent (no error, no crash, no leak, no undefined behaviour);
- every line shown is the row of its chapter's table at its index, as the story writes it for
  the protagonist's name and sex;
- the affinities when chapter one is done, and when chapter two is done, lie in the ranges the
  chapters allow.

usage: soak.py AUTOPLAY SECONDS [--seed N] [--keep DIR]
"""
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

CH1 = {"rcpn": (-4, 5), "ldpl": (-14, 16), "tstr": (-6, 5), "plnr": (0, 3)}
CH2 = {"rcpn": (-13, 11), "ldpl": (-19, 26), "tstr": (-9, 9), "plnr": (-14, 12), "artr": (1, 12), "boss": (0, 3)}
NAMES = ["小明", "小红", "阿", "林晓风", "Ann", "张三丰a", "李"]


def new_game(r, out):
    out.append("click start_btn")
    out.append("wait 2")
    out.append("click " + r.choice(["bz_mc", "gz_mc"]))
    out.append("click sr_txt")
    out.append("type " + r.choice(NAMES))
    out.append("click qr_btn")
    out.append("wait 1")
    out.append("click qrk_mc.qr_btn")
    out.append("wait 7")


def card(r, panel):
    return "%s.cd%02d_mc" % (panel, r.randrange(9))


def title_start(r, out):
    """At the title (menu sliding in): a new game, or a load from the title load panel."""
    out.append("wait 3.5")
    if r.random() < 0.25:
        out += ["click jzjd_btn", "wait 3.5", "click " + card(r, "jzjd_mc"), "wait 1", "click qrk_mc.qr_btn", "wait 3"]
        # An empty slot leaves the panel open: leave it and start anew.
        out += ["click jzjd_mc.exit_btn", "wait 3.5"]
    new_game(r, out)


def script(r):
    out = ["wait 15", "click tiao_btn"]
    title_start(r, out)
    for _ in range(r.randint(1, 2)):  # play-throughs in this run
        for _ in range(r.randint(2, 8)):
            out.append("steps %d" % r.randint(1, 90))
            x = r.random()
            if x < 0.25:
                out += ["click dhk_mc.save_btn", "wait 0.5", "click " + card(r, "cd_mc"), "wait 1", "click qrk_mc.qr_btn",
                        "wait 1", "click cd_mc.lk_btn", "wait 1.5"]
            elif x < 0.4:
                out += ["click dhk_mc.load_btn", "wait 0.5", "click " + card(r, "cd_mc"), "wait 1", "click qrk_mc.qr_btn",
                        "wait 3", "click cd_mc.lk_btn", "wait 1.5"]
            elif x < 0.55:
                out += ["click tg_btn", "wait 1.1"]
                for _ in range(r.randint(0, 3)):
                    out.append("click tsk_mc.%s0%d_btn" % (r.choice(["yl", "ae", "se"]), r.randrange(4)))
                if r.random() < 0.2:
                    out.append("click tsk_mc.fh_btn")
                    title_start(r, out)
                else:
                    out += ["click tsk_mc.qx_btn", "wait 1.1"]
            elif x < 0.6:
                out.append("state")
        out.append("playthrough")
        out += ["wait 75", "click qr_btn", "wait 3.5", "wait 15", "click tiao_btn"]
        title_start(r, out)
    out.append("steps %d" % r.randint(0, 40))
    return out


def tables(autoplay, name, cache):
    if name not in cache:
        p = subprocess.run([autoplay, "--dump-tables", "--name", name], capture_output=True, text=True, env=quiet_env())
        d = json.loads(p.stdout)
        cache[name] = {1: {row[0]: row for row in d["a01"]}, 2: {row[0]: row for row in d["a02"]}}
    return cache[name]


def quiet_env(data=None):
    env = dict(os.environ)
    env.setdefault("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=0")
    env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1")
    if data:
        env["ORROWEN_DATA_DIR"] = data
    return env


def check(trace, autoplay, cache):
    problems = []
    name, sex = "", "♂"
    for n, ln in enumerate(trace.splitlines()):
        try:
            e = json.loads(ln)
        except ValueError:
            problems.append("line %d is not JSON: %s" % (n + 1, ln[:120]))
            continue
        ev = e.get("ev")
        if ev == "error":
            problems.append("player error at t=%s: %s" % (e["t"], e["what"]))
        elif ev in ("state", "answer", "chapter"):
            s = e["state"]
            name, sex = s["jsm"], s["sex"]
        elif ev == "name":
            name, sex = e["jsm"], e["sex"]
        elif ev == "sex":
            sex = e["sex"]
        if ev == "line":
            t = tables(autoplay, name, cache)
            row = t.get(e["zs"], {}).get(e["i"])
            if row is None:
                problems.append("t=%s: line %s of chapter %s does not exist" % (e["t"], e["i"], e["zs"]))
                continue
            wanted = row[7] if sex == "♀" and len(row) > 7 else row[6]
            if e["text"] != "『" + wanted + "』":
                # The name or sex may be known only from the line itself (no state yet): try both.
                ok = False
                for nm in NAMES:
                    r2 = tables(autoplay, nm, cache)[e["zs"]][e["i"]]
                    ok = ok or e["text"] in ("『" + r2[6] + "』", "『" + (r2[7] if len(r2) > 7 else r2[6]) + "』")
                if not ok:
                    problems.append("t=%s: chapter %s line %s shows %r, the story has %r" % (e["t"], e["zs"], e["i"], e["text"], wanted))
        if ev == "chapter":
            ranges = CH1 if e["done"] == 1 else CH2
            for k, (lo, hi) in ranges.items():
                v = e["state"][k]
                if not lo <= v <= hi:
                    problems.append("t=%s: after chapter %d %s is %d, outside %d..%d" % (e["t"], e["done"], k, v, lo, hi))
    return problems


def main():
    args = sys.argv[1:]
    if len(args) < 2:
        print(__doc__)
        return 2
    autoplay, seconds = args[0], float(args[1])
    seed = int(args[args.index("--seed") + 1]) if "--seed" in args else int(time.time())
    keep = args[args.index("--keep") + 1] if "--keep" in args else None
    cache = {}
    end = time.time() + seconds
    runs = lines = ends = failed = 0
    while time.time() < end:
        s = seed + runs
        r = random.Random(s)
        actions = script(r)
        data = tempfile.mkdtemp(prefix="orrowen-soak-")
        try:
            p = subprocess.run([autoplay, "--seed", str(s)], input="\n".join(actions) + "\n", capture_output=True, text=True,
                               env=quiet_env(data), timeout=600)
        finally:
            shutil.rmtree(data, ignore_errors=True)
        problems = check(p.stdout, autoplay, cache)
        if p.returncode not in (0,):
            problems.insert(0, "exit status %d" % p.returncode)
        for marker in ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "Segmentation", "Aborted"):
            if marker in p.stderr:
                problems.insert(0, "sanitizer: " + marker)
        runs += 1
        lines += p.stdout.count('"ev":"line"')
        ends += p.stdout.count('"done":2')
        if problems:
            failed += 1
            print("run seed %d FAILED:" % s)
            for q in problems[:10]:
                print("   " + q)
            print("   stderr: " + p.stderr[-2000:].replace("\n", "\n           "))
            if keep:
                os.makedirs(keep, exist_ok=True)
                with open(os.path.join(keep, "seed%d.txt" % s), "w") as f:
                    f.write("\n".join(actions) + "\n")
    print("soak: %d runs (seeds %d..%d), %d play-throughs to the ending, %d lines shown, %d failed"
          % (runs, seed, seed + runs - 1, ends, lines, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
