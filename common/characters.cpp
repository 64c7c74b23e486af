/*
 * Holds the character table and two ways into it, by key and by save-slot place. Both hand out
 * pointers into the table itself, so a caller can turn one into a roster index by subtraction.
 */
#include "common/characters.h"

#include "common/play_state.h"

namespace game {

const std::array<Character, 7> kCharacters{{
    {"rcpn", &PlayState::rcpn, 0},
    {"ldpl", &PlayState::ldpl, 1},
    {"tstr", &PlayState::tstr, 2},
    {"plnr", &PlayState::plnr, 3},
    {"grcr", nullptr, 4},
    {"artr", &PlayState::artr, 6},
    {"boss", &PlayState::boss, 5},
}};

const Character* character(const std::string& key) {
    for (auto& c : kCharacters)
        if (key == c.key) return &c;
    return nullptr;
}

std::string portraitClip(const Character& c) { return std::string(c.key) + "_mc"; }

const std::array<const Character*, 7>& slotOrder() {
    static const std::array<const Character*, 7> order = [] {
        std::array<const Character*, 7> o{};
        // The slotRecord values must stay 0 to 6, each used once, or a place stays null: artr,
        // sixth in the table, lands in o[6], and boss, the seventh, in o[5].
        for (auto& c : kCharacters) o[c.slotRecord] = &c;
        return o;
    }();
    return order;
}

}  // namespace game
