#pragma once
#include <string>
#include <vector>

namespace game {
// The assets folder: the first of assetDirCandidates() that holds story/, else the first candidate.
std::string findAssetDir(const char* argv0);

// Where the assets are looked for, in order: beside the program, in its parent folder, in the
// installed data folder seen from the program (bin/ -> share/orrowen/assets), and, for a program
// run from its build folder, the source tree's assets/.
std::vector<std::string> assetDirCandidates(const char* argv0);
}  // namespace game
