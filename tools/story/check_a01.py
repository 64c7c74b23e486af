#!/usr/bin/env python3
"""Check chapter one's story data: assets/story/a01.tsv and assets/story/xx01.tsv.

Usage: python3 tools/story/check_a01.py [ASSETS_STORY_DIR]

Checks the row form, the counts the engine and the chapter-one script rely on
(sizes, intervals, speakers, portraits, expressions, female wordings, the name
placeholder), text lengths and the dialogue-box limits, the lines that carry a
voice cue, the portraits that are on stage when a row sets their expression,
and the choice table (codes, placeholders, place pictures). It also holds the
house style of story_style: full-width punctuation, narration that speaks to
the player as 你, and answers followed by a new line.
Prints one line per problem and exits 1 if there is any.
"""
import collections
import os
import sys
from story_cast import CAST, LABELS
from story_style import answer_repeats, ascii_punctuation, loudness_problems, narration_person

JSM = '{jsm}'
ROWS = 252

SHORT = {v: k for k, v in CAST.items()}
UNSURE = {'若晴？': 'rcpn', '白芷？': 'plnr'}
# descriptions instead of names -> the character they stand for (None: nobody in the cast)
DESCRIPTIONS = {'前台小姐姐': 'rcpn', '双马尾女生': 'plnr', 'HR': None,
                '路过的员工': None, '彩票站阿姨': None}
UNKNOWN = {'？？？', '???'}
NARRATOR = '旁白'

FULL_COVERAGE = ['ldpl']          # the other portraits are covered by chapter two

PORTRAIT_ROWS = {'rcpn': 12, 'ldpl': 21, 'tstr': 26, 'plnr': 9,
                 'grcr': 9, 'artr': 0, 'boss': 0}
SIZES = {30: 0, 36: 222, 40: 1, 42: 0, 43: 3, 50: 24, 60: 2, 70: 0}
INTERVALS = {10: 1, 30: 168, 50: 44, 60: 7, 70: 0, 80: 0, 100: 23, 150: 9}
ORDINARY = 150                    # rows at size 36 and interval 30
SPEAKER_KINDS = {'protagonist': 120, 'narration': 41, 'narrator': 1,
                 'unknown': 10, 'unsure': 6, 'description': 11, 'name': 63}
FEMALE_ROWS = 37
JSM_IN_TEXT = 12
JSM_IN_FEMALE = 3
JSM_ROWS_WITH_PORTRAIT = 8        # the protagonist speaks, another face changes
NARRATION_WITH_PORTRAIT = 1
EXPRESSION_ROWS = 77
MIN_LEN, MAX_LEN = 2, 61
# font size -> most units the box holds (length + 2 brackets + 4 per name)
BOX = {30: 108, 36: 90, 40: 81, 42: 75, 43: 75, 50: 42, 60: 36, 70: 15}
CLOSING = (250, 251)              # closing captions: size 60 at 100 ms
# rows holding …… and rows holding ！！ (the second edit halved both: 112 and 7 before)
PAUSE_ROWS, DOUBLE_BANG_ROWS = 50, 3

# line -> (character whose voice cue plays there, a word the line must carry)
VOICE = {
    12: ('rcpn', '啊啦'), 13: ('rcpn', '初次见面'), 17: ('rcpn', '诶多'),
    20: ('rcpn', '真是的'), 37: ('ldpl', '残念'), 39: ('ldpl', '真的吗'),
    41: ('ldpl', '捏'), 45: ('ldpl', '唉'), 53: ('ldpl', '正解'),
    55: ('ldpl', '残念'), 60: ('ldpl', '加油'), 77: ('ldpl', '还可以'),
    84: ('tstr', '鸡丝'), 88: ('tstr', '嘿嘿'), 98: ('tstr', '呼'),
    105: ('plnr', '锵锵'), 107: ('rcpn', '真是的'), 111: ('plnr', '好啦'),
    113: ('plnr', '哼'), 116: ('plnr', '哇'), 117: ('plnr', '不可原谅'),
    119: ('plnr', '哼'), 121: ('rcpn', '抱歉'), 138: ('tstr', '谢'),
    142: ('tstr', '哇'), 146: ('tstr', '嗷'), 149: ('tstr', '唉'),
    154: ('tstr', '哼'), 162: ('tstr', '唉'), 235: ('tstr', '真的吗'),
    237: ('tstr', '唉'),
}
# where each portrait stands on stage (inclusive line ranges, from the script's
# enter/show and leave/hide rules); a row may only change a face that is there
ON_STAGE = {
    'rcpn': [(11, 23), (103, 122)],
    'ldpl': [(31, 61), (74, 79)],
    'tstr': [(84, 99), (137, 139), (149, 182)],
    'plnr': [(105, 122)],
    'grcr': [(187, 195), (204, 213)],
    'artr': [], 'boss': [],
}

XX_ROWS = 24
# decision -> (kind, options, pictures of its rows)
DECISIONS = [(1, 'text', 2, None), (2, 'text', 3, None), (3, 'text', 3, None),
             (4, 'text', 3, None), (5, 'text', 2, None),
             (6, 'place', 2, ['公司门前', '家路黄昏']),
             (7, 'place', 2, None), (8, 'text', 2, None)]
PLACEHOLDER = '无'


def read_rows(path):
    rows = []
    with open(path, encoding='utf-8') as f:
        for n, line in enumerate(f, 1):
            line = line.rstrip('\n').rstrip('\r')
            if not line.strip() or line.startswith('#'):
                continue
            rows.append((n, line.split('\t')))
    return rows


def units(text):
    return len(text.replace(JSM, ''))


def box_units(text):
    return units(text) + 2 + 4 * text.count(JSM)


def bad_chars(text):
    return [c for c in text if ord(c) > 0xFFFF or c in '\t『』【】' or
            (ord(c) < 32)]


def speaker_kind(spk):
    if spk == JSM:
        return 'protagonist', None
    if spk == '':
        return 'narration', None
    if spk == NARRATOR:
        return 'narrator', None
    if spk in UNKNOWN:
        return 'unknown', None
    if spk in UNSURE:
        return 'unsure', UNSURE[spk]
    if spk in DESCRIPTIONS:
        return 'description', DESCRIPTIONS[spk]
    if spk in SHORT:
        return 'name', SHORT[spk]
    return None, None


def check_dialogue(path, err):
    raw = read_rows(path)
    if len(raw) != ROWS:
        err('%s: %d rows, want %d' % (path, len(raw), ROWS))
    sizes = collections.Counter()
    intervals = collections.Counter()
    kinds = collections.Counter()
    per_portrait = collections.Counter()
    used = collections.defaultdict(set)
    texts = collections.Counter()
    ordinary = female = jsm_text = jsm_female = 0
    jsm_face = narr_face = expr_rows = 0
    shortest = None
    rows = {}
    for pos, (n, cols) in enumerate(raw):
        where = '%s:%d' % (path, n)
        if len(cols) not in (7, 8):
            err('%s: %d columns, want 7 or 8' % (where, len(cols)))
            continue
        idx, spk, por, exp, size, iv, text = cols[:7]
        fem = cols[7] if len(cols) == 8 else None
        if idx != str(pos):
            err('%s: index %r, want %d' % (where, idx, pos))
        try:
            size, iv = int(size), int(iv)
        except ValueError:
            err('%s: size/interval not whole numbers' % where)
            continue
        rows[pos] = (spk, por, exp, size, iv, text, fem)
        sizes[size] += 1
        intervals[iv] += 1
        if size == 36 and iv == 30:
            ordinary += 1
        kind, key = speaker_kind(spk)
        if kind is None:
            err('%s: unknown speaker %r' % (where, spk))
        else:
            kinds[kind] += 1
        if (por == '-') != (exp == '-'):
            err('%s: portrait and expression must both be set or both be -' % where)
        elif por != '-':
            if por not in LABELS:
                err('%s: unknown portrait %r' % (where, por))
            else:
                expr_rows += 1
                per_portrait[por] += 1
                used[por].add(exp)
                if exp not in LABELS[por]:
                    err('%s: %s has no expression %r' % (where, por, exp))
                if not any(a <= pos <= b for a, b in ON_STAGE[por]):
                    err('%s: sets %s\'s face while %s is off stage' % (where, por, por))
                if kind == 'protagonist':
                    jsm_face += 1
                elif kind == 'narration':
                    narr_face += 1
                elif key is not None and key != por:
                    err('%s: %r speaks but the row changes %s\'s face' % (where, spk, por))
        for label, t in (('text', text), ('female text', fem)):
            if t is None:
                continue
            if bad_chars(t):
                err('%s: %s has forbidden characters %r' % (where, label, bad_chars(t)))
            if not MIN_LEN <= units(t) <= MAX_LEN:
                err('%s: %s is %d long, want %d..%d' % (where, label, units(t), MIN_LEN, MAX_LEN))
            if size in BOX and box_units(t) > BOX[size]:
                err('%s: %s needs %d units, size %d holds %d' % (where, label, box_units(t), size, BOX[size]))
            if ascii_punctuation(t):
                err('%s: %s has ASCII punctuation %r' % (where, label, ascii_punctuation(t)))
            texts[t] += 1
        if kind in ('narration', 'narrator'):
            for p in narration_person(text, fem):
                err('%s: %s' % (where, p))
        if shortest is None or units(text) < shortest:
            shortest = units(text)
        if fem is not None:
            female += 1
            if fem == text or not fem:
                err('%s: female text must differ from the text' % where)
            jsm_female += fem.count(JSM) > 0
        jsm_text += text.count(JSM) > 0
        if bad_chars(spk.replace(JSM, '')):
            err('%s: speaker has forbidden characters' % where)
        if ascii_punctuation(spk):
            err('%s: speaker has ASCII punctuation %r' % (where, ascii_punctuation(spk)))
        # what the size and speed say about the line
        if size > 36 and pos not in CLOSING and not any(c in text for c in '！!'):
            err('%s: size %d carries a shout, the text has no exclamation' % (where, size))
        if iv >= 100 and not any(c in text for c in '…—'):
            err('%s: slow interval %d wants an ellipsis or a dash' % (where, iv))

    def want(what, got, exp_):
        if got != exp_:
            err('%s: %s is %d, want %d' % (path, what, got, exp_))

    for s, c in SIZES.items():
        want('rows at size %d' % s, sizes[s], c)
    for s in sizes:
        if s not in SIZES:
            err('%s: size %d is not one of the sizes' % (path, s))
    for v, c in INTERVALS.items():
        want('rows at interval %d' % v, intervals[v], c)
    for v in intervals:
        if v not in INTERVALS:
            err('%s: interval %d is not one of the intervals' % (path, v))
    want('rows at size 36 and interval 30', ordinary, ORDINARY)
    for k, c in SPEAKER_KINDS.items():
        want('speaker kind %s' % k, kinds[k], c)
    for p, c in PORTRAIT_ROWS.items():
        want('rows setting %s' % p, per_portrait[p], c)
    want('rows setting an expression', expr_rows, EXPRESSION_ROWS)
    want('protagonist rows setting a face', jsm_face, JSM_ROWS_WITH_PORTRAIT)
    want('narration rows setting a face', narr_face, NARRATION_WITH_PORTRAIT)
    want('rows with a female text', female, FEMALE_ROWS)
    want('texts with the name', jsm_text, JSM_IN_TEXT)
    want('female texts with the name', jsm_female, JSM_IN_FEMALE)
    for p in FULL_COVERAGE:
        missing = LABELS[p] - used[p]
        if missing:
            err('%s: %s never shows %s' % (path, p, ' '.join(sorted(missing))))
    if shortest != MIN_LEN:
        err('%s: shortest text is %s long, want one of exactly %d' % (path, shortest, MIN_LEN))
    for t, c in texts.items():
        if c > 1:
            err('%s: text used %d times: %s' % (path, c, t))
    for i in CLOSING:
        if i in rows and rows[i][3:5] != (60, 100):
            err('%s: row %d is size %d at %d ms, want 60 at 100' % (path, i, rows[i][3], rows[i][4]))
    for i, (key, word) in VOICE.items():
        if i not in rows:
            continue
        spk, text = rows[i][0], rows[i][5]
        kind, who = speaker_kind(spk)
        if not (kind == 'unknown' or who == key):
            err('%s: row %d plays %s\'s voice but %r speaks' % (path, i, key, spk))
        if word not in text:
            err('%s: row %d plays %s\'s voice, the line lacks %r' % (path, i, key, word))
    return rows


def check_choices(path, err):
    raw = read_rows(path)
    if len(raw) != XX_ROWS:
        err('%s: %d rows, want %d' % (path, len(raw), XX_ROWS))
    codes = []
    for d, kind, count, pics in DECISIONS:
        for k, letter in enumerate('ABC'):
            codes.append((letter + str(d), kind, k < count, pics[k] if pics and k < count else None))
    seen = collections.Counter()
    answers = {}
    for pos, (n, cols) in enumerate(raw):
        where = '%s:%d' % (path, n)
        if pos >= len(codes):
            break
        code, kind, real, pic = codes[pos]
        if len(cols) not in (3, 4):
            err('%s: %d columns, want 3 or 4' % (where, len(cols)))
            continue
        if cols[0] != str(pos):
            err('%s: index %r, want %d' % (where, cols[0], pos))
        if cols[1] != code:
            err('%s: code %r, want %s' % (where, cols[1], code))
        text = cols[2]
        got_pic = cols[3] if len(cols) == 4 else None
        if bad_chars(text):
            err('%s: forbidden characters %r' % (where, bad_chars(text)))
        if ascii_punctuation(text):
            err('%s: ASCII punctuation %r' % (where, ascii_punctuation(text)))
        answers[cols[1]] = text
        if not real:
            if text != PLACEHOLDER:
                err('%s: placeholder row must read %r' % (where, PLACEHOLDER))
        elif kind == 'text' and not 3 <= len(text) <= 28:
            err('%s: answer is %d long, want 3..28' % (where, len(text)))
        elif kind == 'place' and not 4 <= len(text) <= 6:
            err('%s: place name is %d long, want 4..6' % (where, len(text)))
        if real:
            seen[text] += 1
        if got_pic != pic:
            err('%s: picture %r, want %r' % (where, got_pic, pic))
    for t, c in seen.items():
        if c > 1:
            err('%s: answer used %d times: %s' % (path, c, t))
    return answers


def main():
    base = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets', 'story')
    base = os.path.relpath(os.path.normpath(base))
    problems = []
    rows = check_dialogue(os.path.join(base, 'a01.tsv'), problems.append)
    answers = check_choices(os.path.join(base, 'xx01.tsv'), problems.append)
    script = os.path.join(base, 'script01.txt')
    if os.path.exists(script):
        lines = {i: (r[0], r[5], r[6]) for i, r in rows.items()}
        for p in answer_repeats(lines, answers, script):
            problems.append('%s: %s' % (os.path.join(base, 'a01.tsv'), p))
    else:
        print('note: %s not found, answers not checked against their rows' % script)
    report, loud = loudness_problems('a01', [(r[5], r[6]) for r in rows.values()], PAUSE_ROWS, DOUBLE_BANG_ROWS)
    problems.extend(loud)
    print(report)
    for p in problems:
        print(p)
    print('a01/xx01: %s' % ('%d problem(s)' % len(problems) if problems else 'ok'))
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
