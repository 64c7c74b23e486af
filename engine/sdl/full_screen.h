#pragma once
// F11 / Alt+Enter: the window fills its display, and back.
//
// Under a window manager that handles full screen (it says so on the root window) the request goes
// to it, and the window's size follows whatever it grants. With no window manager nobody would
// grant it, yet SDL would already draw and take the pointer as if the window were the display's
// size: the frame would come out cropped. There the window is made borderless and moved and sized
// to the display itself, which X does at once, and the same steps undo it.
#include <SDL.h>

namespace sdl {

class FullScreen {
public:
    explicit FullScreen(SDL_Window* window) : window_(window) {}
    void toggle();
    bool on() const { return mode_ != Mode::Windowed; }

private:
    enum class Mode { Windowed, Granted, OnOurOwn };
    void enterOnOurOwn();
    void leaveOnOurOwn();

    SDL_Window* window_;
    Mode mode_ = Mode::Windowed;
    SDL_Rect windowed_{0, 0, 0, 0};  // where the window was before it went full screen on its own
};

// True when the window is on X and a window manager there says it handles full screen; also true
// away from X, where the platform's own full screen always takes effect.
bool managerGrantsFullScreen(SDL_Window* window);

}  // namespace sdl
