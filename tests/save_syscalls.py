#!/usr/bin/env python3
"""The headless player under strace, on data folders in several states: what the game tells the
player, or relies on, must be on disk first.

- a save: the tip "保存成功！" comes only after the save is durable. The commit of a rollback
  journal is the journal's unlink, so after that unlink the folder must be synced, and every sync
  of the store's file or folder must come before the tip;
- a first start in folders that are not there yet: each folder made is followed by a sync of its
  parent before the first commit of the store;
- a file that is not a store: its rename aside is followed by a sync of the folder before a new
  store is made under the old name;
- a store with a damaged index: the copy kept aside, and its folder, are synced before the store
  begins to change (its journal is made).

usage: save_syscalls.py AUTOPLAY DATA_DIR   (exit 77: strace missing or not allowed here)
"""
import os
import re
import shutil
import sqlite3
import subprocess
import sys
import tempfile

TO_TITLE = ["wait 15", "click tiao_btn", "wait 3.5"]
SAVE = TO_TITLE + [
    "click start_btn", "wait 2", "click bz_mc", "click sr_txt", "type 小明",
    "click qr_btn", "wait 1", "click qrk_mc.qr_btn", "wait 7", "advance", "advance",
    "click dhk_mc.save_btn", "wait 0.5", "click cd_mc.cd02_mc", "wait 1", "click qrk_mc.qr_btn", "wait 1",
]
CALLS = "trace=fsync,fdatasync,sync_file_range,unlink,unlinkat,write,pwrite64,mkdir,mkdirat,rename,renameat,renameat2,openat"
SYNC = re.compile(r'^\d+ +(fsync|fdatasync|sync_file_range)\((\d+)<([^>]*)>')
UNLINK = re.compile(r'^\d+ +(unlink|unlinkat)\((?:AT_FDCWD(?:<[^>]*>)?, )?"([^"]*)"')
MKDIR = re.compile(r'^\d+ +mkdir(?:at)?\((?:AT_FDCWD(?:<[^>]*>)?, )?"([^"]*)".*\) = 0')
RENAME = re.compile(r'^\d+ +rename(?:at2?)?\((?:AT_FDCWD(?:<[^>]*>)?, )?"([^"]*)", (?:AT_FDCWD(?:<[^>]*>)?, )?"([^"]*)".*\) = 0')
OPEN_NEW = re.compile(r'^\d+ +openat\((?:AT_FDCWD(?:<[^>]*>)?, )?"([^"]*)", [^)]*O_CREAT[^)]*\) = (\d+)')
PWRITE = re.compile(r'^\d+ +pwrite64\(\d+<([^>]*)>')


def octal(text):
    """A text as strace shows it in a write: bytes past ASCII in octal."""
    return "".join(ch if ord(ch) < 128 else "".join("\\%03o" % b for b in ch.encode()) for ch in text)


def syncs(lines, path, start, end):
    """Whether `path` (a file or folder) is synced between lines start and end."""
    real = os.path.realpath(path)
    for ln in lines[start:end]:
        s = SYNC.match(ln)
        if s and os.path.realpath(s.group(3)) == real:
            return True
    return False


def first(lines, pattern, after=0, test=lambda m: True):
    for k in range(after, len(lines)):
        m = pattern.match(lines[k])
        if m and test(m):
            return k, m
    return None, None


def check_save(lines, store):
    problems = []
    tip = next(k for k, ln in enumerate(lines) if octal('\\"ev\\":\\"tip\\",\\"text\\":\\"保存成功！') in ln and "write(1" in ln)
    commit = None  # the journal's unlink before the tip
    for k, ln in enumerate(lines[:tip]):
        u = UNLINK.match(ln)
        if u and u.group(2).endswith("Test09.sqlite-journal"):
            commit = k
    store_real = os.path.realpath(store)
    late = [ln for ln in lines[tip:] if SYNC.match(ln) and os.path.realpath(SYNC.match(ln).group(3)) in
            (store_real, os.path.join(store_real, "Test09.sqlite"))]
    if commit is None:
        problems.append("no journal was unlinked before the tip (not a rollback-journal commit?)")
    elif not syncs(lines, store, commit, tip):
        problems.append("the folder was not synced between the journal's unlink (the commit) and the tip")
    if late:
        problems.append("the store was synced after the tip: " + "; ".join(late[:3]))
    return problems


def first_commit(lines):
    k, _ = first(lines, UNLINK, test=lambda m: m.group(2).endswith("Test09.sqlite-journal"))
    return k


def check_new_folders(lines, store):
    problems = []
    commit = first_commit(lines)
    if commit is None:
        return ["the first start committed nothing"]
    made = [(k, m.group(1)) for k, ln in enumerate(lines[:commit]) for m in [MKDIR.match(ln)] if m]
    if len(made) < 3:
        problems.append("expected the three missing folders to be made, saw: %s" % [p for _, p in made])
    for k, path in made:
        if not syncs(lines, os.path.dirname(path.rstrip("/")), k, commit):
            problems.append("made %s but did not sync %s before the first commit" % (path, os.path.dirname(path)))
    return problems


def check_set_aside(lines, store):
    k, m = first(lines, RENAME, test=lambda m: m.group(1).endswith("Test09.sqlite"))
    if k is None:
        return ["the file that is not a store was not renamed aside"]
    made, _ = first(lines, OPEN_NEW, after=k, test=lambda m: m.group(1).endswith("/Test09.sqlite"))
    if made is None:
        return ["no new store was made after the rename"]
    if not syncs(lines, store, k, made):
        return ["renamed %s aside but did not sync the folder before the new store was made" % m.group(1)]
    return []


def check_index_copy(lines, store):
    k, m = first(lines, OPEN_NEW, test=lambda m: ".damaged-" in m.group(1))
    if k is None:
        return ["no copy of the damaged file was made"]
    copy = m.group(1)
    w, _ = first(lines, OPEN_NEW, after=k, test=lambda m: m.group(1).endswith("/Test09.sqlite-journal"))
    if w is None:
        return ["no write of the store began after the copy (no rebuilt index?)"]
    problems = []
    if not syncs(lines, copy, k, w):
        problems.append("the copy %s was not synced before the store began to change" % copy)
    if not syncs(lines, store, k, w):
        problems.append("the folder was not synced after the copy, before the store began to change")
    return problems


def damaged_index(store):
    os.makedirs(store)
    path = os.path.join(store, "Test09.sqlite")
    db = sqlite3.connect(path)
    db.execute("CREATE TABLE store(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)")
    for n in range(9):
        for p in ["sj", "rcpn", "ldpl", "tstr", "plnr", "grcr", "boss", "artr"]:
            db.execute("INSERT INTO store VALUES(?, ?)", ("%s%02d" % (p, n), "[false,1,0.0,1.0,1.0,1.0]" if p != "sj" else
                       '[0,0,0,500,0,0,0,0,"--","----.--.--  --:--","无存档","背景帧","♂",0.0,0,0,700,20,75,95,10,false]'))
    db.commit()
    root = db.execute("SELECT rootpage FROM sqlite_master WHERE type = 'index'").fetchone()[0]
    size = db.execute("PRAGMA page_size").fetchone()[0]
    db.close()
    with open(path, "r+b") as f:  # the rowid of the index's first cell
        f.seek(root * size - 1)
        b = f.read(1)
        f.seek(root * size - 1)
        f.write(bytes([b[0] ^ 1]))


def not_a_store(store):
    os.makedirs(store)
    with open(os.path.join(store, "Test09.sqlite"), "wb") as f:
        f.write(b"SQLite format 3\0" + b"x" * 5000)


# name, how the data folder is laid out (None: it does not exist, nor do two of its parents),
# the player's actions, the check.
SCENARIOS = [
    ("a save", lambda store: None, SAVE, check_save, "store"),
    ("a first start in new folders", lambda store: None, TO_TITLE, check_new_folders, "new/a/b/store"),
    ("a file that is not a store", not_a_store, TO_TITLE, check_set_aside, "store"),
    ("a damaged index", damaged_index, TO_TITLE, check_index_copy, "store"),
]


def run(strace, autoplay, data, name, prepare, script, check, where):
    log = os.path.join(data, "strace.log")
    store = os.path.join(data, where)
    prepare(store)
    env = dict(os.environ, ORROWEN_DATA_DIR=store)
    # LeakSanitizer cannot run under ptrace (a sanitizer build of the player): leaks are its own tests' job.
    env["ASAN_OPTIONS"] = (env.get("ASAN_OPTIONS", "") + ":detect_leaks=0").lstrip(":")
    p = subprocess.run([strace, "-f", "-y", "-s", "200", "-o", log, "-e", CALLS, autoplay],
                       input="\n".join(script) + "\n", capture_output=True, text=True, env=env, timeout=300)
    if p.returncode != 0 and ("Operation not permitted" in p.stderr or "PTRACE" in p.stderr):
        return None, "strace cannot trace here: skipped\n" + p.stderr[-500:]
    if p.returncode != 0:
        return ["the player failed:\n" + p.stderr[-2000:]], ""
    lines = open(log, encoding="utf-8", errors="replace").read().splitlines()
    problems = check(lines, store)
    if script is SAVE and '"text":"保存成功！"' not in p.stdout:
        problems.append("no success tip in the trace")
    return problems, ""


def main():
    autoplay, base = sys.argv[1], sys.argv[2]
    strace = shutil.which("strace")
    if not strace:
        print("strace is not installed: skipped")
        return 77
    os.makedirs(base, exist_ok=True)
    failed = False
    for name, prepare, script, check, where in SCENARIOS:
        data = tempfile.mkdtemp(prefix="save-syscalls-", dir=base)
        problems, note = run(strace, autoplay, data, name, prepare, script, check, where)
        if problems is None:
            print(note)
            return 77
        if problems:
            failed = True
            print("%s: %s (strace log in %s)" % (name, "; ".join(problems), data))
        else:
            print("%s: durable" % name)
            shutil.rmtree(data, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
