#pragma once
// The software compositor: a frame's drawing is gathered as a list of operations, then run over
// horizontal bands of the target on several threads at once. Pictures are kept premultiplied, so
// blending is one multiply per channel, and a picture drawn at its own size is a row copy.
#include <memory>

#include "canvas.h"

namespace sdl {

// Draws into the window's frame: on X11 one shared with the server (x11_frame.h), elsewhere SDL's
// window surface, shown with SDL_UpdateWindowSurface.
std::unique_ptr<Canvas> windowCanvas(SDL_Window* window, int threads = 0);

}  // namespace sdl
