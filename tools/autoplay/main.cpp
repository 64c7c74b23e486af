// The headless player: the real game on a virtual clock, driven by a script of player actions
// (one per line, from a file or standard input), printing a trace as JSON lines.
//
//   wait SECONDS     let time pass
//   click PATH       pointer over, down, up and click on a named object (qrk_mc.qr_btn)
//   key CODE         release a key
//   type TEXT        type into the focused field
//   advance          wait until the story takes input, then release the space bar
//   choose CODE      click the option showing that choice row's code (A1, B24 …)
//   state            print the play state
//
// Options: --seed N, --assets DIR, --dump-tables --name NAME.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "engine/picture_sizes.h"
#include "shell/asset_dir.h"
#include "shell/main_stage.h"
#include "shell/trace.h"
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
    for (int k = 1; k < argc; ++k) {
        std::string a = argv[k];
        if (a == "--seed" && k + 1 < argc) seed = std::strtoull(argv[++k], nullptr, 10);
        else if (a == "--assets" && k + 1 < argc) assets = argv[++k];
        else if (a == "--dump-tables") dump = true;
        else if (a == "--name" && k + 1 < argc) name = argv[++k];
        else if (a == "--help" || a == "-h") {
            std::cout << "usage: orrowen-autoplay [--seed N] [--assets DIR] [SCRIPT]\n"
                         "       orrowen-autoplay --dump-tables --name NAME\n";
            return 0;
        } else scriptPath = a;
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
    auto root = std::make_shared<MainStage>(stage, config, data.story);
    root->script01 = data.script01;
    root->script02 = data.script02;
    root->trace = &trace;
    stage.setRoot(root);
    root->boot();
    stage.advance(0);

    int failures = 0;
    auto error = [&](const std::string& what) {
        trace.event("error", "\"what\":" + Trace::quote(what));
        ++failures;
    };
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string cmd;
        words >> cmd;
        std::string rest;
        std::getline(words, rest);
        if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
        if (cmd == "wait") {
            stage.advance(std::atof(rest.c_str()) * 1000);
        } else if (cmd == "click") {
            auto* o = root->obj(rest);
            bool took = o && stage.clickObject(*o);
            stage.advance(0);
            trace.event("click", "\"path\":" + Trace::quote(rest) + ",\"took\":" + (took ? "true" : "false"));
        } else if (cmd == "key") {
            stage.keyUp(std::atoi(rest.c_str()));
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
            auto ready = [&] { return !root->typing() && stage.keys().has(eng::Ev::KeyUp, "空格按下01"); };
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
