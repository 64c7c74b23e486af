#pragma once
// The benchmarks' way into the game: started headless on the virtual clock, then played from boot
// through the logo, the title and creation to chapter one's first line, as a player would.
#include <memory>
#include <string>

#include "shell/main_stage.h"
#include "story/game_data.h"

namespace bench {

// Clicks an object by path and lets the step run; whether the object took the click.
inline bool click(eng::Stage& stage, game::MainStage& root, const std::string& path) {
    auto* o = root.obj(path);
    bool took = o && stage.clickObject(*o);
    stage.advance(0);
    return took;
}

// The game on chapter one's first line, or null when the story did not start.
inline std::shared_ptr<game::MainStage> atFirstLine(eng::Stage& stage, game::GameConfig config, const game::GameData& data) {
    auto root = game::MainStage::start(stage, std::move(config), data);
    stage.advance(0);
    stage.advance(15000);
    click(stage, *root, "tiao_btn");
    stage.advance(3500);
    click(stage, *root, "start_btn");
    stage.advance(2000);
    click(stage, *root, "bz_mc");
    click(stage, *root, "sr_txt");
    stage.textInput("小明");
    click(stage, *root, "qr_btn");
    stage.advance(1000);
    click(stage, *root, "qrk_mc.qr_btn");
    stage.advance(7000);
    return root->currentLabel() == game::kPlay ? root : nullptr;
}

}  // namespace bench
