#include "platform.h"

#include <emscripten.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace sdl {

namespace {

struct Frames {
    std::function<PassResult()> pass;
    std::function<void()> onEnd;
};

// One browser animation frame: one pass. Resting and sleeping are the browser's: it calls again
// at the display's rate, and not at all while the tab is hidden.
void oneFrame(void* arg) {
    auto* f = static_cast<Frames*>(arg);
    if (!f->pass().quit) return;
    emscripten_cancel_main_loop();
    if (f->onEnd) f->onEnd();
    EM_ASM({ if (Module.onGameEnd) Module.onGameEnd(); });
}

}  // namespace

void runFrames(const std::function<PassResult()>& pass, const std::function<void(const SDL_Event&)>&,
               const std::function<void()>& onEnd) {
    // Lives as long as the page: the loop outlives this call, which never returns (the stack of
    // the caller is kept for it).
    static Frames frames;
    frames.pass = pass;
    frames.onEnd = onEnd;
    emscripten_set_main_loop_arg(oneFrame, &frames, 0, 1);
}

SDL_Window* g_window = nullptr;

void windowOpened(SDL_Window* window) {
    g_window = window;
    EM_ASM({ if (Module.orrowenWindowOpened) Module.orrowenWindowOpened(); });
}

void textInputOn(const SDL_Rect& r) {
    SDL_StartTextInput();
    EM_ASM({ if (Module.orrowenTextInput) Module.orrowenTextInput($0, $1, $2, $3); }, r.x, r.y, r.w, r.h);
}

void textInputAt(const SDL_Rect& r) {
    EM_ASM({ if (Module.orrowenTextInputAt) Module.orrowenTextInputAt($0, $1, $2, $3); }, r.x, r.y, r.w, r.h);
}

void textInputOff() {
    SDL_StopTextInput();
    EM_ASM({ if (Module.orrowenTextInputOff) Module.orrowenTextInputOff(); });
}

bool soundAllowed() {
    return EM_ASM_INT({
        var ctx = (Module['SDL2'] && Module['SDL2'].audioContext) || null;
        return ctx && ctx.state === 'running' ? 1 : 0;
    });
}


namespace {

// Pushes text as SDL events, cut where a UTF-8 character starts so that each piece fits.
void pushText(Uint32 type, const char* text) {
    std::string t = text ? text : "";
    const size_t room = SDL_TEXTINPUTEVENT_TEXT_SIZE - 1;
    size_t at = 0;
    do {
        size_t n = std::min(room, t.size() - at);
        while (n > 0 && at + n < t.size() && (static_cast<unsigned char>(t[at + n]) & 0xC0) == 0x80) --n;
        SDL_Event e{};
        e.type = type;
        if (type == SDL_TEXTINPUT) {
            std::memcpy(e.text.text, t.data() + at, n);
            e.text.text[n] = 0;
        } else {
            std::memcpy(e.edit.text, t.data() + at, n);
            e.edit.text[n] = 0;
            e.edit.start = 0;
            e.edit.length = 0;
        }
        SDL_PushEvent(&e);
        at += n;
        if (type != SDL_TEXTINPUT) break;  // a composition is shown whole or cut short
    } while (at < t.size());
}

}  // namespace

}  // namespace sdl

extern "C" {

// The browser window's size in CSS pixels, whenever it changes: the game's window follows.
EMSCRIPTEN_KEEPALIVE void orrowen_window_size(int w, int h) {
    if (sdl::g_window && w > 0 && h > 0) SDL_SetWindowSize(sdl::g_window, w, h);
}

// What the page's text box took: typed or chosen in an input method.
EMSCRIPTEN_KEEPALIVE void orrowen_text(const char* text) { sdl::pushText(SDL_TEXTINPUT, text); }
// The input method's composition so far ("" when it ended).
EMSCRIPTEN_KEEPALIVE void orrowen_composition(const char* text) { sdl::pushText(SDL_TEXTEDITING, text); }

}
