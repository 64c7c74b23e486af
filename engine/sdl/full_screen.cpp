/*
 * Switches a window into and out of full screen. On X11 the root window's properties tell whether
 * a window manager runs and lists the full-screen state; if so, or on another video system, SDL is
 * asked for desktop full screen. Otherwise the window loses its border and is stretched over its
 * display by hand. mode_ remembers which way was taken, so that the next toggle undoes that one.
 */
#include "full_screen.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace sdl {

namespace {

// The atoms listed in the root window's _NET_SUPPORTED, the list a window manager that follows
// the desktop conventions keeps; empty when no such manager runs.
bool rootSupports(Display* d, const char* what) {
    // With True an atom is looked up but not created; None means no client has ever named it, so
    // it cannot be listed.
    Atom supported = XInternAtom(d, "_NET_SUPPORTED", True);
    Atom wanted = XInternAtom(d, what, True);
    if (supported == None || wanted == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    if (XGetWindowProperty(d, DefaultRootWindow(d), supported, 0, 4096, False, XA_ATOM, &type, &format, &count, &after,
                           &data) == Success &&
        data && type == XA_ATOM && format == 32) {
        // Xlib hands out format 32 items as longs, also where a long has 64 bits, so the data can
        // be read as Atoms.
        auto* atoms = reinterpret_cast<Atom*>(data);
        for (unsigned long k = 0; k < count && !found; ++k) found = atoms[k] == wanted;
    }
    if (data) XFree(data);
    return found;
}

bool managerRuns(Display* d) {
    Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool runs = XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                                   &data) == Success &&
                data && type == XA_WINDOW && count == 1;
    if (data) XFree(data);
    return runs;
}

}  // namespace

bool managerGrantsFullScreen(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL fills in the info only when it holds the version the caller was built with.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    Display* d = info.info.x11.display;
    return managerRuns(d) && rootSupports(d, "_NET_WM_STATE_FULLSCREEN");
}

void FullScreen::toggle() {
    switch (mode_) {
    case Mode::Windowed:
        if (managerGrantsFullScreen(window_)) {
            SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
            mode_ = Mode::Granted;
        } else {
            enterOnOurOwn();
        }
        break;
    case Mode::Granted:
        SDL_SetWindowFullscreen(window_, 0);
        mode_ = Mode::Windowed;
        break;
    case Mode::OnOurOwn:
        leaveOnOurOwn();
        break;
    }
}

void FullScreen::enterOnOurOwn() {
    SDL_Rect bounds;
    int display = SDL_GetWindowDisplayIndex(window_);
    // Without a display or its bounds nothing has been touched and mode_ stays Windowed, so the
    // next toggle tries again.
    if (display < 0 || SDL_GetDisplayBounds(display, &bounds) != 0) return;
    // Saved before the border and size change: a 1280x720 window stretched to 1920x1080 gets its
    // 1280x720 back in leaveOnOurOwn.
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, bounds.x, bounds.y);
    SDL_SetWindowSize(window_, bounds.w, bounds.h);
    SDL_RaiseWindow(window_);
    mode_ = Mode::OnOurOwn;
}

void FullScreen::leaveOnOurOwn() {
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    mode_ = Mode::Windowed;
}

}  // namespace sdl
