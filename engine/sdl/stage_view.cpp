/*
 * Places a stage in a window and inverts that placement for pointer positions, keeping no state.
 */
#include "stage_view.h"

#include <algorithm>
#include <cmath>

namespace sdl {

StageView StageView::fit(int windowW, int windowH, double stageW, double stageH) {
    StageView v;
    v.windowW = std::max(0, windowW), v.windowH = std::max(0, windowH);
    // With scale 1 and zero size kept, toStage finds no point inside.
    if (stageW <= 0 || stageH <= 0 || v.windowW == 0 || v.windowH == 0) return v;
    v.scale = std::min(v.windowW / stageW, v.windowH / stageH);
    v.w = std::min(v.windowW, static_cast<int>(std::lround(stageW * v.scale)));
    v.h = std::min(v.windowH, static_cast<int>(std::lround(stageH * v.scale)));
    v.x = (v.windowW - v.w) / 2, v.y = (v.windowH - v.h) / 2;
    return v;
}

bool StageView::toStage(double wx, double wy, double& sx, double& sy) const {
    // Set even for points in the bars, whose callers may ignore the result.
    sx = (wx - x) / scale, sy = (wy - y) / scale;
    return wx >= x && wx < x + w && wy >= y && wy < y + h;
}

}  // namespace sdl
