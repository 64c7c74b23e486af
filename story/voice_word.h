#pragma once
// Where a line says its voice cue's word: the cue "ldpl_捏" is said on the 捏 of its line, so the
// voice waits until the typing reaches that character.
#include <string>

namespace game {

// The word a voice cue says: the label after the character key ("ldpl_捏" -> "捏"), or the whole
// label for a cue of nobody in the cast ("谢谢惠顾").
std::string voiceWord(const std::string& label);
// How many characters of the shown line come before the cue's word; 0 when the word opens the
// line or the line does not show it (the cue then plays with the line).
size_t voiceWordStart(const std::string& shown, const std::string& label);

}  // namespace game
