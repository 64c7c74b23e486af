#pragma once
// Every sound cue the game knows, by channel. The sound files are named after these labels.
#include <string>
#include <vector>

namespace game {

const std::vector<std::string>& musicLabels();   // without "无"
const std::vector<std::string>& effectLabels();
const std::vector<std::string>& voiceLabels();
bool isMusic(const std::string& label);          // "无" counts
bool isEffect(const std::string& label);
bool isVoice(const std::string& label);

}  // namespace game
