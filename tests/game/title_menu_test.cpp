// The title menu: the slide-in, the pointer, opening and closing a panel, quitting.
#include "title_fixture.h"

using namespace game;
using namespace game::testing;

namespace {
class TitleMenu : public TitleFixture {};

// One menu row: its object name, the y where it comes to rest, and the y of the pointer beside it,
// which is 4 less.
struct RowCase {
    const char* row;
    double restY, pointerY;
};
// Listed in order of arrival. The slide-in test derives each row's time from its index here, so
// the order matters.
const RowCase kRows[] = {{"start_btn", 228, 224}, {"jzjd_btn", 328, 324}, {"jsjj_btn", 428, 424},
                         {"zzxg_btn", 528, 524},  {"yxcz_btn", 628, 624}, {"tcyx_btn", 728, 724}};
}  // namespace

TEST_F(TitleMenu, RowsArriveOneAfterAnother) {
    const double t0 = entered;
    for (auto& r : kRows) EXPECT_GE(root->obj(r.row)->y, 900) << r.row << " starts below the stage";
    EXPECT_FALSE(shown("ants_mc"));
    // Row k comes to rest 0.5 s x (k + 1) after entry, the last at 3 s; only then the pointer shows.
    for (int k = 0; k < 6; ++k) {
        // Samples 40 ms before and 10 ms after each arrival. For the first row that is 460 and 510
        // ms, for the last 2960 and 3010 ms. Times count from entry, so the steps do not add up
        // errors.
        stage.advanceTo(t0 + 500 * (k + 1) - 40);
        EXPECT_NE(root->obj(kRows[k].row)->y, kRows[k].restY) << kRows[k].row << " is still on its way";
        if (k + 1 < 6) {
            EXPECT_GE(root->obj(kRows[k + 1].row)->y, 900) << kRows[k + 1].row << " waits its turn";
        }
        stage.advanceTo(t0 + 500 * (k + 1) + 10);
        EXPECT_DOUBLE_EQ(root->obj(kRows[k].row)->y, kRows[k].restY) << kRows[k].row;
        // True for the last row only, so the pointer may not show early.
        EXPECT_EQ(shown("ants_mc"), k == 5);
    }
}

TEST_F(TitleMenu, ClicksAndHoverDuringTheSlideInDoNothing) {
    // The fifth row rests at 2.5 s and the sixth at 3 s, so 2.6 s falls between them.
    wait(2.6);  // all but the quit row have arrived
    double pointerY = root->obj("ants_mc")->y;
    pointAt("yxcz_btn");
    wait(0.3);
    EXPECT_EQ(root->obj("ants_mc")->y, pointerY) << "hover does not move the pointer";
    EXPECT_FALSE(click("jsjj_btn"));
    EXPECT_FALSE(click("start_btn"));
    // Guards the test itself: 2.6 s and 0.3 s make 2.9 s, so the refused clicks did fall inside
    // the slide-in.
    EXPECT_LT(stage.now() - entered, 3000) << "still within the slide-in";
    // Long enough for the slide-in to end and for a click that had been stored up to carry out its
    // 1 s artwork move.
    wait(2);
    EXPECT_EQ(root->currentLabel(), kTitle) << "start clicked early did not start the game";
    EXPECT_FALSE(shown("jsjj_mc"));
    EXPECT_EQ(frame("chuyin_mc"), 1);
    EXPECT_TRUE(shown("ants_mc"));
    for (auto& r : kRows) EXPECT_TRUE(shown(r.row));
}

TEST_F(TitleMenu, PointerFollowsTheHoveredRow) {
    wait(3.05);
    for (auto& r : kRows) {
        pointAt(r.row);
        // Enough for the pointer's move to finish; the 0.05 s used further down is short enough to
        // interrupt it.
        wait(0.25);
        EXPECT_DOUBLE_EQ(root->obj("ants_mc")->y, r.pointerY) << r.row;
    }
    // A new hover takes over a move still running.
    pointAt("start_btn");
    wait(0.05);
    pointAt("zzxg_btn");
    wait(0.25);
    EXPECT_DOUBLE_EQ(root->obj("ants_mc")->y, 524);
}

TEST_F(TitleMenu, PanelOpensAfterTheArtworkMoveAndBackBringsTheMenu) {
    struct Case {
        const char* row;
        const char* panel;
        double entry;
    };
    for (Case c : {Case{"jsjj_btn", "jsjj_mc", kRosterEntry}, Case{"zzxg_btn", "zzxg_mc", kProductionEntry},
                   Case{"yxcz_btn", "yxcz_mc", kHelpEntry}}) {
        SCOPED_TRACE(c.panel);
        wait(3.1);
        ASSERT_TRUE(click(c.row));
        // The menu goes at the click itself, before any time has passed.
        EXPECT_FALSE(shown("start_btn"));
        EXPECT_FALSE(shown("ants_mc"));
        wait(0.95);
        EXPECT_FALSE(shown(c.panel)) << "the artwork moves first";
        wait(0.1);
        EXPECT_EQ(frame("chuyin_mc"), 60);
        EXPECT_TRUE(shown(c.panel));
        std::string back = std::string(c.panel) + ".exit_btn";
        // This brings the time since the click to 0.1 s before the entry ends: 3.7 s of 3.8 s for
        // the roster. The wait after the refused click covers the rest.
        wait(c.entry - 0.15);
        EXPECT_FALSE(shown(back)) << "no way out during the entry";
        EXPECT_FALSE(click(back));
        wait(0.1);
        ASSERT_TRUE(shown(back));
        ASSERT_TRUE(click(back));
        // Closing runs in two steps: the panel goes at once, but the rows return only when the
        // artwork is back at frame 1, about 1 s later.
        EXPECT_FALSE(shown(c.panel));
        EXPECT_FALSE(shown("start_btn")) << "the menu waits for the artwork";
        wait(1.05);
        EXPECT_EQ(frame("chuyin_mc"), 1);
        for (auto& r : kRows) EXPECT_TRUE(shown(r.row));
        // The rows respond again at once; re-entering the title starts the next case afresh.
        pointAt("tcyx_btn");
        wait(0.25);
        EXPECT_DOUBLE_EQ(root->obj("ants_mc")->y, 724);
        // Going through the logo makes the title start anew, so the 3.1 s wait at the top of the
        // loop again covers a whole slide-in.
        root->goScreen(kLogo);
        root->goScreen(kTitle);
    }
}

TEST_F(TitleMenu, StartGoesToCreationAfterTheArtworkMove) {
    wait(3.1);
    ASSERT_TRUE(click("start_btn"));
    // The artwork move takes 1 s: at 0.9 s the title still shows, at 1.05 s the creation screen
    // does.
    wait(0.9);
    EXPECT_EQ(root->currentLabel(), kTitle);
    wait(0.15);
    EXPECT_EQ(root->currentLabel(), kCreation);
}

TEST_F(TitleMenu, QuitAsksTheStageToQuitAtOnce) {
    wait(3.1);
    EXPECT_FALSE(stage.quitRequested());
    ASSERT_TRUE(click("tcyx_btn"));
    // No wait after the click: the request must be there already, without an artwork move first.
    EXPECT_TRUE(stage.quitRequested());
}

TEST_F(TitleMenu, ArtworkLayersMoveWithTheFrame) {
    auto* art = root->clip("chuyin_mc");
    double x1 = art->x, stars1 = root->obj("chuyin_mc.chuyin_stars")->y;
    // No time passes between the jump and the checks, so the layers must follow the frame number,
    // not the clock. Returning to frame 1 has to give back the same x.
    art->gotoAndStop(60);
    EXPECT_LT(art->x, x1 - 50);
    EXPECT_LT(art->scaleX, 1);
    EXPECT_NE(root->obj("chuyin_mc.chuyin_stars")->y, stars1);
    art->gotoAndStop(1);
    EXPECT_DOUBLE_EQ(art->x, x1);
}
