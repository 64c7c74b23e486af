// The story's routes: each decision's options read their own passage and meet again where the
// chapter says; jumps cascade; the sex and strength checks; the chapter and story ends.
#include <regex>

#include "game_fixture.h"

using namespace game;
using namespace game::testing;

namespace {

// Every test gets a fresh object, so each begins from its own new game. Within a test one run
// serves all the table rows: what an earlier row changed is still there in the next unless the
// test sets it back.
class Routes : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        startNewGame();
    }
    // Puts the story just before `line` of chapter `zs` and advances onto it.
    void reach(int zs, int line) {
        // Only zs and i are set by hand; the last step is a real advance, so the line's own rule
        // runs as it does in play. If that rule jumps, i ends up somewhere other than `line`. A
        // failed ASSERT in this helper ends the helper, not the test that called it.
        root->zs = zs;
        root->i = line - 1;
        ASSERT_TRUE(advance());
    }
    // The line indices presented from now on, in order.
    std::vector<int> linesFrom(size_t mark) {
        std::vector<int> out;
        // Group 1 takes the number after "i" from each logged line event. The pattern accepts a
        // single digit for zs, so a two-digit value would match nothing.
        static const std::regex re("\"ev\":\"line\",\"zs\":\\d,\"i\":(\\d+)");
        std::string s = log.str().substr(mark);
        for (std::sregex_iterator it(s.begin(), s.end(), re), end; it != end; ++it) out.push_back(std::stoi((*it)[1]));
        return out;
    }
    // Both ends of a range count: {{16, 18}, {24, 24}} becomes 16, 17, 18, 24.
    static std::vector<int> span(std::initializer_list<std::pair<int, int>> ranges) {
        std::vector<int> v;
        for (auto [a, b] : ranges)
            for (int k = a; k <= b; ++k) v.push_back(k);
        return v;
    }
};

struct Way {
    int zs, question;
    const char* code;
    std::vector<int> read;  // the lines shown after the answer, through the merge
};

}  // namespace

TEST_F(Routes, EveryOptionReadsItsPassageAndMerges) {
    // A gap between two ranges is a jump. After A1 the story reads 16 to 18, advances onto 19, and
    // that line's rule sends it to 24. B1 is shown 19 by the answer itself, without the rule, and
    // so reads straight on from 19 to 24. A26 crosses two such gaps, 177 to 187 and 189 to 260.
    std::vector<Way> ways{
        {1, 15, "A1", span({{16, 18}, {24, 24}})},  {1, 15, "B1", span({{19, 24}})},
        {1, 35, "A2", span({{36, 37}, {42, 42}})},  {1, 35, "B2", span({{38, 39}, {42, 42}})},
        {1, 35, "C2", span({{40, 42}})},            {1, 43, "A3", span({{44, 45}, {50, 50}})},
        {1, 43, "B3", span({{46, 47}, {50, 50}})},  {1, 43, "C3", span({{48, 50}})},
        {1, 51, "A4", span({{52, 53}, {58, 58}})},  {1, 51, "B4", span({{54, 55}, {58, 58}})},
        {1, 51, "C4", span({{56, 58}})},            {1, 69, "A5", span({{70, 70}, {72, 72}})},
        {1, 69, "B5", span({{71, 72}})},            {1, 96, "A6", span({{137, 186}})},
        {1, 96, "B6", span({{97, 136}, {186, 186}})}, {1, 202, "B7", span({{214, 222}})},
        {1, 207, "A8", span({{208, 209}, {211, 211}})}, {1, 207, "B8", span({{210, 211}})},
        {2, 27, "A21", span({{28, 31}, {39, 39}})}, {2, 27, "B21", span({{32, 34}, {39, 39}})},
        {2, 27, "C21", span({{35, 39}})},           {2, 71, "A22", span({{72, 74}, {80, 80}})},
        {2, 71, "B22", span({{75, 76}, {80, 80}})}, {2, 71, "C22", span({{77, 80}})},
        {2, 90, "A23", span({{91, 94}, {99, 99}})}, {2, 90, "B23", span({{95, 96}, {99, 99}})},
        {2, 90, "C23", span({{97, 99}})},           {2, 135, "A25", span({{136, 140}, {260, 260}})},
        {2, 135, "B25", span({{141, 150}, {260, 260}})}, {2, 135, "C25", span({{151, 162}, {260, 260}})},
        {2, 166, "A26", span({{167, 177}, {187, 189}, {260, 260}})}, {2, 166, "B26", span({{178, 189}, {260, 260}})},
        {2, 166, "C26", span({{187, 189}, {260, 260}})}, {2, 212, "A27", span({{213, 214}, {219, 224}, {260, 260}})},
        {2, 212, "B27", span({{215, 216}, {219, 224}, {260, 260}})}, {2, 212, "C27", span({{217, 224}, {260, 260}})},
        {2, 237, "A28", span({{238, 243}, {260, 260}})}, {2, 237, "B28", span({{244, 260}})},
        {2, 278, "A29", span({{279, 280}, {288, 288}})}, {2, 278, "B29", span({{281, 283}, {288, 288}})},
        {2, 278, "C29", span({{284, 288}})},        {2, 299, "A210", span({{300, 301}, {304, 304}})},
        {2, 299, "B210", span({{302, 304}})},       {2, 351, "B211", span({{360, 360}})},
        {2, 373, "A212", span({{374, 377}, {387, 387}})},
    };
    for (auto& w : ways) {
        SCOPED_TRACE(w.code);
        reach(w.zs, w.question);
        ASSERT_TRUE(choose(w.code));
        size_t mark = log.str().size();
        // The answer's own line was presented by the click: count it from just before.
        std::vector<int> seen{root->i};
        // The expected length bounds the walk, so a wrong route ends in a mismatch instead of
        // running on through the chapter. A refused advance ends it too and leaves `seen` short.
        while (seen.size() < w.read.size() && advance()) {
            auto more = linesFrom(mark);
            // One advance may log several line events or none. The last one is where the step came
            // to rest.
            if (!more.empty()) seen.push_back(more.back());
            // Moving the mark keeps the next step from counting this step's events again.
            mark = log.str().size();
        }
        EXPECT_EQ(seen, w.read);
    }
}

TEST_F(Routes, AnAnswerShowsItsLineWithoutThatLinesRule) {
    reach(1, 15);
    ASSERT_TRUE(choose("B1"));
    EXPECT_EQ(root->i, 19) << "line 19's jump to 24 is not taken when the answer shows it";
    EXPECT_EQ(root->rcpn, -4);
    EXPECT_TRUE(root->decisionHandlers.empty());
}

TEST_F(Routes, AWaitingDecisionKeepsTheStoryStillButTheBoxButtonsWork) {
    reach(1, 15);
    // Typing also takes the space key away and gives it back when the line is complete. Five
    // seconds outlast the typing, so a key still missing here is held back by the decision.
    wait(5);
    EXPECT_FALSE(stage.keys().has(eng::Ev::KeyUp, "空格按下01"));
    EXPECT_EQ(root->obj("qr_btn")->x, 1250);
    EXPECT_FALSE(root->obj("dhk_mc.dhjs_mc")->visible);
    space();
    EXPECT_EQ(root->i, 15);
    click("dhk_mc.auto_btn");
    EXPECT_NE(log.str().find("咦？这功能好像是要收费的..."), std::string::npos);
    ASSERT_TRUE(choose("A1"));
    EXPECT_EQ(root->obj("qr_btn")->x, 1050);
}

TEST_F(Routes, TheTelephoneRingsForB8) {
    reach(1, 207);
    // Marked before the click, because the answer itself sets off the sound; a ring logged earlier
    // cannot satisfy the search.
    size_t mark = log.str().size();
    ASSERT_TRUE(choose("B8"));
    EXPECT_NE(log.str().find("\"sfx\",\"label\":\"电话铃声\"", mark), std::string::npos);
    EXPECT_EQ(root->i, 210);
}

TEST_F(Routes, StagingBySexAroundTheCollision) {
    for (std::string sex : {"♂", "♀"}) {
        SCOPED_TRACE(sex);
        root->sex = sex;
        root->obj("tstr_mc")->visible = false;
        root->obj("zz_mc")->alpha = 0;
        reach(1, 83);
        wait(1);
        EXPECT_EQ(root->obj("zz_mc")->alpha, sex == "♀" ? 1 : 0);
        ASSERT_TRUE(advance());  // 84
        EXPECT_EQ(root->obj("tstr_mc")->visible, sex == "♂");
        ASSERT_TRUE(advance());  // 85
        wait(1.5);
        EXPECT_TRUE(root->obj("tstr_mc")->visible);
        EXPECT_EQ(root->obj("zz_mc")->alpha, 0);
    }
}

TEST_F(Routes, TheFightIsDecidedByStrength) {
    struct Case {
        // The passages share 378 and 379, then part: 800 goes on to 380, 900 jumps to 383. Both
        // meet at 387.
        int hp;
        std::vector<int> read;
    } cases[] = {{800, {378, 379, 380, 381, 382, 387}}, {900, {378, 379, 383, 384, 385, 386, 387}}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.hp);
        root->hp = c.hp;
        reach(2, 373);
        ASSERT_TRUE(choose("B212"));
        std::vector<int> seen{root->i};
        while (seen.back() != 387 && advance()) seen.push_back(root->i);
        EXPECT_EQ(seen, c.read);
        EXPECT_EQ(root->bgcg, "自宅夜晚");
    }
}

TEST_F(Routes, FourMiddayRoutes) {
    struct Case {
        const char* code;
        int first;
    } cases[] = {{"A24", 126}, {"B24", 163}, {"C24", 190}, {"D24", 225}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.code);
        reach(2, 125);
        ASSERT_TRUE(choose(c.code));
        EXPECT_EQ(root->i, c.first);
    }
    // Advancing onto another route's first line closes the route: 163 jumps to the merge.
    reach(2, 163);
    EXPECT_EQ(root->i, 260);
    EXPECT_EQ(root->didian, "办公区域");
}

TEST_F(Routes, ChapterOneHandsOverToChapterTwoWithItsTimings) {
    reach(1, 250);
    ASSERT_TRUE(advance());
    // The stage clock counts milliseconds while wait() takes seconds. The later checks are
    // measured from this moment, so the waits in between do not shift them.
    double start = stage.now();
    EXPECT_EQ(root->zs, 2);
    EXPECT_EQ(root->i, -1);
    // Below its resting place of 706, the box is out of the way until the chapter opens.
    EXPECT_EQ(root->obj("dhk_mc")->y, 1000);
    EXPECT_FALSE(stage.keys().has(eng::Ev::KeyUp, "空格按下01"));
    size_t mark = log.str().size();
    wait(11.9);
    EXPECT_EQ(root->i, -1);
    wait(0.2);
    EXPECT_EQ(root->i, 0) << "chapter two's first line starts 12 s after the last event of chapter one";
    EXPECT_NE(log.str().find("\"title\":\"7月17日  入职\"", mark), std::string::npos);
    stage.advanceTo(start + 12990);
    EXPECT_FALSE(root->obj("qr_btn")->hasAny(eng::Ev::Click));
    stage.advanceTo(start + 13010);
    EXPECT_TRUE(root->obj("qr_btn")->has(eng::Ev::Click, "确认按下01"));
}

TEST_F(Routes, TheStoryEndFadesToTheEnding) {
    reach(2, 397);
    ASSERT_TRUE(advance());
    EXPECT_EQ(root->i, 398);
    EXPECT_EQ(root->dqbgm, "结束");
    // The two waits bracket a 3 s delay: still on the play screen at 2.9 s, on the ending at 3.1
    // s.
    wait(2.9);
    EXPECT_EQ(root->currentLabel(), kPlay);
    wait(0.2);
    EXPECT_EQ(root->currentLabel(), kEnding);
    EXPECT_FALSE(stage.keys().has(eng::Ev::KeyUp, "空格按下01"));
}

TEST_F(Routes, NewGameOnChapterTwoShowsTheCardWithOneSpace) {
    // The fixture has already entered the play screen, so the test leaves it first. zs and i must
    // be in place before it is entered again, since the card is logged during goScreen itself,
    // with no wait.
    root->goScreen(kTitle);
    root->zs = 2;
    root->i = -1;
    size_t mark = log.str().size();
    root->goScreen(kPlay);
    EXPECT_NE(log.str().find("\"title\":\"7月17日 入职\"", mark), std::string::npos);
}
