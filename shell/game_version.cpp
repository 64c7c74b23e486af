/*
 * Hands out the version strings set by the build and writes the shown one into texts.
 */
#include "shell/game_version.h"

#ifndef ORROWEN_VERSION
#error "ORROWEN_VERSION comes from CMakeLists.txt"
#endif

namespace game {

const char* releaseVersion() { return ORROWEN_VERSION; }
const char* shownVersion() { return ORROWEN_SHOWN_VERSION; }

std::string withVersion(std::string text) {
    static const std::string mark = "{版本}";
    // The search goes on behind the inserted number, so replaced text is not scanned again.
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at))
        text.replace(at, mark.size(), shownVersion()), at += std::char_traits<char>::length(shownVersion());
    return text;
}

}  // namespace game
