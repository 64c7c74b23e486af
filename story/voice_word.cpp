/*
 * Cuts the spoken word out of a cue label and finds how many characters precede it in a line.
 */
#include "story/voice_word.h"

#include "utf8.h"

namespace game {

std::string voiceWord(const std::string& label) {
    size_t us = label.find('_');
    return us == std::string::npos ? label : label.substr(us + 1);
}

size_t voiceWordStart(const std::string& shown, const std::string& label) {
    std::string word = voiceWord(label);
    size_t at = word.empty() ? std::string::npos : shown.find(word);
    // find gives bytes: two Chinese characters before the word are offset 6, counted here as 2.
    return at == std::string::npos ? 0 : eng::utf8::length(std::string_view(shown).substr(0, at));
}

}  // namespace game
