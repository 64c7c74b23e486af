#pragma once
// A running game on a virtual clock, with the real story and pictures' sizes, for tests that play
// the game the way a player does: by clicks on named objects, key releases and waiting.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "picture_sizes.h"
#include "shell/main_stage.h"
#include "shell/trace.h"
#include "story/game_data.h"

namespace game::testing {

inline const GameData& sharedData() {
    static GameData data = [] {
        GameData d;
        LoadError err;
        if (!loadGameData(ORROWEN_SOURCE_ASSETS, 1150, d, err)) ADD_FAILURE() << err.describe();
        eng::pictures::registerFolder(ORROWEN_SOURCE_ASSETS);
        return d;
    }();
    return data;
}

// A fresh folder in the system's temporary folder, which every user may pass through, for tests
// that run the game as another user: the build folder may lie in a folder only its owner can enter
// (a clone made with `mktemp -d`, as CI's is). The caller removes it.
inline std::string folderAnyoneReaches() {
    std::string path = (std::filesystem::temp_directory_path() / "orrowen-test-XXXXXX").string();
    if (!mkdtemp(path.data())) {
        ADD_FAILURE() << "cannot make " << path;
        return "";
    }
    chmod(path.c_str(), 0755);
    return path;
}

class GameFixture : public ::testing::Test {
protected:
    eng::Stage stage{1150, 900, 30};
    std::ostringstream log;
    Trace trace{log, [this] { return stage.now(); }};
    std::shared_ptr<MainStage> root;

    void SetUp() override {
        auto& data = sharedData();
        // A test of the picture registry run in the same process may have emptied it since.
        if (!eng::pictures::known("bg/公司前台")) eng::pictures::registerFolder(ORROWEN_SOURCE_ASSETS);
        GameConfig config{ORROWEN_SOURCE_ASSETS, dataDir()};
        root = MainStage::start(stage, config, data, &trace);
        stage.advance(0);
    }
    // Each test gets a data folder of its own for the save store.
    virtual std::string dataDir() {
        const char* base = std::getenv("ORROWEN_DATA_DIR");
        std::string dir = std::string(base ? base : "/tmp/orrowen-test-data") + "/" +
                          ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "." +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::string cmd = "rm -rf '" + dir + "' && mkdir -p '" + dir + "'";
        if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << "cannot make " << dir;
        return dir;
    }

    void wait(double seconds) { stage.advance(seconds * 1000); }
    bool click(const std::string& path) {
        auto* o = root->obj(path);
        if (!o) {
            ADD_FAILURE() << "no object " << path;
            return false;
        }
        bool took = stage.clickObject(*o);
        stage.advance(0);
        return took;
    }
    void space() {
        stage.keyUp(32);
        stage.advance(0);
    }
    bool waitingForInput() { return !root->typing() && stage.keys().has(eng::Ev::KeyUp, "空格按下01") && !root->storyWaits(); }
    // Waits (up to a minute of game time) until the story takes the space bar, then presses it.
    bool advance() {
        for (int k = 0; k < 6000 && !waitingForInput(); ++k) stage.advance(10);
        if (!waitingForInput()) return false;
        space();
        return true;
    }
    // Waits for the option with this code to be offered, then clicks it once the question is typed.
    bool choose(const std::string& code) {
        std::string path;
        for (int k = 0; k < 6000 && path.empty(); ++k) {
            for (auto& [p, key] : root->decisionHandlers)
                if (key == "选项" + code) path = p;
            if (path.empty()) stage.advance(10);
        }
        if (path.empty()) return false;
        while (root->typing()) stage.advance(10);
        return click(path);
    }
    // From boot through the logo, the title and creation to chapter one's first line.
    void startNewGame(const std::string& name = "小明", const std::string& sex = "♂") {
        wait(15);
        click("tiao_btn");
        newGameFromTitle(name, sex);
        ASSERT_EQ(root->currentLabel(), kPlay);
        ASSERT_EQ(root->i, 0);
    }
    // From boot, the opening skipped, to the creation screen.
    void enterCreation() {
        wait(15);
        click("tiao_btn");
        creationFromTitle();
    }
    // From the title just entered to the creation screen.
    void creationFromTitle() {
        wait(3.5);  // the menu slides in
        click("start_btn");
        wait(2);
    }
    // From the title just entered, through creation, into the play screen; `settle` seconds after
    // the confirm (7 reach the first line).
    void newGameFromTitle(const std::string& name, const std::string& sex = "♂", double settle = 7) {
        creationFromTitle();
        click(sex == "♀" ? "gz_mc" : "bz_mc");
        click("sr_txt");
        stage.textInput(name);
        click("qr_btn");
        wait(1);
        click("qrk_mc.qr_btn");
        wait(settle);
    }
    // Advances until line `target` of the current chapter is on screen.
    bool advanceTo(int target) {
        for (int guard = 0; guard < 500 && root->i != target; ++guard)
            if (!advance()) return false;
        return root->i == target;
    }
    std::string text(const std::string& path) { return root->text(path)->text; }
};

}  // namespace game::testing
