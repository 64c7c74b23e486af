// Where one moment of the game meets the next: an overlay carried into another screen, a load
// landing in the middle of a running sequence, the end of the story, two effects on one object,
// and clicks no player could make. Each is played the way a player gets there.
#include <cmath>

#include "audio.h"
#include "game_fixture.h"
#include "save/save_panel.h"
#include "save/save_store.h"
#include "save/slot_card.h"
#include "save/slot_records.h"
#include "save/slot_restore.h"
#include "shop/shop_panel.h"

namespace game::testing {
namespace {

constexpr const char* kRefused = "这个档案的进度无法继续，读取已取消。";

class Seams : public GameFixture {
protected:
    // Puts a slot into the store as a save made on line `storedLine + 1` would have, so that a test
    // can start where it matters (the end of the story, the shop, a chapter's end).
    void putSlot(int n, int zs, int storedLine) {
        SlotProgress p;
        p.zs = zs;
        p.line = storedLine;
        p.bgm = "自宅";
        p.place = "自宅";
        p.name = "小明";
        p.background = "自宅夜晚";
        p.time = "2026.12.23  9:5";
        std::vector<std::pair<std::string, StoreValue>> records{{slotKey("sj", n), slotRecord(p)}};
        for (const char* k : kSlotPortraits) records.push_back({slotKey(k, n), defaultPortraitState()});
        ASSERT_TRUE(root->lso && root->lso->put(records) == SaveStore::Saved::OnDisk);
        root->存档整合();
    }
    // From start-up into play on slot 0, with these slots (chapter, stored line) in the store.
    void playFrom(std::initializer_list<std::pair<int, int>> slots) {
        wait(3);  // the logo has opened the store
        int n = 0;
        for (auto [zs, line] : slots) putSlot(n++, zs, line);
        toTitle();
        loadFromTitle(0);
    }
    void toTitle() {
        wait(15);
        click("tiao_btn");
        wait(3.5);
        ASSERT_EQ(root->currentLabel(), kTitle);
    }
    void answerCard(const std::string& panel, int slot) {
        ASSERT_TRUE(click(panel + "." + SlotCard::nameOf(slot)));
        wait(1);
        ASSERT_TRUE(click("qrk_mc.qr_btn"));
        wait(1);
    }
    void loadFromTitle(int slot) {
        ASSERT_TRUE(click("jzjd_btn"));
        wait(3.5);
        answerCard("jzjd_mc", slot);
    }
    void loadInGame(int slot) {
        ASSERT_TRUE(click("dhk_mc.load_btn"));
        answerCard("cd_mc", slot);
    }
    int tips(const std::string& t) {
        std::string needle = "\"ev\":\"tip\",\"text\":\"" + t + "\"";
        int n = 0;
        for (size_t p = log.str().find(needle); p != std::string::npos; p = log.str().find(needle, p + 1)) ++n;
        return n;
    }
    bool shown(const std::string& path) {
        auto* o = root->obj(path);
        return o && o->visibleOnStage();
    }
    bool spaceLive() { return stage.keys().has(eng::Ev::KeyUp, "空格按下01"); }
    // A new run on the same stage, as after closing the window and starting again.
    void restartGame() {
        root->stopTypewriter();
        stage.keys().offAll();
        stage.setRoot(nullptr);
        root.reset();
        log.str("");
        GameFixture::SetUp();
    }
};

// ------------------------------------------------------------ the end of the story

TEST_F(Seams, FromTheStoryEndFadeOnThereIsNothingToSaveOrLoad) {
    playFrom({{2, 396}});
    ASSERT_EQ(root->i, 397);
    ASSERT_TRUE(advance());
    ASSERT_EQ(root->i, 398);
    ASSERT_TRUE(root->endSeq.running()) << "the last line starts the fade";
    for (const char* b : {"dhk_mc.save_btn", "dhk_mc.load_btn"}) {
        EXPECT_FALSE(shown(b)) << b;
        EXPECT_FALSE(click(b)) << b;
    }
    wait(1.5);
    space();  // the line is typed: the space bar moves past the table, and nothing else happens
    EXPECT_FALSE(click("dhk_mc.save_btn"));
    EXPECT_FALSE(shown("cd_mc"));
    wait(1.6);
    EXPECT_EQ(root->currentLabel(), kEnding);
}

TEST_F(Seams, ASlotThatCannotBeResumedIsRefusedAndTheGameStaysWhereItWas) {
    wait(3);
    // Past the end of a chapter's table, a chapter that does not exist, and the gap between the
    // chapters (line -1 of chapter two, stored as -2).
    struct Bad {
        int zs, line;
    } bad[] = {{2, 402}, {2, 398}, {1, 253}, {3, 5}, {-1, 5}, {2, -2}};
    for (int n = 0; n < 6; ++n) putSlot(n + 1, bad[n].zs, bad[n].line);
    putSlot(0, 1, 4);
    toTitle();
    ASSERT_TRUE(click("jzjd_btn"));
    wait(3.5);
    for (int n = 1; n <= 6; ++n) {
        answerCard("jzjd_mc", n);
        EXPECT_EQ(tips(kRefused), n) << "slot " << n;
        EXPECT_EQ(root->currentLabel(), kTitle);
        EXPECT_TRUE(shown("jzjd_mc")) << "the panel stays open";
    }
    // The same in game: the line on screen stays, and so does the panel.
    answerCard("jzjd_mc", 0);
    ASSERT_EQ(root->i, 5);
    ASSERT_TRUE(click("dhk_mc.load_btn"));
    answerCard("cd_mc", 3);
    EXPECT_EQ(tips(kRefused), 7);
    EXPECT_EQ(root->zs, 1);
    EXPECT_EQ(root->i, 5);
    EXPECT_TRUE(shown("cd_mc"));
}

// ------------------------------------------------------------ loads in the middle of something

TEST_F(Seams, ALoadDuringTheChapterTwoCardIsNotOverrunByTheCard) {
    // Two moments of the passage into chapter two: the card still playing (the box is parked
    // below the stage then, so the panel is reached from code, as a panel left open over the
    // chapter end once could), and the box sliding in with the first line, by the load button.
    struct Moment {
        double seconds;
        bool byButton;
    } moments[] = {{8, false}, {12.75, true}};
    for (auto& m : moments) {
        SCOPED_TRACE(m.seconds);
        restartGame();
        playFrom({{1, 249}, {1, 4}});  // line 250, the one before the chapter end; and line 5
        ASSERT_EQ(root->i, 250);
        ASSERT_TRUE(advance());
        ASSERT_EQ(root->zs, 2);
        EXPECT_FALSE(shown("dhk_mc.save_btn")) << "between the chapters there is no line to save";
        wait(m.seconds);
        ASSERT_TRUE(root->chapterSeq.running());
        if (m.byButton) {
            loadInGame(1);
        } else {
            root->get<存档面板>("cd_mc")->open(false);
            answerCard("cd_mc", 1);
        }
        EXPECT_EQ(root->zs, 1);
        EXPECT_EQ(root->i, 5);
        wait(12);  // longer than what was left of the card
        EXPECT_EQ(root->zs, 1);
        EXPECT_EQ(root->i, 5) << "the restored line stays until the player moves on";
        EXPECT_FALSE(shown("gd_mc"));
        EXPECT_TRUE(shown("bg_mc"));
        EXPECT_EQ(root->obj("dhk_mc")->y, 706);
        EXPECT_TRUE(shown("qr_btn"));
        EXPECT_EQ(root->obj("qr_btn")->x, root->W() - 100);
        EXPECT_TRUE(shown("dhk_mc.save_btn"));
        ASSERT_TRUE(advance());
        EXPECT_EQ(root->i, 6);
    }
}

TEST_F(Seams, TheShopOpensOnceAndALoadClosesIt) {
    playFrom({{1, 210}, {1, 211}, {1, 4}});  // line 211, the one before the shop; the shop's own line; line 5
    ASSERT_EQ(root->i, 211);
    // With the load panel open the story waits: the shop does not open behind it.
    ASSERT_TRUE(click("dhk_mc.load_btn"));
    wait(3);
    space();
    EXPECT_EQ(root->i, 211);
    EXPECT_FALSE(root->shopOpen());
    answerCard("cd_mc", 1);
    ASSERT_TRUE(root->shopOpen());
    auto* keeper = root->obj("grcr_mc");
    wait(1.1);
    double keeperY = keeper->y;
    root->显示商店([] {});  // the shop's line run again while it is open
    wait(1.1);
    EXPECT_EQ(keeper->y, keeperY) << "the shopkeeper steps aside once";
    // A restore that finds the shop open (its panel reached from code: the buttons are hidden in
    // the shop) closes it and leaves the confirm button in reach of nothing behind it.
    root->get<存档面板>("cd_mc")->open(false);
    answerCard("cd_mc", 2);
    EXPECT_EQ(root->i, 5);
    EXPECT_FALSE(root->shopOpen());
    EXPECT_FALSE(shown("gmk_mc"));
    EXPECT_FALSE(root->get<ShopPanel>("gmk_mc")->guarding());
    EXPECT_TRUE(shown("dhk_mc.load_btn"));
    ASSERT_TRUE(advance());
    EXPECT_EQ(root->i, 6);
}

// ------------------------------------------------------------ overlays and the screens they meet

TEST_F(Seams, NoOverlayOfThePlayScreenRidesIntoAnotherScreen) {
    // Each overlay opened on the play screen, then another screen entered; whatever the overlay
    // was, none of it shows there and none of its buttons takes a click.
    struct Case {
        const char* what;
        std::function<void()> open;
        std::string screen;
        std::vector<std::string> dead;  // buttons that must take nothing on the new screen
    };
    auto settings = [this] { ASSERT_TRUE(click("tg_btn")); };
    auto savePanel = [this] { ASSERT_TRUE(click("dhk_mc.save_btn")); };
    auto question = [this] {
        ASSERT_TRUE(click("dhk_mc.save_btn"));
        ASSERT_TRUE(click("cd_mc.cd03_mc"));
    };
    std::vector<Case> cases{
        {"settings box", settings, kTitle, {"tsk_mc.fh_btn", "tsk_mc.close_btn", "tsk_mc.yl00_btn"}},
        {"settings box", settings, kEnding, {"tsk_mc.fh_btn", "tsk_mc.qx_btn", "tsk_mc.ae01_btn"}},
        {"save panel", savePanel, kTitle, {"cd_mc.cd00_mc", "cd_mc.lk_btn"}},
        {"save panel", savePanel, kEnding, {"cd_mc.cd00_mc", "cd_mc.lk_btn"}},
        {"a card's question", question, kTitle, {"qrk_mc.qr_btn", "qrk_mc.qx_btn", "cd_mc.cd03_mc"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " into " + c.screen);
        restartGame();
        startNewGame();
        ASSERT_TRUE(advanceTo(2));
        c.open();
        wait(1.1);
        root->goScreen(c.screen);
        wait(1.1);
        for (const char* o : {"tsk_mc", "cd_mc", "qrk_mc"}) EXPECT_FALSE(shown(o)) << o;
        EXPECT_FALSE(root->confirmPending());
        EXPECT_FALSE(spaceLive());
        for (auto& b : c.dead) {
            if (root->obj(b)) {
                EXPECT_FALSE(click(b)) << b;
            }
        }
        if (c.screen == kTitle) {
            EXPECT_TRUE(root->sb_mc->visible) << "the title has its pointer";
            wait(2.5);
            EXPECT_TRUE(click("start_btn")) << "the menu takes clicks";
        }
    }
}

TEST_F(Seams, TheSettingsBoxOpenAtTheStoryEndClosesWithTheEndingAndThePointerComesBack) {
    playFrom({{2, 396}});
    ASSERT_TRUE(advance());
    ASSERT_TRUE(click("tg_btn"));  // the settings button still works in the fade
    wait(3.1);
    ASSERT_EQ(root->currentLabel(), kEnding);
    EXPECT_FALSE(shown("tsk_mc"));
    EXPECT_FALSE(click("tsk_mc.fh_btn")) << "the way back to the title is not open from the staff roll";
    EXPECT_EQ(root->currentLabel(), kEnding);
    EXPECT_FALSE(root->sb_mc->visible) << "no pointer before the closing words";
    // Through the whole ending, the logo and the opening to the title: the pointer shows there.
    for (int k = 0; k < 200 && root->currentLabel() == kEnding; ++k) {
        wait(1);
        if (shown("qr_btn")) click("qr_btn");
    }
    ASSERT_EQ(root->currentLabel(), kLogo);
    toTitle();
    EXPECT_TRUE(root->sb_mc->visible);
    EXPECT_TRUE(root->sb_mc->parent());
}

TEST_F(Seams, TheSettingsBoxReturnFromTheShopLeavesNothingOfTheShop) {
    playFrom({{1, 211}});
    ASSERT_TRUE(root->shopOpen());
    wait(1);
    // The shop's exit question: while it waits, the settings button is out of reach.
    ASSERT_TRUE(click("gmk_mc.lk_btn"));
    wait(1);
    EXPECT_FALSE(click("tg_btn"));
    EXPECT_FALSE(click("gmk_mc.wpl01_mc.gm_btn"));
    ASSERT_TRUE(click("qrk_mc.qx_btn"));
    wait(1);
    // Without it, the settings box goes back to the title.
    ASSERT_TRUE(click("tg_btn"));
    wait(1);
    ASSERT_TRUE(click("tsk_mc.fh_btn"));
    ASSERT_EQ(root->currentLabel(), kTitle);
    EXPECT_FALSE(shown("qrk_mc"));
    EXPECT_FALSE(stage.keys().hasAny(eng::Ev::KeyUp)) << "no key handler of the play screen or the shop";
    EXPECT_TRUE(root->sb_mc->visible);
    wait(3.5);
    ASSERT_TRUE(click("start_btn"));
    wait(2);
    ASSERT_EQ(root->currentLabel(), kCreation);
    EXPECT_FALSE(shown("qrk_mc"));
    EXPECT_TRUE(root->sb_mc->visible);
}

// ------------------------------------------------------------ the story waits behind a panel

TEST_F(Seams, TheStoryWaitsBehindTheSavePanelButNotBehindTheSettingsBox) {
    startNewGame();
    ASSERT_TRUE(advanceTo(2));
    wait(3);
    ASSERT_TRUE(click("dhk_mc.save_btn"));
    space();
    EXPECT_EQ(root->i, 2);
    EXPECT_FALSE(click("qr_btn"));
    EXPECT_FALSE(click("tg_btn")) << "only the panel takes the pointer";
    EXPECT_EQ(root->i, 2);
    // Its own clicks work: a save stores the line on screen.
    ASSERT_TRUE(click("cd_mc.cd00_mc"));
    wait(1);
    space();
    EXPECT_EQ(root->i, 2) << "nor behind its question";
    ASSERT_TRUE(click("qrk_mc.qr_btn"));
    EXPECT_EQ(readSlot(root->cdsj[0][0].get()).line, 1);
    wait(1);
    ASSERT_TRUE(click("cd_mc.lk_btn"));
    ASSERT_TRUE(advance());
    EXPECT_EQ(root->i, 3);
    // The settings box is only volume: the story goes on behind it.
    ASSERT_TRUE(click("tg_btn"));
    wait(3);
    space();
    EXPECT_EQ(root->i, 4);
}

// ------------------------------------------------------------ one effect on one object at a time

TEST_F(Seams, ANewPlaceHintIsNotTakenAwayByTheOldOnesSlideOut) {
    startNewGame();
    auto* hint = root->clip("dz_mc");
    root->地点提示("公司前台");
    wait(298 / 30.0 + 0.5);  // the first hint is sliding out
    ASSERT_LT(hint->alpha, 1);
    root->地点提示("会议室");
    wait(1.5);
    EXPECT_DOUBLE_EQ(hint->alpha, 1);
    EXPECT_DOUBLE_EQ(hint->x, 150);
    wait(7.5);  // up to just before its own slide-out
    EXPECT_DOUBLE_EQ(hint->alpha, 1);
    EXPECT_DOUBLE_EQ(hint->x, 150);
    EXPECT_EQ(hint->get<eng::TextField>("wb_txt")->text, "会议室");
    wait(3);
    EXPECT_DOUBLE_EQ(hint->alpha, 0);
}

TEST_F(Seams, OverlappingShakesLeaveEveryObjectWhereItStood) {
    startNewGame();
    auto* box = root->obj("dhk_mc");
    double bx = box->x, by = box->y;
    root->抖动效果(*box, 20);
    wait(0.3);
    root->抖动效果(*box, 20);
    wait(0.3);
    root->抖动效果(*box, 30);
    EXPECT_EQ(root->shakes.size(), 1u) << "one shake drives the box at a time";
    wait(2);
    EXPECT_EQ(box->x, bx);
    EXPECT_EQ(box->y, by);
    // A portrait at a third of the stage comes back to that very place.
    auto* p = root->obj("ldpl_mc");
    root->定位显现(*p, 0);
    p->x = root->W() / 3;
    root->抖动效果(*p, 10);
    wait(0.2);
    root->抖动效果(*p, 10);
    wait(1);
    EXPECT_EQ(p->x, root->W() / 3);
}

// ------------------------------------------------------------ only what a player can click

TEST_F(Seams, ObjectsParkedOffTheStageTakeNoClick) {
    startNewGame();
    ASSERT_TRUE(advanceTo(15));  // the first question: the confirm button is parked right of the stage
    while (root->typing()) wait(0.1);
    ASSERT_EQ(root->obj("qr_btn")->x, root->W() + 100);
    EXPECT_FALSE(click("qr_btn"));
    EXPECT_FALSE(click("qrk_mc.qr_btn")) << "the confirm box rests below the stage";
    EXPECT_EQ(root->i, 15);
    EXPECT_FALSE(root->decisionHandlers.empty()) << "the question still waits";
}

// ------------------------------------------------------------ the backlog and what it meets

TEST_F(Seams, TheWheelOpensNoBacklogOverAnotherOverlayTheChapterCardOrTheStoryEnd) {
    struct Case {
        const char* what;
        std::function<void()> reach;  // from start-up to the moment the wheel is turned
    };
    auto onLineTwo = [this](std::function<void()> open) {
        startNewGame();
        ASSERT_TRUE(advanceTo(2));
        wait(3);
        open();
    };
    std::vector<Case> cases{
        {"the settings box", [&] { onLineTwo([this] { ASSERT_TRUE(click("tg_btn")); wait(1.1); }); }},
        {"the save panel", [&] { onLineTwo([this] { ASSERT_TRUE(click("dhk_mc.save_btn")); }); }},
        {"a card's question", [&] { onLineTwo([this] { ASSERT_TRUE(click("dhk_mc.save_btn")); ASSERT_TRUE(click("cd_mc.cd03_mc")); }); }},
        {"the shop", [this] { playFrom({{1, 211}}); ASSERT_TRUE(root->shopOpen()); }},
        {"the chapter two card", [this] { playFrom({{1, 249}}); ASSERT_TRUE(advance()); wait(8); ASSERT_TRUE(root->chapterSeq.running()); }},
        // From the fade on, as the save button is gone, the wheel does nothing: the ending would
        // pull a backlog opened there shut.
        {"the story-end fade", [this] { playFrom({{2, 396}}); ASSERT_TRUE(advance()); wait(1); ASSERT_TRUE(root->endSeq.running()); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        restartGame();
        c.reach();
        stage.pointerMove(575, 300);
        stage.wheel(3);
        stage.advance(0);
        EXPECT_FALSE(root->backlogOpen());
        EXPECT_FALSE(shown("hg_mc"));
        wait(3);
        EXPECT_EQ(log.str().find("\"overlay_closed\""), std::string::npos) << "nothing was open to be pulled shut";
    }
}

TEST_F(Seams, ChapterTwosBacklogBeginsWithItsFirstLine) {
    playFrom({{1, 249}});
    ASSERT_TRUE(advance());  // line 251: the passage into chapter two and its card
    for (int k = 0; k < 400 && root->chapterSeq.running(); ++k) wait(0.1);
    ASSERT_EQ(root->zs, 2);
    stage.pointerMove(575, 300);
    stage.wheel(1);
    stage.advance(0);
    ASSERT_TRUE(root->backlogOpen());
    ASSERT_EQ(root->backlog.entries().size(), 1u);
    EXPECT_EQ(root->backlog.entries()[0].text, "『" + root->a02[0].text + "』");
}

TEST_F(Seams, AVoicePlayedAgainFromTheBacklogStopsWithItsCloseALoadOrAScreenChange) {
    // Line 12 comes with the receptionist's voice; slot 1 holds line 4, which has none.
    auto voice = [this] { return root->clip("se_mc"); };
    struct Case {
        const char* what;
        std::function<void()> leave;
    };
    std::vector<Case> cases{
        {"its close button", [this] { ASSERT_TRUE(click("hg_mc.qx_btn")); }},
        {"a load", [this] {
             // From code: a player cannot reach the load panel behind the backlog.
             auto* panel = root->get<存档面板>("cd_mc");
             restoreSlot(*root, *panel, panel->cdsz, *panel->cdsz[1], false);
             EXPECT_EQ(root->i, 4);
         }},
        {"a screen change", [this] { root->goScreen(kTitle); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        restartGame();
        playFrom({{1, 11}, {1, 3}});
        ASSERT_EQ(root->i, 12);
        wait(3);
        root->clip("se_mc")->gotoAndStop("无");  // the line's own cue is over
        stage.pointerMove(575, 300);
        stage.wheel(1);
        stage.advance(0);
        ASSERT_TRUE(root->backlogOpen());
        ASSERT_EQ(root->backlog.entries().size(), 1u) << "the backlog begins with the loaded line";
        ASSERT_TRUE(click("hg_mc.tm_list.tm0_mc.yy_btn"));
        EXPECT_EQ(voice()->currentLabel(), "rcpn_啊啦");
        double level = root->get<eng::SoundClip>("se_mc")->volume();
        c.leave();
        EXPECT_FALSE(root->backlogOpen());
        EXPECT_EQ(voice()->currentLabel(), "无");
        wait(1.5);
        EXPECT_DOUBLE_EQ(root->get<eng::SoundClip>("bgm_mc")->volume(), root->dqyl) << "the music is back at its level";
        EXPECT_DOUBLE_EQ(root->get<eng::SoundClip>("se_mc")->volume(), level);
    }
}

// ------------------------------------------------------------ one moment, one driver

TEST_F(Seams, ALoadShowsThePlaceHintOnceWhetherOrNotItsLineHasOneOfItsOwn) {
    // Slot 0 (stored line 23) shows line 24, whose own rule shows the hint "面试区域"; slot 1
    // (stored line 4) shows line 5, which has none: the hint is the slot's place, "自宅".
    struct Case {
        bool fromTitle;
        int slot;
        const char* place;
    } cases[] = {{true, 0, "面试区域"}, {true, 1, "自宅"}, {false, 0, "面试区域"}, {false, 1, "自宅"}};
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.fromTitle ? "from the title, " : "in game, ") + c.place);
        restartGame();
        wait(3);
        putSlot(0, 1, 23);
        putSlot(1, 1, 4);
        toTitle();
        if (!c.fromTitle) {
            loadFromTitle(1 - c.slot);  // the other slot first, to load this one in game
            wait(2);
        }
        size_t mark = log.str().size();
        c.fromTitle ? loadFromTitle(c.slot) : loadInGame(c.slot);
        std::string since = log.str().substr(mark);
        const std::string key = "\"ev\":\"place\"";
        int hints = 0;
        for (size_t p = since.find(key); p != std::string::npos; p = since.find(key, p + 1)) ++hints;
        EXPECT_EQ(hints, 1) << since;
        EXPECT_NE(since.find(key + ",\"text\":\"" + c.place + "\""), std::string::npos);
        EXPECT_EQ(text("dz_mc.wb_txt"), c.place);
        EXPECT_EQ(root->didian, c.place);
        EXPECT_TRUE(shown("dz_mc"));
    }
}

TEST_F(Seams, AQuestionAskedOverTheSettingsBoxIsDrawnOverItAndAnsweredThere) {
    // In the shop with the settings box open, its leave asks a question: the pointer reaches the
    // question's buttons, and the question is drawn above the box, as the window shows it.
    playFrom({{1, 211}});
    ASSERT_TRUE(root->shopOpen());
    wait(1);
    ASSERT_TRUE(click("tg_btn"));
    wait(1.1);
    auto asked = [this] {
        ASSERT_TRUE(click("gmk_mc.lk_btn"));
        wait(1.1);
        ASSERT_TRUE(root->confirmPending());
        EXPECT_GT(root->indexOf(root->obj("qrk_mc")), root->indexOf(root->obj("tsk_mc"))) << "drawn above the settings box";
        EXPECT_EQ(root->indexOf(root->sb_mc.get()), root->children().size() - 1) << "the cursor stays above it";
    };
    asked();
    ASSERT_TRUE(click("qrk_mc.qx_btn"));
    EXPECT_TRUE(root->shopOpen()) << "cancelled: the shop stays";
    wait(1.1);
    asked();
    int line = root->i;
    ASSERT_TRUE(click("qrk_mc.qr_btn"));
    EXPECT_FALSE(root->shopOpen());
    EXPECT_EQ(root->i, line + 1) << "the story goes on by one line";
}

}  // namespace
}  // namespace game::testing
