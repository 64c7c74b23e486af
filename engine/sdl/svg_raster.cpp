#include "svg_raster.h"

#include <SDL_image.h>

#include <algorithm>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

#include "strip_pool.h"

namespace sdl {

namespace {

// Below this many pixels one thread is quicker than starting others.
constexpr long kStripMinPixels = 250000;
constexpr int kStripMinRows = 48;

struct Box {
    double x = 0, y = 0, w = 0, h = 0;
};

// The root element told to show `view` of the picture on W x H pixels, stretching if need be.
std::string framed(const std::string& svg, const Box& view, int W, int H) {
    size_t open = svg.find("<svg");
    size_t close = open == std::string::npos ? open : svg.find('>', open);
    if (close == std::string::npos) return svg;
    std::string tag = svg.substr(open, close - open);
    static const std::regex sizeAttr(R"(\s(width|height|preserveAspectRatio|viewBox)\s*=\s*("[^"]*"|'[^']*'))");
    tag = std::regex_replace(tag, sizeAttr, "");
    std::ostringstream out;
    out.precision(10);
    out << tag << " viewBox=\"" << view.x << " " << view.y << " " << view.w << " " << view.h << "\" width=\"" << W
        << "\" height=\"" << H << "\" preserveAspectRatio=\"none\"";
    return svg.substr(0, open) + out.str() + svg.substr(close);
}

// The root's own viewBox, or the declared size from the origin.
Box viewBoxOf(const std::string& svg, double w, double h) {
    size_t open = svg.find("<svg");
    size_t close = open == std::string::npos ? open : svg.find('>', open);
    Box box{0, 0, w, h};
    if (close == std::string::npos) return box;
    static const std::regex viewBox(R"(viewBox\s*=\s*["']\s*([-+.\deE]+)[\s,]+([-+.\deE]+)[\s,]+([-+.\deE]+)[\s,]+([-+.\deE]+)\s*["'])");
    std::smatch m;
    std::string tag = svg.substr(open, close - open);
    if (std::regex_search(tag, m, viewBox)) {
        Box b{std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4])};
        if (b.w > 0 && b.h > 0) box = b;
    }
    return box;
}

// On the thread that rasterises: the error, if any, is read here, where SDL keeps it.
SvgRaster load(const std::string& svg, int W, int H) {
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, W, H) : nullptr;
    std::string why = s ? "" : IMG_GetError();
    if (rw) SDL_RWclose(rw);
    if (!s) return {nullptr, why.empty() ? "no pixels" : why};
    if (s->w != W || s->h != H) {
        SDL_FreeSurface(s);
        return {nullptr, "rasterised at the wrong size"};
    }
    return {s, ""};
}

}  // namespace

SvgRaster rasteriseSvg(const std::string& svg, double w, double h, int W, int H, int most) {
    Box view = viewBoxOf(svg, w, h);
    int threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    if (most > 0) threads = std::min(threads, most);
    int strips = std::min(threads, H / kStripMinRows);
    if (static_cast<long>(W) * H < kStripMinPixels || strips < 2) return load(framed(svg, view, W, H), W, H);

    // Strip k covers rows [H k / n, H (k + 1) / n): the same pixel grid as the whole picture, so
    // nothing shows where two strips meet.
    std::vector<int> top(strips + 1);
    for (int k = 0; k <= strips; ++k) top[k] = H * k / strips;
    std::vector<SvgRaster> got(strips);
    StripPool::shared().run(strips, [&](int k) {
        int rows = top[k + 1] - top[k];
        Box part{view.x, view.y + view.h * top[k] / H, view.w, view.h * rows / H};
        got[k] = load(framed(svg, part, W, rows), W, rows);
    });
    SvgRaster whole;
    for (auto& g : got)
        if (!g.surface && whole.error.empty()) whole.error = g.error;
    if (whole.error.empty()) {
        whole.surface = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, got[0].surface->format->format);
        if (!whole.surface) whole.error = SDL_GetError();
    }
    for (int k = 0; k < strips; ++k) {
        if (whole.surface) {
            SDL_SetSurfaceBlendMode(got[k].surface, SDL_BLENDMODE_NONE);
            SDL_Rect at{0, top[k], W, top[k + 1] - top[k]};
            SDL_BlitSurface(got[k].surface, nullptr, whole.surface, &at);
        }
        if (got[k].surface) SDL_FreeSurface(got[k].surface);
    }
    return whole;
}

}  // namespace sdl
