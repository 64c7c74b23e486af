#!/usr/bin/env python3
"""The voice table (tools/sound/voices.tsv) says what each line shows.

For every voice rule of both chapter scripts: the cue is in the table, every line that plays it
(either sex's wording) shows the table's word, and the pinyin spoken for it is a reading of that
word, syllable by syllable and with its tone. A cue whose label word is not in its line starts
with the line (the presenter waits only for a word it can find), so there the word must open the
line. Every label the sound check knows is in the table, and nothing else.

    python3 tools/sound/test_voice_table.py [ROOT]
"""
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(ROOT, "tools", "story"))
from check_sounds import VOICES  # noqa: E402
from story_script import read_script  # noqa: E402

# The readings of every character the cue words show (tone 5: the light tone), with the tone
# changes of 一 and 不 before a fourth tone. A wrong syllable (诶多 read "ai dou", 哞 read "mo")
# or a wrong tone fails.
READINGS = {
    "啊": "a1 a2 a4 a5", "啦": "la1 la5", "初": "chu1", "次": "ci4", "见": "jian4", "面": "mian4",
    "诶": "ei1 ei2 ei4", "多": "duo1", "真": "zhen1", "是": "shi4", "的": "de5", "抱": "bao4",
    "歉": "qian4", "哈": "ha1", "嘻": "xi1", "残": "can2", "念": "nian4", "吗": "ma5",
    "捏": "nie1", "正": "zheng4", "解": "jie3", "加": "jia1", "油": "you2", "还": "hai2",
    "可": "ke3", "以": "yi3", "大": "da4", "丈": "zhang4", "夫": "fu1 fu5", "好": "hao3",
    "玩": "wan2", "鸡": "ji1", "丝": "si1", "嘿": "hei1", "谢": "xie4 xie5", "哇": "wa1 wa4 wa5",
    "哼": "heng1 heng4", "厉": "li4", "害": "hai4", "唉": "ai1 ai4", "锵": "qiang1",
    "不": "bu4 bu2", "原": "yuan2", "谅": "liang4", "等": "deng3", "一": "yi1 yi2 yi4",
    "下": "xia4", "我": "wo3", "说": "shuo1", "谁": "shei2 shui2", "要": "yao4", "看": "kan4",
    "相": "xiang1", "信": "xin4", "发": "fa1", "现": "xian4", "自": "zi4", "己": "ji3",
    "惠": "hui4", "顾": "gu4",
}
LETTER_WORDS = {"OK": "ou1 kei4"}  # words in Latin letters, read as one piece
PUNCTUATION = "…—～！？，。、“”（）"


def voice_table(path):
    """label -> (speaker, [shown words], pinyin, how)."""
    table = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            cols = line.split("\t")
            table[cols[0]] = (cols[1], cols[2].split("/"), cols[3], cols[4])
    return table


def rows(path):
    """index -> [text, female text if any] of a chapter table."""
    out = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            cols = line.rstrip("\n").split("\t")
            out[int(cols[0])] = cols[6:8]
    return out


def voice_rules(script):
    """[(line, label)] of a chapter script's voice actions."""
    found = []
    rules, _, _ = read_script(script, [])
    for line, _, acts in rules:
        for act, _ in acts:
            words = act.split()
            if words and words[0] == "voice":
                quoted = act.split('"')[1]
                found.append((line, quoted if len(words) == 2 else words[1] + "_" + quoted))
    return found


def reading_fault(shown, pinyin):
    """Why the pinyin is not a reading of the shown word, or None."""
    syllables = [s.strip("?") for s in pinyin.split()]
    if shown in LETTER_WORDS:
        return None if syllables == LETTER_WORDS[shown].split() else "%s is read %s" % (shown, LETTER_WORDS[shown])
    if len(syllables) != len(shown):
        return "%d syllables for the %d characters of %s" % (len(syllables), len(shown), shown)
    for ch, syl in zip(shown, syllables):
        if ch not in READINGS:
            return "no reading known for %s" % ch
        if syl not in READINGS[ch].split():
            return "%s is read %s, not %s" % (ch, "/".join(READINGS[ch].split()), syl)
    return None


def opens(text, word):
    """True when only punctuation comes before the word."""
    at = text.find(word)
    return at >= 0 and all(c in PUNCTUATION for c in text[:at])


class VoiceTable(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.table = voice_table(os.path.join(HERE, "voices.tsv"))
        story = os.path.join(ROOT, "assets", "story")
        cls.uses = []   # (chapter, line, label, [texts])
        for ch in ("01", "02"):
            texts = rows(os.path.join(story, "a%s.tsv" % ch))
            for line, label in voice_rules(os.path.join(story, "script%s.txt" % ch)):
                cls.uses.append((ch, line, label, texts.get(line, [])))

    def test_the_table_holds_every_cue_and_only_those(self):
        self.assertEqual(sorted(self.table), sorted(VOICES))

    def test_every_line_that_plays_a_cue_shows_its_word(self):
        self.assertGreater(len(self.uses), 60)
        for ch, line, label, texts in self.uses:
            with self.subTest(chapter=ch, line=line, cue=label):
                self.assertIn(label, self.table)
                shown = self.table[label][1]
                for t in texts:
                    self.assertTrue(any(w in t for w in shown), "%s shows none of %s" % (t, "/".join(shown)))

    def test_what_is_spoken_is_a_reading_of_the_word_shown(self):
        for label, (_, shown, pinyin, how) in sorted(self.table.items()):
            with self.subTest(cue=label):
                if how == "synth":
                    self.assertEqual(pinyin, "-", "a synthesised cue speaks no pinyin")
                    continue
                self.assertEqual(len(shown), 1, "a spoken cue shows one word")
                self.assertIsNone(reading_fault(shown[0], pinyin))

    def test_a_cue_that_starts_with_its_line_has_its_word_first(self):
        for ch, line, label, texts in self.uses:
            word = label.split("_", 1)[-1]
            for t in texts:
                if word in t:
                    continue  # the presenter starts the cue when the typing reaches it
                with self.subTest(chapter=ch, line=line, cue=label):
                    self.assertTrue(any(opens(t, w) for w in self.table[label][1]),
                                    "%s: the cue starts with the line, its word comes later" % t)

    def test_the_readings_catch_a_wrong_word(self):
        cases = [("诶多", "ei1 duo1", None), ("诶多", "ai1 dou4", "诶"), ("真是的", "zhen1 shi4", "syllables"),
                 ("不要看我", "bu2 yao4 kan4 wo3", None), ("谁", "shei2?", None), ("锵锵", "jiang1 jiang1", "锵"),
                 ("OK", "ou1 kei4", None), ("哞", "mo4", "no reading")]
        for shown, pinyin, fault in cases:
            with self.subTest(shown=shown, pinyin=pinyin):
                got = reading_fault(shown, pinyin)
                if fault is None:
                    self.assertIsNone(got)
                else:
                    self.assertIn(fault, got or "")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
