#pragma once
// Where the stage lies in a window of any shape: as large as fits with its proportions kept,
// centred, on whole pixels, with bars on the two sides (or above and below) that it leaves. The
// same transform places the picture and maps the pointer back, so that what is clicked is what
// is seen. Plain arithmetic, no SDL: every window layer (the desktop one, the web one) uses it.
#include <cstdint>

namespace sdl {

struct StageView {
    double scale = 1;        // window pixels per stage pixel, the same across and down
    int x = 0, y = 0;        // the stage's top-left corner in the window
    int w = 0, h = 0;        // the stage's size in the window
    int windowW = 0, windowH = 0;

    static StageView fit(int windowW, int windowH, double stageW, double stageH);
    // The stage point under a window point (a pixel's centre for whole pixels); false when it
    // lies in a bar, where the pointer is over nothing of the stage.
    bool toStage(double wx, double wy, double& sx, double& sy) const;
    // Whether the stage leaves bars in this window.
    bool bars() const { return w < windowW || h < windowH; }
};

// The bars' colour: the ink of the game's palette (0xRRGGBBAA), darker than any scene but not
// black, so that a dark scene still shows where it ends.
constexpr uint32_t kBarRgba = 0x2B2730FF;

}  // namespace sdl
