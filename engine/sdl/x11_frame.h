#pragma once
// The window's frame on X11, in memory shared with the X server, shown without waiting for it.
//
// SDL's own window surface waits for the server after every update (a round trip: the game put to
// sleep and woken at each frame). This frame asks the server to say when it has taken the
// rectangles, and only the next frame looks whether it has, before drawing over them; by then,
// a frame later, it nearly always has.
#include <SDL.h>

#include <memory>

namespace sdl {

class X11Frame {
public:
    // Null where the window is not on X11, the server shares no memory with the game (a remote
    // display), or its pixels are not 32-bit XRGB in the machine's byte order.
    static std::unique_ptr<X11Frame> open(SDL_Window* window);
    virtual ~X11Frame() = default;

    // The frame at the window's size now, made again when the size changed; null when it cannot
    // be had. Its pixels are 0x00RRGGBB.
    virtual SDL_Surface* surface() = 0;
    // Before drawing into the frame: until the server has taken what was last shown, its pixels
    // are still being read.
    virtual void settle() = 0;
    // Shows these rectangles of the frame; returns at once.
    virtual void show(const SDL_Rect* rects, int count) = 0;
};

}  // namespace sdl
