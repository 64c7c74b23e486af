#!/usr/bin/env python3
"""Check chapter two's story data: assets/story/a02.tsv and assets/story/xx02.tsv.

Usage: python3 tools/story/check_a02.py [ASSETS_STORY_DIR]

Every rule the engine and the chapter-two script rely on is checked: row form,
counts of sizes, intervals, speakers, portraits and expressions, the name
placeholder, text lengths and the box limits, the voice-cue lines, and the
choice table (codes, placeholders, place pictures). It also holds the house
style of story_style: full-width punctuation, narration that speaks to the
player as 你, and answers followed by a new line.
Prints one line per problem and exits 1 if there is any.
"""
import collections
import os
import sys
from story_cast import CAST, LABELS
from story_script import read_script
from story_style import answer_repeats, ascii_punctuation, loudness_problems, narration_person

JSM = '{jsm}'
ROWS = 399

RIVALS = {'彪哥'}                      # the internet-café rival, no portrait
UNSURE = {'雾雾？': 'artr'}            # nickname the protagonist is unsure of
DESCRIPTIONS = {'HR', '讲师', '新人们', '店员', '服务员', '食堂阿姨', '网管'}
UNKNOWN = {'？？？', '???'}
DUO = '白芷 /' + JSM

FULL_COVERAGE = ['rcpn', 'tstr', 'plnr', 'grcr', 'artr', 'boss']  # ldpl: chapter one

PORTRAIT_ROWS = {'rcpn': 35, 'ldpl': 12, 'tstr': 24, 'plnr': 33,
                 'grcr': 2, 'artr': 23, 'boss': 5}
SIZES = {30: 2, 36: 302, 42: 1, 50: 66, 60: 27, 70: 1}
INTERVALS = {30: 356, 50: 2, 60: 1, 70: 4, 80: 2, 100: 18, 150: 16}
PLAIN_LINES = 272                       # size 36 at 30 ms
SPEAKER_KINDS = {'jsm': 215, 'narration': 39, 'unknown': 7, 'unsure': 1,
                 'description': 23, 'name': 112, 'duo': 2}
FEMALE_ROWS = 53
JSM_IN_TEXT = 16
JSM_IN_FEMALE = 5
JSM_SPEAKER_WITH_PORTRAIT = 14
NARRATION_WITH_PORTRAIT = 2
# (length + 2 + 4 * names) must not exceed this for the font size
BOX = {30: 108, 36: 90, 40: 81, 42: 75, 43: 75, 50: 42, 60: 36, 70: 15}
CLOSING = {397: (60, 100), 398: (60, 100)}
# rows holding …… and rows holding ！！ (the second edit halved both: 164 and 24 before)
PAUSE_ROWS, DOUBLE_BANG_ROWS = 75, 7

ERTO = ['诶多']                       # the receptionist's "um…", as chapter one writes it
# Voice cues of the chapter script: line -> (character key, words the line
# must contain for the cue to fit; any one of them).
VOICE = {
    20: ('rcpn', ['啊啦']), 22: ('rcpn', ERTO), 33: ('rcpn', ['真是的']),
    40: ('rcpn', ['哈']), 67: ('plnr', ['等一下']), 70: ('plnr', ['我说']),
    80: ('ldpl', ['大丈夫']), 88: ('ldpl', ['唉']), 98: ('ldpl', ['真的吗']),
    104: ('ldpl', ['好玩吗']), 120: ('plnr', ['好啦']), 133: ('rcpn', ['啊啦']),
    137: ('rcpn', ['嘻嘻']), 142: ('rcpn', ERTO),
    161: ('rcpn', ['嘻嘻']), 171: ('ldpl', ['唉']),
    174: ('ldpl', ['加油']), 176: ('ldpl', ['残念']), 197: ('tstr', ['嘿嘿']),
    199: ('tstr', ['OK']), 216: ('tstr', ['唉']), 239: ('plnr', ['哇']),
    242: ('plnr', ['哼']), 248: ('plnr', ['锵锵']), 261: ('plnr', ['我说']),
    265: ('plnr', ['我说']), 273: ('plnr', ['哼']), 280: ('artr', ['谁']),
    282: ('artr', ['谁']), 285: ('artr', ['不要看我']), 296: ('artr', ['相信']),
    303: ('artr', ['发现自己']), 311: ('plnr', ['好啦']),
    320: ('rcpn', ['嘻嘻']), 323: ('plnr', ['哼']),
    331: ('tstr', ['唉']), 335: ('tstr', ['厉害']), 338: ('tstr', ['嘿嘿']),
    344: ('tstr', ['嘿嘿']), 130: (None, ['谢谢惠顾']),
}
CLERKS = {130: '店员'}

# xx02: code, kind ('text', 'place' or 'none' for the placeholder), picture
DECISIONS = [('21', 3), ('22', 3), ('23', 3), ('24', 4), ('25', 3), ('26', 3),
             ('27', 3), ('28', 2), ('29', 3), ('210', 2), ('211', 2), ('212', 2)]
PLACE_PICTURES = {9: '街道早晨', 10: '工作室', 11: '公司食堂', 12: '公司前台',
                  31: '望月超市', 32: '网吧'}
PLACEHOLDER = '无'


def expected_choice_rows():
    rows = []
    for number, options in DECISIONS:
        slots = 4 if options == 4 else 3
        for k in range(slots):
            rows.append('ABCD'[k] + number)
    return rows


def read_table(path, problems):
    rows = []
    if not os.path.exists(path):
        problems.append('%s: missing' % path)
        return rows
    with open(path, encoding='utf-8') as f:
        for n, line in enumerate(f, 1):
            line = line.rstrip('\n').rstrip('\r')
            if not line.strip() or line.startswith('#'):
                continue
            rows.append((n, line.split('\t')))
    return rows


def kind_of(speaker):
    if speaker == JSM:
        return 'jsm'
    if speaker == '':
        return 'narration'
    if speaker in UNKNOWN:
        return 'unknown'
    if speaker == DUO:
        return 'duo'
    if speaker in UNSURE:
        return 'unsure'
    if speaker in DESCRIPTIONS:
        return 'description'
    if speaker in CAST.values() or speaker in RIVALS:
        return 'name'
    return None


def fits_box(text, size):
    limit = BOX.get(size)
    return limit is not None and len(text) + 2 + 4 * text.count(JSM) <= limit


def check_text(where, text, problems):
    if not 2 <= len(text) <= 61:
        problems.append('%s: length %d outside 2..61' % (where, len(text)))
    if any(ord(c) > 0xFFFF for c in text):
        problems.append('%s: character outside the Basic Multilingual Plane' % where)
    for c in '『』【】\t':
        if c in text:
            problems.append('%s: contains %r' % (where, c))
    rest = text.replace(JSM, '')
    if '{' in rest or '}' in rest:
        problems.append('%s: stray brace (name placeholder is exactly %s)' % (where, JSM))
    if text != text.strip():
        problems.append('%s: leading or trailing space' % where)
    if ascii_punctuation(text):
        problems.append('%s: ASCII punctuation %r' % (where, ascii_punctuation(text)))


def check_a02(path, problems):
    table = read_table(path, problems)
    if not table:
        return []
    if len(table) != ROWS:
        problems.append('a02: %d rows, expected %d' % (len(table), ROWS))
    sizes = collections.Counter()
    intervals = collections.Counter()
    kinds = collections.Counter()
    portraits = collections.Counter()
    used = collections.defaultdict(set)
    plain = female = jsm_text = jsm_female = 0
    jsm_portrait = narr_portrait = 0
    longest = 0
    seen = {}
    for pos, (n, f) in enumerate(table):
        where = 'a02 line %d (row %d)' % (n, pos)
        if len(f) not in (7, 8):
            problems.append('%s: %d columns' % (where, len(f)))
            continue
        index, speaker, portrait, expr, size, interval, text = f[:7]
        if index != str(pos):
            problems.append('%s: index %r, expected %d' % (where, index, pos))
        kind = kind_of(speaker)
        if kind is None:
            problems.append('%s: unknown speaker %r' % (where, speaker))
        kinds[kind] += 1
        if kind != 'duo' and ascii_punctuation(speaker):
            problems.append('%s: speaker has ASCII punctuation %r' % (where, ascii_punctuation(speaker)))
        if kind == 'narration':
            for p in narration_person(text, f[7] if len(f) == 8 else None):
                problems.append('%s: %s' % (where, p))
        try:
            size, interval = int(size), int(interval)
        except ValueError:
            problems.append('%s: size/interval not whole numbers' % where)
            continue
        sizes[size] += 1
        intervals[interval] += 1
        if size == 36 and interval == 30:
            plain += 1
        if pos in CLOSING and (size, interval) != CLOSING[pos]:
            problems.append('%s: closing caption must be size %d at %d ms' % ((where,) + CLOSING[pos]))
        if (portrait == '-') != (expr == '-'):
            problems.append('%s: portrait and expression must both be set or both "-"' % where)
        elif portrait != '-':
            if portrait not in LABELS:
                problems.append('%s: unknown portrait %r' % (where, portrait))
            elif expr not in LABELS[portrait]:
                problems.append('%s: %s has no expression %r' % (where, portrait, expr))
            else:
                portraits[portrait] += 1
                used[portrait].add(expr)
            if kind == 'jsm':
                jsm_portrait += 1
            elif kind == 'narration':
                narr_portrait += 1
            owner = {v: k for k, v in CAST.items()}.get(speaker)
            if kind == 'name' and owner and owner != portrait:
                problems.append('%s: %s speaks but sets %s' % (where, speaker, portrait))
            if kind == 'duo' and portrait != 'plnr':
                problems.append('%s: two-speaker row sets %s, not plnr' % (where, portrait))
            if kind == 'unsure' and UNSURE[speaker] != portrait:
                problems.append('%s: %s sets %s' % (where, speaker, portrait))
            if speaker in RIVALS:
                problems.append('%s: the rival has no portrait' % where)
        texts = [('text', text)]
        if len(f) == 8:
            female += 1
            if f[7] == text:
                problems.append('%s: female text identical to text' % where)
            texts.append(('female text', f[7]))
            if JSM in f[7]:
                jsm_female += 1
        if JSM in text:
            jsm_text += 1
        for label, t in texts:
            check_text('%s %s' % (where, label), t, problems)
            if not fits_box(t, size):
                problems.append('%s %s: does not fit the box at size %d' % (where, label, size))
            longest = max(longest, len(t))
        if text in seen:
            problems.append('%s: same text as row %d' % (where, seen[text]))
        seen.setdefault(text, pos)
        if pos in VOICE:
            key, words = VOICE[pos]
            if key is not None:
                allowed = {CAST[key]} | {s for s, k in UNSURE.items() if k == key}
                if key == 'plnr':
                    allowed.add(DUO)
                if speaker not in allowed:
                    problems.append('%s: %s voice cue plays but %r speaks' % (where, key, speaker))
            elif speaker != CLERKS[pos]:
                problems.append('%s: clerk voice cue but %r speaks' % (where, speaker))
            if not any(w in text for w in words):
                problems.append('%s: voice cue needs one of %s in the text' % (where, '/'.join(words)))

    def compare(name, got, want):
        for k in sorted(set(got) | set(want), key=str):
            if got.get(k, 0) != want.get(k, 0):
                problems.append('a02 %s %s: %d, expected %d' % (name, k, got.get(k, 0), want.get(k, 0)))

    compare('font size', sizes, SIZES)
    compare('interval', intervals, INTERVALS)
    compare('speaker kind', kinds, SPEAKER_KINDS)
    compare('portrait rows', portraits, PORTRAIT_ROWS)
    for what, got, want in [('size 36 at 30 ms', plain, PLAIN_LINES),
                            ('rows with a female text', female, FEMALE_ROWS),
                            ('texts with the name', jsm_text, JSM_IN_TEXT),
                            ('female texts with the name', jsm_female, JSM_IN_FEMALE),
                            ('protagonist rows setting a portrait', jsm_portrait, JSM_SPEAKER_WITH_PORTRAIT),
                            ('narration rows setting a portrait', narr_portrait, NARRATION_WITH_PORTRAIT)]:
        if got != want:
            problems.append('a02 %s: %d, expected %d' % (what, got, want))
    if longest != 61:
        problems.append('a02: longest text %d characters, expected one of exactly 61' % longest)
    for key in FULL_COVERAGE:
        missing = LABELS[key] - used[key]
        if missing:
            problems.append('a02: %s never shows %s' % (key, ' '.join(sorted(missing))))
    return [f for _, f in table]


# Backgrounds that fill the screen as a close-up: the script hides the
# portraits for them, so a character may speak there without being on stage.
CLOSEUPS = {'纸箱猫', 'rcpn开车', '高级电脑', '垃圾电脑', '向日葵田', '胸牌', '胸牌被踩'}


def _label(text):
    return text.strip().strip('"`')


def _cond_holds(cond, hp):
    if not cond:
        return True
    var, op, value = cond.split()
    value = int(value)
    return {'>=': hp >= value, '<': hp < value, '>': hp > value, '<=': hp <= value}[op]


def _apply(action, state):
    """Apply one staging action to (visible, bg); return a jump target,
    ('decision', k), 'end' or None."""
    visible, bg = state
    words = action.split()
    if not words:
        return None
    verb = words[0]
    if verb in ('show', 'centre', 'enter', 'move') and len(words) > 1:
        visible.add(words[1])
    elif verb == 'leave' and len(words) > 1:
        visible.discard(words[1])
    elif verb == 'bg':
        state[1] = _label(action[3:])
    elif verb == 'jump':
        return int(words[-1])
    elif verb == 'decision':
        return ('decision', words[1])
    elif action == 'story end':
        return 'end'
    return None


def check_staging(script_path, rows, problems):
    """Walk every path of the chapter (all answers, both fight outcomes) and
    check that whoever speaks under a character's name is on stage, as is the
    portrait a protagonist or narration row sets; and that every row is read."""
    rules, decisions, _ = read_script(script_path, problems)
    owner = {v: k for k, v in CAST.items()}
    reached, reported = set(), set()

    def present(i, visible, bg):
        reached.add(i)
        if not 0 <= i < len(rows) or bg in CLOSEUPS:
            return
        f = rows[i]
        speaker, portrait = f[1], f[2]
        kind = kind_of(speaker)
        need = None
        if kind == 'name' and speaker in owner:
            need = owner[speaker]
        elif kind in ('jsm', 'narration', 'duo', 'unsure') and portrait != '-':
            need = portrait
        if need and need not in visible and (i, need) not in reported:
            reported.add((i, need))
            problems.append('a02 row %d: %s is not on stage here (speaker %r)' % (i, need, speaker))

    seen = set()
    stack = [(-1, frozenset(), '自宅早晨', hp) for hp in (800, 900)]
    while stack:
        i, vis, bg, hp = stack.pop()
        if (i, vis, bg, hp) in seen:
            continue
        seen.add((i, vis, bg, hp))
        state = [set(vis), bg]
        cur, pending, end = i + 1, None, False
        for line, cond, acts in rules:
            if line != cur or not _cond_holds(cond, hp):
                continue
            for act, acond in acts:
                if not _cond_holds(acond, hp):
                    continue
                res = _apply(act, state)
                if isinstance(res, int):
                    cur = res
                elif isinstance(res, tuple):
                    pending = res[1]
                elif res == 'end':
                    end = True
        visible, bg = state
        present(cur, visible, bg)
        if end or cur >= len(rows) - 1:
            continue
        if pending is None:
            stack.append((cur, frozenset(visible), bg, hp))
            continue
        for code, effects, target in decisions.get(pending, []):
            st = [set(visible), bg]
            for e in effects:
                _apply(e, st)
            t = cur + 1 if target is None else target
            present(t, st[0], st[1])
            stack.append((t, frozenset(st[0]), st[1], hp))
    missing = sorted(set(range(len(rows))) - reached)
    if missing:
        problems.append('a02: rows never read on any path: %s' % ' '.join(map(str, missing)))


def check_xx02(path, problems):
    table = read_table(path, problems)
    if not table:
        return {}
    codes = expected_choice_rows()
    if len(table) != len(codes):
        problems.append('xx02: %d rows, expected %d' % (len(table), len(codes)))
    placeholders = set()
    for number, options in DECISIONS:
        if options == 2:
            placeholders.add('C' + number)
    for pos, (n, f) in enumerate(table):
        where = 'xx02 line %d (row %d)' % (n, pos)
        if len(f) not in (3, 4):
            problems.append('%s: %d columns' % (where, len(f)))
            continue
        if f[0] != str(pos):
            problems.append('%s: index %r, expected %d' % (where, f[0], pos))
        code = codes[pos] if pos < len(codes) else None
        if f[1] != code:
            problems.append('%s: code %r, expected %r' % (where, f[1], code))
        text = f[2]
        picture = f[3] if len(f) == 4 else None
        if code in placeholders:
            if text != PLACEHOLDER or picture:
                problems.append('%s: placeholder row must be exactly "%s"' % (where, PLACEHOLDER))
            continue
        check_text(where, text, problems)
        if JSM in text:
            problems.append('%s: choice texts are built without the name' % where)
        if pos in PLACE_PICTURES:
            if picture != PLACE_PICTURES[pos]:
                problems.append('%s: picture %r, expected %r' % (where, picture, PLACE_PICTURES[pos]))
            if not 4 <= len(text) <= 6:
                problems.append('%s: place name of %d characters, expected 4..6' % (where, len(text)))
        else:
            if picture:
                problems.append('%s: text option with a picture' % where)
            if not 3 <= len(text) <= 28:
                problems.append('%s: answer of %d characters, expected 3..28' % (where, len(text)))
    texts = [f[2] for _, f in table if len(f) >= 3 and f[2] != PLACEHOLDER]
    dup = [t for t, c in collections.Counter(texts).items() if c > 1]
    if dup:
        problems.append('xx02: repeated answers %s' % ' / '.join(dup))
    return {f[1]: f[2] for _, f in table if len(f) >= 3}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    story = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, '..', '..', 'assets', 'story')
    problems = []
    rows = check_a02(os.path.join(story, 'a02.tsv'), problems)
    answers = check_xx02(os.path.join(story, 'xx02.tsv'), problems)
    script = os.path.join(story, 'script02.txt')
    if rows and os.path.exists(script):
        check_staging(script, rows, problems)
        lines = {i: (f[1], f[6], f[7] if len(f) == 8 else None) for i, f in enumerate(rows) if len(f) >= 7}
        problems.extend('a02 ' + p for p in answer_repeats(lines, answers, script))
    elif rows:
        print('note: %s not found, staging not checked' % script)
    if rows:
        report, loud = loudness_problems('a02', [(f[6], f[7] if len(f) == 8 else None) for f in rows if len(f) >= 7],
                                         PAUSE_ROWS, DOUBLE_BANG_ROWS)
        problems.extend(loud)
        print(report)
    for p in problems:
        print(p)
    if problems:
        print('%d problem(s)' % len(problems))
        return 1
    print('a02 and xx02: all checks pass')
    return 0


if __name__ == '__main__':
    sys.exit(main())
