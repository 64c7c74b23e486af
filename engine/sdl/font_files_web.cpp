// The browser has no fontconfig and no installed fonts the game may read: the page ships the CJK
// face itself, cut down to the characters the game shows (tools/web/font_subset.py), at a fixed
// place in its file system. A character outside it (one a player typed into the name field) has
// no other face to come from and is drawn as the face's missing-glyph box.
#include "text.h"

#include <filesystem>

namespace sdl {

std::optional<FontFace> findFont(const std::string& family, bool bold) {
    if (family != "Noto Sans CJK SC") return std::nullopt;
    std::string path = bold ? "/fonts/orrowen-sc-bold.otf" : "/fonts/orrowen-sc-regular.otf";
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return std::nullopt;
    return FontFace{path, 0, bold};
}

std::optional<FontFace> findFontFor(char32_t) { return std::nullopt; }

}  // namespace sdl
