#pragma once
// SVG pictures to pixels at an exact size, stretched if the two scales differ. A large picture is
// rasterised in horizontal strips on several threads at once (a full-window background takes
// SDL2_image tens of milliseconds on one, a visible stall when it first appears), those of the
// shared StripPool.
#include <SDL.h>

#include <string>

namespace sdl {

struct SvgRaster {
    SDL_Surface* surface = nullptr;  // the caller's to free
    // Why there is no surface. SDL keeps its error text per thread, so a strip's error is read on
    // the strip's own thread and handed back here.
    std::string error;
};

// The picture `svg`, of declared size w x h, rasterised to W x H pixels (32-bit with alpha), on
// at most `threads` threads (0: as many as help).
SvgRaster rasteriseSvg(const std::string& svg, double w, double h, int W, int H, int threads = 0);

}  // namespace sdl
