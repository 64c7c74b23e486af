// The game's main program in the browser.
//
// Saves: the page mounts the browser's storage (IndexedDB, through emscripten's IDBFS) on the data
// folder before the game starts (web/pre.js). The store's SQLite file is written there as on the
// desktop, but it lasts only once the page has copied it to IndexedDB, which the browser does
// asynchronously: `keepStore` asks the page for that copy and runs the rest (the save tip) when
// the browser says it is done or has refused (a full quota).
//
// Tests: with the page's ?trace the game's trace (ORROWEN_TRACE, as on the desktop) goes to the
// console, and orrowen_where tells where a named object is, so that a test in a real browser can
// wait for events and click like a player.
#include "platform_main.h"

#include <emscripten.h>

#include <map>
#include <memory>
#include <string>

namespace game {

namespace {

std::map<int, std::function<void(bool, bool)>> g_waiting;
int g_nextSync = 0;
eng::Stage* g_stage = nullptr;

void keepInBrowser(std::function<void(bool ok, bool full)> then) {
    int id = ++g_nextSync;
    g_waiting[id] = std::move(then);
    EM_ASM({ Module.orrowenKeepStore($0); }, id);
}

}  // namespace

void adaptToPlatform(GameConfig& config, eng::Stage& stage) {
    g_stage = &stage;
    config.keepStore = keepInBrowser;
}

}  // namespace game

extern "C" {

// The page's copy to IndexedDB numbered `id` is done.
EMSCRIPTEN_KEEPALIVE void orrowen_persisted(int id, int ok, int full) {
    auto it = game::g_waiting.find(id);
    if (it == game::g_waiting.end()) return;
    auto then = std::move(it->second);
    game::g_waiting.erase(it);
    then(ok != 0, full != 0);
    if (game::g_stage) game::g_stage->markDirty();
}

// Where a player would click a named object on the stage, and whether it takes the click there,
// as JSON ({"shown":false} when it is not on the stage or hidden), for the page's tests.
EMSCRIPTEN_KEEPALIVE const char* orrowen_where(const char* path) {
    static std::string out;
    out = "{\"shown\":false}";
    if (!game::g_stage || !game::g_stage->root()) return out.c_str();
    eng::DisplayObject* o = game::g_stage->root()->find(path);
    if (!o || !o->visibleOnStage()) return out.c_str();
    double x = 0, y = 0;
    bool takes = game::g_stage->clickPoint(*o, x, y);
    out = "{\"shown\":true,\"takes\":" + std::string(takes ? "true" : "false") + ",\"x\":" + std::to_string(x) +
          ",\"y\":" + std::to_string(y) + "}";
    return out.c_str();
}

}
