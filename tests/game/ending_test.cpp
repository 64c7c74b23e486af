// The ending: thirteen slideshow steps, the staff roll's timing and columns, every row shown, the
// caption's timing, the final affinities, nothing to click before the closing words, the way back
// to the logo, and a second ending in one run.
#include <regex>

#include "game_fixture.h"

using namespace game;
using namespace game::testing;

namespace {

class Ending : public GameFixture {
protected:
    double t0 = 0;  // ms, when the ending screen was entered

    void SetUp() override {
        GameFixture::SetUp();
        startNewGame();
    }
    void enter() {
        root->游戏结束();
        wait(3);
        ASSERT_EQ(root->currentLabel(), kEnding);
        t0 = stage.now();
    }
    void at(double seconds) { stage.advanceTo(t0 + seconds * 1000); }
    // Seconds after entry at which each event of this kind was traced, with its text.
    std::vector<std::pair<double, std::string>> traced(const std::string& ev, size_t from = 0) {
        std::vector<std::pair<double, std::string>> out;
        static const std::regex re("\\{\"t\":([0-9.]+),\"ev\":\"([a-z]+)\"(.*)\\}");
        std::istringstream in(log.str().substr(from));
        std::string line;
        std::smatch m;
        while (std::getline(in, line))
            if (std::regex_match(line, m, re) && m[2] == ev) out.push_back({std::stod(m[1]) - t0 / 1000, m[3]});
        return out;
    }
    // The staff-roll lines on the stage now, by text.
    std::vector<eng::DisplayObject*> lines(const std::string& text) {
        std::vector<eng::DisplayObject*> out;
        for (auto& c : root->children())
            if (c->name == "提示信息")
                if (auto* t = c->get<eng::TextField>("ts_txt"); t && t->text == text) out.push_back(c.get());
        return out;
    }
    bool anyLineWithText(const std::string& text) { return !lines(text).empty(); }
};

}  // namespace

TEST_F(Ending, SlideshowMakesThirteenTransitionsAndRestsOnTheLast) {
    enter();
    auto* show = root->clip("pmd_mc");
    auto* cover = root->obj("pmd_mc.bg_mc");
    EXPECT_EQ(show->currentFrame(), 1);
    at(2);
    EXPECT_DOUBLE_EQ(show->alpha, 1);
    at(10);  // the second step: cover up over 2 s, then frame 2
    EXPECT_TRUE(cover->visible);
    at(11.99);
    EXPECT_EQ(show->currentFrame(), 1);
    at(12.01);
    EXPECT_EQ(show->currentFrame(), 2);
    at(14.1);
    EXPECT_FALSE(cover->visible);
    at(100);
    auto steps = traced("slideshow");
    ASSERT_EQ(steps.size(), 13u);
    for (size_t k = 0; k < steps.size(); ++k) EXPECT_NEAR(steps[k].first, 5.0 * (k + 1), 0.001) << k;
    EXPECT_EQ(show->currentFrame(), 13);
    EXPECT_FALSE(cover->visible);
    EXPECT_FALSE(root->edsj->running());
}

TEST_F(Ending, StaffRollIssuesEveryRowOnTimeInItsColumns) {
    enter();
    EXPECT_EQ(root->edsz.size(), 43u);
    at(1.4 * 3);  // row 3, "系统：", has two columns
    auto left = lines("系统："), right = lines("橘子汽水");
    ASSERT_EQ(left.size(), 1u);
    ASSERT_EQ(right.size(), 1u);
    // The roll has its column right of the framed picture: a role ends and its name starts a
    // gutter each side of the column's middle, where one-line rows are centred.
    auto* show = root->obj("pmd_mc");
    double pictureRight = show->x + root->W() * show->scaleX;
    EXPECT_GT(left[0]->x, pictureRight);
    EXPECT_LT(left[0]->x, right[0]->x);
    EXPECT_EQ(left[0]->y, 1060);
    EXPECT_DOUBLE_EQ(lines("制作成员")[0]->x, (left[0]->x + right[0]->x) / 2);
    const double nameX = right[0]->x;
    at(1.4 * 3 + 10);
    EXPECT_TRUE(lines("系统：").empty());  // gone once above the top edge
    at(1.4 * 26);  // row 26 has only a right column
    ASSERT_EQ(lines("熬夜冠军").size(), 1u);
    EXPECT_DOUBLE_EQ(lines("熬夜冠军")[0]->x, nameX);
    EXPECT_FALSE(anyLineWithText(""));
    at(1.4 * 42 + 0.5);  // the row before last is on the stage and rising
    auto v2 = lines("v2.0版 END");
    ASSERT_EQ(v2.size(), 1u);
    EXPECT_TRUE(v2[0]->visible);
    EXPECT_LT(v2[0]->y, 1060);
    at(80);
    auto rows = traced("credits");
    std::vector<double> times;
    for (auto& [t, fields] : rows)
        if (fields.find("\"row\":") != std::string::npos) times.push_back(t);
    ASSERT_EQ(times.size(), 43u);
    for (size_t k = 0; k < times.size(); ++k) EXPECT_NEAR(times[k], 1.4 * (k + 1), 0.001) << k;
    EXPECT_NE(rows[41].second.find("v2.0版 END"), std::string::npos);
}

TEST_F(Ending, CaptionRisesAfterTheLastButOneRowThenTheClosingWords) {
    root->rcpn = 7;
    root->ldpl = -3;
    root->plnr = 0;
    root->tstr = 12;
    root->artr = -1;
    root->boss = 2;
    enter();
    // The readout shows the counters as they stood on entry, negative ones with their sign.
    std::map<std::string, std::string> want{{"rcpn", "7"}, {"ldpl", "-3"}, {"plnr", "0"}, {"tstr", "12"}, {"artr", "-1"}, {"boss", "2"}};
    for (auto& [key, value] : want) EXPECT_EQ(text("hgd_mc." + key + "_txt"), value) << key;
    root->rcpn = 99;
    at(58.7);
    EXPECT_FALSE(anyLineWithText("THANK YOU!"));
    at(58.81);
    auto caption = lines("THANK YOU!");
    ASSERT_EQ(caption.size(), 1u);
    auto* show = root->obj("pmd_mc");
    EXPECT_GT(caption[0]->x, show->x + root->W() * show->scaleX);  // in the roll's column
    at(60.3);
    EXPECT_TRUE(anyLineWithText("感谢体验试玩"));
    at(61.79);
    EXPECT_EQ(caption[0]->y, 1060);  // waits below while the last row rises past it
    at(66);
    EXPECT_LT(caption[0]->y, 1060);
    EXPECT_GT(caption[0]->y, root->H() / 2);
    EXPECT_FALSE(root->obj("dhk_mc")->visible);
    EXPECT_FALSE(root->obj("hgd_mc")->visible) << "the readout waits out of sight";
    at(71.81);
    EXPECT_FALSE(anyLineWithText("THANK YOU!"));
    EXPECT_TRUE(root->sb_mc->visible);
    EXPECT_TRUE(root->obj("dhk_mc")->visible);
    EXPECT_EQ(text("dhk_mc.wb_txt"), "请继续关注后续更新版本！谢谢支持！");
    auto* qr = root->obj("qr_btn");
    EXPECT_TRUE(qr->visible);
    EXPECT_EQ(qr->x, root->W() - 100);
    at(74);
    EXPECT_EQ(root->obj("dhk_mc")->y, 706);
    EXPECT_EQ(root->obj("hgd_mc")->y, 400);
    EXPECT_EQ(root->obj("hgd_mc")->alpha, 1);
    // Drawn over the building of the last picture, above the faces of the group (from y 480 on).
    auto* readout = root->get<eng::Clip>("hgd_mc");
    EXPECT_TRUE(readout->visibleOnStage());
    EXPECT_LE(readout->y + readout->picY + 160, 480);
    EXPECT_EQ(text("hgd_mc.rcpn_txt"), "7");
    // The confirm button fades the screen out over 3 s to the logo.
    ASSERT_TRUE(click("qr_btn"));
    EXPECT_FALSE(qr->visible);
    wait(2.9);
    EXPECT_EQ(root->currentLabel(), kEnding);
    wait(0.2);
    EXPECT_EQ(root->currentLabel(), kLogo);
}

TEST_F(Ending, NothingTakesInputBeforeTheClosingWords) {
    enter();
    auto before = root->stateJson();
    for (double t = 1; t < 71.8; t += 3.5) {
        at(t);
        for (const char* o : {"qr_btn", "tg_btn", "dhk_mc.save_btn", "dhk_mc.load_btn", "dhk_mc.auto_btn", "pmd_mc", "hgd_mc"})
            EXPECT_FALSE(click(o)) << o << " at " << t;
        space();
        EXPECT_FALSE(root->sb_mc->visible);
    }
    EXPECT_EQ(root->currentLabel(), kEnding);
    EXPECT_EQ(root->stateJson(), before);
    EXPECT_TRUE(traced("settings").empty());
    at(72);
    EXPECT_TRUE(click("qr_btn"));
}

TEST_F(Ending, ASecondEndingInOneRunStartsAfresh) {
    enter();
    at(74);
    ASSERT_TRUE(click("qr_btn"));
    wait(3.1);
    ASSERT_EQ(root->currentLabel(), kLogo);
    size_t mark = log.str().size();
    root->goScreen(kEnding);
    t0 = stage.now();
    EXPECT_EQ(root->ti, 0);
    EXPECT_EQ(root->zi, 0);
    EXPECT_EQ(root->edsz.size(), 43u);
    EXPECT_EQ(root->clip("pmd_mc")->currentFrame(), 1);
    at(100);
    EXPECT_EQ(traced("slideshow", mark).size(), 13u);
    size_t rows = 0;
    for (auto& [t, fields] : traced("credits", mark)) rows += fields.find("\"row\":") != std::string::npos;
    EXPECT_EQ(rows, 43u);
    EXPECT_EQ(root->zi, 43);
    EXPECT_EQ(root->ti, 13);
    EXPECT_EQ(root->clip("pmd_mc")->currentFrame(), 13);
    EXPECT_TRUE(root->obj("qr_btn")->visible);
}
