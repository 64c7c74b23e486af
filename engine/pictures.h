#pragma once
// Sizes of the game's pictures, by key, in stage pixels. Filled from the picture files when the
// game starts (headless runs too), so hit areas and layout do not depend on the renderer.
#include <string>

namespace eng::pictures {

struct Size {
    double w = 0, h = 0;
};

void setSize(const std::string& key, double w, double h);
Size size(const std::string& key);  // {0, 0} for an unknown key
bool known(const std::string& key);
void clear();

}  // namespace eng::pictures
