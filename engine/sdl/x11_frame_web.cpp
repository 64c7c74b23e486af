// In the browser the canvas is shown through SDL's own window surface.
#include "x11_frame.h"

namespace sdl {

std::unique_ptr<X11Frame> X11Frame::open(SDL_Window*) { return nullptr; }

}  // namespace sdl
