// Full screen in the browser: the page asks for the browser's own full screen (the Fullscreen API)
// for the whole page, whose canvas always fills the browser window; SDL follows the new size like
// any other resize. The browser may leave full screen by itself (Esc), so the state is read back
// from the document rather than remembered. The request is made right after F11 or Alt+Enter,
// while the key press still counts as the player's gesture.
#include "full_screen.h"

#include <emscripten.h>

namespace sdl {

void FullScreen::toggle() {
    EM_ASM({
        if (document.fullscreenElement) {
            document.exitFullscreen().catch(function() {});
        } else if (document.documentElement.requestFullscreen) {
            document.documentElement.requestFullscreen().catch(function() {});
        }
    });
}

bool managerGrantsFullScreen(SDL_Window*) { return true; }

}  // namespace sdl
