#pragma once
// What the desktop and the browser do differently around the frame loop and the sound device.
// platform.cpp is the desktop's side, platform_web.cpp the browser's.
#include <SDL.h>

#include <functional>

namespace sdl {

// What one pass of the frame loop asks for next.
struct PassResult {
    bool quit = false;
    double pauseMs = 0;     // keep to the display's rate: rest this long before the next pass
    bool sleep = false;     // nothing moves: wait for input, or until waitMs
    double waitMs = -1;     // with sleep: at most this long (< 0: until input comes)
};

// Runs `pass` until it asks to quit. The desktop loops here, resting and sleeping in SDL; the
// browser cannot block its page, so each pass is one animation frame of the browser, and after
// the last one `onEnd` runs (on the desktop it runs before returning). `take` is given the event
// that ended a sleep.
void runFrames(const std::function<PassResult()>& pass, const std::function<void(const SDL_Event&)>& take,
               const std::function<void()>& onEnd);

// The game's window is open. The browser's page then gives it the browser window's size whenever
// that changes (the page's canvas always fills it, full screen or not).
void windowOpened(SDL_Window* window);

// Typing: on while an input field has focus, with the field's place in window pixels (where an
// input method shows its candidates). The browser types into a hidden text box of the page laid
// over the field, since its input methods only work in the page's own text boxes; what is typed
// there comes back as SDL's text events.
void textInputOn(const SDL_Rect& field);
void textInputAt(const SDL_Rect& field);  // the field moved (the window changed size)
void textInputOff();

// Whether sound can be heard yet. A browser keeps a page silent until the player's first click or
// key press: an effect or voice asked for before then is not kept to burst out at that click
// (music is, and starts then). Always true on the desktop.
bool soundAllowed();

}  // namespace sdl
