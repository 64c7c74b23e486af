#pragma once
// The labels the stage knows: backgrounds (frames of bg_mc) and each portrait's expressions.
#include <string>
#include <vector>

namespace game {

const std::vector<std::string>& backgroundLabels();  // frame 2 onwards; "胸牌" is frame 35
const std::vector<std::string>& portraitLabels(const std::string& key);
bool isBackground(const std::string& label);
bool isExpression(const std::string& key, const std::string& label);

}  // namespace game
