// Broken story files are caught with their file and line before the game starts.
#include <gtest/gtest.h>

#include "story/script.h"
#include "common/story_data.h"

using namespace game;

// Each text goes through parseDialogue as a01.tsv and has to be refused with the right line number
// and a telling phrase. The row at the end of the test shows the form that is accepted: number,
// speaker, two portrait fields, font size, interval, text and an optional eighth column for a
// female player.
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
        // Fresh rows and a fresh error per case, so nothing left by one bad text can satisfy the
        // checks of the next.
        std::vector<RawLine> rows;
        LoadError err;
        EXPECT_FALSE(parseDialogue("a01.tsv", c.text, rows, err)) << c.text;
        EXPECT_EQ(err.line, c.line) << c.text;
        // A search alone would let "a01.tsv:1" match inside "a01.tsv:12"; the comparison of
        // err.line above is what pins the number.
        EXPECT_NE(err.describe().find("a01.tsv:" + std::to_string(c.line)), std::string::npos);
        // Only a fragment of the message is compared, so its wording may change as long as that
        // fragment stays.
        EXPECT_NE(err.message.find(c.says), std::string::npos) << err.message;
    }
    std::vector<RawLine> rows;
    LoadError err;
    // Eight columns, so hasFemale is set. ASSERT stops the test on a refusal, because rows[0] is
    // read straight after. spliceName then puts the player's name where {jsm} stood, in the
    // speaker as well as in the text.
    ASSERT_TRUE(parseDialogue("a01.tsv", "0\t{jsm}\trcpn\t开心A\t36\t30\t我是{jsm}。\t我是{jsm}，女生。\n", rows, err));
    EXPECT_TRUE(rows[0].hasFemale);
    EXPECT_EQ(spliceName(rows[0].text, "小明"), "我是小明。");
    EXPECT_EQ(spliceName(rows[0].speaker, "小明"), "小明");
}

TEST(StoryFiles, BrokenScriptsNameTheirLine) {
    // A chapter of 30 lines and one two-option decision.
    std::vector<RawLine> lines(30);
    // The decision below lists A1 and B1 but not C1, whose text is 无 ("none"). Naming X1 in place
    // of B1 is what the "does not match" case trips on.
    ChoiceTable choices{{0, "A1", "好", ""}, {1, "B1", "不好", ""}, {2, "C1", "无", ""}};
    // Each option gives its effect and then where the story goes on: "next", or a line number such
    // as 9, which lies after the rule at 5 that opens the decision.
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
        // Arguments are read once, at load: one that is not of its kind stops the game there.
        {"5 | decision 1\n" + decision + "7 | enter rcpn in soon s\n", 3, "duration"},
        {"5 | decision 1\n" + decision + "7 | night -1 s\n", 3, "duration"},
        {"5 | decision 1\n" + decision + "7 | shake box often\n", 3, "ticks"},
        {"5 | decision 1\n" + decision + "7 | jump to ten\n", 3, "line"},
        {"5 | decision 1\n" + decision + "7 | show rcpn at 1e300W/1e-300\n", 3, "position"},
        {"5 | decision 1\n" + decision + "7 | move rcpn to W/0 in 1 s\n", 3, "position"},
        {"5 | decision 1\n" + decision + "7 | chapter end now\n", 3, "chapter end"},
        {"5 | decision 1\n" + decision + "7 | leave rcpn [if hp >= lots]\n", 3, "strength"},
        {"5 | decision 1\n" + decision + "7 | leave rcpn [if sex > \"♀\"]\n", 3, "sex"},
        {"5 | decision 1; decision 1\n" + decision, 1, "opened twice"},
        {"5 | decision 1\ndecision 1 | text | A1: jump to 9 -> next | B1: none -> 9\n", 2, "cannot jump"},
    };
    for (auto& c : cases) {
        Script s;
        LoadError err;
        // Some faults show in the script's text alone, others only against the dialogue lines and
        // the choice table. The && keeps checkScript away from a script that failed to parse, and
        // both steps report through the same err.
        bool ok = parseScript("script01.txt", c.text, 1150, s, err) && checkScript(s, lines, choices, err);
        EXPECT_FALSE(ok) << c.text;
        EXPECT_EQ(err.line, c.line) << c.text << " -> " << err.describe();
        EXPECT_NE(err.message.find(c.says), std::string::npos) << err.describe();
    }
    // The counterpart to the broken cases: a script of the same shape that passes both steps, so
    // the refusals above are not simply a refusal of everything.
    Script s;
    LoadError err;
    ASSERT_TRUE(parseScript("script01.txt", "5 | decision 1; move rcpn to 2W/3 in 2 s [if sex == \"♀\"]\n" + decision, 1150, s, err))
        << err.describe();
    ASSERT_TRUE(checkScript(s, lines, choices, err)) << err.describe();
    // Index 1, because "decision 1" is the first action of the rule.
    auto& move = s.rules[0].actions[1];
    ASSERT_EQ(move.verb, Verb::Move);
    // 2W/3 is worked out from the stage width given to parseScript: 1150 * 2 / 3 is about 766.67.
    EXPECT_NEAR(move.get<act::Move>().x, 1150 * 2 / 3.0, 0.01);
    EXPECT_EQ(move.get<act::Move>().seconds, 2);
    // The condition names sex alone, so the same hp of 700 passes with ♀ and fails with ♂.
    EXPECT_TRUE(move.cond.holds("♀", 700));
    EXPECT_FALSE(move.cond.holds("♂", 700));
}

// Each way of writing an action reads as its verb, with its arguments of their kinds; the forms that
// share words (show and show at, a portrait's x and her affinity) each read as their own.
TEST(StoryFiles, ActionsReadAsTheirVerbs) {
    std::vector<RawLine> lines(400);
    ChoiceTable choices{{0, "A1", "好", ""}, {1, "B1", "不好", ""}, {2, "C1", "无", ""}};
    // The minus in "rmb −100" is the typographic sign U+2212, not the ASCII hyphen used in "-300"
    // and "-4". Both have to be read as negative, so keep the character when editing this text.
    std::string text =
        "1 | show rcpn; show plnr at W/5; rcpn x := -300; rcpn +3; rmb −100; hp +100\n"
        "2 | voice rcpn \"啊啦\"; voice \"谢谢惠顾\"; plnr expression 开心A; shake box 20; night 0.5 s\n"
        "3 | jump to 9 [if hp >= 900]; decision 1; chapter end\n"
        "decision 1 | text | A1: rcpn +2 -> next | B1: rcpn -4 -> 9\n";
    Script s;
    LoadError err;
    ASSERT_TRUE(parseScript("script01.txt", text, 1150, s, err)) << err.describe();
    // Three rules from four lines: the decision line is not counted among the rules.
    ASSERT_EQ(s.rules.size(), 3u);
    auto& one = s.rules[0].actions;
    ASSERT_EQ(one.size(), 6u);
    EXPECT_EQ(one[0].verb, Verb::Show);
    EXPECT_EQ(one[0].get<act::Portrait>().key, "rcpn");
    EXPECT_EQ(one[1].verb, Verb::ShowAt);
    // W/5 with a width of 1150 is 230.
    EXPECT_EQ(one[1].get<act::Position>().x, 230);
    EXPECT_EQ(one[2].verb, Verb::SetX);
    EXPECT_EQ(one[2].get<act::Position>().x, -300);
    // The action is held by reference into s.rules, so s must stay unchanged while the table is in
    // use. Affinity, money and hp share the verb Stat and differ in field and signed delta.
    struct Change {
        const Action& a;
        std::string field;
        int delta;
    } changes[] = {{one[3], "rcpn", 3}, {one[4], "rmb", -100}, {one[5], "hp", 100}};
    for (auto& c : changes) {
        ASSERT_EQ(c.a.verb, Verb::Stat) << c.field;
        EXPECT_EQ(c.a.get<act::Change>().field, c.field);
        EXPECT_EQ(c.a.get<act::Change>().delta, c.delta) << c.field;
    }
    auto& two = s.rules[1].actions;
    ASSERT_EQ(two.size(), 5u);
    // With a portrait key before the quotes, the key and the text are joined by an underscore;
    // without one, the quoted text stands alone.
    EXPECT_EQ(two[0].get<act::Text>().text, "rcpn_啊啦");
    EXPECT_EQ(two[1].get<act::Text>().text, "谢谢惠顾");
    EXPECT_EQ(two[2].verb, Verb::Expression);
    EXPECT_EQ(two[2].get<act::Face>().label, "开心A");
    EXPECT_EQ(two[3].get<act::Shake>().target, "box");
    EXPECT_EQ(two[3].get<act::Shake>().ticks, 20);
    EXPECT_EQ(two[4].verb, Verb::Night);
    EXPECT_EQ(two[4].get<act::Fade>().seconds, 0.5);
    auto& three = s.rules[2].actions;
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[0].get<act::Line>().line, 9);
    // The bound is inclusive: 900 passes "hp >= 900" and 899 does not.
    EXPECT_TRUE(three[0].cond.holds("♂", 900));
    EXPECT_FALSE(three[0].cond.holds("♂", 899));
    EXPECT_EQ(three[1].get<act::Choice>().number, 1);
    EXPECT_EQ(three[2].verb, Verb::ChapterEnd);
    EXPECT_TRUE(checkScript(s, lines, choices, err)) << err.describe();
}
