// A chapter script: any bytes, parsed and, when it parses, checked against chapter one's and
// chapter two's real tables, as the game does at start.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "story/script.h"

namespace {
struct Tables {
    game::StoryData story;
    bool ok = false;
};
Tables& tables() {
    static Tables t = [] {
        Tables t;
        game::LoadError err;
        t.ok = game::loadStory(ORROWEN_SOURCE_ASSETS, t.story, err);
        return t;
    }();
    return t;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    game::Script s;
    game::LoadError err;
    if (!game::parseScript("fuzz.txt", text, 1150, s, err)) return 0;
    auto& t = tables();
    if (!t.ok) __builtin_trap();  // the real story must load
    (void)game::checkScript(s, t.story.a01, t.story.xx01, err);
    game::Script s2;
    if (game::parseScript("fuzz.txt", text, 1150, s2, err)) (void)game::checkScript(s2, t.story.a02, t.story.xx02, err);
    // Whatever a script reads as, its verbs carry the arguments of their kind and finite positions.
    for (auto& r : s.rules)
        for (auto& a : r.actions) {
            if (a.verb == game::Verb::Move && !std::isfinite(a.get<game::act::Move>().x)) __builtin_trap();
            if ((a.verb == game::Verb::ShowAt || a.verb == game::Verb::SetX) && !std::isfinite(a.get<game::act::Position>().x))
                __builtin_trap();
        }
    return 0;
}
