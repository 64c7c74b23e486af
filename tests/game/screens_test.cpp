// The screens in order, what each entry resets, and the cursor.
#include "game_fixture.h"

using namespace game;
using namespace game::testing;

namespace {
class Screens : public GameFixture {};
}  // namespace

TEST_F(Screens, BootWalksFromLogoThroughTitleAndCreationToPlay) {
    EXPECT_EQ(root->currentLabel(), kLogo);
    // This must be checked before the new game starts, because the cursor is attached by the time
    // play begins.
    EXPECT_FALSE(root->sb_mc->parent()) << "no pointer of any kind during the logo";
    startNewGame("小明", "♂");
    EXPECT_EQ(root->jsm, "小明");
    EXPECT_EQ(root->dqbgm, "开场");
    EXPECT_EQ(root->children().back().get(), root->sb_mc.get()) << "the cursor is the topmost child on the play screen";
    EXPECT_FALSE(root->sb_mc->mouseEnabled) << "the cursor never takes a click";
}

TEST_F(Screens, ResetsPerScreen) {
    startNewGame("阿杰", "♀");
    // The values set here differ from what the logo is expected to leave, such as 123 against 500
    // for rmb and 800 against 700 for hp, so a reset that did not happen shows up.
    root->rmb = 123;
    root->rcpn = 7;
    root->hp = 800;
    root->didian = "前台";
    root->bgcg = "公司前台";
    root->zs = 2;
    root->i = 40;
    root->goScreen(kTitle);
    struct Field {
        const char* name;
        std::string afterTitle, afterLogo;
        std::string value;
    };
    // The lambda reads the root afresh at each call. Its pairs must stay in the same order as the
    // two expected lists, since the vectors are compared element by element.
    auto snapshot = [&] {
        return std::vector<std::pair<std::string, std::string>>{
            {"zs", std::to_string(root->zs)}, {"i", std::to_string(root->i)},       {"rmb", std::to_string(root->rmb)},
            {"rcpn", std::to_string(root->rcpn)}, {"hp", std::to_string(root->hp)}, {"jsm", root->jsm},
            {"sex", root->sex},                 {"didian", root->didian},          {"bgcg", root->bgcg},
            {"dqbgm", root->dqbgm}};
    };
    // The title resets chapter, line, rmb, rcpn and music, but keeps hp, name, sex, place and
    // background from the game just left.
    std::vector<std::pair<std::string, std::string>> title{{"zs", "1"},    {"i", "-1"},     {"rmb", "500"},    {"rcpn", "0"},
                                                           {"hp", "800"},  {"jsm", "阿杰"}, {"sex", "♀"},      {"didian", "前台"},
                                                           {"bgcg", "公司前台"}, {"dqbgm", "love"}};
    EXPECT_EQ(snapshot(), title);
    root->goScreen(kEnding);
    root->goScreen(kLogo);
    // The logo goes further: name, place, background and music are emptied, sex returns to ♂ and
    // hp to 700.
    std::vector<std::pair<std::string, std::string>> logo{{"zs", "1"},  {"i", "-1"}, {"rmb", "500"}, {"rcpn", "0"}, {"hp", "700"},
                                                          {"jsm", ""}, {"sex", "♂"}, {"didian", ""}, {"bgcg", ""},   {"dqbgm", ""}};
    EXPECT_EQ(snapshot(), logo);
    EXPECT_EQ(root->dqyl, 1);
}

TEST_F(Screens, ObjectsOnConsecutiveScreensAreOneObject) {
    startNewGame();
    auto* box = root->obj("dhk_mc");
    auto* qr = root->obj("qr_btn");
    auto* music = root->obj("bgm_mc");
    root->goScreen(kEnding);
    // The pointers are compared, not the contents: an equal-looking object created anew would
    // fail, and so would lose whatever state it carried across.
    EXPECT_EQ(root->obj("dhk_mc"), box);
    EXPECT_EQ(root->obj("qr_btn"), qr);
    EXPECT_EQ(root->obj("bgm_mc"), music);
    EXPECT_EQ(root->obj("bg_mc"), nullptr) << "the play screen's own objects go with it";
    // The dialogue box ends here while the music object lives on, so pointers such as box must not
    // be followed after this change.
    root->goScreen(kLogo);
    EXPECT_EQ(root->obj("dhk_mc"), nullptr);
    EXPECT_EQ(root->obj("bgm_mc"), music);
}

TEST_F(Screens, SpaceDoesNothingOutsidePlay) {
    wait(15);
    click("tiao_btn");
    wait(4);
    // No key-up handler is registered at all, so the space bar has nothing to reach; the label
    // check then confirms that the screen stayed.
    EXPECT_FALSE(stage.keys().hasAny(eng::Ev::KeyUp));
    space();
    EXPECT_EQ(root->currentLabel(), kTitle);
}
