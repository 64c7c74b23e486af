#pragma once
#include <string>

namespace game {
// The assets folder: beside the program (build tree or installed data folder), else the source tree.
std::string findAssetDir(const char* argv0);
}  // namespace game
