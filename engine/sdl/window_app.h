#pragma once
// The game in a window: SDL2 video, input, text input methods, sound and the frame loop around an
// eng::Stage. This folder is the only code that talks to SDL.
#include <functional>
#include <string>

#include "stage.h"

namespace sdl {

struct AppOptions {
    std::string assetDir;                   // the assets/ folder
    std::string pictureCacheDir;            // where rasterised pictures are kept between runs ("": nowhere)
    int windowWidth = 0, windowHeight = 0;  // 0: a size that fits the display, stage aspect
    std::string screenshotPath;             // if set: save a PNG of the frame drawn at screenshotAtMs, then quit
    double screenshotAtMs = 0;              // stage time of the screenshot
    bool fixedStep = false;                 // advance the stage by exactly 1000/60 ms per frame (screenshots, tests)
    // For tests that drive the real window and wait for what it shows: called after each frame is
    // presented (with the size drawn at, in pixels, and whether it lacked a picture not ready yet), and when the loop goes to sleep with the screen complete (no picture lacking),
    // with the stage time of the next due call (negative: none; the screen stays as it is until
    // input comes).
    std::function<void(int w, int h, bool lacking)> onFrame;
    std::function<void(double wakeMs)> onIdle;
    // Called whenever a pass ends without a new frame, and before the loop waits for input or a
    // timer, with how long it may wait (negative: until input, or not known): what was held for
    // those tests is to be written out in time.
    std::function<void(double waitMs)> onLull;
};

// Reads the width and height of every assets/pictures/**/*.svg into eng::pictures.
void registerPictureSizes(const std::string& assetDir);

// Runs the stage in a window until the window is closed or stage.quitRequested(); `onExit` runs on
// every normal exit (the save store's write-back). Returns the process exit code: 0 after a normal
// exit, 1 when the game cannot start (no window, no Chinese font) or a screenshot cannot be saved.
int run(eng::Stage& stage, const AppOptions& opt, std::function<void()> onExit);

// Counters for tests and for looking at performance.
long glyphRasterisations();  // glyphs rendered by the font engine since the program started
long pictureRasterisations();  // SVG pictures rasterised since the program started

// SDL key code -> the game's key code: printable ASCII and the ASCII control keys (Enter 13,
// Escape 27, Backspace 8, Tab 9) keep their code; anything else is 0 (not passed on).
int keyCode(int sdlKeycode);

}  // namespace sdl
