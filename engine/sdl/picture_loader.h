#pragma once
// Turning a picture key into pixels at the window's scale: reading its SVG file, rasterising it,
// noting whether it is opaque and cutting it to its inked part. This may run on any thread; the
// loader does it in the background for pictures the game will show soon.
#include <SDL.h>

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace sdl {

struct RasterPicture {
    SDL_Surface* surface = nullptr;  // null: missing or unreadable (already told on stderr)
    double w = 64, h = 64;           // stage size
    bool opaque = false;             // every pixel fully covered
    // The part of the picture the surface holds, in stage pixels.
    double inkX = 0, inkY = 0, inkW = 64, inkH = 64;
    double sx = 0, sy = 0;           // the scale it was rasterised at
};

// Rasterises `key` (a path under assetDir/pictures without ".svg") at sx, sy window pixels per
// stage pixel. The caller frees the surface.
RasterPicture rasterisePicture(const std::string& assetDir, const std::string& key, double sx, double sy);

// Pictures rasterised so far, on every thread.
long pictureRasterisations();

// One background thread rasterising the pictures asked for, in the order asked.
class PictureLoader {
public:
    explicit PictureLoader(std::string assetDir) : assetDir_(std::move(assetDir)) {}
    ~PictureLoader();
    PictureLoader(const PictureLoader&) = delete;
    PictureLoader& operator=(const PictureLoader&) = delete;

    // Asks for a picture at a scale; asking again for one already asked is nothing (false).
    bool want(const std::string& key, double sx, double sy);
    // The pictures finished since the last call; the caller owns their surfaces.
    std::map<std::string, RasterPicture> takeReady();
    // Forgets what is asked and not started, and what is ready (the scale changed).
    void forget();
    // Whether a picture asked for is still being rasterised or waits to be.
    bool busy() { return pending() > 0; }
    // How many pictures asked for are being rasterised or wait to be.
    int pending();

private:
    void run();
    struct Job {
        std::string key;
        double sx, sy;
    };
    std::string assetDir_;
    std::thread thread_;
    std::mutex m_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    std::set<std::string> asked_;  // queued, being done or ready
    std::map<std::string, RasterPicture> ready_;
    bool stop_ = false;
    bool working_ = false;
};

}  // namespace sdl
