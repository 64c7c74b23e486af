#!/usr/bin/env python3
"""The house-style rules of story_style on small rows that show each slip."""
import os
import tempfile
import unittest

from story_style import answer_repeats, ascii_punctuation, loud_rows, loudness_problems, narration_person


class Punctuation(unittest.TestCase):
    def test_ascii_marks_are_found_and_clock_times_and_the_name_are_not(self):
        cases = [
            ('手机屏幕上写着：8:20。', []),
            ('{jsm}，你好！', []),
            ('“哦”？！就一个“哦”？', []),
            ('啊?', ['?']),
            ('好,再见.', [',', '.']),
            ('1~4个字', ['~']),
        ]
        for text, want in cases:
            self.assertEqual(ascii_punctuation(text), want, text)


class NarrationPerson(unittest.TestCase):
    def test_narration_speaks_to_the_player_as_ni(self):
        cases = [
            # (text, female text, words the complaint must carry; None: no complaint)
            ('你推门进去，门在身后合上。', None, None),
            ('他抬起脚碾了碾。', None, None),                     # another character
            ('顾行舟说：“我来看看。”', None, None),               # quoted speech
            ('消息：“{jsm}对不起！”', None, None),
            ('领带在风里一甩一甩。', '刘海被风吹得一翘一翘。', None),
            ('他推门进去。', '她推门进去。', 'sex'),
            ('两人撞了个满怀。', '人影正撞在她额头上。', 'sex'),   # only the female text says it
            ('我回到了家。', None, '我'),
            ('{jsm}推门进去。', None, 'names'),
        ]
        for text, female, want in cases:
            found = narration_person(text, female)
            if want is None:
                self.assertEqual(found, [], text)
            else:
                self.assertTrue(any(want in f for f in found), (text, found))


class PausesAndShouts(unittest.TestCase):
    def test_rows_with_pauses_and_double_marks_are_counted_once_each(self):
        rows = [
            ('……评分，不太高。', None),          # a pause
            ('吃……吃……', None),                  # two pauses, one row
            ('好痛——！', '好痛……'),              # only the female text pauses
            ('不可原谅！！唐小乐——！！', None),  # two shouts, one row
            ('要迟到了！！！', None),             # three marks hold a double one
            ('嗯…好。', '哇！真的！'),           # a single … or ！ is neither
        ]
        self.assertEqual(loud_rows(rows), (3, 2))

    def test_a_table_fails_only_above_its_ceilings(self):
        rows = [('吃……', None), ('哇！！', None)]
        report, problems = loudness_problems('a01', rows, 1, 1)
        self.assertIn('1 rows', report)
        self.assertEqual(problems, [])
        _, problems = loudness_problems('a01', rows + [('嗯……', None)], 1, 1)
        self.assertEqual(len(problems), 1)
        self.assertIn('……', problems[0])


class AnswerRepeats(unittest.TestCase):
    SCRIPT = ('# a chapter of ten lines\n'
              '5 | decision 1\n'
              'decision 1 | text | A1: rcpn +2 -> next | B1: none -> 8 | C1: none -> 9\n'
              '7 | place "前台"; decision 2 [if sex == "♂"]\n'
              'decision 2 | place | A2: none -> next | B2: none -> 9\n')

    def repeats(self, lines, answers):
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, 'script.txt')
            with open(path, 'w', encoding='utf-8') as f:
                f.write(self.SCRIPT)
            return answer_repeats(lines, answers, path)

    def test_the_protagonists_row_after_an_answer_says_something_new(self):
        answers = {'A1': '好的，知道了', 'B1': '我再想想', 'C1': '哦，知道了。', 'A2': '前台', 'B2': '回家'}
        lines = {6: ('{jsm}', '好的！知道了……', None),            # the same words, other marks
                 8: ('{jsm}', '先别急。', '先别急……我再想想。'),   # inside the female text
                 9: ('白芷', '“哦，知道了”？就这样？', None)}       # a reply may quote it
        found = self.repeats(lines, answers)
        self.assertEqual(len(found), 2, found)
        self.assertIn('row 6', found[0])
        self.assertIn('A1', found[0])
        self.assertIn('row 8', found[1])
        lines[6] = ('{jsm}', '那我先去准备。', None)
        lines[8] = ('{jsm}', '先别急。', '先别急……容我考虑一下。')
        self.assertEqual(self.repeats(lines, answers), [])


if __name__ == '__main__':
    unittest.main()
