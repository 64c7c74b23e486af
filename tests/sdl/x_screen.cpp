/*
 * Takes the Xlib handles from SDL, fetches the window as one XImage and copies it into the
 * caller's surface.
 */
#include "x_screen.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>

bool readWindowFromServer(SDL_Window* window, SDL_Surface* out) {
    SDL_SysWMinfo info;
    // SDL reads this version before filling info, so it is set first.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    XImage* image = XGetImage(info.info.x11.display, info.info.x11.window, 0, 0, static_cast<unsigned>(out->w),
                              static_cast<unsigned>(out->h), AllPlanes, ZPixmap);
    if (!image) return false;
    bool ok = image->bits_per_pixel == 32;
    // Goes row by row, as pitch and bytes_per_line may differ.
    for (int y = 0; ok && y < out->h; ++y)
        std::memcpy(static_cast<uint8_t*>(out->pixels) + y * out->pitch, image->data + static_cast<size_t>(y) * image->bytes_per_line,
                    static_cast<size_t>(out->w) * 4);
    XDestroyImage(image);
    return ok;
}
