/*
 * Runs the desktop's frame loop inside the caller, blocking in SDL between passes, and passes text
 * input straight to SDL.
 */
#include "platform.h"

#include <cmath>

namespace sdl {

void runFrames(const std::function<PassResult()>& pass, const std::function<void(const SDL_Event&)>& take,
               const std::function<void()>& onEnd) {
    for (;;) {
        PassResult r = pass();
        if (r.quit) break;
        if (r.pauseMs > 1) SDL_Delay(static_cast<Uint32>(r.pauseMs));
        if (!r.sleep) continue;
        SDL_Event e;
        // Rounded up: 0.4 ms waits 1 ms, where cutting it to 0 would return at once.
        int got = r.waitMs >= 0 ? SDL_WaitEventTimeout(&e, static_cast<int>(std::ceil(r.waitMs))) : SDL_WaitEvent(&e);
        // The wait took this event off SDL's queue, so no later poll would see it.
        if (got) take(e);
    }
    if (onEnd) onEnd();
}

void windowOpened(SDL_Window*) {}

void textInputOn(const SDL_Rect& field) {
    SDL_SetTextInputRect(&field);
    SDL_StartTextInput();
}

void textInputAt(const SDL_Rect& field) { SDL_SetTextInputRect(&field); }

void textInputOff() { SDL_StopTextInput(); }

bool soundAllowed() { return true; }

}  // namespace sdl
