// Floating tips, the confirm box, and the three sound channels as the mixer hears them.
#include "game_fixture.h"
#include "mixer_recorder.h"

using namespace game;
using namespace game::testing;

namespace {

// Starts a new game with a recorder as the stage's audio output, then calls the root's methods and
// steps the virtual clock to read the state at chosen moments. Tips and the confirm box are judged
// by position, alpha and handlers, sound by the recorder's log and last volumes. The recorder also
// hears the opening, so tests that compare the whole log clear it first.
class Popups : public GameFixture {
protected:
    MixerRecorder mixer;
    void SetUp() override {
        stage.audio = &mixer;
        GameFixture::SetUp();
        startNewGame();
        wait(2);
    }
    // The recorder is a member of this class and is destroyed before the base's stage, which must
    // not keep pointing at it.
    void TearDown() override { stage.audio = nullptr; }
    std::vector<eng::DisplayObject*> tips() {
        std::vector<eng::DisplayObject*> out;
        for (auto& c : root->children())
            if (c->name == "提示信息") out.push_back(c.get());
        return out;
    }
};

}  // namespace

TEST_F(Popups, TipRisesHoldsAndLeaves) {
    root->上浮提示("");
    auto* tip = tips().back();
    EXPECT_EQ(root->children().back().get() == tip || root->children().back().get() == root->sb_mc.get(), true);
    EXPECT_EQ(tip->x, 575);
    EXPECT_NEAR(tip->y, 707, 1e-9);
    EXPECT_NEAR(tip->alpha, 0.1, 1e-9);
    wait(1);
    EXPECT_NEAR(tip->y, 350, 1e-9);
    // 2.9 s in all; the next two waits read the tip at 3.5 s, on its way up, and at 4.1 s, gone.
    wait(1.9);
    EXPECT_NEAR(tip->y, 350, 1e-9) << "holds until 3 s";
    wait(0.6);
    EXPECT_LT(tip->y, 350);
    wait(0.6);
    EXPECT_TRUE(tips().empty()) << "hidden and let go after it has left";
}

TEST_F(Popups, ALongTipStaysOnItsPlate) {
    // One short line, the longest purchase on one longer plate, a line too wide for the stage
    // that wraps, and a notice of four lines that needs the plate to grow.
    for (const char* text : {"此栏暂无数据！！", "花费2388软妹币购买了心形吊坠!,似乎有未知的能力增加了！！",
                             "花费2388软妹币购买了心形吊坠!,似乎有未知的能力增加了！！花费2388软妹币购买了心形吊坠!,似乎有未知的能力增加了！！",
                             "有存档无法读取，已原样保留；\n相应的栏位显示为“存档损坏”。\n存档正被另一个程序使用：\n本次的进度只存在内存里，退出后不会保留。"}) {
        root->上浮提示(text);
        auto* tip = tips().back();
        auto* field = tip->get<eng::TextField>("ts_txt");
        auto* plate = tip->get<eng::Clip>("plate");
        // Measured from the tip's own origin: 70 is the plate's unscaled height and, on the next
        // line, the width of its right end piece.
        double top = plate->y, bottom = top + 70 * plate->scaleY;
        double left = plate->x, right = left + plate->child("right")->x + 70;
        EXPECT_GE(field->y, top) << text;
        EXPECT_LE(field->y + field->h, bottom) << text;
        EXPECT_NEAR(field->y + field->h / 2, 1, 1e-9) << "centred on the plate: " << text;
        EXPECT_GE(field->x, left + 50) << "clear of the left star: " << text;
        EXPECT_LE(field->x + field->w, right - 50) << "clear of the right star: " << text;
        EXPECT_NEAR(left + right, 0, 1e-9) << "the plate is centred on the tip: " << text;
        EXPECT_LE(right - left, 1150) << "the plate stays on the stage: " << text;
    }
}

TEST_F(Popups, TipsDoNotWaitForEachOther) {
    root->上浮提示("一");
    wait(1);
    root->上浮提示("二");
    wait(1);
    root->上浮提示("三");
    EXPECT_EQ(tips().size(), 3u);
    auto order = tips();
    EXPECT_EQ(order[2]->get<eng::TextField>("ts_txt")->text, "三") << "the later tip is drawn above";
    wait(1.5);  // 3.5 s after the first: it is on its way out, the second still holds
    EXPECT_LT(order[0]->y, 300);
    EXPECT_NEAR(order[1]->y, 350, 1e-9);
    // 5.6 s after the first tip: the first two are 5.6 and 4.6 s old and gone, the third is 3.6 s
    // old and still there.
    wait(2.1);
    EXPECT_EQ(tips().size(), 1u);
}

TEST_F(Popups, ConfirmBoxHoldsOnePairAndAnswersOnce) {
    int yes = 0, no = 0;
    root->askConfirm("要走了吗？", [&] { ++yes; }, [&] { ++no; }, false, false);
    wait(0.7);
    ASSERT_TRUE(click("qrk_mc.qx_btn"));  // answered before the slide-in ends
    wait(1.5);
    EXPECT_EQ(root->obj("qrk_mc")->y, 1000);
    EXPECT_EQ(root->obj("qrk_mc")->alpha, 0);
    root->askConfirm("真的要走了吗？", [&] { ++yes; }, [&] { ++no; }, false, false);
    // This question replaces the pair of the one before, still unanswered; had both pairs stayed,
    // one click on qr_btn would have made yes 2.
    root->askConfirm("真的真的要走了吗？", [&] { ++yes; }, [&] { ++no; }, false, false);
    wait(1);
    click("qrk_mc.qr_btn");
    click("qrk_mc.qr_btn");
    click("qrk_mc.qx_btn");
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(no, 1);
    EXPECT_FALSE(root->obj("qrk_mc.qr_btn")->hasAny(eng::Ev::Click));
    EXPECT_FALSE(root->obj("qrk_mc.qx_btn")->hasAny(eng::Ev::Click));
}

TEST_F(Popups, MusicCrossFadesAndOnlyTheLastSwitchPlays) {
    mixer.log.clear();
    root->BGM切换("自宅");
    wait(0.2);
    root->BGM切换("商店");
    EXPECT_EQ(root->dqbgm, "商店");
    // 0.65 s after the first switch and 0.45 s after the second: a switch plays between 0.45 and
    // 0.55 s, so the first would have been heard by now.
    wait(0.45);
    EXPECT_TRUE(mixer.log.empty()) << "the first switch's fade-out was cancelled";
    wait(0.1);
    EXPECT_EQ(mixer.log, (std::vector<std::string>{"0 play 商店"}));
    wait(0.5);
    EXPECT_NEAR(mixer.volume[0], 1, 1e-9);
    // Switching to the same music restarts it after its fade.
    root->BGM切换("商店");
    wait(1);
    EXPECT_EQ(mixer.log.size(), 2u);
}

TEST_F(Popups, MusicLevelZeroStaysSilent) {
    root->dqyl = 0;
    root->BGM切换("自宅");
    // Sampled in steps, since a fade-in that rose and fell back to 0 would pass a single check at
    // the end.
    for (int k = 0; k < 10; ++k) {
        wait(0.1);
        if (mixer.playing[0] == "自宅") {
            EXPECT_EQ(mixer.volume[0], 0);
        }
    }
    // Shows that the track did change, without which the loop would have compared nothing.
    EXPECT_EQ(mixer.playing[0], "自宅");
    EXPECT_EQ(mixer.volume[0], 0);
}

TEST_F(Popups, AnEffectCutsTheOneBeforeAndRepeatsFromTheStart) {
    mixer.log.clear();
    root->音效("打击");
    root->音效("打击");
    root->配音("tstr_嘿嘿");
    // No time passes between the calls, so effects and voice go out at once, with no fade; the
    // recorder logs plays, not stops.
    EXPECT_EQ(mixer.log, (std::vector<std::string>{"1 play 打击", "1 play 打击", "2 play tstr_嘿嘿"}));
    EXPECT_EQ(mixer.playing[1], "打击");
}
