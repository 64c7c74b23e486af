#pragma once
// The seven characters of the story, in the roster's order: the order of the title's roster rows
// and of the portraits' sub-clips. Every list of characters in the game is read from this table.
#include <array>
#include <string>

namespace game {

struct PlayState;

struct Character {
    const char* key;         // "rcpn": the script's name for her, and the prefix of her portrait and voices
    int PlayState::*favour;  // her affinity towards the protagonist; nullptr for the shopkeeper, who has none
    int slotRecord;          // the place of her portrait among a save slot's seven (boss before artr)
};

extern const std::array<Character, 7> kCharacters;

const Character* character(const std::string& key);  // nullptr: no character has this key
std::string portraitClip(const Character& c);         // her portrait on the play screen: "rcpn_mc"
// The seven in the order of a save slot's records.
const std::array<const Character*, 7>& slotOrder();

}  // namespace game
