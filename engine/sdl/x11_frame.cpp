#include "x11_frame.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace sdl {

namespace {

// The answer to the attach: a server that cannot see the memory (remote, or another machine's
// user) answers BadAccess, and the game then shows its frames SDL's way. An error to any other
// request is SDL's, and goes to its handler.
unsigned long attachSerial = 0;
bool attachFailed = false;
XErrorHandler sdlHandler = nullptr;
int noteAttachError(Display* d, XErrorEvent* e) {
    if (static_cast<long>(e->serial - attachSerial) >= 0) {  // the attach, or a request it made
        attachFailed = true;
        return 0;
    }
    return sdlHandler ? sdlHandler(d, e) : 0;
}

// Whether the server has been seen to handle the request of this serial (the serials wrap where
// they are 32 bits wide).
bool handled(Display* d, unsigned long serial) { return static_cast<long>(XLastKnownRequestProcessed(d) - serial) >= 0; }

class SharedFrame : public X11Frame {
public:
    SharedFrame(SDL_Window* window, Display* d, ::Window w, Visual* visual, int depth)
        : window_(window), d_(d), w_(w), visual_(visual), depth_(depth), gc_(XCreateGC(d, w, 0, nullptr)) {}
    ~SharedFrame() override {
        drop();
        XFreeGC(d_, gc_);
    }

    SDL_Surface* surface() override {
        // On X11 a window's size is in pixels (SDL's own asking for pixels goes through the
        // display's modes, on every call).
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        if (surface_ && surface_->w == w && surface_->h == h) return surface_;
        settle();
        drop();
        if (w > 0 && h > 0) make(w, h);
        return surface_;
    }

    void settle() override {
        if (!pending_) return;
        pending_ = false;
        // Whatever the server has sent since (this frame's completion among it) is read without
        // waiting; only a server still behind is waited for.
        if (handled(d_, lastPut_)) return;
        XEventsQueued(d_, QueuedAfterReading);
        if (!handled(d_, lastPut_)) XSync(d_, False);
    }

    void show(const SDL_Rect* rects, int count) override {
        if (!image_ || count <= 0) return;
        for (int k = 0; k < count; ++k) {
            const SDL_Rect& r = rects[k];
            // The last asks for the server's word that all of them were taken.
            XShmPutImage(d_, w_, gc_, image_, r.x, r.y, r.x, r.y, static_cast<unsigned>(r.w), static_cast<unsigned>(r.h),
                         k + 1 == count ? True : False);
        }
        lastPut_ = NextRequest(d_) - 1;
        pending_ = true;
        XFlush(d_);
    }

    // The first frame, made at once: a server that cannot share memory, or pixels not laid out
    // as the compositor's (a window with an alpha channel of its own among them), are known before
    // the game relies on it.
    bool usable() {
        SDL_Surface* s = surface();
        return s && depth_ == 24 && image_->bits_per_pixel == 32 && image_->red_mask == 0xFF0000u && image_->green_mask == 0xFF00u &&
               image_->blue_mask == 0xFFu && image_->byte_order == (SDL_BYTEORDER == SDL_LIL_ENDIAN ? LSBFirst : MSBFirst);
    }

private:
    void make(int w, int h) {
        XImage* image = XShmCreateImage(d_, visual_, static_cast<unsigned>(depth_), ZPixmap, nullptr, &shm_,
                                        static_cast<unsigned>(w), static_cast<unsigned>(h));
        if (!image) return;
        // Only the game's own user may see its frame.
        shm_.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * h, IPC_CREAT | 0600);
        if (shm_.shmid < 0) {
            XDestroyImage(image);
            return;
        }
        shm_.shmaddr = static_cast<char*>(shmat(shm_.shmid, nullptr, 0));
        shm_.readOnly = False;
        if (shm_.shmaddr == reinterpret_cast<char*>(-1)) {
            shmctl(shm_.shmid, IPC_RMID, nullptr);
            XDestroyImage(image);
            return;
        }
        attachFailed = false;
        attachSerial = NextRequest(d_);
        sdlHandler = XSetErrorHandler(noteAttachError);
        bool attached = XShmAttach(d_, &shm_);
        XSync(d_, False);
        XSetErrorHandler(sdlHandler);
        // Gone once both sides let go of it, even if the game is killed.
        shmctl(shm_.shmid, IPC_RMID, nullptr);
        if (!attached || attachFailed) {
            shmdt(shm_.shmaddr);
            XDestroyImage(image);
            return;
        }
        image->data = shm_.shmaddr;
        image_ = image;
        surface_ = SDL_CreateRGBSurfaceWithFormatFrom(image->data, w, h, 32, image->bytes_per_line, SDL_PIXELFORMAT_RGB888);
        if (!surface_) drop();
    }

    void drop() {
        if (surface_) SDL_FreeSurface(surface_);
        surface_ = nullptr;
        if (!image_) return;
        XShmDetach(d_, &shm_);
        XSync(d_, False);
        image_->data = nullptr;  // the shared memory, not the image's own
        XDestroyImage(image_);
        image_ = nullptr;
        shmdt(shm_.shmaddr);
        pending_ = false;
    }

    SDL_Window* window_;
    Display* d_;
    ::Window w_;
    Visual* visual_;
    int depth_;
    GC gc_;
    XShmSegmentInfo shm_{};
    XImage* image_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    unsigned long lastPut_ = 0;  // the serial of the last rectangle put
    bool pending_ = false;       // shown, and not yet seen taken
};

}  // namespace

std::unique_ptr<X11Frame> X11Frame::open(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    Display* d = info.info.x11.display;
    ::Window w = info.info.x11.window;
    XWindowAttributes attributes;
    if (!XShmQueryExtension(d) || !XGetWindowAttributes(d, w, &attributes)) return nullptr;
    auto frame = std::make_unique<SharedFrame>(window, d, w, attributes.visual, attributes.depth);
    if (!frame->usable()) return nullptr;
    return frame;
}

}  // namespace sdl
