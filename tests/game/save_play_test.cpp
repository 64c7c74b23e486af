// Saving and loading the way a player does: through the dialogue box's buttons, the panels' cards
// and the confirm box, across restarts of the game on the same data folder.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "game_fixture.h"
#include "save/save_store.h"
#include "save/slot_card.h"
#include "save/slot_records.h"

namespace game::testing {
namespace {

namespace fs = std::filesystem;

const char* const kPortraits[7] = {"rcpn_mc", "ldpl_mc", "tstr_mc", "plnr_mc", "grcr_mc", "boss_mc", "artr_mc"};

class SavePlay : public GameFixture {
protected:
    std::string dir_;
    std::string dataDir() override {
        if (dir_.empty()) dir_ = GameFixture::dataDir();
        return dir_;
    }
    std::string file() const { return SaveStore::fileIn(dir_); }
    static std::string bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // Ends this run as closing the window does, and starts the game again on the same folder.
    void restart() {
        root->stopTypewriter();
        stage.keys().offAll();
        stage.setRoot(nullptr);
        root.reset();
        log.str("");
        SetUp();
    }
    void toTitle() {
        wait(15);
        click("tiao_btn");
        wait(3.5);
        ASSERT_EQ(root->currentLabel(), kTitle);
    }
    std::string card(const std::string& panel, int slot, const std::string& field) {
        return text(panel + "." + SlotCard::nameOf(slot) + "." + field);
    }
    std::string cardTexts(const std::string& panel, int slot) {
        std::string out;
        for (const char* f : {"jsm_txt", "xb_txt", "zs_txt", "dd_txt", "time_txt"}) out += (out.empty() ? "" : "|") + card(panel, slot, f);
        return out;
    }
    int tips(const std::string& t) {
        std::string needle = "\"ev\":\"tip\",\"text\":\"" + t + "\"";
        int n = 0;
        for (size_t p = log.str().find(needle); p != std::string::npos; p = log.str().find(needle, p + 1)) ++n;
        return n;
    }
    void answerCard(const std::string& panel, int slot) {
        click(panel + "." + SlotCard::nameOf(slot));
        wait(1);
        click("qrk_mc.qr_btn");
        wait(1);  // the box slides away
    }
    void saveIn(int slot) {
        click("dhk_mc.save_btn");
        answerCard("cd_mc", slot);
        click("cd_mc.lk_btn");
    }
    void loadIn(int slot) {
        click("dhk_mc.load_btn");
        answerCard("cd_mc", slot);
    }
    void loadFromTitle(int slot) {
        click("jzjd_btn");
        wait(3.5);
        answerCard("jzjd_mc", slot);
    }
    std::string portraits() {
        std::string out;
        for (const char* n : kPortraits) {
            auto* c = root->clip(n);
            out += std::string(n) + ":" + (c->visible ? "v" : "h") + std::to_string(c->currentFrame()) + "," + std::to_string(c->x) +
                   "," + std::to_string(c->scaleX) + "," + std::to_string(c->scaleY) + "," + std::to_string(c->alpha) + " ";
        }
        return out;
    }
};

TEST_F(SavePlay, FirstStartWritesNineEmptySlotsAtOnceAndASecondStartRewritesNothing) {
    toTitle();
    // On disk already, read by another connection while the game runs.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT key, value FROM store", -1, &st, nullptr), SQLITE_OK);
    std::map<std::string, std::string> rows;
    while (sqlite3_step(st) == SQLITE_ROW)
        rows[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    sqlite3_finalize(st);
    sqlite3_close(db);
    ASSERT_EQ(rows.size(), 72u);
    for (int n = 0; n < 9; ++n) {
        auto keys = slotKeys(n);
        EXPECT_EQ(rows[keys[0]], encodeValue(emptySlotRecord()));
        for (size_t k = 1; k < keys.size(); ++k) EXPECT_EQ(rows[keys[k]], "[false,1,0.0,1.0,1.0,1.0]") << keys[k];
        EXPECT_EQ(cardTexts("jzjd_mc", n), "无存档|♂|第0章|--|----.--.--  --:--");
    }
    restart();
    std::string before = bytes(file());
    toTitle();
    restart();
    EXPECT_EQ(bytes(file()), before);  // the header's change counter moves with every write
}

TEST_F(SavePlay, ASaveSurvivesARestartAndLoadsFromTheTitleOnTheSameLine) {
    startNewGame("小红", "♀");
    ASSERT_TRUE(advanceTo(12));
    wait(3);
    std::string state = root->stateJson(), poses = portraits();
    double overlay = root->obj("zz_mc")->alpha;
    saveIn(2);
    EXPECT_EQ(tips("保存成功！"), 1);
    std::string texts = cardTexts("cd_mc", 2);
    EXPECT_EQ(texts.substr(0, texts.rfind('|')), "小红|♀|第1章|" + root->didian);

    restart();
    toTitle();
    EXPECT_EQ(cardTexts("jzjd_mc", 2), texts);
    loadFromTitle(2);
    ASSERT_EQ(root->currentLabel(), kPlay);
    wait(2);
    EXPECT_EQ(root->i, 12);
    EXPECT_EQ(root->stateJson(), state);
    EXPECT_EQ(portraits(), poses);
    EXPECT_DOUBLE_EQ(root->obj("zz_mc")->alpha, overlay);
    EXPECT_EQ(root->clip("bg_mc")->currentLabel(), root->bgcg);
    EXPECT_EQ(text("dz_mc.wb_txt"), root->didian);
    EXPECT_DOUBLE_EQ(root->obj("dhk_mc")->y, 706);
    EXPECT_FALSE(root->obj("jzjd_mc"));
    ASSERT_TRUE(advance());
    EXPECT_EQ(root->i, 13);
}

TEST_F(SavePlay, TitlePanelShowsItsCardsOnlyOnceTheHeadingIsIn) {
    toTitle();
    click("jzjd_btn");
    wait(2.1);  // artwork 1 s, plate 1 s: the heading is on its way
    auto* panel = root->obj("jzjd_mc");
    ASSERT_TRUE(panel->visible);
    EXPECT_FALSE(root->obj("jzjd_mc.cd00_mc")->visible);
    EXPECT_FALSE(root->obj("jzjd_mc.exit_btn")->visible);
    click("jzjd_mc.cd00_mc");
    EXPECT_EQ(log.str().find("\"ev\":\"confirm\""), std::string::npos);
    wait(0.2);
    auto* heading = root->get<eng::TextField>("jzjd_mc.mz_txt");
    EXPECT_NEAR(heading->x + heading->w / 2, 500, 1e-6);  // arrived, centred on the plate
    EXPECT_TRUE(root->obj("jzjd_mc.cd08_mc")->visible);
    EXPECT_TRUE(root->obj("jzjd_mc.exit_btn")->visible);
    EXPECT_FALSE(root->obj("jzjd_mc.fyz_btn")->visible);
    wait(1.1);
    EXPECT_DOUBLE_EQ(root->obj("jzjd_mc.cd04_mc")->scaleX, 1);
    click("jzjd_mc.exit_btn");
    EXPECT_FALSE(panel->visible);
    wait(1.1);
    EXPECT_TRUE(root->obj("jzjd_btn")->visible);
}

TEST_F(SavePlay, DecisionsAndJumpsResumeWhereTheStoryWouldGo) {
    startNewGame();
    ASSERT_TRUE(advanceTo(15));
    saveIn(1);  // the question of decision 1 is waiting
    ASSERT_TRUE(choose("B1"));
    ASSERT_EQ(root->i, 19);
    ASSERT_EQ(root->rcpn, -4);
    saveIn(3);  // line 19 was reached by the answer; the story itself jumps over it to 24
    loadIn(1);
    EXPECT_EQ(root->i, 15);
    EXPECT_EQ(root->rcpn, 0);
    EXPECT_EQ(root->decisionHandlers.size(), 2u);
    ASSERT_TRUE(choose("A1"));
    EXPECT_EQ(root->i, 16);
    EXPECT_EQ(root->rcpn, 2);
    EXPECT_TRUE(root->decisionHandlers.empty());
    loadIn(3);
    EXPECT_EQ(root->i, 24);
    EXPECT_EQ(root->rcpn, -4);
}

// A save is taken after its line's changes and a load shows that line again: loading must not
// pay the line's money twice, nor give its strength again (hp is not in a slot, so each reload of
// the purchase line would otherwise add another 100, enough to win the fight untrained).
TEST_F(SavePlay, ALoadNeverPaysALinesChangesTwice) {
    struct Case {
        int line, rmb, hpGain;
    } cases[] = {{179, 800, 0}, {209, 400, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        restart();
        startNewGame();
        root->i = c.line - 1;
        ASSERT_TRUE(advance());
        ASSERT_EQ(root->i, c.line);
        ASSERT_EQ(root->rmb, c.rmb);
        int hp = root->hp;
        saveIn(0);
        for (int again = 0; again < 2; ++again) {
            loadIn(0);
            EXPECT_EQ(root->i, c.line);
            EXPECT_EQ(root->rmb, c.rmb);
            EXPECT_EQ(root->hp, hp);
        }
        // Straight after start the run's strength is its first value, whatever the slot's play had.
        restart();
        toTitle();
        loadFromTitle(0);
        EXPECT_EQ(root->i, c.line);
        EXPECT_EQ(root->rmb, c.rmb);
        EXPECT_EQ(root->hp, 700);
    }
}

TEST_F(SavePlay, AnEmptySlotOnlyShowsItsTip) {
    toTitle();
    loadFromTitle(7);
    EXPECT_EQ(tips("此栏暂无数据！！"), 1);
    EXPECT_EQ(root->currentLabel(), kTitle);
    EXPECT_TRUE(root->obj("jzjd_mc")->visible);
    restart();
    startNewGame();
    ASSERT_TRUE(advanceTo(5));
    std::string state = root->stateJson();
    // Opened three times, a card still asks one question per click.
    for (const char* b : {"dhk_mc.save_btn", "dhk_mc.load_btn"}) {
        click(b);
        click("cd_mc.lk_btn");
    }
    size_t before = log.str().size();
    loadIn(7);
    std::string after = log.str().substr(before);
    EXPECT_EQ(after.find("\"question\""), after.rfind("\"question\""));
    EXPECT_EQ(tips("此栏暂无数据！！"), 1);
    EXPECT_EQ(root->stateJson(), state);
    EXPECT_TRUE(root->obj("cd_mc")->visible);
    // Cancelled, a save changes neither the card nor the store.
    click("cd_mc.lk_btn");
    std::string stored = bytes(file());
    click("dhk_mc.save_btn");
    click("cd_mc.cd07_mc");
    wait(1);
    click("qrk_mc.qx_btn");
    wait(1);
    EXPECT_EQ(card("cd_mc", 7, "jsm_txt"), "无存档");
    EXPECT_EQ(bytes(file()), stored);
    EXPECT_EQ(log.str().find("\"ev\":\"save\""), std::string::npos);
}

TEST_F(SavePlay, TheInGamePanelDoesNotFollowThePlayerToTheTitle) {
    startNewGame();
    ASSERT_TRUE(advanceTo(2));
    click("dhk_mc.save_btn");
    // The space bar still drives the story under the open panel, up to the ending and back to
    // the logo and the title; the panel, made in code, outlives the play screen.
    root->goScreen(kTitle);
    EXPECT_FALSE(root->obj("cd_mc")->visible);
}

TEST_F(SavePlay, ASlotSavedOnAChaptersFirstLineLoadsThatLine) {
    startNewGame();
    saveIn(4);  // line 0 on screen: stored as -1
    restart();
    toTitle();
    loadFromTitle(4);
    EXPECT_EQ(root->i, 0);
    wait(10);  // no chapter opening runs a step of its own
    EXPECT_EQ(root->i, 0);
    ASSERT_TRUE(advance());
    EXPECT_EQ(root->i, 1);
}

TEST_F(SavePlay, ASaveThatCannotBeWrittenSaysSoAndChangesNothing) {
    startNewGame();
    ASSERT_TRUE(advanceTo(3));
    fs::create_directory(file() + "-journal");  // the store cannot write its journal
    saveIn(6);
    EXPECT_EQ(tips("保存失败：无法写入存档。"), 1);
    EXPECT_EQ(tips("保存成功！"), 0);
    click("dhk_mc.load_btn");
    EXPECT_EQ(card("cd_mc", 6, "jsm_txt"), "无存档");
    click("cd_mc.lk_btn");
    fs::remove(file() + "-journal");
    saveIn(6);
    EXPECT_EQ(tips("保存成功！"), 1);
}

TEST_F(SavePlay, AKillRightAfterTheTipKeepsTheSave) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        startNewGame("阿强");
        bool ok = root->currentLabel() == kPlay && advanceTo(9);
        if (ok) saveIn(5);
        char c = ok && tips("保存成功！") == 1 ? 'y' : 'n';
        if (write(ready[1], &c, 1) != 1) _exit(3);
        for (;;) pause();  // killed here, before any normal exit
    }
    close(ready[1]);
    pollfd p{ready[0], POLLIN, 0};
    char c = 0;
    bool told = poll(&p, 1, 120000) == 1 && read(ready[0], &c, 1) == 1;
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(ready[0]);
    ASSERT_TRUE(told);
    ASSERT_EQ(c, 'y');
    ASSERT_TRUE(WIFSIGNALED(status));

    restart();
    toTitle();
    EXPECT_EQ(card("jzjd_mc", 5, "jsm_txt"), "阿强");
    loadFromTitle(5);
    EXPECT_EQ(root->currentLabel(), kPlay);
    EXPECT_EQ(root->i, 9);
}

TEST_F(SavePlay, ABrokenStoreFileIsKeptAsideAndTheGameStartsWithEmptySlots) {
    const std::string junk = "SQLite format 3" + std::string(1, '\0') + std::string(5000, '\x7f');
    { std::ofstream(file(), std::ios::binary) << junk; }
    ::testing::internal::CaptureStderr();
    restart();
    toTitle();
    std::string report = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1) << report;
    std::vector<std::string> aside;
    for (auto& e : fs::directory_iterator(dir_))
        if (e.path().filename().string().rfind("Test09.sqlite.unreadable-", 0) == 0) aside.push_back(e.path().string());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(bytes(aside[0]), junk);
    EXPECT_EQ(cardTexts("jzjd_mc", 0), "无存档|♂|第0章|--|----.--.--  --:--");
    restart();
    startNewGame("小明");
    saveIn(0);
    EXPECT_EQ(tips("保存成功！"), 1);
    restart();
    toTitle();
    EXPECT_EQ(card("jzjd_mc", 0, "jsm_txt"), "小明");
}

TEST_F(SavePlay, ALineThatShakesTheBoxStillBringsTheBoxInFromTheTitle) {
    // Line 64 shakes the dialogue box; loading it from the title slides the box in at the same time.
    startNewGame();
    root->i = 63;
    ASSERT_TRUE(advance());
    ASSERT_EQ(root->i, 64);
    wait(2);
    saveIn(4);
    restart();
    toTitle();
    loadFromTitle(4);
    ASSERT_EQ(root->currentLabel(), kPlay);
    wait(2);
    EXPECT_EQ(root->i, 64);
    EXPECT_DOUBLE_EQ(root->obj("dhk_mc")->y, 706);
}

// A save taken while a portrait still moves keeps where it will stand: the receptionist's 2 s
// entrance (chapter one, line 11), a shrink with a 2 s move (line 105), the planner's 1.5 s shake
// (chapter two, line 239).
TEST_F(SavePlay, APortraitSavedWhileMovingIsStoredAndLoadedAtRest) {
    struct Case {
        int zs, line;
        const char* clip;
        double x, alpha;  // where it will rest (x -1: where it stood)
    } cases[] = {{1, 11, "rcpn_mc", 575, 1}, {1, 105, "rcpn_mc", 1150.0 / 3, 0.9}, {2, 239, "plnr_mc", -1, -1}};
    const std::vector<std::string> keys = slotKeys(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        restart();
        startNewGame("小红", "♀");
        root->zs = c.zs;
        root->i = c.line - 1;
        auto* p = root->clip(c.clip);
        double startX = p->x;
        ASSERT_TRUE(advance());
        ASSERT_EQ(root->i, c.line);
        click("dhk_mc.save_btn");
        click("cd_mc.cd03_mc");
        wait(0.6);  // the question is up 1 s later, while the portrait still moves
        ASSERT_GT(root->stage.tweens().running(*p) + root->shakes.size(), 0u);
        wait(0.5);
        if (c.x < 0) ASSERT_NE(p->x, startX) << "shaking";
        click("qrk_mc.qr_btn");
        ASSERT_EQ(tips("保存成功！"), 1);
        auto stored = readPortrait(root->lso->get(keys[1 + (std::string(c.clip) == "rcpn_mc" ? 0 : 3)]).get());
        wait(3);  // the movement ends
        EXPECT_TRUE(stored.visible);
        EXPECT_NEAR(stored.x, p->x, 1e-9);
        EXPECT_NEAR(stored.alpha, p->alpha, 1e-9);
        EXPECT_NEAR(stored.scaleX, p->scaleX, 1e-9);
        EXPECT_NEAR(stored.scaleY, p->scaleY, 1e-9);
        EXPECT_NEAR(stored.x, c.x < 0 ? startX : c.x, 1e-3);
        if (c.alpha >= 0) EXPECT_NEAR(stored.alpha, c.alpha, 1e-9);
        click("cd_mc.lk_btn");

        restart();
        toTitle();
        loadFromTitle(3);
        ASSERT_EQ(root->i, c.line);
        wait(3);
        p = root->clip(c.clip);
        EXPECT_NEAR(p->x, stored.x, 1e-9);
        EXPECT_NEAR(p->alpha, stored.alpha, 1e-9);
    }
}

// A slot saved by an earlier version 1.1 s into the receptionist's entrance, on the next line
// (which does not enter her again), loads with her at her place and fully opaque; poses at rest
// load as they are.
TEST_F(SavePlay, ASlotSavedHalfWayThroughAnEntranceLoadsAtItsEnd) {
    struct Case {
        double x, alpha;
        double loadsX, loadsAlpha;
    } cases[] = {  // 1.1 s in; an overshoot of the easing before the start; two poses not on the way
        {624.7195, 0.870297, 575, 1}, {785.8333, 0.45, 575, 1}, {1150.0 / 3, 0.9, 1150.0 / 3, 0.9}, {700, 0.87, 700, 0.87}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        restart();
        SlotProgress p;
        p.zs = 1, p.line = 11, p.name = "小红", p.sex = "♀", p.place = "前台", p.background = "公司前台", p.time = "2026.3.7  21:5";
        PortraitPose half;
        half.visible = true, half.x = c.x, half.alpha = c.alpha;
        std::vector<std::pair<std::string, StoreValue>> slot{{"sj05", slotRecord(p)}, {"rcpn05", portraitState(half)}};
        ASSERT_EQ(root->lso->put(slot), SaveStore::Saved::OnDisk);
        restart();
        toTitle();
        loadFromTitle(5);
        ASSERT_EQ(root->i, 12);
        for (double later : {0.0, 3.0}) {
            wait(later);
            auto* r = root->clip("rcpn_mc");
            EXPECT_TRUE(r->visible);
            EXPECT_NEAR(r->x, c.loadsX, 1e-6);
            EXPECT_NEAR(r->alpha, c.loadsAlpha, 1e-6);
        }
    }
}

}  // namespace
}  // namespace game::testing
