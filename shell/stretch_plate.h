#pragma once
// A plate drawn in three pictures so that it can be as long as its words: a left end, a middle
// stretched across and a right end. The middle runs under the two (opaque) ends, so its stretched
// edges never show and no seam opens at any window scale.
#include <memory>
#include <string>

#include "display.h"

namespace game {

struct StretchPieces {
    std::string left, middle, right;  // picture keys
    double leftW, middleW, rightW;    // their drawn widths
};

// Top-left at (0, 0) of the returned clip; children "left", "middle", "right".
std::shared_ptr<eng::Clip> stretchPlate(const std::string& name, const StretchPieces& pieces, double width);
void setPlateWidth(eng::Clip& plate, const StretchPieces& pieces, double width);

}  // namespace game
