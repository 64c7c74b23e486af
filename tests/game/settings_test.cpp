// The settings box: its rows of levels move only their own channel, the music level carries into
// the next music switch, a new box shows the levels in force, and a closed box is dead.
#include "audio.h"
#include "game_fixture.h"

using namespace game;
using namespace game::testing;

namespace {

class Settings : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        startNewGame();
    }
    void openBox() {
        ASSERT_TRUE(click("tg_btn"));
        wait(1.1);
    }
    double volume(const char* channel) { return root->get<eng::SoundClip>(channel)->volume(); }
    // The selected button of a row ("yl", "ae", "se"), or -1 unless exactly one shows as chosen.
    int selected(const std::string& row) {
        int chosen = -1, count = 0;
        for (int n = 0; n < 4; ++n) {
            auto* b = root->clip("tsk_mc." + row + "0" + std::to_string(n) + "_btn");
            bool on = b->currentFrame() == 3 && b->alpha == 1;
            bool off = b->currentFrame() == 1 && b->alpha == 0.8;
            if (on) chosen = n, ++count;
            else if (!off) return -1;
        }
        return count == 1 ? chosen : -1;
    }
    size_t count(const std::string& needle) {
        size_t n = 0;
        for (size_t p = log.str().find(needle); p != std::string::npos; p = log.str().find(needle, p + 1)) ++n;
        return n;
    }
};

}  // namespace

TEST_F(Settings, ANewBoxOpensWithItsSlideAndTopLevelsSelected) {
    auto* box = root->obj("tsk_mc");
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->visible);
    for (const char* row : {"yl", "ae", "se"}) EXPECT_EQ(selected(row), 3) << row;
    ASSERT_TRUE(click("tg_btn"));
    EXPECT_TRUE(box->visible);
    EXPECT_EQ(box->x, root->W() / 2);
    wait(1.1);
    EXPECT_EQ(box->y, 400);
    EXPECT_EQ(box->alpha, 1);
}

struct LevelCase {
    const char* button;
    const char* channel;
    double level;
};

TEST_F(Settings, EachRowMovesOnlyItsChannel) {
    std::vector<LevelCase> cases{{"yl01_btn", "bgm_mc", 0.3}, {"ae02_btn", "ae_mc", 0.6}, {"se00_btn", "se_mc", 0},
                                 {"yl00_btn", "bgm_mc", 0}, {"ae03_btn", "ae_mc", 1}};
    openBox();
    wait(1);  // the music of the new game has faded in
    for (auto& c : cases) {
        SCOPED_TRACE(c.button);
        double before[3] = {volume("bgm_mc"), volume("ae_mc"), volume("se_mc")};
        double dqyl = root->dqyl;
        ASSERT_TRUE(click(std::string("tsk_mc.") + c.button));
        EXPECT_EQ(selected(std::string(c.button).substr(0, 2)), c.button[3] - '0');
        bool music = std::string(c.channel) == "bgm_mc";
        EXPECT_EQ(root->dqyl, music ? c.level : dqyl);
        wait(0.5);
        EXPECT_NE(volume(c.channel), before[music ? 0 : std::string(c.channel) == "ae_mc" ? 1 : 2]);
        wait(0.6);
        int k = 0;
        for (const char* ch : {"bgm_mc", "ae_mc", "se_mc"}) {
            EXPECT_DOUBLE_EQ(volume(ch), ch == std::string(c.channel) ? c.level : before[k]) << ch;
            ++k;
        }
    }
}

TEST_F(Settings, TheNextMusicSwitchFadesInToTheChosenLevel) {
    openBox();
    ASSERT_TRUE(click("tsk_mc.yl01_btn"));
    ASSERT_TRUE(click("tsk_mc.yl01_btn"));  // the selected one again: nothing changes
    EXPECT_EQ(selected("yl"), 1);
    wait(1.1);
    root->BGM切换("自宅");
    wait(1.1);
    EXPECT_EQ(root->clip("bgm_mc")->currentLabel(), "自宅");
    EXPECT_DOUBLE_EQ(volume("bgm_mc"), 0.3);
}

TEST_F(Settings, ALevelChosenDuringAMusicSwitchLetsTheSwitchFinish) {
    openBox();
    wait(1);
    root->BGM切换("自宅");
    wait(0.2);
    ASSERT_TRUE(click("tsk_mc.yl01_btn"));
    EXPECT_DOUBLE_EQ(root->dqyl, 0.3);
    wait(1.2);
    EXPECT_EQ(root->clip("bgm_mc")->currentLabel(), "自宅");
    EXPECT_EQ(root->dqbgm, "自宅");
    EXPECT_DOUBLE_EQ(volume("bgm_mc"), 0.3);
}

TEST_F(Settings, ClosedBoxIsHiddenAndDeadAndReopeningBindsOnce) {
    openBox();
    ASSERT_TRUE(click("tsk_mc.qx_btn"));
    auto* box = root->obj("tsk_mc");
    wait(0.5);
    EXPECT_TRUE(box->visible);
    wait(0.6);
    EXPECT_FALSE(box->visible);
    EXPECT_FALSE(click("tsk_mc.yl00_btn"));
    EXPECT_FALSE(click("tsk_mc.close_btn"));
    EXPECT_DOUBLE_EQ(root->dqyl, 1);
    EXPECT_FALSE(stage.quitRequested());
    EXPECT_EQ(selected("yl"), 3);
    // Open twice (the second time while it is still sliding out): one click, one change, and the
    // pending hide of the first close leaves the box open.
    openBox();
    ASSERT_TRUE(click("tsk_mc.qx_btn"));
    wait(0.5);
    ASSERT_TRUE(click("tg_btn"));
    wait(1.1);
    EXPECT_TRUE(box->visible);
    size_t before = count("\"ev\":\"volume\"");
    ASSERT_TRUE(click("tsk_mc.se01_btn"));
    EXPECT_EQ(count("\"ev\":\"volume\""), before + 1);
    EXPECT_EQ(selected("se"), 1);
}

TEST_F(Settings, ANewBoxShowsTheLevelsInForce) {
    openBox();
    ASSERT_TRUE(click("tsk_mc.yl02_btn"));
    ASSERT_TRUE(click("tsk_mc.se00_btn"));
    wait(1.1);
    ASSERT_TRUE(click("tsk_mc.fh_btn"));
    ASSERT_EQ(root->currentLabel(), kTitle);
    EXPECT_FALSE(root->obj("tsk_mc")->visible);
    EXPECT_FALSE(root->typing());
    EXPECT_FALSE(stage.keys().has(eng::Ev::KeyUp, "空格按下01"));
    // A new game: a new box, showing 0.6, 1 and 0.
    newGameFromTitle("小红", "♂", 1);
    ASSERT_EQ(root->currentLabel(), kPlay);
    int boxes = 0;
    for (auto& c : root->children()) boxes += c->name == "tsk_mc";
    EXPECT_EQ(boxes, 1);  // the box of the earlier visit is gone
    EXPECT_EQ(selected("yl"), 2);
    EXPECT_EQ(selected("ae"), 3);
    EXPECT_EQ(selected("se"), 0);
    EXPECT_DOUBLE_EQ(root->dqyl, 0.6);
}

TEST_F(Settings, QuitEndsTheRunAtOnce) {
    openBox();
    ASSERT_TRUE(click("tsk_mc.close_btn"));
    EXPECT_TRUE(stage.quitRequested());
}
