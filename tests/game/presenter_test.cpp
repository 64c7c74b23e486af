// The dialogue box: brackets, the speaker, the female wording, typing speed and the input gate.
#include "game_fixture.h"
#include "story/voice_word.h"
#include "utf8.h"

using namespace game;
using namespace game::testing;

namespace {

class Presenter : public GameFixture {
protected:
    DialogueTable table;
    void SetUp() override {
        GameFixture::SetUp();
        startNewGame();
        wait(5);
    }
    void show(DialogueLine row) {
        table = {row};
        root->i = 0;
        root->文本读出接口(table);
    }
    static DialogueLine line(std::string speaker, std::string text, int interval = 30, int size = 36) {
        DialogueLine d;
        d.speaker = std::move(speaker);
        d.text = std::move(text);
        d.interval = interval;
        d.size = size;
        return d;
    }
};

}  // namespace

TEST_F(Presenter, TypesOneCharacterPerStepAndIsCompleteAfterNPlusOneSteps) {
    // Twenty characters plus two brackets at 30 ms: complete after 23 steps, 690 ms.
    show(line("若晴", "一二三四五六七八九十一二三四五六七八九十"));
    EXPECT_EQ(text("dhk_mc.jsm_txt"), "【若晴】");
    wait(0.029);
    EXPECT_TRUE(stage.keys().has(eng::Ev::KeyUp, "空格按下01")) << "before the first step the old input is still live";
    wait(0.001);
    EXPECT_EQ(text("dhk_mc.wb_txt"), "") << "the first step shows nothing yet";
    EXPECT_FALSE(stage.keys().has(eng::Ev::KeyUp, "空格按下01"));
    EXPECT_FALSE(root->obj("qr_btn")->visible);
    wait(0.659);  // 689 ms
    EXPECT_EQ(eng::utf8::length(text("dhk_mc.wb_txt")), 21u);
    EXPECT_FALSE(root->obj("dhk_mc.dhjs_mc")->visible);
    wait(0.001);  // 690 ms
    EXPECT_EQ(text("dhk_mc.wb_txt"), "『一二三四五六七八九十一二三四五六七八九十』");
    EXPECT_TRUE(stage.keys().has(eng::Ev::KeyUp, "空格按下01"));
    EXPECT_TRUE(root->obj("qr_btn")->visible);
    EXPECT_TRUE(root->obj("dhk_mc.dhjs_mc")->visible);
    EXPECT_FALSE(root->typing());
}

TEST_F(Presenter, SpeakerAndWordingByRow) {
    struct Case {
        std::string speaker, sex;
        bool female;
        std::string wantName, wantText;
    } cases[] = {
        {"", "♂", false, "", "『他』"},
        {"旁白", "♂", false, "【旁白】", "『他』"},
        {"？？？", "♀", false, "【？？？】", "『他』"},
        {"小明", "♀", true, "【小明】", "『她』"},
        {"小明", "♂", true, "【小明】", "『他』"},
    };
    for (auto& c : cases) {
        auto row = line(c.speaker, "他");
        if (c.female) row.female = "她";
        root->sex = c.sex;
        show(row);
        wait(1);
        EXPECT_EQ(text("dhk_mc.jsm_txt"), c.wantName) << c.speaker;
        EXPECT_EQ(text("dhk_mc.wb_txt"), c.wantText) << c.speaker << " " << c.sex;
    }
}

TEST_F(Presenter, FontSizeAppliesFromTheFirstCharacterAndANewLineCutsTheOld) {
    show(line("", "喂喂喂！！", 100, 60));
    wait(0.2);
    EXPECT_EQ(root->text("dhk_mc.wb_txt")->size, 60);
    show(line("", "好。"));
    wait(2);
    EXPECT_EQ(text("dhk_mc.wb_txt"), "『好。』") << "no step of the first line lands after the second";
    EXPECT_EQ(root->text("dhk_mc.wb_txt")->size, 36);
}

TEST_F(Presenter, PortraitExpressionFollowsTheRowWithoutShowingIt) {
    auto row = line("若晴", "啊啦。");
    row.portrait = "rcpn_mc";
    row.expression = "惊讶A";
    row.portraitRef = std::static_pointer_cast<eng::Clip>(root->clip("rcpn_mc")->shared_from_this());
    bool wasVisible = root->obj("rcpn_mc")->visible;
    show(row);
    EXPECT_EQ(root->clip("rcpn_mc")->currentLabel(), "惊讶A");
    EXPECT_EQ(root->obj("rcpn_mc")->visible, wasVisible);
}

TEST_F(Presenter, IndexOutsideTheTableShowsNothing) {
    show(line("", "最后一句。"));
    wait(1);
    root->i = -1;
    root->文本读出接口(table);
    wait(1);
    EXPECT_EQ(text("dhk_mc.wb_txt"), "『最后一句。』");
    EXPECT_FALSE(root->typing());
}

// What the window is told to make ready: the faces of the next two lines while one is read, and a
// new background as its fade-out begins.
TEST_F(Presenter, AsksAheadForTheNextFacesAndTheNextBackground) {
    std::vector<std::string> asked;
    stage.onPrefetch = [&](const std::string& key) { asked.push_back(key); };
    auto face = [&](const char* clip, const char* expression) {
        auto row = line("", "……");
        row.portrait = clip;
        row.expression = expression;
        row.portraitRef = std::static_pointer_cast<eng::Clip>(root->clip(clip)->shared_from_this());
        return row;
    };
    auto* rcpn = root->clip("rcpn_mc");
    auto* ldpl = root->clip("ldpl_mc");
    table = {line("", "一"), face("rcpn_mc", "惊讶A"), face("ldpl_mc", "普通A"), face("rcpn_mc", "开心A")};
    root->i = 0;
    root->文本读出接口(table);
    EXPECT_EQ(asked, (std::vector<std::string>{rcpn->pictureAt(rcpn->frameOf("惊讶A")), ldpl->pictureAt(ldpl->frameOf("普通A"))}));
    EXPECT_FALSE(asked[0].empty());

    asked.clear();
    auto* bg = root->clip("bg_mc");
    root->背景CG("公司前台");
    EXPECT_EQ(asked, (std::vector<std::string>{bg->pictureAt(bg->frameOf("公司前台"))}));
    EXPECT_FALSE(asked[0].empty());
    stage.onPrefetch = nullptr;
}

// A chapter rule's voice cue says its word when the typing shows it: "ldpl_捏" on the 捏 at the end
// of its line, not while the line's first words are still being typed. A word that opens the line,
// or is not in it, is said with the line; a line cut off before the word takes its cue with it.
TEST_F(Presenter, AVoiceCueSoundsWhenTheTypingReachesItsWord) {
    struct Case {
        const char* label;
        const char* text;
        double at;  // seconds after the line starts; < 0: never
    } cases[] = {
        {"ldpl_捏", "一二三四五捏", 0.240},   // 『 and five characters, then 捏 at the 8th step of 30 ms
        {"ldpl_加油", "好，加油。", 0.150},     // 『好，加 at the 5th step
        {"rcpn_啊啦", "啊啦，你好", 0},         // the word opens the line
        {"ldpl_叹气", "唉——上个月", 0},         // a sigh: its label's word is not in the line
        {"谢谢惠顾", "谢谢惠顾～", 0},          // a cue of nobody in the cast
    };
    auto* voice = root->clip("se_mc");
    for (auto& c : cases) {
        SCOPED_TRACE(c.label);
        voice->gotoAndStop("无");
        root->voiceWithLine(c.label);
        show(line("顾行舟", c.text));
        EXPECT_EQ(root->backlog.entries().back().voice, c.label) << "the line owns its cue from its start";
        if (c.at > 0) {
            wait(c.at - 0.001);
            EXPECT_EQ(voice->currentLabel(), "无") << "not before the word is typed";
            wait(0.001);
        }
        EXPECT_EQ(voice->currentLabel(), c.label);
        wait(1);
    }
    voice->gotoAndStop("无");
    root->voiceWithLine("ldpl_捏");
    show(line("顾行舟", "一二三四五捏"));
    wait(0.1);
    show(line("顾行舟", "下一句"));
    wait(1);
    EXPECT_EQ(voice->currentLabel(), "无") << "the line left before its word takes the cue with it";

    struct Word {
        const char* text;
        const char* label;
        size_t before;
    } words[] = {{"谢……谢谢你", "tstr_谢谢", 3}, {"一二三捏", "ldpl_捏", 3}, {"捏", "ldpl_捏", 0},
                 {"没有", "ldpl_捏", 0}, {"欢迎光临，谢谢惠顾", "谢谢惠顾", 5}, {"", "ldpl_捏", 0}};
    for (auto& w : words) EXPECT_EQ(voiceWordStart(w.text, w.label), w.before) << w.text << " " << w.label;
}
