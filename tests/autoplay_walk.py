#!/usr/bin/env python3
"""Runs the headless player on a script and checks its trace: every line is JSON, the screens come
in order, and the story reaches the lines it should with the name and sex chosen."""
import json, subprocess, sys

player, script = sys.argv[1], sys.argv[2]
out = subprocess.run([player, script], capture_output=True, text=True, timeout=120)
events = [json.loads(l) for l in out.stdout.splitlines()]
errors = [e for e in events if e['ev'] == 'error']
assert out.returncode == 0 and not errors, (out.returncode, errors, out.stderr)
screens = [e['label'] for e in events if e['ev'] == 'screen']
assert screens == ['', 'LOGO', '游戏登录', '角色选择', '第一章'], screens
lines = [e for e in events if e['ev'] == 'line']
assert [l['i'] for l in lines] == [0, 1, 2], [l['i'] for l in lines]
assert all(l['text'].startswith('『') and l['text'].endswith('』') for l in lines)
name = [e for e in events if e['ev'] == 'name'][0]
assert name['jsm'] == '小红' and name['sex'] == '♀', name
state = [e for e in events if e['ev'] == 'state'][-1]['state']
assert state['i'] == 2 and state['zs'] == 1 and state['rmb'] == 500 and state['jsm'] == '小红', state
clicks = [(e['path'], e['took']) for e in events if e['ev'] == 'click']
assert clicks[-3:] == [('qr_btn', True), ('qr_btn', False), ('qrk_mc.qr_btn', True)], clicks
times = [e['t'] for e in events]
assert times == sorted(times), 'the trace runs forward in time'
print('ok: %d events' % len(events))
