#!/usr/bin/env python3
"""The headless player refuses input it cannot read: a message on stderr, an `error` line in the
trace, exit status 2, and it never runs on for ever; every trace line it writes is UTF-8 JSON.

usage: autoplay_bad_input.py AUTOPLAY
"""
import json
import subprocess
import sys

# (command-line options, script bytes, what the message names)
REFUSED = [
    ([], b"wait nan\n", b"wait"),
    ([], b"wait inf\n", b"wait"),
    ([], b"wait -inf\n", b"wait"),
    ([], b"wait 1e308\n", b"wait"),
    ([], b"wait -1\n", b"wait"),
    ([], b"wait 1,5\n", b"wait"),
    ([], b"wait\n", b"wait"),
    ([], b"wheel abc\n", b"wheel"),
    ([], b"wheel 1.5\n", b"wheel"),
    ([], b"key 99999999999\n", b"key"),
    ([], b"key -1\n", b"key"),
    ([], b"key 32x\n", b"key"),
    ([], b"steps many\n", b"steps"),
    ([], b"until 1\n", b"until"),
    ([], b"until one 15\n", b"until"),
    ([], b"wait 1\ntype \xff\xfe\n", b"line 2: not valid UTF-8"),
    ([], b"click \xc3\n", b"not valid UTF-8"),
    ([], b"type \xed\xa0\x80\n", b"not valid UTF-8"),  # a surrogate written as UTF-8
    (["--seed", "abc"], b"wait 1\n", b"--seed"),
    (["--seed", "-3"], b"wait 1\n", b"--seed"),
    (["--seed", "99999999999999999999999"], b"wait 1\n", b"--seed"),
    (["--seed"], b"wait 1\n", b"--seed"),
    (["--sede", "5"], b"wait 1\n", b"--sede"),
]

# Read, and run to their end.
ACCEPTED = [
    (["--seed", "18446744073709551615"], b"wait 0.5\nwait 0\nkey 32\nwheel -1\nsteps 0\n"),
    ([], "click 不存在的_btn\n".encode()),  # an unknown path is told in the trace, and the script goes on
]


def trace_lines(out):
    """The trace as JSON objects; a line that is not UTF-8 JSON raises."""
    return [json.loads(line.decode("utf-8", errors="strict")) for line in out.splitlines() if line.strip()]


def main():
    autoplay = sys.argv[1]
    wrong = []
    for args, script, named in REFUSED:
        try:
            p = subprocess.run([autoplay] + args, input=script, capture_output=True, timeout=60)
        except subprocess.TimeoutExpired:
            wrong.append("%r %r: still running after 60 s" % (args, script))
            continue
        try:
            trace = trace_lines(p.stdout)
        except ValueError as e:
            wrong.append("%r %r: a trace line is not UTF-8 JSON (%s)" % (args, script, e))
            continue
        told = named in p.stderr and b"orrowen-autoplay:" in p.stderr
        # A bad option is refused before the game starts; a bad script line is told in the trace too.
        traced = bool(args) or any(e["ev"] == "error" for e in trace)
        if p.returncode != 2 or not told or not traced:
            wrong.append("%r %r: exit %d, stderr %r, %d trace lines" % (args, script, p.returncode, p.stderr, len(trace)))
    for args, script in ACCEPTED:
        p = subprocess.run([autoplay] + args, input=script, capture_output=True, timeout=120)
        try:
            trace_lines(p.stdout)
        except ValueError as e:
            wrong.append("%r %r: a trace line is not UTF-8 JSON (%s)" % (args, script, e))
        if b"orrowen-autoplay:" in p.stderr:
            wrong.append("%r %r: refused: %r" % (args, script, p.stderr))
    for w in wrong:
        print(w)
    print("%d inputs, %d wrong" % (len(REFUSED) + len(ACCEPTED), len(wrong)))
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
