#!/usr/bin/env python3
"""The headless player built for wasm, run under node, plays the same seeded play-through as the
native one, from start-up through a typed name to the staff roll, and prints the same trace, line
for line (each with its own fresh data folder).

    autoplay_under_node.py NATIVE_PLAYER WASM_PLAYER_JS ASSETS
"""
import json
import os
import subprocess
import sys
import tempfile

native, wasm, assets = sys.argv[1:4]
here = os.path.dirname(os.path.abspath(__file__))
script = open(os.path.join(here, "..", "autoplay", "new_game.txt"), encoding="utf-8").read() + "playthrough\n"


def play(command, seed):
    with tempfile.TemporaryDirectory() as data:
        env = dict(os.environ, ORROWEN_DATA_DIR=data)
        out = subprocess.run(command + ["--seed", str(seed), "--assets", assets], input=script, env=env,
                             capture_output=True, text=True, timeout=600)
        assert out.returncode == 0, (command, out.returncode, out.stderr[-2000:])
        assert os.path.exists(os.path.join(data, "Test09.sqlite")), "no store written in the data folder"
        return out.stdout.splitlines()


for seed in (3, 11):
    a = play([native], seed)
    b = play(["node", wasm], seed)
    for k, (x, y) in enumerate(zip(a, b)):
        assert x == y, "seed %d, line %d differs:\n native: %s\n wasm:   %s" % (seed, k + 1, x, y)
    assert len(a) == len(b), "seed %d: %d trace lines natively, %d under node" % (seed, len(a), len(b))
    events = [json.loads(l) for l in a]
    screens = [e["label"] for e in events if e["ev"] == "screen"]
    assert screens[-1] == "结束ED" and not [e for e in events if e["ev"] == "error"], screens
    print("seed %d: the same %d trace lines, to the ending" % (seed, len(a)))
