// Orrowen: the game in a window.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <iostream>
#include <string>

#include "shell/asset_dir.h"
#include "shell/game_version.h"
#include "shell/main_stage.h"
#include "save/data_folder.h"
#include "shell/trace.h"
#include "story/game_data.h"
#include "platform_main.h"
#include "window_app.h"

namespace {

void printHelp() {
    std::cout <<
        "Usage: orrowen [OPTION]\n"
        "Orrowen, a visual novel in Chinese. Click the arrow button or release the space bar to go on;\n"
        "F11 or Alt+Enter switches to the full screen and back.\n"
        "\n"
        "  --help        show this help and exit\n"
        "  --version     show the version and exit\n"
        "\n"
        "What a player can set:\n"
        "  ORROWEN_DATA_DIR   the data folder, where the saves live; by default\n"
        "                     $XDG_DATA_HOME/orrowen, or ~/.local/share/orrowen without XDG_DATA_HOME\n"
        "                     (the home folder from the password database when HOME is unset).\n"
        "                     To back up the saves, copy this folder while the game is closed.\n"
        "  ORROWEN_CACHE_DIR  where drawn pictures are kept for the next run; by default cache/ in\n"
        "                     ORROWEN_DATA_DIR when that is set, else $XDG_CACHE_HOME/orrowen or\n"
        "                     ~/.cache/orrowen. It may be deleted at any time.\n"
        "\n"
        "For testing:\n"
        "  --size W H               open the window W x H pixels\n"
        "  --screenshot FILE SECS   run on a fixed clock, save the frame at SECS seconds as a PNG, quit\n";
}

constexpr long kMaxWindowSide = 16384;     // the largest texture side SDL's renderers take
constexpr double kMaxScreenshotSecs = 86400;  // a day of game time

// A whole number in decimal and nothing else, within [lo, hi].
bool wholeNumber(const std::string& text, long lo, long hi, long& out) {
    // Nine digits at most, 999999999, fit even a 32-bit long, so stol below cannot throw. Leading
    // zeros count towards the nine, and signs are refused by the digit test.
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    out = std::stol(text);
    return out >= lo && out <= hi;
}

// A finite decimal number (point and exponent allowed) and nothing else, within [lo, hi].
bool seconds(const std::string& text, double lo, double hi, double& out) {
    // The filter refuses forms that strtod would accept, such as leading blanks, "inf", "nan" and
    // hexadecimal. A text like "1-2" passes it but fails below, because strtod stops after the 1.
    if (text.empty() || text.find_first_not_of("0123456789.eE+-") != std::string::npos) return false;
    // strtod sets errno on a range error but does not clear it on success, so an old value would
    // make a good number fail.
    errno = 0;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return errno == 0 && end == text.c_str() + text.size() && std::isfinite(out) && out >= lo && out <= hi;
}

}  // namespace

// Checks the command line, the assets and the story in that order, then builds the stage and runs
// the window. It returns 2 for a bad command line, 1 when the game cannot start, 0 after help or
// version, and otherwise what sdl::run returns.
int main(int argc, char** argv) {
    using namespace game;
    sdl::AppOptions opt;
    // A pass of its own over all arguments, so that --help and --version work anywhere on the
    // line, even behind a wrong option, and need no assets.
    for (int k = 1; k < argc; ++k) {
        std::string a = argv[k];
        if (a == "--help" || a == "-h") {
            printHelp();
            return 0;
        } else if (a == "--version") {
            std::cout << "orrowen " << releaseVersion() << "\n";
            return 0;
        }
    }
    opt.assetDir = findAssetDir(argv[0]);
    if (std::string cache = cacheFolder(systemDataFolderSources()); !cache.empty()) opt.pictureCacheDir = cache + "/pictures";
    for (int k = 1; k < argc; ++k) {
        std::string a = argv[k];
        // Both values must be there: in "orrowen --screenshot a.png" argc is 3 and k + 2 is 3, so
        // the test fails and the last branch reports the option as incomplete.
        if (a == "--screenshot" && k + 2 < argc) {
            // The declarators are evaluated from left to right, so the file is read before the
            // time, and k ends on the option's last value.
            std::string file = argv[++k], secs = argv[++k];
            double at = 0;
            if (file.empty() || !seconds(secs, 0, kMaxScreenshotSecs, at)) {
                std::cerr << "orrowen: --screenshot needs a file name and a time from 0 to " << kMaxScreenshotSecs
                          << " seconds, not '" << file << "' '" << secs << "'\n";
                return 2;
            }
            opt.screenshotPath = file;
            // The option is in seconds and the field in milliseconds: 2.5 becomes 2500.
            opt.screenshotAtMs = at * 1000;
            opt.fixedStep = true;
        } else if (a == "--size" && k + 2 < argc) {
            std::string w = argv[++k], h = argv[++k];
            long W = 0, H = 0;
            if (!wholeNumber(w, 1, kMaxWindowSide, W) || !wholeNumber(h, 1, kMaxWindowSide, H)) {
                std::cerr << "orrowen: --size needs a width and a height in whole pixels from 1 to " << kMaxWindowSide << ", not '"
                          << w << "' '" << h << "'\n";
                return 2;
            }
            // The range check above keeps both sides within 16384, so the casts to int lose
            // nothing.
            opt.windowWidth = static_cast<int>(W);
            opt.windowHeight = static_cast<int>(H);
        } else {
            std::cerr << "orrowen: unknown or incomplete option '" << a << "'; see orrowen --help\n";
            return 2;
        }
    }
    std::error_code ec;
    // With the error code passed in, a path that cannot be examined counts as missing instead of
    // throwing.
    if (!std::filesystem::is_directory(std::filesystem::path(opt.assetDir) / "story", ec)) {
        std::cerr << "orrowen: the game's story, pictures and sounds are not found, so the game will not start.\n"
                     "Looked for an assets folder in:\n";
        for (const auto& c : assetDirCandidates(argv[0])) std::cerr << "  " << c << "\n";
        std::cerr << "Reinstall the game, or run it from its build folder.\n";
        return 1;
    }
    GameData data;
    LoadError err;
    // 1150 is also the stage width given below; change the two together.
    if (!loadGameData(opt.assetDir, 1150, data, err)) {
        std::cerr << "orrowen: the story cannot be loaded, so the game will not start:\n  " << err.describe() << "\n";
        return 1;
    }
    // Declared before the trace and the root, which both refer to it: locals are destroyed in
    // reverse order, so the stage goes after them.
    eng::Stage stage(1150, 900, 30);
    sdl::registerPictureSizes(opt.assetDir);
    GameConfig config{opt.assetDir, ""};
    config.showLoading = true;
    // When the variable is unset or empty, dataDir stays empty and the player's usual data folder
    // is used.
    if (const char* d = std::getenv("ORROWEN_DATA_DIR")) config.dataDir = d;
    // Must come before MainStage::start, which takes the configuration into a const member; later
    // changes to config would not reach the game.
    adaptToPlatform(config, stage);
    // ORROWEN_TRACE=FILE: the game's events as the headless player logs them, and each frame drawn,
    // for tests that drive the real window and wait for what it shows.
    std::ofstream traceFile;
    std::unique_ptr<Trace> trace;
    // An empty value counts as unset.
    if (const char* path = std::getenv("ORROWEN_TRACE"); path && *path) {
        traceFile.open(path, std::ios::binary);
        if (!traceFile) {
            std::cerr << "orrowen: cannot write the trace to " << path << "\n";
            return 1;
        }
        trace = std::make_unique<Trace>(traceFile, [&stage] { return stage.now(); });
    }
    // The pointer is null without a trace, and MainStage::note tests for that. The trace object
    // stays owned here and has to outlive the root.
    auto root = MainStage::start(stage, config, data, trace.get());
    if (trace) {
        opt.onFrame = [&](int w, int h, bool lacking) {
            // Room enough: two ints of 11 characters and two "false" make 62 characters with the
            // names.
            char fields[96];
            std::snprintf(fields, sizeof fields, "\"w\":%d,\"h\":%d,\"typing\":%s,\"lacking\":%s", w, h,
                          root->typing() ? "true" : "false", lacking ? "true" : "false");
            trace->frequentEvent("frame", fields);
        };
        // Between two letters of a line the game rests at every frame: held like a frame, and
        // written out before any rest as long as the hold.
        opt.onIdle = [&](double wake) {
            // The wake time turns from milliseconds into seconds, 1500 into 1.500000; a negative
            // one is written as null.
            trace->frequentEvent("idle", wake < 0 ? "\"wake\":null" : "\"wake\":" + std::to_string(wake / 1000.0));
        };
        opt.onLull = [&](double waitMs) { trace->settle(waitMs); };
    }
    // The callbacks hold root and trace by reference, which works because both live until run has
    // returned.
    return sdl::run(stage, opt, [&root] { root->closeStore(); });
}
