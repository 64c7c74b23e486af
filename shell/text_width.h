#pragma once
// How wide a line of text can come out, reckoned without the font, so that a plate can be sized to
// its words on every machine, headless too.
#include <string>

namespace game {

// The line's width in pixels at a size: a Chinese character (or any full-width sign) an em,
// anything else six tenths of one, which no glyph of the game's face exceeds.
double textWidthBound(const std::string& line, int size);

}  // namespace game
