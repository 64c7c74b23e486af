#!/usr/bin/env python3
"""The crash loop: the headless player saving again and again, killed with SIGKILL at a random
moment, then the store checked and the game started again on it.

Each round plays a new game on a fresh data folder and saves into random slots every few lines.
Half the kills land at a random moment of the run, half a few hundred microseconds after the
player confirms a save, so that many fall inside a write. After each kill:

- the store file, if there is one, passes SQLite's integrity check (a journal left by the kill is
  rolled back, as the game itself does);
- every save whose success the player was told of ("保存成功！" in the trace before the kill) is on
  disk, or a later save into the same slot is;
- the game started again on the folder opens the store as it is: nothing set aside, nothing
  reported, and no key it held is rewritten.

usage: kills.py AUTOPLAY [KILLS] [--seed N]      (KILLS: default 1000)
"""
import json
import os
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

START = ["wait 15", "click tiao_btn", "wait 3.5", "click start_btn", "wait 2", "click bz_mc", "click sr_txt", "type 阿强",
         "click qr_btn", "wait 1", "click qrk_mc.qr_btn", "wait 7"]


def script(r):
    out = list(START)
    for _ in range(40):
        out.append("steps %d" % r.randint(1, 4))
        out += ["click dhk_mc.save_btn", "wait 0.5", "click cd_mc.cd%02d_mc" % r.randrange(9), "wait 1",
                "click qrk_mc.qr_btn", "wait 1", "click cd_mc.lk_btn", "wait 1.5"]
    return out


def rows(path):
    """The store's rows after a kill, read as the game reads them (a hot journal is rolled back)."""
    db = sqlite3.connect(path)
    try:
        check = db.execute("PRAGMA integrity_check").fetchone()[0]
        data = dict(db.execute("SELECT key, value FROM store").fetchall()) if check == "ok" else {}
    except sqlite3.DatabaseError as e:
        check, data = str(e), {}
    finally:
        db.close()
    return check, data


def main():
    args = sys.argv[1:]
    if not args:
        print(__doc__)
        return 2
    autoplay = args[0]
    kills = int(args[1]) if len(args) > 1 and not args[1].startswith("--") else 1000
    seed = int(args[args.index("--seed") + 1]) if "--seed" in args else int(time.time())
    env = dict(os.environ)
    work = tempfile.mkdtemp(prefix="orrowen-kills-")
    inside = told = failed = 0
    started = time.time()
    for k in range(kills):
        r = random.Random(seed + k)
        data = os.path.join(work, "run%d" % k)
        env["ORROWEN_DATA_DIR"] = data
        p = subprocess.Popen([autoplay, "--seed", str(seed + k)], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL, env=env)
        p.stdin.write(("\n".join(script(r)) + "\n").encode())
        p.stdin.close()
        after_confirm = r.random() < 0.5
        # A confirmed save is the n-th one from the start; a random kill comes at a random line.
        target = r.randint(1, 30)
        confirmed = {}  # slot -> (zs, line) of the last save the player was told of
        pending = None
        seen = 0
        for raw in p.stdout:
            e = json.loads(raw)
            ev = e.get("ev")
            if ev == "save" and e.get("ok"):
                pending = (e["slot"], (e["state"]["zs"], e["state"]["i"] - 1))
            elif ev == "tip" and e.get("text") == "保存成功！" and pending:
                confirmed[pending[0]] = pending[1]
                pending = None
            elif ev == "confirm" and e.get("answer") == "confirm":
                seen += 1
                if after_confirm and seen == target:
                    time.sleep(r.uniform(0, 0.0015))
                    break
            elif not after_confirm and ev in ("line", "tip", "click") and r.random() < 0.02:
                break
        p.send_signal(signal.SIGKILL)
        p.wait()
        store = os.path.join(data, "Test09.sqlite")
        journal = store + "-journal"
        if os.path.exists(journal) and os.path.getsize(journal) > 0:
            inside += 1
        told += len(confirmed)
        problems = []
        if os.path.exists(store):
            check, stored = rows(store)
            if check != "ok":
                problems.append("the store is damaged: " + check)
            for slot, (zs, line) in confirmed.items():
                rec = json.loads(stored.get("sj%02d" % slot, "null") or "null")
                if not isinstance(rec, list) or (rec[0], rec[1]) < (zs, line):
                    problems.append("slot %d: told saved at chapter %d line %d, the store holds %r" % (slot, zs, line, rec))
            before = stored
        else:
            before = {}
            if confirmed:
                problems.append("saves were confirmed but there is no store")
        again = subprocess.run([autoplay], input="wait 15\n", capture_output=True, text=True, env=env, timeout=120)
        if again.stderr.strip():
            problems.append("the next start says: " + again.stderr.strip()[:300])
        if any(".unreadable-" in f for f in os.listdir(data)):
            problems.append("the next start set the store aside")
        if before and os.path.exists(store):
            _, after = rows(store)
            changed = [key for key in before if after.get(key) != before[key]]
            if changed:
                problems.append("the next start rewrote " + ", ".join(changed[:5]))
        if problems:
            failed += 1
            print("kill %d (seed %d) FAILED:" % (k, seed + k))
            for q in problems:
                print("   " + q)
        else:
            shutil.rmtree(data, ignore_errors=True)
    secs = time.time() - started
    print("kills: %d SIGKILLs (seeds %d..%d), %d inside a write (a journal left behind), %d confirmed saves checked, "
          "%d failed, %.0f s" % (kills, seed, seed + kills - 1, inside, told, failed, secs))
    if not failed:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
