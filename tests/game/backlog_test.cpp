// The backlog as a player meets it: the wheel turned up over the story reads back what was shown
// since the chapter began or the last load, answers included, and the story waits behind it.
#include "game_fixture.h"
#include "save/save_store.h"

namespace game::testing {
namespace {

class Backlog : public GameFixture {
protected:
    // The wheel over the middle of the scene, where a player reading would turn it.
    void wheel(int notches) {
        stage.pointerMove(575, 400);
        stage.wheel(notches);
        stage.advance(0);
    }
    bool open() { return root->backlogOpen(); }
    eng::DisplayObject* entry(size_t k) { return root->obj("hg_mc.tm_list.tm" + std::to_string(k) + "_mc"); }
    std::string entryText(size_t k) { return root->text("hg_mc.tm_list.tm" + std::to_string(k) + "_mc.wb_txt")->text; }
    // Every line the trace says the box showed, in order: what the backlog must hold.
    std::vector<std::pair<std::string, std::string>> shownLines() {
        std::vector<std::pair<std::string, std::string>> out;
        std::istringstream in(log.str());
        for (std::string l; std::getline(in, l);) {
            size_t s = l.find("\"ev\":\"line\"");
            if (s == std::string::npos) continue;
            size_t sp = l.find("\"speaker\":\"") + 11, tx = l.find("\",\"text\":\"");
            out.push_back({l.substr(sp, tx - sp), l.substr(tx + 10, l.size() - tx - 10 - 2)});
        }
        return out;
    }
    // Plays the start of chapter one as a ♀ player: lines 0 to 4, a double press on line 4 (line 5
    // replaced by line 6 before any of it is typed), on to the first question and its answer B1.
    void playToTheFirstAnswer() {
        startNewGame("小红", "♀");
        ASSERT_TRUE(advanceTo(4));
        ASSERT_TRUE(advance());
        ASSERT_EQ(root->i, 5);
        space();  // within line 5's first interval: the space bar is still live
        ASSERT_EQ(root->i, 6);
        ASSERT_TRUE(advanceTo(15));
        ASSERT_TRUE(choose("B1"));
        ASSERT_EQ(root->i, 19);
        wait(3);
    }
};

TEST_F(Backlog, HoldsEveryLineAsShownWithTheAnswerAndTheLineCutOffByADoublePress) {
    playToTheFirstAnswer();
    wheel(1);
    ASSERT_TRUE(open());
    auto& entries = root->backlog.entries();
    // Lines 0 to 15 as the trace has them, then the answer as the player's line, then line 19.
    auto lines = shownLines();
    ASSERT_EQ(lines.size(), 17u);
    ASSERT_EQ(entries.size(), 18u);
    for (size_t k = 0, l = 0; k < entries.size(); ++k) {
        SCOPED_TRACE(k);
        if (k == 16) {
            EXPECT_TRUE(entries[k].answer);
            EXPECT_EQ(entries[k].speaker, "【小红】");
            EXPECT_EQ(entries[k].text, "『" + root->xx01[1].text + "』");
            continue;
        }
        EXPECT_FALSE(entries[k].answer);
        EXPECT_EQ(entries[k].speaker, lines[l].first);
        EXPECT_EQ(entries[k].text, lines[l].second);
        ++l;
    }
    // What the rows say a ♀ player reads: the cut-off line 5 is there, the female wording is used.
    auto shown = [&](int i) {
        auto& row = root->a01[i];
        return "『" + (row.female ? *row.female : row.text) + "』";
    };
    EXPECT_EQ(entries[5].text, shown(5));
    int female = 0;
    for (int i = 0; i <= 15; ++i) {
        EXPECT_EQ(entries[i].text, shown(i)) << i;
        female += root->a01[i].female.has_value();
    }
    EXPECT_GT(female, 0) << "the route passes a line with a female wording";
    EXPECT_EQ(entries[17].text, shown(19));
    EXPECT_EQ(entries[12].voice, "rcpn_啊啦") << "the voice cue of its line";
    EXPECT_EQ(entries[11].voice, "");
    // The trace shows the same, the answer marked.
    EXPECT_NE(log.str().find("\"ev\":\"backlog\",\"open\":true,\"entries\":[{\"speaker\":\"【小红】\""), std::string::npos);
    EXPECT_NE(log.str().find("{\"speaker\":\"【小红】\",\"text\":\"" + entries[16].text + "\",\"answer\":true}"), std::string::npos);
    // On the panel: the newest at the bottom and shown, the oldest above the page; texts as held.
    for (size_t k = 0; k < entries.size(); ++k) EXPECT_EQ(entryText(k), entries[k].text);
    EXPECT_TRUE(entry(17)->visibleOnStage());
    EXPECT_FALSE(entry(0)->visibleOnStage());
    EXPECT_TRUE(root->obj("hg_mc.gd_thumb")->visibleOnStage()) << "a scroll bar, as there is more than a page";
    double bottomThumb = root->obj("hg_mc.gd_thumb")->y;
    // The wheel scrolls back to the first line, and no further; down again, and past the newest it closes.
    wheel(40);
    EXPECT_TRUE(entry(0)->visibleOnStage());
    EXPECT_FALSE(entry(17)->visibleOnStage());
    EXPECT_LT(root->obj("hg_mc.gd_thumb")->y, bottomThumb);
    wheel(3);
    EXPECT_TRUE(entry(0)->visibleOnStage());
    int down = 0;
    while (open() && down < 40) wheel(-1), ++down;
    EXPECT_FALSE(open());
    EXPECT_GT(down, 5);
    EXPECT_EQ(root->i, 19) << "reading back moves nothing in the story";
}

TEST_F(Backlog, TheStoryWaitsWhileItIsOpenAndGoesOnWhenItCloses) {
    startNewGame();
    ASSERT_TRUE(advanceTo(3));
    wait(3);
    wheel(-1);
    EXPECT_FALSE(open()) << "the wheel down opens nothing";
    wheel(1);
    ASSERT_TRUE(open());
    EXPECT_TRUE(root->storyWaits());
    space();
    EXPECT_FALSE(click("qr_btn")) << "the confirm button is behind the backlog";
    EXPECT_FALSE(click("tg_btn"));
    EXPECT_FALSE(click("dhk_mc.load_btn"));
    EXPECT_EQ(root->i, 3);
    // A click on the plate keeps it open; one outside it closes it.
    ASSERT_TRUE(click("hg_mc.hg_plate"));
    EXPECT_TRUE(open());
    stage.pointerMove(40, 450);
    stage.pointerDown();
    stage.pointerUp();
    EXPECT_FALSE(open());
    ASSERT_TRUE(advance());
    EXPECT_EQ(root->i, 4);
    // Its close button, and a wheel while it is closed opens it again from the newest line.
    wait(3);
    wheel(1);
    ASSERT_TRUE(open());
    EXPECT_TRUE(entry(4)->visibleOnStage());
    ASSERT_TRUE(click("hg_mc.qx_btn"));
    EXPECT_FALSE(open());
    EXPECT_FALSE(root->obj("hg_mc")->visibleOnStage());
    EXPECT_NE(log.str().find("\"ev\":\"backlog\",\"open\":false,\"by\":\"button\""), std::string::npos);
    ASSERT_TRUE(advance());
    EXPECT_EQ(root->i, 5);
}

TEST_F(Backlog, BeginsAgainWithTheLoadedLineAndNothingOfItIsStored) {
    startNewGame();
    ASSERT_TRUE(advanceTo(2));
    wait(3);
    auto firstSlot = [this](const char* button) {  // the panel opened by the button, its first card, yes
        ASSERT_TRUE(click(button));
        ASSERT_TRUE(click("cd_mc.cd00_mc"));
        wait(1);
        ASSERT_TRUE(click("qrk_mc.qr_btn"));
        wait(1);
    };
    firstSlot("dhk_mc.save_btn");
    ASSERT_TRUE(click("cd_mc.lk_btn"));
    ASSERT_TRUE(advanceTo(6));
    wait(3);
    firstSlot("dhk_mc.load_btn");
    wait(2);
    ASSERT_EQ(root->i, 2);
    wheel(1);
    ASSERT_TRUE(open());
    ASSERT_EQ(root->backlog.entries().size(), 1u);
    EXPECT_EQ(root->backlog.entries()[0].text, "『" + root->a01[2].text + "』");
    ASSERT_TRUE(click("hg_mc.qx_btn"));
    EXPECT_EQ(root->lso->size(), 72u) << "the store keeps its keys";
}

TEST_F(Backlog, KeepsTheLast200Entries) {
    BacklogRecord r;
    for (int k = 0; k < 230; ++k) r.addLine("", std::to_string(k), k);
    ASSERT_EQ(r.entries().size(), BacklogRecord::kLimit);
    EXPECT_EQ(r.entries().front().text, "30");
    EXPECT_EQ(r.entries().back().text, "229");
    // A voice cue belongs to the line shown in its own moment, not to a later one.
    r.heardVoice("tstr_嘿嘿", 500);
    r.addLine("", "a", 500);
    r.heardVoice("tstr_哇", 501);
    r.addLine("", "b", 502);
    EXPECT_EQ(r.entries()[198].voice, "tstr_嘿嘿");
    EXPECT_EQ(r.entries()[199].voice, "");
}

}  // namespace
}  // namespace game::testing
