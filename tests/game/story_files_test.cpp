// Broken story files are caught with their file and line before the game starts.
#include <gtest/gtest.h>

#include "story/script.h"
#include "common/story_data.h"

using namespace game;

TEST(StoryFiles, MalformedDialogueRowsNameTheirLine) {
    struct Case {
        std::string text;
        int line;
        std::string says;
    } cases[] = {
        {"0\t\t-\t-\t36\t30\t好\n1\t\t-\t-\t36\t30\n", 2, "7 or 8"},
        {"0\t\t-\t-\t36\t30\t好\n2\t\t-\t-\t36\t30\t好\n", 2, "out of order"},
        {"# comment\n\n0\t\tabcd\t开心A\t36\t30\t好\n", 3, "unknown portrait"},
        {"0\t\trcpn\t-\t36\t30\t好\n", 1, "together"},
        {"0\t\t-\t-\t大\t30\t好\n", 1, "font size"},
        {"0\t\t-\t-\t36\t0\t好\n", 1, "interval"},
        {"0\t\t-\t-\t36\t30\t\n", 1, "empty text"},
    };
    for (auto& c : cases) {
        std::vector<RawLine> rows;
        LoadError err;
        EXPECT_FALSE(parseDialogue("a01.tsv", c.text, rows, err)) << c.text;
        EXPECT_EQ(err.line, c.line) << c.text;
        EXPECT_NE(err.describe().find("a01.tsv:" + std::to_string(c.line)), std::string::npos);
        EXPECT_NE(err.message.find(c.says), std::string::npos) << err.message;
    }
    std::vector<RawLine> rows;
    LoadError err;
    ASSERT_TRUE(parseDialogue("a01.tsv", "0\t{jsm}\trcpn\t开心A\t36\t30\t我是{jsm}。\t我是{jsm}，女生。\n", rows, err));
    EXPECT_TRUE(rows[0].hasFemale);
    EXPECT_EQ(spliceName(rows[0].text, "小明"), "我是小明。");
    EXPECT_EQ(spliceName(rows[0].speaker, "小明"), "小明");
}

TEST(StoryFiles, BrokenScriptsNameTheirLine) {
    // A chapter of 30 lines and one two-option decision.
    std::vector<RawLine> lines(30);
    ChoiceTable choices{{0, "A1", "好", ""}, {1, "B1", "不好", ""}, {2, "C1", "无", ""}};
    const std::string decision = "decision 1 | text | A1: rcpn +2 -> next | B1: rcpn -4 -> 9\n";
    struct Case {
        std::string text;
        int line;
        std::string says;
    } cases[] = {
        {"5 | decision 1\n" + decision + "7 | jump to 6\n", 3, "forward"},
        {"5 | decision 1\n" + decision + "7 | bg 月球表面\n", 3, "background"},
        {"5 | decision 1\n" + decision + "7 | voice rcpn \"喵喵\"\n", 3, "voice"},
        {"5 | decision 1\n" + decision + "7 | enter ghost in 1 s\n", 3, "portrait"},
        {"5 | decision 1\n" + decision + "7 | dance rcpn\n", 3, "unknown action"},
        {"5 | decision 1\n" + decision + "4 | leave rcpn\n", 3, "ascending"},
        {"5 | decision 1\n" + decision + "7 | plnr expression 大笑Z\n", 3, "expression"},
        {"5 | place \"前台\"\n" + decision, 2, "never opened"},
        {"5 | decision 1\ndecision 1 | text | A1: rcpn +2 -> next | X1: none -> 9\n", 2, "does not match"},
    };
    for (auto& c : cases) {
        Script s;
        LoadError err;
        bool ok = parseScript("script01.txt", c.text, 1150, s, err) && checkScript(s, lines, choices, err);
        EXPECT_FALSE(ok) << c.text;
        EXPECT_EQ(err.line, c.line) << c.text << " -> " << err.describe();
        EXPECT_NE(err.message.find(c.says), std::string::npos) << err.describe();
    }
    Script s;
    LoadError err;
    ASSERT_TRUE(parseScript("script01.txt", "5 | decision 1; move rcpn to 2W/3 in 2 s [if sex == \"♀\"]\n" + decision, 1150, s, err))
        << err.describe();
    ASSERT_TRUE(checkScript(s, lines, choices, err)) << err.describe();
    auto& move = s.rules[0].actions[1];
    EXPECT_EQ(move.verb, "move");
    EXPECT_NEAR(std::stod(move.args[1]), 1150 * 2 / 3.0, 0.01);
    EXPECT_TRUE(move.cond.holds("♀", 700));
    EXPECT_FALSE(move.cond.holds("♂", 700));
}
