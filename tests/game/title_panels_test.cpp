// The roster, help and production panels of the title.
#include "shell/game_version.h"
#include "title_fixture.h"

using namespace game;
using namespace game::testing;

namespace {
class TitlePanels : public TitleFixture {
protected:
    // Clicks a control of the open panel and waits for the entry it starts to end.
    void page(const std::string& path, double entry) {
        // A failed ASSERT in a helper returns from the helper alone; the calling test goes on to
        // its own checks.
        ASSERT_TRUE(click(path)) << path;
        wait(entry + 0.05);
    }
    // Joins the names of the visible portraits. Comparing the result with a single name therefore
    // also proves that no second portrait is showing.
    std::string shownPortrait() {
        std::string out;
        for (auto& c : root->obj("jsjj_mc.lh_mc")->children())
            if (c->visible) out += c->name;
        return out;
    }
};
}  // namespace

TEST_F(TitlePanels, RosterFillsFromTheTableAndWrapsBothWays) {
    open("jsjj_btn", kRosterEntry);
    EXPECT_EQ(text("jsjj_mc.mz_txt"), "夏若晴");
    EXPECT_EQ(text("jsjj_mc.xb_txt"), "♀");
    EXPECT_EQ(text("jsjj_mc.zy_txt"), "前台接待");
    EXPECT_EQ(shownPortrait(), "rcpn_mc");
    for (const char* c : {"lhz_btn", "lhy_btn", "fyz_btn", "fyy_btn", "exit_btn"})
        EXPECT_TRUE(shown(std::string("jsjj_mc.") + c)) << c;

    // One step back from entry 0 lands on 6, the last of seven; one step forward from there
    // returns to 0.
    page("jsjj_mc.fyz_btn", kRosterEntry);  // back from the first entry
    EXPECT_EQ(roster().dqy, 6);
    EXPECT_EQ(text("jsjj_mc.mz_txt"), "陆振声");
    EXPECT_EQ(text("jsjj_mc.zy_txt"), "总经理");
    EXPECT_EQ(shownPortrait(), "boss_mc");
    page("jsjj_mc.fyy_btn", kRosterEntry);  // forward from the CEO
    EXPECT_EQ(roster().dqy, 0);
    EXPECT_EQ(shownPortrait(), "rcpn_mc");
    page("jsjj_mc.fyy_btn", kRosterEntry);
    EXPECT_EQ(roster().dqy, 1);
    EXPECT_EQ(shownPortrait(), "ldpl_mc");
}

TEST_F(TitlePanels, PageTurnReplaysTheEntryWithItsControlsHidden) {
    open("jsjj_btn", kRosterEntry);
    ASSERT_TRUE(click("jsjj_mc.fyy_btn"));
    // Checked right after the click with no time passed: the panel's background is already turned
    // to the start of its entry.
    EXPECT_EQ(root->obj("jsjj_mc.zzbg_mc")->rotation, -180);
    EXPECT_FALSE(shown("jsjj_mc.fyy_btn"));
    EXPECT_FALSE(shown("jsjj_mc.lh_mc")) << "the picture waits off stage for its slide";
    EXPECT_FALSE(click("jsjj_mc.exit_btn"));
    EXPECT_FALSE(click("jsjj_mc.fyy_btn")) << "no second turn during the entry";
    // 2.7 s into an entry of 2.8 s the controls are still hidden; the next wait passes the end at
    // 2.85 s.
    wait(kRosterEntry - 0.1);
    EXPECT_FALSE(shown("jsjj_mc.exit_btn"));
    wait(0.15);
    // 1 and not 2: the second click on the arrow, made during the entry, was dropped and not kept
    // for later.
    EXPECT_EQ(roster().dqy, 1);
    EXPECT_TRUE(shown("jsjj_mc.exit_btn"));
    // Every slide has arrived at its end x.
    struct End {
        const char* field;
        double x;
    };
    // These x values are relative to the panel, not the stage. The comparison allows no visible
    // remainder, so a slide has to end on its target and not merely near it.
    for (End e : {End{"mz_txt", 55}, End{"xb_txt", 363}, End{"zy_txt", 473}, End{"wb_txt", 55}, End{"lh_mc", 386}})
        EXPECT_DOUBLE_EQ(root->obj(std::string("jsjj_mc.") + e.field)->x, e.x) << e.field;
    EXPECT_DOUBLE_EQ(root->obj("jsjj_mc.zzbg_mc")->rotation, 0);
    EXPECT_DOUBLE_EQ(root->obj("jsjj_mc.zzbg_mc")->alpha, 1);
}

TEST_F(TitlePanels, PortraitPoseMovesOneFramePerClickAndIsKeptAcrossEntries) {
    open("jsjj_btn", kRosterEntry);
    const std::string rcpn = "jsjj_mc.lh_mc.rcpn_mc";
    EXPECT_EQ(frame(rcpn), 1);
    ASSERT_TRUE(click("jsjj_mc.lhy_btn"));
    EXPECT_EQ(frame(rcpn), 2);
    ASSERT_TRUE(click("jsjj_mc.lhy_btn"));
    EXPECT_EQ(frame(rcpn), 3);
    // The arrow still takes the click at the last pose, so the click succeeds while the frame
    // stays at 3.
    ASSERT_TRUE(click("jsjj_mc.lhy_btn"));
    EXPECT_EQ(frame(rcpn), 3) << "stops at the last pose";

    page("jsjj_mc.fyy_btn", kRosterEntry);
    EXPECT_EQ(frame("jsjj_mc.lh_mc.ldpl_mc"), 1);
    ASSERT_TRUE(click("jsjj_mc.lhy_btn"));
    EXPECT_EQ(frame("jsjj_mc.lh_mc.ldpl_mc"), 2) << "the arrows act on the portrait shown";
    page("jsjj_mc.fyz_btn", kRosterEntry);
    EXPECT_EQ(frame(rcpn), 3) << "the receptionist kept her pose";
    // From pose 3 the clicks lead to 2, then 1, and the third stays at 1, so the poses do not wrap
    // at the low end either.
    for (int expect : {2, 1, 1}) {
        ASSERT_TRUE(click("jsjj_mc.lhz_btn"));
        EXPECT_EQ(frame(rcpn), expect);
    }
    // Stepping the receptionist back left the other portrait's pose alone: each portrait holds its
    // own frame.
    EXPECT_EQ(frame("jsjj_mc.lh_mc.ldpl_mc"), 2);
}

TEST_F(TitlePanels, HelpArrowsHideAtTheEndsWithoutWrapping) {
    open("yxcz_btn", kHelpEntry);
    EXPECT_EQ(text("yxcz_mc.mz_txt"), "1.角色性别");
    EXPECT_FALSE(shown("yxcz_mc.fyz_btn"));
    EXPECT_TRUE(shown("yxcz_mc.fyy_btn"));
    // Six pages, 0 to 5. At each one the page index, the picture's label and both arrows have to
    // agree; the forward arrow goes at 5.
    for (int k = 1; k <= 5; ++k) {
        page("yxcz_mc.fyy_btn", kHelpEntry);
        EXPECT_EQ(help().dqy, k);
        EXPECT_EQ(root->clip("yxcz_mc.lh_mc")->currentLabel(), kHelpLabels[k]);
        EXPECT_TRUE(shown("yxcz_mc.fyz_btn")) << k;
        EXPECT_EQ(shown("yxcz_mc.fyy_btn"), k < 5) << k;
    }
    EXPECT_EQ(text("yxcz_mc.mz_txt"), "6.进度存储");
    EXPECT_FALSE(click("yxcz_mc.fyy_btn"));
    // Waits a full entry, so a page turn wrongly started by the refused click would have time to
    // show.
    wait(kHelpEntry);
    EXPECT_EQ(help().dqy, 5) << "no wrap past the last page";
    // The same walk backwards: the forward arrow returns as soon as page 5 is left, and the back
    // arrow goes at 0.
    for (int k = 4; k >= 0; --k) {
        page("yxcz_mc.fyz_btn", kHelpEntry);
        EXPECT_EQ(help().dqy, k);
        EXPECT_EQ(shown("yxcz_mc.fyz_btn"), k > 0) << k;
        EXPECT_TRUE(shown("yxcz_mc.fyy_btn")) << k;
    }
    EXPECT_EQ(root->clip("yxcz_mc.lh_mc")->currentLabel(), "角色性别");
}

TEST_F(TitlePanels, ReopeningShowsTheEntryLastShown) {
    open("jsjj_btn", kRosterEntry);
    page("jsjj_mc.fyy_btn", kRosterEntry);
    page("jsjj_mc.fyy_btn", kRosterEntry);
    ASSERT_TRUE(click("jsjj_mc.exit_btn"));
    wait(1.05);
    // Clicked directly instead of through open(): the rows do not slide in again after a panel
    // closes, so 1.05 s for the artwork's return is enough.
    ASSERT_TRUE(click("jsjj_btn"));
    wait(1 + kRosterEntry + 0.05);
    EXPECT_EQ(roster().dqy, 2);
    EXPECT_EQ(text("jsjj_mc.mz_txt"), "唐小乐");
    EXPECT_EQ(shownPortrait(), "tstr_mc");
    ASSERT_TRUE(click("jsjj_mc.exit_btn"));
    wait(1.05);

    ASSERT_TRUE(click("yxcz_btn"));
    wait(1 + kHelpEntry + 0.05);
    page("yxcz_mc.fyy_btn", kHelpEntry);
    page("yxcz_mc.fyy_btn", kHelpEntry);
    page("yxcz_mc.fyy_btn", kHelpEntry);
    ASSERT_TRUE(click("yxcz_mc.exit_btn"));
    wait(1.05);
    ASSERT_TRUE(click("yxcz_btn"));
    wait(1 + kHelpEntry + 0.05);
    // Three turns from page 0 give index 3, whose heading is numbered 4, since the headings count
    // from 1.
    EXPECT_EQ(help().dqy, 3);
    EXPECT_EQ(text("yxcz_mc.mz_txt"), "4.路线选择");
    EXPECT_EQ(root->clip("yxcz_mc.lh_mc")->currentLabel(), "路线选择");
    EXPECT_TRUE(shown("yxcz_mc.fyz_btn"));
    EXPECT_TRUE(shown("yxcz_mc.fyy_btn"));

    // A new visit to the title starts the panels over.
    root->goScreen(kLogo);
    root->goScreen(kTitle);
    // The kept page lasts as long as the visit to the title: closing a panel preserves it, leaving
    // the screen resets it.
    EXPECT_EQ(roster().dqy, 0);
    EXPECT_EQ(help().dqy, 0);
}

TEST_F(TitlePanels, ProductionShowsItsSecondPictureWhileThePointerIsOnThePicture) {
    open("zzxg_btn", kProductionEntry);
    EXPECT_EQ(text("zzxg_mc.mz_txt"), "Orrowen");
    EXPECT_EQ(text("zzxg_mc.zy_txt"), "青柠社 出品");
    // Compared with shownVersion() and not with a fixed string, so a new version number does not
    // break the test.
    EXPECT_EQ(text("zzxg_mc.xb_txt"), std::string("v") + shownVersion()) << "the version the game was built as";
    EXPECT_FALSE(shown("zzxg_mc.fyz_btn"));
    EXPECT_FALSE(shown("zzxg_mc.fyy_btn"));
    EXPECT_FALSE(shown("zzxg_mc.kb_mc"));
    pointAt("zzxg_mc.lh_mc");
    EXPECT_TRUE(shown("zzxg_mc.kb_mc"));
    wait(0.5);
    EXPECT_TRUE(shown("zzxg_mc.kb_mc")) << "it stays while the pointer rests there";
    // The exit button lies off the picture, and pointing at it hides the second picture with no
    // wait.
    pointAt("zzxg_mc.exit_btn");
    EXPECT_FALSE(shown("zzxg_mc.kb_mc"));
}

TEST_F(TitlePanels, ArrowsBobTenPixelsOutwards) {
    // Read at entry, before any swing, so these are the home positions. The panel is never opened
    // here: the arrows sway while it is hidden.
    double fyz = root->obj("jsjj_mc.fyz_btn")->x, lhy = root->obj("jsjj_mc.lhy_btn")->x;
    // They start when the title shows; each swing takes 1 s.
    stage.advanceTo(entered + 1000);
    EXPECT_NEAR(root->obj("jsjj_mc.fyz_btn")->x, fyz - 10, 0.01);
    EXPECT_NEAR(root->obj("jsjj_mc.lhy_btn")->x, lhy + 10, 0.01);
    stage.advanceTo(entered + 2000);
    EXPECT_NEAR(root->obj("jsjj_mc.fyz_btn")->x, fyz, 0.01);
    EXPECT_NEAR(root->obj("jsjj_mc.lhy_btn")->x, lhy, 0.01);
    // A swing out and back takes 2 s, so 12 s is six full rounds and the arrow must be home again.
    stage.advanceTo(entered + 12000);
    EXPECT_NEAR(root->obj("jsjj_mc.fyz_btn")->x, fyz, 0.01) << "and on without drifting";
}

// The arrows sway, but what takes the pointer stays still: the whole width an arrow sways over, at
// every moment of the swing, and nothing beyond it.
TEST_F(TitlePanels, SwayingArrowsTakeThePointerOverTheirWholeSwing) {
    open("jsjj_btn", kRosterEntry);
    struct Arrow {
        const char* path;
        // Home x inside the panel, width, and the signed distance of the sway: negative to the
        // left, positive to the right.
        double home, size, sway;
    } arrows[] = {{"jsjj_mc.fyz_btn", 850, 56, -10}, {"jsjj_mc.fyy_btn", 920, 56, 10},
                  {"jsjj_mc.lhz_btn", 404, 44, -10}, {"jsjj_mc.lhy_btn", 744, 44, 10}};
    // Without this the hit checks would also pass on arrows that never move. One sample more than
    // 1 pixel from home is enough.
    bool swayed = false;
    // Nine steps of 0.25 s cover 2.25 s, a little more than one full swing out and back.
    for (int step = 0; step < 9; ++step) {
        wait(0.25);
        for (auto& a : arrows) {
            auto* o = root->obj(a.path);
            swayed = swayed || std::abs(o->x - a.home) > 1;
            // 75 and 70 are the panel's place on the stage. The area is widened on the side the
            // arrow sways to: for fyz_btn left is 75 + 850 - 10 = 915 and right is 915 + 56 + 10 =
            // 981.
            double left = 75 + a.home + std::min(0.0, a.sway), right = left + a.size + std::abs(a.sway);
            double y = 70 + o->y + a.size / 2;
            for (double x : {left + 0.5, (left + right) / 2, right - 0.5})
                EXPECT_EQ(stage.hitTest(x, y), o) << a.path << " at x " << x << ", arrow at " << o->x;
            // 1.5 pixels beyond either edge the arrow must no longer be hit, so the area may not
            // be simply made larger.
            EXPECT_NE(stage.hitTest(left - 1.5, y), o) << a.path;
            EXPECT_NE(stage.hitTest(right + 1.5, y), o) << a.path;
        }
    }
    EXPECT_TRUE(swayed) << "the pictures still sway";
}

// The two kinds of arrows say what they do; the pose label counts the poses of the portrait shown.
TEST_F(TitlePanels, RosterArrowsAreLabelled) {
    // Done step by step instead of with open(), which would wait past the entry: 1.1 s after the
    // click the panel is 0.1 s into it, and the labels must still be hidden.
    wait(3.1);
    ASSERT_TRUE(click("jsjj_btn"));
    wait(1.1);
    EXPECT_FALSE(root->obj("jsjj_mc.fy_txt")->visible) << "hidden with the controls while the panel enters";
    EXPECT_FALSE(root->obj("jsjj_mc.lhzs_mc")->visible);
    wait(kRosterEntry);
    EXPECT_TRUE(root->obj("jsjj_mc.fy_txt")->visible);
    EXPECT_EQ(text("jsjj_mc.fy_txt"), "切换角色");
    EXPECT_EQ(text("jsjj_mc.lhzs_mc.wb_txt"), "姿势 1 / 3");
    ASSERT_TRUE(click("jsjj_mc.lhy_btn"));
    // The label follows a pose click at once, with no wait.
    EXPECT_EQ(text("jsjj_mc.lhzs_mc.wb_txt"), "姿势 2 / 3");
    page("jsjj_mc.fyy_btn", kRosterEntry);
    EXPECT_EQ(text("jsjj_mc.lhzs_mc.wb_txt"), "姿势 1 / 3") << "the next person's own pose";
    page("jsjj_mc.fyz_btn", kRosterEntry);
    // The receptionist's pose was kept while the other portrait showed, and the label is filled
    // from it again on return.
    EXPECT_EQ(text("jsjj_mc.lhzs_mc.wb_txt"), "姿势 2 / 3");
    // Neither label takes the pointer from what lies under it.
    EXPECT_NE(stage.hitTest(75 + 913, 70 + 459), root->obj("jsjj_mc.fy_txt"));
    auto* pose = stage.hitTest(75 + 602, 70 + 683);
    // The hit may be nothing at all, hence the null check. contains covers the parts inside the
    // label as well, such as its text.
    EXPECT_FALSE(pose && root->obj("jsjj_mc.lhzs_mc")->contains(pose));
}
