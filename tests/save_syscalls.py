#!/usr/bin/env python3
"""One save in the headless player under strace: the tip "保存成功！" must come only after the save
is durable. The commit of a rollback journal is the journal's unlink, so after that unlink the
folder must be synced, and every sync of the store's file or folder must come before the tip.

usage: save_syscalls.py AUTOPLAY DATA_DIR   (exit 77: strace missing or not allowed here)
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

SCRIPT = [
    "wait 15", "click tiao_btn", "wait 3.5", "click start_btn", "wait 2", "click bz_mc", "click sr_txt", "type 小明",
    "click qr_btn", "wait 1", "click qrk_mc.qr_btn", "wait 7", "advance", "advance",
    "click dhk_mc.save_btn", "wait 0.5", "click cd_mc.cd02_mc", "wait 1", "click qrk_mc.qr_btn", "wait 1",
]
SYNC = re.compile(r'^\d+ +(fsync|fdatasync|sync_file_range)\((\d+)<([^>]*)>')
UNLINK = re.compile(r'^\d+ +(unlink|unlinkat)\((?:AT_FDCWD(?:<[^>]*>)?, )?"([^"]*)"')
# The tip's trace line as strace shows it: bytes past ASCII in octal.
TIP = '\\"ev\\":\\"tip\\",\\"text\\":\\"' + "".join("\\%03o" % b for b in "保存成功！".encode())


def main():
    autoplay, base = sys.argv[1], sys.argv[2]
    strace = shutil.which("strace")
    if not strace:
        print("strace is not installed: skipped")
        return 77
    os.makedirs(base, exist_ok=True)
    data = tempfile.mkdtemp(prefix="save-syscalls-", dir=base)
    log = os.path.join(data, "strace.log")
    store = os.path.join(data, "store")
    env = dict(os.environ, ORROWEN_DATA_DIR=store)
    # LeakSanitizer cannot run under ptrace (a sanitizer build of the player): leaks are its own tests' job.
    env["ASAN_OPTIONS"] = (env.get("ASAN_OPTIONS", "") + ":detect_leaks=0").lstrip(":")
    p = subprocess.run([strace, "-f", "-y", "-s", "120", "-o", log, "-e", "trace=fsync,fdatasync,sync_file_range,unlink,unlinkat,write",
                        autoplay], input="\n".join(SCRIPT) + "\n", capture_output=True, text=True, env=env, timeout=300)
    if p.returncode != 0 and ("Operation not permitted" in p.stderr or "PTRACE" in p.stderr):
        print("strace cannot trace here: skipped\n" + p.stderr[-500:])
        return 77
    if p.returncode != 0:
        print("the player failed:\n" + p.stderr[-2000:])
        return 1
    if '"text":"保存成功！"' not in p.stdout:
        print("no success tip in the trace:\n" + p.stdout[-2000:])
        return 1

    lines = open(log, encoding="utf-8", errors="replace").read().splitlines()
    store_real = os.path.realpath(store)
    tip = next(k for k, ln in enumerate(lines) if TIP in ln and "write(1" in ln.split(" ", 1)[1])
    commit = None  # the journal's unlink before the tip
    synced_after_commit = False
    late = []
    for k, ln in enumerate(lines):
        u = UNLINK.match(ln)
        if u and k < tip and u.group(2).endswith("Test09.sqlite-journal"):
            commit, synced_after_commit = k, False
        s = SYNC.match(ln)
        if not s:
            continue
        path = os.path.realpath(s.group(3))
        ours = path == store_real or os.path.dirname(path) == store_real
        if ours and k > tip:
            late.append(ln)
        if ours and commit is not None and commit < k < tip and path == store_real:
            synced_after_commit = True
    problems = []
    if commit is None:
        problems.append("no journal was unlinked before the tip (not a rollback-journal commit?)")
    elif not synced_after_commit:
        problems.append("the folder was not synced between the journal's unlink (the commit) and the tip")
    if late:
        problems.append("the store was synced after the tip: " + "; ".join(late[:3]))
    if problems:
        print("\n".join(problems))
        print("system calls around the save:\n" + "\n".join(lines[max(0, (commit or tip) - 12):tip + 3]))
        return 1
    print("save: journal unlinked at call %d, folder synced after it, tip at call %d" % (commit, tip))
    shutil.rmtree(data, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
