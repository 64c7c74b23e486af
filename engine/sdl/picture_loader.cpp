#include "picture_loader.h"

#include "picture_cache.h"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include "picture_sizes.h"
#include "pictures.h"
#include "svg_raster.h"
#include "xml_check.h"

namespace sdl {

namespace {

std::atomic<long> g_rasterisations{0};

// Threads for rasterising a picture asked for ahead.
constexpr int kComingThreads = 4;

// Problems with a file are told once per run of the program.
void reportOnce(const std::string& path, const std::string& what) {
    static std::mutex m;
    static std::set<std::string> told;
    std::lock_guard<std::mutex> lock(m);
    if (told.insert(path).second) std::fprintf(stderr, "orrowen: picture %s: %s\n", path.c_str(), what.c_str());
}

bool fullyOpaque(SDL_Surface* surf) {
    if (!surf->format->Amask) return true;
    if (SDL_LockSurface(surf) != 0) return false;
    bool opaque = true;
    for (int y = 0; y < surf->h && opaque; ++y) {
        auto* row = static_cast<const Uint8*>(surf->pixels) + y * surf->pitch;
        for (int x = 0; x < surf->w; ++x) {
            Uint32 px;
            std::memcpy(&px, row + x * 4, 4);
            if ((px & surf->format->Amask) != surf->format->Amask) {
                opaque = false;
                break;
            }
        }
    }
    SDL_UnlockSurface(surf);
    return opaque;
}

// The smallest rectangle holding every pixel that is not fully transparent (at least 1 x 1).
SDL_Rect inkBounds(SDL_Surface* surf) {
    if (!surf->format->Amask || SDL_LockSurface(surf) != 0) return {0, 0, surf->w, surf->h};
    int x0 = surf->w, y0 = surf->h, x1 = -1, y1 = -1;
    for (int y = 0; y < surf->h; ++y) {
        auto* row = static_cast<const Uint8*>(surf->pixels) + y * surf->pitch;
        for (int x = 0; x < surf->w; ++x) {
            Uint32 px;
            std::memcpy(&px, row + x * 4, 4);
            if (!(px & surf->format->Amask)) continue;
            x0 = std::min(x0, x), x1 = std::max(x1, x);
            y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    }
    SDL_UnlockSurface(surf);
    if (x1 < 0) return {0, 0, 1, 1};
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

}  // namespace

long pictureRasterisations() { return g_rasterisations; }

RasterPicture::RasterPicture(RasterPicture&& o) noexcept { *this = std::move(o); }

RasterPicture& RasterPicture::operator=(RasterPicture&& o) noexcept {
    if (this == &o) return *this;
    if (surface) SDL_FreeSurface(surface);
    surface = std::exchange(o.surface, nullptr);
    memory = std::move(o.memory);
    image = std::move(o.image);
    key = std::move(o.key);
    w = o.w, h = o.h, opaque = o.opaque;
    inkX = o.inkX, inkY = o.inkY, inkW = o.inkW, inkH = o.inkH;
    sx = o.sx, sy = o.sy;
    return *this;
}

RasterPicture::~RasterPicture() {
    if (surface) SDL_FreeSurface(surface);
}

RasterPicture rasterisePicture(const std::string& assetDir, const std::string& key, double sx, double sy, int threads,
                               const std::string& cacheDir) {
    RasterPicture p;
    p.key = key;
    p.sx = sx, p.sy = sy;
    if (eng::pictures::known(key)) {
        auto sz = eng::pictures::size(key);
        p.w = sz.w, p.h = sz.h;
    }
    p.inkW = p.w, p.inkH = p.h;
    std::string path = assetDir + "/pictures/" + key + ".svg";
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        reportOnce(path, "missing");
        return p;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    std::string data = ss.str();
    // A file cut short would draw whatever came before the cut, or nothing, without a word.
    if (std::string why = xmlProblem(data); !why.empty()) {
        reportOnce(path, "not a readable SVG (" + why + ")");
        return p;
    }
    auto declared = eng::pictures::svgSize(data);
    if (!declared) {
        reportOnce(path, "not a readable SVG (no width and height)");
        return p;
    }
    if (!eng::pictures::known(key)) p.w = declared->w, p.h = declared->h, p.inkW = p.w, p.inkH = p.h;
    // Rasterised at exactly the window's scale in each direction, so that a picture drawn at its
    // own size is a plain copy, not a scaled one (much cheaper in software).
    int W = std::max(1, static_cast<int>(std::lround(declared->w * sx)));
    int H = std::max(1, static_cast<int>(std::lround(declared->h * sy)));
    auto inkAt = [&](const SDL_Rect& ink) {
        if (ink.w == W && ink.h == H) return;
        p.inkX = ink.x * p.w / W, p.inkY = ink.y * p.h / H;
        p.inkW = ink.w * p.w / W, p.inkH = ink.h * p.h / H;
    };
    if (auto kept = readCachedPicture(cacheDir, data, W, H)) {
        p.opaque = kept->opaque;
        inkAt(kept->ink);
        p.surface = kept->surface;
        p.memory = std::move(kept->memory);
        // A file from before the pictures were kept in ARGB order is written again in it, once,
        // so that from the next run on it too is taken without a copy.
        if (p.surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
            if (SDL_Surface* argb = SDL_ConvertSurfaceFormat(p.surface, SDL_PIXELFORMAT_ARGB8888, 0)) {
                SDL_FreeSurface(std::exchange(p.surface, argb));
                p.memory.reset();
                writeCachedPicture(cacheDir, data, W, H, argb, kept->ink, p.opaque);
            }
        }
        return p;
    }
    SvgRaster raster = rasteriseSvg(data, declared->w, declared->h, W, H, threads);
    SDL_Surface* surf = raster.surface;
    ++g_rasterisations;
    if (!surf || surf->w <= 0 || surf->h <= 0) {
        reportOnce(path, "cannot be drawn: " + (raster.error.empty() ? std::string("no pixels") : raster.error));
        if (surf) SDL_FreeSurface(surf);
        return p;
    }
    p.opaque = fullyOpaque(surf);
    SDL_Rect ink = inkBounds(surf);
    // Cut to its ink, and kept in the compositor's order of channels: read back from the disk, it
    // then becomes the compositor's picture without a copy.
    if (ink.w != surf->w || ink.h != surf->h || surf->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* cut = SDL_CreateRGBSurfaceWithFormat(0, ink.w, ink.h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (cut) {
            inkAt(ink);
            SDL_SetSurfaceBlendMode(surf, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(surf, &ink, cut, nullptr);
            SDL_FreeSurface(surf);
            surf = cut;
        }
    }
    writeCachedPicture(cacheDir, data, W, H, surf, ink, p.opaque);
    p.surface = surf;
    return p;
}

// ---------------------------------------------------------------- PictureLoader

HeldPixelFormats::HeldPixelFormats()
    : rgba_(SDL_AllocFormat(SDL_PIXELFORMAT_RGBA32)), argb_(SDL_AllocFormat(SDL_PIXELFORMAT_ARGB8888)) {}

HeldPixelFormats::~HeldPixelFormats() {
    if (rgba_) SDL_FreeFormat(rgba_);
    if (argb_) SDL_FreeFormat(argb_);
}

PictureLoader::~PictureLoader() {
    {
        std::lock_guard<std::mutex> lock(m_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

bool PictureLoader::want(const std::string& key, double sx, double sy, bool first) {
    std::lock_guard<std::mutex> lock(m_);
    Ask ask{key, sx, sy};
    if (!asked_.insert(ask).second) {
        if (!first) return false;
        auto it = std::find_if(queue_.begin(), queue_.end(), [&](const Job& j) { return j.ask == ask; });
        if (it != queue_.end()) {
            Job job = *it;
            job.first = true;
            queue_.erase(it);
            queue_.push_front(job);
        }
        return false;
    }
    if (first)
        queue_.push_front(Job{std::move(ask), true});
    else
        queue_.push_back(Job{std::move(ask), false});
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    wake_.notify_one();
    return true;
}

std::vector<RasterPicture> PictureLoader::takeReady() {
    std::lock_guard<std::mutex> lock(m_);
    std::vector<RasterPicture> out;
    out.swap(ready_);
    for (auto& p : out) asked_.erase(Ask{p.key, p.sx, p.sy});
    return out;
}

bool PictureLoader::hasReady() {
    std::lock_guard<std::mutex> lock(m_);
    return !ready_.empty();
}

void PictureLoader::forget() {
    std::lock_guard<std::mutex> lock(m_);
    for (auto& job : queue_) asked_.erase(job.ask);
    queue_.clear();
    for (auto& p : ready_) asked_.erase(Ask{p.key, p.sx, p.sy});
    ready_.clear();
}

int PictureLoader::pending() {
    std::lock_guard<std::mutex> lock(m_);
    return static_cast<int>(queue_.size()) + (working_ ? 1 : 0);
}

void PictureLoader::run() {
#ifdef __linux__
    // Below the drawing in the processor's favour: a frame composed on every core must not wait
    // for a picture that is only coming. The strip threads it starts take the same rank.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
#endif
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(m_);
            wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
            if (stop_) return;
            job = queue_.front();
            queue_.pop_front();
            working_ = true;
        }
        // A picture wanted now on every core that helps; one only coming leaves most of them to
        // the frames being drawn meanwhile.
        RasterPicture p = rasterisePicture(assetDir_, job.ask.key, job.ask.sx, job.ask.sy, job.first ? 0 : kComingThreads, cacheDir_);
        if (prepare_ && p.surface) {
            p.image = prepare_(p.surface, std::move(p.memory));
            SDL_FreeSurface(std::exchange(p.surface, nullptr));
            p.memory.reset();
        }
        {
            std::lock_guard<std::mutex> lock(m_);
            ready_.push_back(std::move(p));
            working_ = false;
        }
        if (delivered_) delivered_();
    }
}

}  // namespace sdl
