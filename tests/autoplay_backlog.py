#!/usr/bin/env python3
"""Runs the headless player's backlog script and checks its trace: the wheel opens the backlog with
every line shown so far and the answer as the player's line, the space bar does nothing while it
is open, and the wheel down closes it so that the story goes on."""
import json, subprocess, sys

player, script = sys.argv[1], sys.argv[2]
out = subprocess.run([player, script], capture_output=True, text=True, timeout=120)
events = [json.loads(l) for l in out.stdout.splitlines()]
errors = [e for e in events if e['ev'] == 'error']
assert out.returncode == 0 and not errors, (out.returncode, errors, out.stderr)
backlog = [e for e in events if e['ev'] == 'backlog']
assert [b['open'] for b in backlog] == [True, False], backlog
entries = backlog[0]['entries']
lines = [e for e in events[:events.index(backlog[0])] if e['ev'] == 'line']
answer = [e for e in entries if e.get('answer')]
assert len(answer) == 1 and answer[0]['speaker'] == '【小红】', answer
assert [(e['speaker'], e['text']) for e in entries if not e.get('answer')] == [(l['speaker'], l['text']) for l in lines]
assert entries[-2] is answer[0] and lines[-1]['i'] == 19, (entries[-2:], lines[-1])
states = [e['state'] for e in events if e['ev'] == 'state']
assert states[0]['i'] == 19 and states[1]['i'] == 20, [s['i'] for s in states]
print('ok: %d entries' % len(entries))
