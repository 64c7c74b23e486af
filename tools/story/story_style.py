"""House style both chapters' checkers hold the rows to, beyond the counts.

- Punctuation is full-width: an ASCII mark in a row or an answer is a slip
  (a clock time such as 8:20 keeps its colon).
- Narration speaks to the player as 你: a narration row never says 我, never
  names the protagonist outside quoted speech, and never uses a pronoun that
  follows the protagonist's sex (他 in the text where the female text has 她).
- An answer is followed by a new line: the protagonist's row an answer leads
  to does not say the answer's words again.
- Pauses and shouts are kept for where they are the point: each chapter has a
  ceiling on the rows holding …… and on the rows holding ！！, so the quiet
  rows and the real shouts still stand out.
"""
import re
import unicodedata

from story_script import read_script

JSM = '{jsm}'
ASCII_MARKS = set(',.!?:;\'"()[]<>~-/`')
CLOCK_COLON = re.compile(r'(?<=\d):(?=\d)')
QUOTED = re.compile(r'“[^”]*”')
NARRATION_SAYS = '你'
PAUSE = '……'
DOUBLE_BANG = '！！'


def ascii_punctuation(text):
    """The ASCII punctuation marks in a text, in order."""
    rest = CLOCK_COLON.sub('', text.replace(JSM, ''))
    return [c for c in rest if c in ASCII_MARKS]


def narration_person(text, female=None):
    """What in a narration row does not speak to the player as 你; empty if nothing."""
    found = []
    for label, t in (('text', text), ('female text', female)):
        if t is None:
            continue
        plain = QUOTED.sub('', t)
        if '我' in plain:
            found.append('%s says 我 outside quotes (narration says %s)' % (label, NARRATION_SAYS))
        if JSM in plain:
            found.append('%s names the protagonist outside quotes (narration says %s)' % (label, NARRATION_SAYS))
    if female is not None and (text.count('他') > female.count('他') or female.count('她') > text.count('她')):
        found.append('a pronoun follows the protagonist\'s sex (narration says %s)' % NARRATION_SAYS)
    return found


def loud_rows(rows):
    """How many rows hold …… and how many hold ！！ (in the text or the female text;
    a row counts once however many it holds). rows: (text, female text or None)."""
    pauses = bangs = 0
    for text, female in rows:
        both = text + '\n' + (female or '')
        pauses += PAUSE in both
        bangs += DOUBLE_BANG in both
    return pauses, bangs


def loudness_problems(table, rows, pause_ceiling, bang_ceiling):
    """The report line of a table's pauses and shouts, and a problem for each count above its ceiling."""
    pauses, bangs = loud_rows(rows)
    report = '%s: %s in %d rows (at most %d), %s in %d rows (at most %d)' % (
        table, PAUSE, pauses, pause_ceiling, DOUBLE_BANG, bangs, bang_ceiling)
    problems = []
    if pauses > pause_ceiling:
        problems.append('%s: %d rows hold %s, at most %d: keep the pause where it is the point' % (
            table, pauses, PAUSE, pause_ceiling))
    if bangs > bang_ceiling:
        problems.append('%s: %d rows hold %s, at most %d: keep the double mark for the real shouts' % (
            table, bangs, DOUBLE_BANG, bang_ceiling))
    return report, problems


def words(text):
    """Letters and digits only: what is left of a line without its punctuation."""
    return ''.join(c for c in text.replace(JSM, '')
                   if unicodedata.category(c)[0] in 'LN')


def text_decisions(script_path):
    """The text decisions of a chapter script: {number: (question line, [(code, target)])},
    target None meaning the question's line + 1."""
    rules, decisions, kinds = read_script(script_path, [])
    opened = {}
    for line, _, acts in rules:
        for act, _ in acts:
            verb = act.split()
            if len(verb) == 2 and verb[0] == 'decision':
                opened[verb[1]] = line
    return {n: (opened.get(n), [(code, target) for code, _, target in opts])
            for n, opts in decisions.items() if kinds.get(n) == 'text'}


def answer_repeats(lines, answers, script_path):
    """Rows that repeat, word for word, the answer that leads to them.

    lines: index -> (speaker, text, female text or None); answers: code -> answer text.
    Only the protagonist's rows count: a reply may quote what was said."""
    found = []
    for number, (question, opts) in sorted(text_decisions(script_path).items()):
        for code, target in opts:
            row = (question + 1) if target is None and question is not None else target
            if row not in lines or code not in answers:
                continue
            speaker, text, female = lines[row]
            said = words(answers[code])
            if speaker != JSM or not said:
                continue
            if any(t is not None and said in words(t) for t in (text, female)):
                found.append('row %d repeats answer %s (%s) word for word' % (row, code, answers[code]))
    return found
