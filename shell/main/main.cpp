// Orrowen: the game in a window.
#include <cstdlib>
#include <iostream>
#include <string>

#include "shell/asset_dir.h"
#include "shell/main_stage.h"
#include "story/game_data.h"
#include "window_app.h"

int main(int argc, char** argv) {
    using namespace game;
    sdl::AppOptions opt;
    opt.assetDir = findAssetDir(argv[0]);
    for (int k = 1; k < argc; ++k) {
        std::string a = argv[k];
        if (a == "--screenshot" && k + 2 < argc) {
            opt.screenshotPath = argv[++k];
            opt.screenshotAtMs = std::atof(argv[++k]) * 1000;
            opt.fixedStep = true;
        } else if (a == "--size" && k + 2 < argc) {
            opt.windowWidth = std::atoi(argv[++k]);
            opt.windowHeight = std::atoi(argv[++k]);
        }
    }
    GameData data;
    LoadError err;
    if (!loadGameData(opt.assetDir, 1150, data, err)) {
        std::cerr << "orrowen: the story cannot be loaded, so the game will not start:\n  " << err.describe() << "\n";
        return 1;
    }
    eng::Stage stage(1150, 900, 30);
    sdl::registerPictureSizes(opt.assetDir);
    GameConfig config{opt.assetDir, ""};
    config.showLoading = true;
    if (const char* d = std::getenv("ORROWEN_DATA_DIR")) config.dataDir = d;
    auto root = std::make_shared<MainStage>(stage, config, data.story);
    root->script01 = data.script01;
    root->script02 = data.script02;
    stage.setRoot(root);
    root->boot();
    return sdl::run(stage, opt, [] {});
}
