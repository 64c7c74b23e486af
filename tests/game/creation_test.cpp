// Character creation: a figure before the name, the name's length in UTF-16 units, the confirm box.
#include "game_fixture.h"

using namespace game;
using namespace game::testing;

namespace {

// Puts every test on the creation screen and gives it two ways to look at the result: the
// visibility of clips under root, and the tips traced in the log.
class Creation : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        enterCreation();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test clicks about on
        // the wrong screen.
        ASSERT_EQ(root->currentLabel(), kCreation);
    }
    // A figure carries separate clips for its two states, so chosen and notChosen are independent
    // checks: one being false does not prove the other true.
    bool chosen(const char* figure) { return root->obj(std::string(figure) + ".n02_mc")->visible; }
    bool notChosen(const char* figure) { return root->obj(std::string(figure) + ".n03_mc")->visible; }
    // Counts the tips with exactly this text since the log began. The count never starts over
    // between cases, so callers compare it before and after a click.
    size_t tips(const std::string& text) {
        size_t n = 0;
        // Stepping one past each match keeps find from returning the same one for ever.
        for (size_t at = 0; (at = log.str().find("\"tip\",\"text\":\"" + text + "\"", at)) != std::string::npos; ++at) ++n;
        return n;
    }
};

}  // namespace

TEST_F(Creation, NextShowsOnlyOnceAFigureIsChosenAndTheLastClickWins) {
    EXPECT_FALSE(root->obj("qr_btn")->visible);
    EXPECT_FALSE(root->obj("sgk01_mc")->visible || root->obj("sgk02_mc")->visible);
    click("bz_mc");
    EXPECT_TRUE(root->obj("qr_btn")->visible);
    // No deselecting in between: the second click alone must move the choice from bz_mc to gz_mc.
    click("gz_mc");
    EXPECT_EQ(root->sex, "♀");
    EXPECT_TRUE(chosen("gz_mc"));
    EXPECT_TRUE(notChosen("bz_mc"));
    EXPECT_FALSE(chosen("bz_mc"));
    EXPECT_TRUE(root->obj("sgk02_mc")->visible);
    EXPECT_FALSE(root->obj("sgk01_mc")->visible);
}

TEST_F(Creation, NameLengthIsCountedInUtf16Units) {
    click("bz_mc");
    // An emoji beyond the BMP takes two UTF-16 units: two of them make 4 and pass, one more letter
    // makes 5 and is refused, and 小明😀 is 1 + 1 + 2 = 4. Spaces count like other characters.
    struct Case {
        std::string name;
        bool accepted;
    } cases[] = {{"", false}, {"    ", true}, {"王", true}, {"欧阳小明", true}, {"😀😀", true}, {"😀😀a", false}, {"小明😀", true}};
    for (auto& c : cases) {
        root->text("sr_txt")->text = c.name;  // as if typed (typing itself is cut at four units)
        size_t before = tips("请输入1~4个名字字符。");
        click("qr_btn");
        EXPECT_EQ(tips("请输入1~4个名字字符。") == before, c.accepted) << "[" << c.name << "]";
        if (c.accepted) {
            EXPECT_TRUE(root->obj("qrk_mc")->visible);
            wait(1);  // the box slides up into reach
            // Cancelling brings the next button back into reach; without it the following case
            // could not click qr_btn.
            EXPECT_TRUE(click("qrk_mc.qx_btn"));
            wait(1);
        }
    }
    click("sr_txt");
    // The last case left four units in the field, which would leave no room for typing.
    root->text("sr_txt")->text.clear();
    stage.textInput("欧阳小明同学");
    EXPECT_EQ(text("sr_txt"), "欧阳小明") << "typing stops at four";
}

TEST_F(Creation, NamesThatShowNothingOrHoldControlsAreRefused) {
    click("bz_mc");
    const std::string kInvisible = "名字里不能有看不见的字符。";
    struct Case {
        // A std::string, not a char pointer, because the first name holds a NUL in its middle and
        // must keep all three bytes.
        std::string name;
        bool accepted;
    } cases[] = {
        {std::string("a") + '\0' + "b", false},
        {"\x01明", false},
        {"小\a", false},
        {"\x1b[2J", false},
        {"小\t明", false},
        {"小\r", false},
        {"小\n明", false},
        {"\xc2\x85明", false},        // U+0085, a C1 control
        {"\u202e明小", false},         // right-to-left override
        {"明\u200f", false},           // right-to-left mark
        {"\u2066明\u2069", false},    // isolates
        {"小\u00ad明", false},         // soft hyphen
        {"\ufeff\u200b\u200d", false},  // nothing but zero-width marks
        {"\u200d明", false},           // a joiner that joins nothing
        {"\u3164\u3164", false},      // fillers take no room
        {"\ufe0f", false},
        {"小\u2028明", false},         // line separator
        {"\xff明", false},             // not UTF-8
        {"  a ", true},
        {"李", true},
        {"Zoë", true},
        {"😀", true},
        {"🏃\u200d♂", true},           // a joined emoji keeps its joiner
        {"❤\ufe0f", true},
        {"𠀋𡈽", true},                 // beyond the BMP
        {"ĳ東", true},
        {"\ufffd", true},              // the replacement character itself shows
    };
    for (auto& c : cases) {
        root->text("sr_txt")->text = c.name;
        size_t before = tips(kInvisible);
        click("qr_btn");
        EXPECT_EQ(tips(kInvisible) == before, c.accepted) << "[" << c.name << "]";
        // An absolute zero works here because every name in the table is 1 to 4 units long, such
        // as 🏃, joiner and ♂ at 2 + 1 + 1 = 4. A longer name added here could bring up the length
        // tip instead.
        EXPECT_EQ(tips("请输入1~4个名字字符。"), 0u);
        EXPECT_EQ(root->obj("qrk_mc")->visible, c.accepted) << "[" << c.name << "]";
        if (c.accepted) {
            wait(1);
            // The box must be gone again before the next case, since a refused name is checked by
            // its staying hidden.
            EXPECT_TRUE(click("qrk_mc.qx_btn"));
            wait(1);
        }
    }
}

TEST_F(Creation, TheConfirmQuestionAndCancelThenConfirmStartsOnce) {
    click("gz_mc");
    click("sr_txt");
    stage.textInput("林 ");
    click("qr_btn");
    EXPECT_EQ(text("qrk_mc.wb_txt"), "姓名：林  性别：♀ ,确认以此角色开始游戏吗？（性别不同游戏难度、剧情各有差异）");
    EXPECT_EQ(root->obj("qr_btn")->x, 1250) << "next is out of reach while the question is up";
    EXPECT_FALSE(click("qrk_mc.qx_btn")) << "still sliding up from below the stage";
    wait(1);
    EXPECT_TRUE(click("qrk_mc.qx_btn"));
    EXPECT_EQ(root->obj("qr_btn")->x, 1050);
    EXPECT_EQ(root->currentLabel(), kCreation);
    click("sr_txt");
    // Cancelling kept the first entry with its trailing space, so this character lands after it
    // and makes 林 夕.
    stage.textInput("夕");
    click("qr_btn");
    wait(1);
    // While the question is up, the screen behind it takes neither clicks nor typing: the player
    // starts with the name and sex the question showed.
    EXPECT_FALSE(click("bz_mc"));
    EXPECT_FALSE(click("sjxm_btn"));
    // The name has three units so far, so this one would still fit: its absence shows that typing
    // is blocked, not that the limit was met.
    stage.textInput("子");
    EXPECT_EQ(text("sr_txt"), "林 夕");
    EXPECT_EQ(root->sex, "♀");
    EXPECT_TRUE(click("qrk_mc.qr_btn"));
    EXPECT_EQ(root->currentLabel(), kPlay);
    EXPECT_EQ(root->jsm, "林 夕");
    EXPECT_EQ(root->sex, "♀");
    EXPECT_FALSE(click("qrk_mc.qr_btn")) << "the box went with its answer";
    wait(8);
    EXPECT_EQ(root->i, 0) << "the game started once";
    // This is the screen's own next button, not the box's button of the same name clicked above.
    EXPECT_FALSE(root->obj("qr_btn")->has(eng::Ev::Click, "下一步"));
}

TEST_F(Creation, RandomNameComesFromThePool) {
    ASSERT_EQ(root->mzsj.size(), 7u);
    // Only membership in the pool is checked, so the test holds whatever is drawn, repeats
    // included.
    for (int k = 0; k < 20; ++k) {
        click("sjxm_btn");
        auto name = text("sr_txt");
        EXPECT_NE(std::find(root->mzsj.begin(), root->mzsj.end(), name), root->mzsj.end()) << name;
    }
}
