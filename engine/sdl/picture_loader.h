#pragma once
// Turning a picture key into pixels at the window's scale: reading its SVG file, rasterising it,
// noting whether it is opaque and cutting it to its inked part. This may run on any thread; the
// loader does it in the background for pictures the game will show soon.
#include <SDL.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "canvas.h"

namespace sdl {

struct RasterPicture {
    RasterPicture() = default;
    RasterPicture(RasterPicture&& o) noexcept;
    RasterPicture& operator=(RasterPicture&& o) noexcept;
    ~RasterPicture();
    std::string key;                 // the picture asked for
    SDL_Surface* surface = nullptr;  // null: missing, unreadable (already told on stderr) or made ready
    std::shared_ptr<Pixels> memory;  // what the surface is made over, when it was read back from the disk
    std::unique_ptr<CanvasImage> image;  // the surface made ready for the canvas, where that is done here
    double w = 64, h = 64;           // stage size
    bool opaque = false;             // every pixel fully covered
    // The part of the picture the surface holds, in stage pixels.
    double inkX = 0, inkY = 0, inkW = 64, inkH = 64;
    double sx = 0, sy = 0;           // the scale it was rasterised at
};

// Rasterises `key` (a path under assetDir/pictures without ".svg") at sx, sy window pixels per
// stage pixel, on at most `threads` threads (0: as many as help). With a `cacheDir`, a picture
// rasterised before at that size is read back from it, and one rasterised now is kept there.
RasterPicture rasterisePicture(const std::string& assetDir, const std::string& key, double sx, double sy, int threads = 0,
                               const std::string& cacheDir = "");

// Pictures rasterised so far, on every thread.
long pictureRasterisations();

// The pixel formats the loader's threads make surfaces in, allocated once on the thread that makes
// the loader (before its own thread starts) and held until the loader is gone. SDL shares one
// SDL_PixelFormat between all surfaces of a format through a cache behind its own spin lock; a
// format first allocated by another thread while the loader runs would be written there and read
// here with only that lock between, which is sound but invisible to ThreadSanitizer (libSDL2 is
// not instrumented). Held from before the thread starts, every surface of these formats on any
// thread shares an object whose fields were written before the loader's thread began, and the
// cache never frees and remakes it under the thread's feet.
class HeldPixelFormats {
public:
    HeldPixelFormats();
    ~HeldPixelFormats();
    HeldPixelFormats(const HeldPixelFormats&) = delete;
    HeldPixelFormats& operator=(const HeldPixelFormats&) = delete;

private:
    SDL_PixelFormat* rgba_;  // what SDL_image rasterises an SVG into, and the cut to its ink
    SDL_PixelFormat* argb_;  // what the software compositor converts a picture without alpha to
};

// One background thread rasterising the pictures asked for, in the order asked (a picture wanted
// on screen now goes first); a large one's strips go to the shared StripPool. A request is a
// picture at a scale: the same picture asked for at a new scale is a new request, even while the
// old one is being rasterised. Where the canvas can make its images on any thread, `prepare` does
// it here too, so that the drawing thread only takes them. `delivered` is called on the loader's
// thread after each picture is ready.
class PictureLoader {
public:
    using Prepare = std::function<std::unique_ptr<CanvasImage>(SDL_Surface*, std::shared_ptr<Pixels>)>;
    explicit PictureLoader(std::string assetDir, Prepare prepare = {}, std::function<void()> delivered = {})
        : formats_(), assetDir_(std::move(assetDir)), prepare_(std::move(prepare)), delivered_(std::move(delivered)) {}
    ~PictureLoader();
    PictureLoader(const PictureLoader&) = delete;
    PictureLoader& operator=(const PictureLoader&) = delete;

    // Asks for a picture at a scale; asking again for one already asked at that scale is nothing
    // (false), but `first` moves one still waiting to the front of the queue.
    bool want(const std::string& key, double sx, double sy, bool first = false);
    // Where rasterisations are kept between runs ("": nowhere); set before the first want().
    void keepPicturesIn(std::string dir) { cacheDir_ = std::move(dir); }
    // The pictures finished since the last call, each with its key and scale.
    std::vector<RasterPicture> takeReady();
    bool hasReady();
    // Forgets what is asked and not started, and what is ready (the scale changed). A picture
    // being rasterised is delivered when done, at the scale it was asked at.
    void forget();
    // Whether a picture asked for is still being rasterised or waits to be.
    bool busy() { return pending() > 0; }
    // How many pictures asked for are being rasterised or wait to be.
    int pending();

private:
    void run();
    struct Ask {
        std::string key;
        double sx, sy;
        bool operator<(const Ask& o) const { return std::tie(key, sx, sy) < std::tie(o.key, o.sx, o.sy); }
        bool operator==(const Ask& o) const { return key == o.key && sx == o.sx && sy == o.sy; }
    };
    struct Job {
        Ask ask;
        bool first;  // wanted on screen now
    };
    HeldPixelFormats formats_;  // first: freed only after the thread is joined
    std::string cacheDir_;
    std::string assetDir_;
    Prepare prepare_;
    std::function<void()> delivered_;
    std::thread thread_;
    std::mutex m_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    std::set<Ask> asked_;  // queued, being done or ready
    std::vector<RasterPicture> ready_;
    bool stop_ = false;
    bool working_ = false;
};

}  // namespace sdl
