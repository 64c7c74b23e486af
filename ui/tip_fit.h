#pragma once
// How a floating tip's words sit on its plate: each line of the text on one line of the plate at
// the tip's size, the plate as long as the longest; a line wider than the stage allows wraps, and
// the plate grows taller instead.
#include <string>

namespace game {

struct TipFit {
    int lines;      // lines the text takes
    double width;   // of the text block, pixels (an upper bound of what the font draws)
    double height;  // of the text block, pixels
};

inline constexpr int kTipSize = 22;
inline constexpr double kTipLeastTextWidth = 420;  // the plate as drawn: 520 wide, words 50 from each end
inline constexpr double kTipMostTextWidth = 860;   // the longest line the stage takes on one plate
inline constexpr double kTipEndRoom = 50;          // from each end of the plate to the words, clear of its stars
inline constexpr double kTipPlateHeight = 70;
inline constexpr double kTipTextRoom = 60;  // what the 70-pixel plate leaves for lines

TipFit fitTip(const std::string& text, double lineSpacing = 1.25, double mostWidth = kTipMostTextWidth);

}  // namespace game
