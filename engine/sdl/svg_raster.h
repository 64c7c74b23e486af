#pragma once
// SVG pictures to pixels at an exact size, stretched if the two scales differ. A large picture is
// rasterised in horizontal strips on several threads at once (a full-window background takes
// SDL2_image tens of milliseconds on one, a visible stall when it first appears).
#include <SDL.h>

#include <string>

namespace sdl {

// The picture `svg`, of declared size w x h, rasterised to W x H pixels (32-bit with alpha), or
// null with IMG_GetError() telling why. On at most `threads` threads (0: as many as help).
SDL_Surface* rasteriseSvg(const std::string& svg, double w, double h, int W, int H, int threads = 0);

}  // namespace sdl
