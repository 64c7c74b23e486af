#pragma once
// The game's version, set once in CMakeLists.txt: `orrowen --version` prints the release number, and
// the texts that show a version (the production panel, the staff roll's last rows) write `{版本}`
// where the shown number (major.minor, e.g. "2.0") goes.
#include <string>

namespace game {

const char* releaseVersion();  // "2.0.0"
const char* shownVersion();    // "2.0"
std::string withVersion(std::string text);  // every `{版本}` replaced by shownVersion()

}  // namespace game
