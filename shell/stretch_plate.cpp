/*
 * Puts a plate together from three pictures, then fits it to a length by stretching only the
 * middle and moving the right end; the left end stays at 0.
 */
#include "shell/stretch_plate.h"

#include <algorithm>

#include "shell/screen_objects.h"

namespace game {

using namespace eng;

std::shared_ptr<Clip> stretchPlate(const std::string& name, const StretchPieces& pieces, double width) {
    auto plate = std::make_shared<Clip>(name, 1);
    plate->mouseEnabled = false;
    plate->mouseChildren = false;
    plate->addChild(pictureClip("middle", pieces.middle, pieces.leftW / 2));
    plate->addChild(pictureClip("left", pieces.left));
    plate->addChild(pictureClip("right", pieces.right));
    setPlateWidth(*plate, pieces, width);
    return plate;
}

void setPlateWidth(Clip& plate, const StretchPieces& pieces, double width) {
    // Keeps the middle from vanishing or mirroring: with ends 20 wide, a width of 30 becomes 40
    // and run is 20.
    width = std::max(width, pieces.leftW + pieces.rightW);
    // From the middle of the left end to the middle of the right one.
    double run = width - pieces.leftW / 2 - pieces.rightW / 2;
    plate.child("middle")->scaleX = run / pieces.middleW;
    plate.child("right")->x = width - pieces.rightW;
}

}  // namespace game
