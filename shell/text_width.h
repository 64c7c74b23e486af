#pragma once
// How wide a line of text can come out, reckoned without the font, so that a plate can be sized to
// its words on every machine, headless too.
#include <string>

namespace game {

// The line's width in pixels at a size: no more than what the game's face draws at any window
// scale (glyph sizes are rounded to whole pixels, which can add a few per cent). Digits, most
// lower-case letters and ASCII punctuation count 0.62 of an em; every other character, Chinese or
// Latin, 1.05.
double textWidthBound(const std::string& line, int size);

}  // namespace game
