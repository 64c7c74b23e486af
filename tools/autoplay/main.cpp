// The headless player: the real game on a virtual clock, driven by a script of player actions
// (one per line, from a file or standard input), printing a trace as JSON lines.
//
//   wait SECONDS     let time pass
//   click PATH       pointer over, down, up and click on a named object (qrk_mc.qr_btn)
//   key CODE         release a key
//   type TEXT        type into the focused field
//   wheel N          turn the mouse wheel N notches where the pointer is (up positive)
//   advance          wait until the story takes input, then release the space bar
//   choose CODE      click the option showing that choice row's code (A1, B24 …)
//   state            print the play state
//   choose-any       click one of the offered options, picked at random (seeded by --seed)
//   steps N          play N steps of the story: a space bar on a complete line, a random answer at
//                    a decision, or a visit to the shop (random purchases, then leave); stops early
//                    at the ending. Prints `chapter` with the state when a chapter is done.
//   playthrough      steps until the ending
//   until ZS I       steps until line I of chapter ZS is on screen (an error if the story passes it)
//
// Options: --seed N, --assets DIR, --dump-tables --name NAME.
//
// Input it cannot read (a number that is not one, or out of range; a line that is not UTF-8; an
// option without its value) is refused: an `error` line in the trace, a message on stderr, and
// exit status 2 at once.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>

#include "engine/picture_sizes.h"
#include "engine/utf8.h"
#include "input_checks.h"
#include "shell/asset_dir.h"
#include "shell/main_stage.h"
#include "shell/trace.h"
#include "shop/shop_panel.h"
#include "story/game_data.h"

using namespace game;

namespace {

std::string rowJson(const RawLine& r, const std::string& name) {
    std::string o = "[" + std::to_string(r.index) + "," + Trace::quote(spliceName(r.speaker, name)) + ",";
    o += r.portraitKey.empty() ? "null,null," : Trace::quote(r.portraitKey + "_mc") + "," + Trace::quote(r.expression) + ",";
    o += std::to_string(r.size) + "," + std::to_string(r.interval) + "," + Trace::quote(spliceName(r.text, name));
    if (r.hasFemale) o += "," + Trace::quote(spliceName(r.female, name));
    return o + "]";
}

std::string choicesJson(const ChoiceTable& t) {
    std::string o = "[";
    for (size_t k = 0; k < t.size(); ++k) {
        auto& c = t[k];
        o += (k ? "," : "") + std::string("[") + std::to_string(c.index) + "," + Trace::quote(c.code) + "," + Trace::quote(c.text);
        if (!c.picture.empty()) o += "," + Trace::quote(c.picture);
        o += "]";
    }
    return o + "]";
}

int dumpTables(const StoryData& s, const std::string& name) {
    auto rows = [&](const std::vector<RawLine>& t) {
        std::string o = "[";
        for (size_t k = 0; k < t.size(); ++k) o += (k ? "," : "") + rowJson(t[k], name);
        return o + "]";
    };
    std::cout << "{\"a01\":" << rows(s.a01) << ",\"a02\":" << rows(s.a02) << ",\"xx01\":" << choicesJson(s.xx01)
              << ",\"xx02\":" << choicesJson(s.xx02) << "}\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string scriptPath, assets = findAssetDir(argv[0]), name;
    bool dump = false;
    uint64_t seed = 1;
    auto refuse = [](const std::string& what) {
        std::cerr << "orrowen-autoplay: " << eng::utf8::sanitize(what) << "\n";
        return 2;
    };
    for (int k = 1; k < argc; ++k) {
        std::string a = argv[k];
        bool valued = a == "--seed" || a == "--assets" || a == "--name";
        if (valued && k + 1 >= argc) return refuse(a + " needs a value");
        if (a == "--seed") {
            auto v = autoplay::seedNumber(argv[++k]);
            if (!v) return refuse(std::string("--seed takes a whole number from 0 to 18446744073709551615, not \"") + argv[k] + "\"");
            seed = *v;
        } else if (a == "--assets") assets = argv[++k];
        else if (a == "--dump-tables") dump = true;
        else if (a == "--name") name = argv[++k];
        else if (a == "--help" || a == "-h") {
            std::cout << "usage: orrowen-autoplay [--seed N] [--assets DIR] [SCRIPT]\n"
                         "       orrowen-autoplay --dump-tables --name NAME\n";
            return 0;
        } else if (a.size() > 1 && a[0] == '-') return refuse("unknown option " + a);
        else scriptPath = a;
    }
    GameData data;
    LoadError err;
    if (!loadGameData(assets, 1150, data, err)) {
        std::cerr << "orrowen-autoplay: the story cannot be loaded: " << err.describe() << "\n";
        return 1;
    }
    if (dump) return dumpTables(data.story, name);

    std::ifstream file;
    if (!scriptPath.empty()) {
        file.open(scriptPath);
        if (!file) {
            std::cerr << "orrowen-autoplay: cannot read " << scriptPath << "\n";
            return 1;
        }
    }
    std::istream& in = scriptPath.empty() ? std::cin : file;

    eng::Stage stage(1150, 900, 30);
    stage.seed(seed);
    eng::pictures::registerFolder(assets);
    Trace trace(std::cout, [&] { return stage.now(); });
    GameConfig config{assets, ""};
    if (const char* d = std::getenv("ORROWEN_DATA_DIR")) config.dataDir = d;
    auto root = MainStage::start(stage, config, data, &trace);
    stage.advance(0);

    int failures = 0;
    auto error = [&](const std::string& what) {
        trace.event("error", "\"what\":" + Trace::quote(what));
        ++failures;
    };
    // The player's own random source: the game's stays as it would be without the player.
    std::mt19937_64 pick(seed);
    auto ready = [&] { return !root->typing() && stage.keys().has(eng::Ev::KeyUp, "空格按下01") && !root->storyWaits(); };
    // Waits for a decision, then clicks a random option once the question is typed.
    auto chooseAny = [&]() -> bool {
        double until = stage.now() + 60000;
        while (root->decisionHandlers.empty() && stage.now() < until) stage.advance(10);
        while (root->typing() && stage.now() < until) stage.advance(10);
        if (root->decisionHandlers.empty()) return false;
        auto [path, key] = root->decisionHandlers[pick() % root->decisionHandlers.size()];
        auto* o = root->obj(path);
        bool took = o && stage.clickObject(*o);
        stage.advance(0);
        trace.event("click", "\"path\":" + Trace::quote(path) + ",\"took\":" + (took ? "true" : "false"));
        return took;
    };
    auto clickPath = [&](const std::string& path) {
        auto* o = root->obj(path);
        bool took = o && stage.clickObject(*o);
        stage.advance(0);
        return took;
    };
    // One step of the story; false when it cannot go on (or the ending is reached).
    auto step = [&]() -> bool {
        double until = stage.now() + 60000;
        while (stage.now() < until) {
            if (root->currentLabel() == kEnding) return false;
            if (!root->decisionHandlers.empty()) return chooseAny();
            auto* shop = root->get<ShopPanel>("gmk_mc");
            if (shop && shop->visible && !root->typing()) {
                stage.advance(1100);
                for (int k = pick() % 4; k > 0; --k) {
                    if (pick() % 2) clickPath("gmk_mc.you_btn"), stage.advance(1700);
                    clickPath("gmk_mc.wpl0" + std::to_string(1 + pick() % 4) + "_mc.gm_btn");
                    stage.advance(200);
                }
                clickPath("gmk_mc.lk_btn");
                stage.advance(1100);
                return clickPath("qrk_mc.qr_btn");
            }
            // On the story's last line the space bar is still live, but the story ends by itself.
            bool last = root->zs == 2 && root->i + 1 >= static_cast<int>(root->a02.size());
            if (ready() && !last) {
                stage.keyUp(32);
                stage.advance(0);
                return true;
            }
            stage.advance(10);
        }
        error(std::string("the story stood still for 60 s at line ") + std::to_string(root->i));
        return false;
    };
    auto steps = [&](long n) {
        int zs = root->zs;
        for (long k = 0; k < n; ++k) {
            bool going = step();
            if (root->zs != zs && root->currentLabel() == kPlay) {
                if (zs == 1) trace.event("chapter", "\"done\":1," + root->stateJson());
                zs = root->zs;
            }
            if (!going) break;
        }
        if (root->currentLabel() == kEnding) trace.event("chapter", "\"done\":2," + root->stateJson());
    };
    // A line the player cannot read stops the script: what follows it would run out of step.
    long lineNo = 0;
    auto refuseLine = [&](const std::string& what) {
        std::string told = "line " + std::to_string(lineNo) + ": " + what;
        trace.event("error", "\"what\":" + Trace::quote(told));
        std::cerr << "orrowen-autoplay: " << eng::utf8::sanitize(told) << "\n";
        return 2;
    };
    std::string line;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (eng::utf8::sanitize(line) != line) return refuseLine("not valid UTF-8");
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string cmd;
        words >> cmd;
        std::string rest;
        std::getline(words, rest);
        if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
        if (cmd == "wait") {
            auto secs = autoplay::waitSeconds(rest);
            if (!secs) return refuseLine("wait takes seconds from 0 to 86400, not \"" + rest + "\"");
            stage.advance(*secs * 1000);
        } else if (cmd == "click") {
            auto* o = root->obj(rest);
            bool took = o && stage.clickObject(*o);
            stage.advance(0);
            trace.event("click", "\"path\":" + Trace::quote(rest) + ",\"took\":" + (took ? "true" : "false"));
        } else if (cmd == "key") {
            auto code = autoplay::wholeNumber(rest, 0, 0x7fffffff);
            if (!code) return refuseLine("key takes a key code from 0 to 2147483647, not \"" + rest + "\"");
            stage.keyUp(static_cast<int>(*code));
            stage.advance(0);
        } else if (cmd == "wheel") {
            auto notches = autoplay::wholeNumber(rest, -1000, 1000);
            if (!notches) return refuseLine("wheel takes whole notches from -1000 to 1000, not \"" + rest + "\"");
            stage.wheel(static_cast<int>(*notches));
            stage.advance(0);
        } else if (cmd == "type") {
            stage.textInput(rest);
            stage.advance(0);
        } else if (cmd == "state") {
            trace.event("state", root->stateJson());
        } else if (cmd == "advance") {
            if (!root->decisionHandlers.empty()) {
                error("a decision is waiting");
                continue;
            }
            // The story takes input once the line on screen is complete and the space bar is live.
            double until = stage.now() + 60000;
            while (!ready() && stage.now() < until) stage.advance(10);
            if (!ready()) {
                error(root->decisionHandlers.empty() ? "the story took no input for 60 s" : "a decision is waiting");
                continue;
            }
            stage.keyUp(32);
            stage.advance(0);
        } else if (cmd == "choose") {
            std::string key = "选项" + rest, path;
            // Let the question finish typing first, as a player would.
            double until = stage.now() + 60000;
            auto find = [&] {
                for (auto& [p, k] : root->decisionHandlers)
                    if (k == key) return p;
                return std::string{};
            };
            while ((path = find()).empty() && stage.now() < until) stage.advance(10);
            auto* o = path.empty() ? nullptr : root->obj(path);
            if (!o) {
                error("no option " + rest + " is offered");
                continue;
            }
            while (root->typing() && stage.now() < until) stage.advance(10);
            bool took = stage.clickObject(*o);
            stage.advance(0);
            trace.event("click", "\"path\":" + Trace::quote(path) + ",\"took\":" + (took ? "true" : "false"));
        } else if (cmd == "choose-any") {
            if (!chooseAny()) error("no decision is offered");
        } else if (cmd == "steps") {
            auto n = autoplay::wholeNumber(rest, 0, 100000);
            if (!n) return refuseLine("steps takes a whole number from 0 to 100000, not \"" + rest + "\"");
            steps(*n);
        } else if (cmd == "until") {
            size_t gap = rest.find(' ');
            auto zsArg = autoplay::wholeNumber(rest.substr(0, gap), 1, 2);
            auto lineArg = gap == std::string::npos ? std::nullopt : autoplay::wholeNumber(rest.substr(gap + 1), 0, 100000);
            if (!zsArg || !lineArg) return refuseLine("until takes a chapter (1 or 2) and a line number, not \"" + rest + "\"");
            int zs = static_cast<int>(*zsArg), line = static_cast<int>(*lineArg);
            while (root->currentLabel() == kPlay && !(root->zs == zs && root->i == line) && !(root->zs > zs) &&
                   !(root->zs == zs && root->i > line) && step()) {
            }
            if (!(root->zs == zs && root->i == line)) error("the story did not stop at line " + rest);
        } else if (cmd == "playthrough") {
            steps(100000);
            if (root->currentLabel() != kEnding) error("the play-through did not reach the ending");
        } else {
            error("unknown action: " + line);
        }
        if (stage.quitRequested()) {
            trace.event("quit", "");
            break;
        }
    }
    return failures ? 2 : 0;
}
