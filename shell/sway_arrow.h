#pragma once
// An arrow button that sways sideways to draw the eye while the place that takes the pointer stays
// still: the whole width it sways over, wherever its picture is at the moment. A click near the
// edge of the arrow never misses because the arrow has just moved away.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "display.h"

namespace game {

class SwayArrow : public eng::Button {
public:
    // `sway` is how far (and which way) it swings from its placed x.
    SwayArrow(const std::string& name, const std::string& pic, double x0, double y0, double size, double sway)
        : Button(name, size, size, pic, pic + "_hover"), home_(x0), sway_(sway) {
        x = x0, y = y0;
        keepHitArea();
    }
    void setProp(eng::Prop p, double v) override {
        Button::setProp(p, v);
        if (p == eng::Prop::X) keepHitArea();
    }

private:
    void keepHitArea() { setHitArea(home_ + std::min(0.0, sway_) - x, 0, w + std::abs(sway_), h); }
    double home_, sway_;
};

inline std::shared_ptr<SwayArrow> swayArrow(const std::string& name, const std::string& pic, double x, double y, double size,
                                            double sway) {
    return std::make_shared<SwayArrow>(name, pic, x, y, size, sway);
}

}  // namespace game
