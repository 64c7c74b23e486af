// Cost of one save and one restore, as the player makes them: the dialogue box's save button, a
// slot card, then the confirm box's confirm, which captures the play state and the portraits and
// writes the slot to the store on disk (one committed transaction). The restore is the same with
// the load button. Only the confirm click is timed, N times each on the game's virtual clock.
//
//   orrowen-bench-save [--dir FOLDER] [--n N]     prints one line: median and max of each
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "first_line.h"
#include "picture_sizes.h"
#include "save/slot_card.h"
#include "shell/asset_dir.h"
#include "shell/main_stage.h"
#include "story/game_data.h"

using namespace game;
using Clock = std::chrono::steady_clock;

namespace {
double pct(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5))];
}
}  // namespace

int main(int argc, char** argv) {
    std::string dir = "bench-save-data";
    int n = 40;
    for (int k = 1; k < argc; ++k) {
        std::string a = argv[k];
        if (a == "--dir" && k + 1 < argc) dir = argv[++k];
        else if (a == "--n" && k + 1 < argc) n = std::atoi(argv[++k]);
    }
    std::filesystem::remove_all(dir);
    std::string assets = findAssetDir(argv[0]);
    GameData data;
    LoadError err;
    if (!loadGameData(assets, 1150, data, err)) {
        std::fprintf(stderr, "bench: %s\n", err.describe().c_str());
        return 1;
    }
    eng::Stage stage(1150, 900, 30);
    eng::pictures::registerFolder(assets);
    auto root = bench::atFirstLine(stage, GameConfig{assets, dir}, data);
    if (!root) {
        std::fprintf(stderr, "bench: the story did not start\n");
        return 1;
    }
    auto click = [&](const std::string& p) { return bench::click(stage, *root, p); };
    for (int k = 0; k < 12; ++k) {
        stage.advance(3000);
        stage.keyUp(32);
        stage.advance(0);
    }
    stage.advance(3000);
    if (root->currentLabel() != kPlay || root->i < 5) {
        std::fprintf(stderr, "bench: the story did not start\n");
        return 1;
    }
    std::vector<double> save, load;
    bool ok = true;
    for (int k = 0; k < n && ok; ++k) {
        std::string card = "cd_mc." + SlotCard::nameOf(k % 9);
        ok = click("dhk_mc.save_btn") && click(card);
        stage.advance(1000);
        auto t0 = Clock::now();
        ok = ok && click("qrk_mc.qr_btn");
        save.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        stage.advance(1000);
        ok = ok && click("cd_mc.lk_btn");
        stage.advance(1500);

        ok = ok && click("dhk_mc.load_btn") && click(card);
        stage.advance(1000);
        t0 = Clock::now();
        ok = ok && click("qrk_mc.qr_btn");
        load.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        stage.advance(3000);
    }
    if (!ok) {
        std::fprintf(stderr, "bench: a save or a load did not go through (slot %zu)\n", save.size());
        return 1;
    }
    std::printf("saves=%d save_median_ms=%.2f save_max_ms=%.2f restore_median_ms=%.2f restore_max_ms=%.2f\n", n, pct(save, 0.5),
                pct(save, 1), pct(load, 0.5), pct(load, 1));
    root->stopTypewriter();
    return 0;
}
