#pragma once
// How a floating tip's text sits on its plate: one line at the tip's own size when it fits, else
// wrapped onto more lines, and smaller type when even that would leave the plate. Below the
// smallest size the plate grows instead.
#include <string>

namespace game {

struct TipFit {
    int size;       // pixels
    int lines;      // lines the text takes at that size
    double height;  // of the text block, pixels
};

inline constexpr double kTipTextWidth = 420;  // the text field on the plate, clear of its stars
inline constexpr double kTipTextRoom = 60;    // what the 70-pixel plate leaves for lines
inline constexpr double kTipPlateHeight = 70;
inline constexpr int kTipSize = 22;
inline constexpr int kTipSmallestSize = 16;

TipFit fitTip(const std::string& text, double lineSpacing = 1.25);

}  // namespace game
