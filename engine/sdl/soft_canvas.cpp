#include "soft_canvas.h"

#include "band_workers.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <thread>

namespace sdl {

namespace {

// ---------------------------------------------------------------- pixels
// Premultiplied 0xAARRGGBB. Weights run 0..256 so that 255 means "all of it".

inline uint32_t weight(uint32_t v) { return v + (v >> 7); }

// Every channel times k / 256, two channels per multiply.
inline uint32_t scaled(uint32_t p, uint32_t k) {
    uint32_t rb = ((p & 0x00FF00FFu) * k >> 8) & 0x00FF00FFu;
    uint32_t ag = (((p >> 8) & 0x00FF00FFu) * k) & 0xFF00FF00u;
    return rb | ag;
}

// Source over destination. Cannot carry into the next channel: a premultiplied channel is at most
// its alpha, and what is left of the destination at most 255 minus it.
inline uint32_t over(uint32_t s, uint32_t d) { return s + scaled(d, 256 - (s >> 24)); }

inline uint32_t premultiplied(SDL_Color c) {
    uint32_t a = weight(c.a);
    return (uint32_t{c.a} << 24) | ((c.r * a >> 8) << 16) | ((c.g * a >> 8) << 8) | (c.b * a >> 8);
}

// A colour and alpha multiplier for a premultiplied pixel.
struct Mod {
    uint32_t ka = 256, kr = 256, kg = 256, kb = 256;
    bool white = true;  // only the alpha changes
    static Mod of(SDL_Color c) {
        Mod m;
        m.ka = weight(c.a);
        m.white = c.r == 255 && c.g == 255 && c.b == 255;
        m.kr = weight(c.r) * m.ka >> 8, m.kg = weight(c.g) * m.ka >> 8, m.kb = weight(c.b) * m.ka >> 8;
        return m;
    }
    uint32_t apply(uint32_t p) const {
        if (white) return ka == 256 ? p : scaled(p, ka);
        return (((p >> 24) * ka >> 8) << 24) | ((((p >> 16) & 255) * kr >> 8) << 16) |
               ((((p >> 8) & 255) * kg >> 8) << 8) | ((p & 255) * kb >> 8);
    }
};

// ---------------------------------------------------------------- operations

struct Op {
    enum Kind { Fill, Copy, Warp, Poly } kind = Fill;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the pixels it may touch, end exclusive
    uint32_t colour = 0;                 // Fill, Poly
    std::shared_ptr<const std::vector<uint32_t>> pixels;  // Copy, Warp
    int w = 0, h = 0;
    Mod mod;
    bool blend = true;
    int dx = 0, dy = 0;  // Copy: where the image's first pixel lands
    Affine inv;          // Warp: target pixel to image pixel
    std::vector<SDL_FPoint> points;  // Poly
};

struct Target {
    uint32_t* base;
    int pitch;  // in pixels
    uint32_t* row(int y) const { return base + static_cast<size_t>(y) * pitch; }
};

void fillRows(const Op& op, const Target& t, int ya, int yb) {
    bool solid = (op.colour >> 24) == 255;
    for (int y = ya; y < yb; ++y) {
        uint32_t* d = t.row(y);
        if (solid)
            std::fill(d + op.x0, d + op.x1, op.colour);
        else
            for (int x = op.x0; x < op.x1; ++x) d[x] = over(op.colour, d[x]);
    }
}

// The row loops of a copy, without branches so that the compiler can work on several pixels at
// once (and built a second time for AVX2, picked at start-up where the processor has it; not
// under the sanitizers, whose runtime is not up yet when the choice is made).
// Blending a transparent pixel leaves the destination as it was, an opaque one replaces it.
#if defined(__x86_64__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define WIDE_ROWS __attribute__((target_clones("avx2", "default")))
#else
#define WIDE_ROWS
#endif

WIDE_ROWS void blendRow(uint32_t* d, const uint32_t* s, int n) {
    for (int x = 0; x < n; ++x) d[x] = s[x] + scaled(d[x], 256 - (s[x] >> 24));
}

WIDE_ROWS void fadeRow(uint32_t* d, const uint32_t* s, int n, uint32_t k) {
    for (int x = 0; x < n; ++x) {
        uint32_t p = scaled(s[x], k);
        d[x] = p + scaled(d[x], 256 - (p >> 24));
    }
}

void copyRows(const Op& op, const Target& t, int ya, int yb) {
    const uint32_t* px = op.pixels->data();
    int n = op.x1 - op.x0;
    bool plain = op.mod.white && op.mod.ka == 256;
    for (int y = ya; y < yb; ++y) {
        const uint32_t* s = px + static_cast<size_t>(y - op.dy) * op.w + (op.x0 - op.dx);
        uint32_t* d = t.row(y) + op.x0;
        if (!op.blend && plain) {
            std::memcpy(d, s, n * sizeof(uint32_t));
        } else if (!op.blend) {
            for (int x = 0; x < n; ++x) d[x] = op.mod.apply(s[x]);
        } else if (plain) {
            blendRow(d, s, n);
        } else if (op.mod.white) {
            fadeRow(d, s, n, op.mod.ka);
        } else {
            for (int x = 0; x < n; ++x) {
                uint32_t p = s[x];
                if (!(p >> 24)) continue;
                d[x] = over(op.mod.apply(p), d[x]);
            }
        }
    }
}

// An upright picture drawn larger or smaller: where each column samples is the same on every row,
// so it is worked out once per band.
void stretchRows(const Op& op, const Target& t, int ya, int yb) {
    const uint32_t* px = op.pixels->data();
    const int w = op.w, h = op.h, n = op.x1 - op.x0;
    const Affine& m = op.inv;
    std::vector<int> left(n), right(n);  // texel index or -1
    std::vector<uint32_t> fu(n);
    for (int k = 0; k < n; ++k) {
        double u = m.a * (op.x0 + k + 0.5) + m.tx - 0.5;
        if (u <= -1 || u >= w) {
            left[k] = right[k] = -1;
            continue;
        }
        int iu = static_cast<int>(u + 1) - 1;
        fu[k] = static_cast<uint32_t>((u - iu) * 256);
        left[k] = iu >= 0 ? iu : -1;
        right[k] = iu + 1 < w ? iu + 1 : -1;
    }
    for (int y = ya; y < yb; ++y) {
        double v = m.d * (y + 0.5) + m.ty - 0.5;
        if (v <= -1 || v >= h) continue;
        int iv = static_cast<int>(v + 1) - 1;
        uint32_t fv = static_cast<uint32_t>((v - iv) * 256);
        const uint32_t* r0 = iv >= 0 ? px + static_cast<size_t>(iv) * w : nullptr;
        const uint32_t* r1 = iv + 1 < h ? px + static_cast<size_t>(iv + 1) * w : nullptr;
        uint32_t* d = t.row(y) + op.x0;
        for (int k = 0; k < n; ++k) {
            int i0 = left[k], i1 = right[k];
            if (i0 < 0 && i1 < 0) continue;
            uint32_t a0 = r0 && i0 >= 0 ? r0[i0] : 0, b0 = r0 && i1 >= 0 ? r0[i1] : 0;
            uint32_t a1 = r1 && i0 >= 0 ? r1[i0] : 0, b1 = r1 && i1 >= 0 ? r1[i1] : 0;
            if (!(a0 | b0 | a1 | b1)) continue;
            uint32_t top = scaled(a0, 256 - fu[k]) + scaled(b0, fu[k]);
            uint32_t bottom = scaled(a1, 256 - fu[k]) + scaled(b1, fu[k]);
            uint32_t p = scaled(top, 256 - fv) + scaled(bottom, fv);
            if (!(p >> 24)) continue;
            d[k] = over(op.mod.apply(p), d[k]);
        }
    }
}

// Bilinear sampling with transparent pixels all round, so that edges come out smooth.
void warpRows(const Op& op, const Target& t, int ya, int yb) {
    if (op.inv.b == 0 && op.inv.c == 0) {
        stretchRows(op, t, ya, yb);
        return;
    }
    const uint32_t* px = op.pixels->data();
    const int w = op.w, h = op.h;
    auto texel = [&](int i, int j) -> uint32_t {
        return (i >= 0 && i < w && j >= 0 && j < h) ? px[static_cast<size_t>(j) * w + i] : 0u;
    };
    const Affine& m = op.inv;
    for (int y = ya; y < yb; ++y) {
        double fx = op.x0 + 0.5, fy = y + 0.5;
        double u = m.a * fx + m.c * fy + m.tx - 0.5, v = m.b * fx + m.d * fy + m.ty - 0.5;
        uint32_t* d = t.row(y);
        for (int x = op.x0; x < op.x1; ++x, u += m.a, v += m.b) {
            if (u <= -1 || v <= -1 || u >= w || v >= h) continue;
            int iu = static_cast<int>(u + 1) - 1, iv = static_cast<int>(v + 1) - 1;  // floor, u > -1
            uint32_t fu = static_cast<uint32_t>((u - iu) * 256), fv = static_cast<uint32_t>((v - iv) * 256);
            uint32_t top = scaled(texel(iu, iv), 256 - fu) + scaled(texel(iu + 1, iv), fu);
            uint32_t bottom = scaled(texel(iu, iv + 1), 256 - fu) + scaled(texel(iu + 1, iv + 1), fu);
            uint32_t p = scaled(top, 256 - fv) + scaled(bottom, fv);
            if (!(p >> 24)) continue;
            d[x] = over(op.mod.apply(p), d[x]);
        }
    }
}

// A convex polygon, row by row: the pixels whose centres lie between its two edges.
void polyRows(const Op& op, const Target& t, int ya, int yb) {
    const auto& p = op.points;
    bool solid = (op.colour >> 24) == 255;
    for (int y = ya; y < yb; ++y) {
        double yc = y + 0.5, xl = 1e30, xr = -1e30;
        for (size_t k = 0; k < p.size(); ++k) {
            const SDL_FPoint& a = p[k];
            const SDL_FPoint& b = p[(k + 1) % p.size()];
            if ((a.y <= yc) == (b.y <= yc)) continue;
            double x = a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y);
            xl = std::min(xl, x), xr = std::max(xr, x);
        }
        if (xl >= xr) continue;
        int xa = std::max(op.x0, static_cast<int>(std::ceil(xl - 0.5)));
        int xb = std::min(op.x1, static_cast<int>(std::ceil(xr - 0.5)));
        uint32_t* d = t.row(y);
        for (int x = xa; x < xb; ++x) d[x] = solid ? op.colour : over(op.colour, d[x]);
    }
}

// ---------------------------------------------------------------- the canvas

class SoftCanvas : public Canvas {
public:
    SoftCanvas(SDL_Window* window, SDL_Surface* target, int threads)
        : window_(window), target_(target), workers_(threads > 0 ? threads : defaultThreads()) {}

    const char* name() const override { return "orrowen-software"; }
    bool software() const override { return true; }
    bool vsync() const override { return false; }

    void outputSize(int& w, int& h) const override {
        SDL_Surface* s = surface();
        w = s ? s->w : 0, h = s ? s->h : 0;
    }

    // Touches nothing of the canvas: only the new image.
    bool uploadsOnAnyThread() const override { return true; }
    std::unique_ptr<CanvasImage> upload(SDL_Surface* src) override {
        // 32-bit pictures are read as they are; anything else is converted first.
        SDL_Surface* s = src;
        if (src->format->BytesPerPixel != 4 || !src->format->Amask) {
            s = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
            if (!s) return nullptr;
        }
        const SDL_PixelFormat* f = s->format;
        auto img = std::make_unique<CanvasImage>();
        img->w = s->w, img->h = s->h;
        auto px = std::make_shared<std::vector<uint32_t>>(static_cast<size_t>(s->w) * s->h);
        bool opaque = true;
        SDL_LockSurface(s);
        for (int y = 0; y < s->h; ++y) {
            auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
            uint32_t* out = px->data() + static_cast<size_t>(y) * s->w;
            for (int x = 0; x < s->w; ++x) {
                uint32_t p = row[x];
                uint32_t a = (p & f->Amask) >> f->Ashift, r = (p & f->Rmask) >> f->Rshift;
                uint32_t g = (p & f->Gmask) >> f->Gshift, b = (p & f->Bmask) >> f->Bshift;
                if (a != 255) opaque = false;
                uint32_t k = weight(a);
                out[x] = (a << 24) | ((r * k >> 8) << 16) | ((g * k >> 8) << 8) | (b * k >> 8);
            }
        }
        SDL_UnlockSurface(s);
        if (s != src) SDL_FreeSurface(s);
        img->opaque = opaque;
        img->pixels = std::move(px);
        return img;
    }
    void release(CanvasImage& img) override { img.pixels.reset(); }

    void clear(SDL_Color c) override {
        ops_.clear();  // whatever was drawn before is covered
        outputSize(w_, h_);
        c.a = 255;
        Op op;
        op.kind = Op::Fill;
        op.colour = premultiplied(c);
        if (bound(op, 0, 0, 1 << 20, 1 << 20)) ops_.push_back(std::move(op));
    }

    void image(CanvasImage& img, const Affine& m, SDL_Color col, bool blend) override {
        if (!img.pixels || img.w <= 0 || img.h <= 0 || col.a == 0) return;
        Op op;
        op.pixels = img.pixels;
        op.w = img.w, op.h = img.h;
        op.mod = Mod::of(col);
        op.blend = blend;
        if (std::abs(m.b) < 1e-9 && std::abs(m.c) < 1e-9 && m.a > 0 && m.d > 0) {
            // Upright: lands on whole pixels, so pictures and text stay crisp.
            long X0 = std::lround(m.tx), Y0 = std::lround(m.ty);
            long X1 = std::lround(m.tx + m.a * img.w), Y1 = std::lround(m.ty + m.d * img.h);
            if (X1 <= X0 || Y1 <= Y0) return;
            // Within a pixel of its own size it is drawn as it is (the ink cut rounds).
            if (std::abs(m.a * img.w - img.w) < 1 && std::abs(m.d * img.h - img.h) < 1) {
                op.kind = Op::Copy;
                op.dx = static_cast<int>(X0), op.dy = static_cast<int>(Y0);
                if (!bound(op, X0, Y0, X0 + img.w, Y0 + img.h)) return;
                // A background that fills the window hides everything drawn before it.
                if (!blend && op.mod.white && op.mod.ka == 256 && op.x0 == 0 && op.y0 == 0 && op.x1 == w_ &&
                    op.y1 == h_)
                    ops_.clear();
                ops_.push_back(std::move(op));
                return;
            }
            Affine fit{double(X1 - X0) / img.w, 0, 0, double(Y1 - Y0) / img.h, double(X0), double(Y0)};
            op.kind = Op::Warp;
            op.inv = fit.inverse();
            if (bound(op, X0, Y0, X1, Y1)) ops_.push_back(std::move(op));
            return;
        }
        if (!m.invertible()) return;
        double xs[4] = {0, double(img.w), 0, double(img.w)}, ys[4] = {0, 0, double(img.h), double(img.h)};
        double x0 = 1e30, y0 = 1e30, x1 = -1e30, y1 = -1e30;
        for (int k = 0; k < 4; ++k) {
            SDL_FPoint p = m.apply(xs[k], ys[k]);
            x0 = std::min<double>(x0, p.x), x1 = std::max<double>(x1, p.x);
            y0 = std::min<double>(y0, p.y), y1 = std::max<double>(y1, p.y);
        }
        op.kind = Op::Warp;
        op.inv = m.inverse();
        op.blend = true;  // the smoothed edges
        if (bound(op, std::floor(x0) - 1, std::floor(y0) - 1, std::ceil(x1) + 1, std::ceil(y1) + 1))
            ops_.push_back(std::move(op));
    }

    void polygon(const SDL_FPoint* p, int n, SDL_Color c) override {
        if (n < 3 || c.a == 0) return;
        Op op;
        op.kind = Op::Poly;
        op.colour = premultiplied(c);
        op.points.assign(p, p + n);
        double x0 = 1e30, y0 = 1e30, x1 = -1e30, y1 = -1e30;
        for (int k = 0; k < n; ++k) {
            x0 = std::min<double>(x0, p[k].x), x1 = std::max<double>(x1, p[k].x);
            y0 = std::min<double>(y0, p[k].y), y1 = std::max<double>(y1, p[k].y);
        }
        if (bound(op, std::floor(x0), std::floor(y0), std::ceil(x1) + 1, std::ceil(y1) + 1)) ops_.push_back(std::move(op));
    }

    void flush() override {
        SDL_Surface* s = surface();
        if (!s || ops_.empty()) {
            ops_.clear();
            return;
        }
        bool direct = s->format->BytesPerPixel == 4 && s->format->Rmask == 0x00FF0000u &&
                      s->format->Gmask == 0x0000FF00u && s->format->Bmask == 0x000000FFu;
        if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
        Target t{};
        if (direct) {
            t = Target{static_cast<uint32_t*>(s->pixels), s->pitch / 4};
        } else {
            spare_.resize(static_cast<size_t>(s->w) * s->h);
            t = Target{spare_.data(), s->w};
        }
        const int H = s->h, W = s->w;
        const int bands = std::min(H, workers_.size() * 4);
        const int step = (H + bands - 1) / std::max(1, bands);
        workers_.run(bands, [&](int k) {
            int ya = k * step, yb = std::min(H, ya + step);
            for (const Op& op : ops_) {
                int a = std::max(ya, op.y0), b = std::min(yb, op.y1);
                if (a >= b || op.x0 >= std::min(W, op.x1)) continue;
                switch (op.kind) {
                    case Op::Fill: fillRows(op, t, a, b); break;
                    case Op::Copy: copyRows(op, t, a, b); break;
                    case Op::Warp: warpRows(op, t, a, b); break;
                    case Op::Poly: polyRows(op, t, a, b); break;
                }
            }
        });
        if (!direct)
            SDL_ConvertPixels(W, H, SDL_PIXELFORMAT_ARGB8888, spare_.data(), W * 4, s->format->format, s->pixels, s->pitch);
        if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
        ops_.clear();
    }

    void present() override {
        flush();
        if (window_) SDL_UpdateWindowSurface(window_);
    }

    bool read(SDL_Surface* out) override {
        flush();
        SDL_Surface* s = surface();
        if (!s || s->w != out->w || s->h != out->h) return false;
        if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
        int rc = SDL_ConvertPixels(s->w, s->h, s->format->format, s->pixels, s->pitch, SDL_PIXELFORMAT_RGBA32,
                                   out->pixels, out->pitch);
        if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
        if (rc != 0) return false;
        // A window surface has no alpha of its own: what is on screen is opaque.
        if (!s->format->Amask) {
            for (int y = 0; y < out->h; ++y) {
                auto* row = static_cast<uint8_t*>(out->pixels) + y * out->pitch;
                for (int x = 0; x < out->w; ++x) row[x * 4 + 3] = 255;
            }
        }
        return true;
    }

private:
    static int defaultThreads() {
        unsigned n = std::thread::hardware_concurrency();
        return static_cast<int>(std::clamp(n, 1u, 8u));
    }
    SDL_Surface* surface() const { return window_ ? SDL_GetWindowSurface(window_) : target_; }

    // Clips the operation's reach to the target; false when nothing of it is inside.
    bool bound(Op& op, double x0, double y0, double x1, double y1) {
        if (w_ <= 0) outputSize(w_, h_);
        const int w = w_, h = h_;
        op.x0 = static_cast<int>(std::clamp(x0, 0.0, double(w)));
        op.y0 = static_cast<int>(std::clamp(y0, 0.0, double(h)));
        op.x1 = static_cast<int>(std::clamp(x1, 0.0, double(w)));
        op.y1 = static_cast<int>(std::clamp(y1, 0.0, double(h)));
        return op.x0 < op.x1 && op.y0 < op.y1;
    }

    SDL_Window* window_;
    SDL_Surface* target_;
    BandWorkers workers_;
    std::vector<Op> ops_;
    std::vector<uint32_t> spare_;  // for a target whose pixels are not laid out as ours
    int w_ = 0, h_ = 0;            // the target's size when this frame began
};

}  // namespace

std::unique_ptr<Canvas> windowCanvas(SDL_Window* window, int threads) {
    if (!SDL_GetWindowSurface(window)) return nullptr;
    return std::make_unique<SoftCanvas>(window, nullptr, threads);
}

std::unique_ptr<Canvas> surfaceCanvas(SDL_Surface* target, int threads) {
    return std::make_unique<SoftCanvas>(nullptr, target, threads);
}

}  // namespace sdl
