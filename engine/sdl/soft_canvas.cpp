#include "soft_canvas.h"

#include "band_workers.h"
#include "damage.h"
#include "row_loops.h"
#include "x11_frame.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <tuple>
#include <thread>

namespace sdl {

// What the compositor knows of a picture's rows, found once when the picture is made: where each
// row is opaque, which rows repeat the next, and a rectangle where every pixel is opaque. What an
// opaque picture covers need not be composed, and an opaque stretch of a row is a plain copy.
struct PixelRows {
    std::vector<std::pair<int, int>> opaque;  // each row's longest run of opaque pixels, [first, end)
    std::vector<uint8_t> sameAsNext;          // the next row holds the same pixels
    Rect core;

    // Each row's longest run of one pixel value, [first, end): where the dialogue box's plate is
    // one colour across, a row mixed from two of its rows is one colour too. Found the first time
    // the picture is stretched (few pictures ever are), once whichever thread asks first.
    const std::vector<std::pair<int, int>>& flat(const uint32_t* px, int w) const {
        std::call_once(flatOnce_, [&] { findFlat(px, w); });
        return flat_;
    }
    // The most pixels of consecutive rows that are one opaque colour across the same columns (the
    // plate's middle, between its gradients): stretched downwards, every row mixed from two of
    // them is that colour there, whatever the stretch.
    struct Block {
        Rect r;
        uint32_t colour = 0;
    };
    const Block& block(const uint32_t* px, int w) const {
        flat(px, w);
        return block_;
    }
    // Of a stretch kept from the last frames: where it holds its picture's block, worked out as it
    // was stretched (not looked for in its pixels).
    std::optional<Block> keptBand;

private:
    void findFlat(const uint32_t* px, int w) const {
        flat_.resize(opaque.size());
        for (size_t y = 0; y < flat_.size(); ++y) {
            const uint32_t* row = px + y * static_cast<size_t>(w);
            int best0 = 0, best1 = 0;
            for (int x = 0; x < w;) {
                const int from = x;
                const uint32_t v = row[x];
                while (x < w && row[x] == v) ++x;
                if (x - from > best1 - best0) best0 = from, best1 = x;
            }
            flat_[y] = {best0, best1};
        }
        // Runs of rows of one opaque colour, each narrowed to the columns all of its rows share
        // (at least half the width); the largest is kept.
        const int h = static_cast<int>(flat_.size());
        for (int y0 = 0; y0 < h;) {
            auto [a, b] = flat_[static_cast<size_t>(y0)];
            const uint32_t c = px[static_cast<size_t>(y0) * w + a];
            if (b - a < w / 2 || (c >> 24) != 255) {
                ++y0;
                continue;
            }
            int y1 = y0 + 1;
            for (; y1 < h; ++y1) {
                auto [a1, b1] = flat_[static_cast<size_t>(y1)];
                const int na = std::max(a, a1), nb = std::min(b, b1);
                if (nb - na < w / 2 || px[static_cast<size_t>(y1) * w + na] != c) break;
                a = na, b = nb;
            }
            if (Rect r{a, y0, b, y1}; r.area() > block_.r.area()) block_ = Block{r, c};
            y0 = y1;
        }
    }
    mutable std::once_flag flatOnce_;
    mutable std::vector<std::pair<int, int>> flat_;
    mutable Block block_;
};

namespace {

// ---------------------------------------------------------------- pixels (row_loops.h)

using sdl::premultiplied;
inline uint32_t premultiplied(SDL_Color c) { return premultiplied(c.a, c.r, c.g, c.b); }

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
        return tinted(p, ka, kr, kg, kb);
    }
};

// ---------------------------------------------------------------- operations

struct Op {
    enum Kind { Fill, Copy, Warp, Poly, Group } kind = Fill;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the pixels it may touch, end exclusive
    SDL_Color col{255, 255, 255, 255};   // as asked for (a group's alpha folds into it)
    uint32_t colour = 0;                 // Fill, Poly: premultiplied
    std::shared_ptr<const Pixels> pixels;  // Copy, Warp
    int w = 0, h = 0;
    Mod mod;
    bool blend = true;
    bool opaque = false;  // Copy, Warp: every pixel of the image is
    int dx = 0, dy = 0;  // Copy: where the image's first pixel lands
    Affine inv;          // Warp: target pixel to image pixel
    std::vector<SDL_FPoint> points;  // Poly
    std::shared_ptr<std::vector<Op>> group;  // Group: composed apart, then blended once at mod.ka
    std::shared_ptr<const PixelRows> rows;   // Copy, Warp: of the picture
    uint64_t key = 0;    // everything that decides its pixels, for the damage
    Rect core;           // where it sets every pixel whatever was below
    Rect area() const { return Rect{x0, y0, x1, y1}; }
};

// The first pixel from x on that is not opaque (n when there is none), eight at a time.
inline int opaqueUntil(const uint32_t* row, int x, int n) {
    for (; x + 8 <= n; x += 8)
        if (((row[x] & row[x + 1] & row[x + 2] & row[x + 3] & row[x + 4] & row[x + 5] & row[x + 6] & row[x + 7]) >> 24) != 255)
            break;
    while (x < n && (row[x] >> 24) == 255) ++x;
    return x;
}

// A row of straight-alpha pixels in format f, premultiplied into ARGB (`out` may be `in`); false
// when a pixel of it is not opaque.
bool premultiplyRow(const uint32_t* in, uint32_t* out, int n, const SDL_PixelFormat* f) {
    if (in == out && f->format == SDL_PIXELFORMAT_ARGB8888) return premultiplyRowInPlace(out, n);
    bool opaque = true;
    for (int x = 0; x < n; ++x) {
        uint32_t p = in[x];
        uint32_t a = (p & f->Amask) >> f->Ashift, r = (p & f->Rmask) >> f->Rshift;
        uint32_t g = (p & f->Gmask) >> f->Gshift, b = (p & f->Bmask) >> f->Bshift;
        if (a != 255) opaque = false;
        out[x] = premultiplied(a, r, g, b);
    }
    return opaque;
}

// `rowOpaque`, where given, tells the rows known to be opaque all across: they need no looking at.
std::shared_ptr<PixelRows> rowsOf(const uint32_t* px, int w, int h, const std::vector<uint8_t>* rowOpaque = nullptr) {
    auto r = std::make_shared<PixelRows>();
    r->opaque.resize(static_cast<size_t>(h));
    r->sameAsNext.assign(static_cast<size_t>(h), 0);
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = px + static_cast<size_t>(y) * w;
        if (y + 1 < h) r->sameAsNext[static_cast<size_t>(y)] = std::memcmp(row, row + w, static_cast<size_t>(w) * 4) == 0;
        if (rowOpaque && (*rowOpaque)[static_cast<size_t>(y)]) {
            r->opaque[static_cast<size_t>(y)] = {0, w};
            continue;
        }
        int best0 = 0, best1 = 0;
        for (int x = 0; x < w;) {
            if ((row[x] >> 24) != 255) {
                ++x;
                continue;
            }
            const int from = x;
            x = opaqueUntil(row, x, w);
            if (x - from > best1 - best0) best0 = from, best1 = x;
        }
        r->opaque[static_cast<size_t>(y)] = {best0, best1};
    }
    // The opaque rectangle: a row's opaque run grown up and down as far as the rows hold it, from
    // a few rows, the largest kept.
    for (int seed : {h / 2, h / 4, 3 * h / 4, h / 8, 7 * h / 8}) {
        if (seed < 0 || seed >= h) continue;
        const int L = r->opaque[static_cast<size_t>(seed)].first, R = r->opaque[static_cast<size_t>(seed)].second;
        if (R <= L) continue;
        auto holds = [&](int y) { return r->opaque[static_cast<size_t>(y)].first <= L && r->opaque[static_cast<size_t>(y)].second >= R; };
        int y0 = seed, y1 = seed + 1;
        while (y0 > 0 && holds(y0 - 1)) --y0;
        while (y1 < h && holds(y1)) ++y1;
        if (Rect c{L, y0, R, y1}; c.area() > r->core.area()) r->core = c;
    }
    return r;
}

// The image row (and the fraction towards the next) that target row y of an upright stretch
// samples, its inverse transform m; the row loops below and coreOf must agree on it.
inline double sampledRow(const Affine& m, int y) { return m.d * (y + 0.5) + m.ty - 0.5; }

// A stretch upright and each of its columns one whole column of the picture, x + tx: what it draws
// along a row is the picture's row, or two rows mixed, as it stands.
inline bool columnsWhole(const Affine& m) { return m.a == 1 && m.b == 0 && m.c == 0 && m.tx == std::round(m.tx); }
// ... with target columns xa..xb within the picture's.
inline bool columnsWithin(const Affine& m, int xa, int xb, int w) { return columnsWhole(m) && xa + m.tx >= 0 && xb + m.tx <= w; }
// A picture drawn at full alpha in its own colours.
inline bool fullStrength(const Op& op) { return op.mod.white && op.mod.ka == 256; }

// The target rows [first, last) among `all`'s of a stretch downwards (m.d > 0) whose two sampled
// rows both lie within picture rows y0..y1: what they draw is made of those rows alone.
std::pair<int, int> rowsSamplingWithin(const Affine& m, const Rect& all, int y0, int y1) {
    int ya = all.y1, yb = all.y0;
    for (int y = all.y0; y < all.y1; ++y) {
        const double v = sampledRow(m, y);
        if (v <= -1) continue;
        const int iv = static_cast<int>(v + 1) - 1;
        if (iv < y0 || iv + 1 >= y1) continue;
        ya = std::min(ya, y), yb = std::max(yb, y + 1);
    }
    return {ya, yb};
}

// Where the operation sets every pixel whatever was below it: a solid fill, a picture copied
// without blending, and the opaque rectangle of a picture at full alpha in its own colours, copied
// or stretched downwards only (a row between two opaque rows comes out opaque).
Rect coreOf(const Op& op) {
    const Rect all = op.area();
    if (op.kind == Op::Fill) return (op.colour >> 24) == 255 ? all : Rect{};
    if ((op.kind != Op::Copy && op.kind != Op::Warp) || !fullStrength(op)) return {};
    if (op.kind == Op::Copy && !op.blend) return all;
    if (!op.rows || op.rows->core.empty()) return {};
    const Rect& c = op.rows->core;
    if (op.kind == Op::Copy) return Rect{c.x0 + op.dx, c.y0 + op.dy, c.x1 + op.dx, c.y1 + op.dy}.cut(all);
    const Affine& m = op.inv;
    if (!columnsWhole(m) || m.d <= 0) return {};
    const auto [ya, yb] = rowsSamplingWithin(m, all, c.y0, c.y1);
    const int tx = static_cast<int>(m.tx);
    return Rect{c.x0 - tx, ya, c.x1 - tx, yb}.cut(all);
}

uint64_t keyOf(const Op& op) {
    KeyMix k;
    k.add(uint64_t(op.kind)).add(uint64_t(op.x0) << 32 | uint32_t(op.y0)).add(uint64_t(op.x1) << 32 | uint32_t(op.y1));
    k.add(uint64_t(op.col.r) << 24 | uint64_t(op.col.g) << 16 | uint64_t(op.col.b) << 8 | op.col.a).add(uint64_t(op.blend));
    switch (op.kind) {
    case Op::Fill: break;
    case Op::Copy: k.add(op.pixels.get()).add(uint64_t(op.dx) << 32 | uint32_t(op.dy)); break;
    case Op::Warp:
        k.add(op.pixels.get()).add(op.inv.a).add(op.inv.b).add(op.inv.c).add(op.inv.d).add(op.inv.tx).add(op.inv.ty);
        break;
    case Op::Poly:
        for (auto& p : op.points) k.add(double(p.x)).add(double(p.y));
        break;
    case Op::Group:
        for (auto& o : *op.group) k.add(o.key);
        break;
    }
    return k.value();
}

// Rows of the window, or of a group's layer that covers only its own area.
struct Target {
    uint32_t* base;
    int pitch;       // in pixels
    int ox = 0, oy = 0;  // the pixel at base
    // What opaque pictures cover is left out, and rows of one colour are filled, not mixed (only
    // tests compose the plain way, to compare).
    bool shortcuts = true;
    uint32_t* row(int y) const { return base + static_cast<ptrdiff_t>(y - oy) * pitch - ox; }
};

// Each of these draws the operation on rows ya..yb, columns xa..xb (within its own area). What a
// pixel gets depends only on the pixel, never on where the rows or columns begin, so a part
// composed again comes out as it did in the whole frame.
void fillRows(const Op& op, const Target& t, int ya, int yb, int xa, int xb) {
    bool solid = (op.colour >> 24) == 255;
    for (int y = ya; y < yb; ++y) {
        uint32_t* d = t.row(y);
        if (solid)
            fillRow(d + xa, xb - xa, op.colour);
        else
            for (int x = xa; x < xb; ++x) d[x] = over(op.colour, d[x]);
    }
}

// A row of a picture blended at full alpha: its opaque run is copied, the rest blended.
void blendOrCopyRow(uint32_t* d, const uint32_t* s, int u, int n, const std::pair<int, int>& run) {
    const int a = std::clamp(run.first - u, 0, n), b = std::clamp(run.second - u, a, n);
    if (b - a < 16) {
        blendRow(d, s, n);
        return;
    }
    blendRow(d, s, a);
    std::memcpy(d + a, s + a, static_cast<size_t>(b - a) * sizeof(uint32_t));
    blendRow(d + b, s + b, n - b);
}

void copyRows(const Op& op, const Target& t, int ya, int yb, int xa, int xb) {
    const uint32_t* px = op.pixels->data();
    int n = xb - xa;
    bool plain = fullStrength(op);
    for (int y = ya; y < yb; ++y) {
        const uint32_t* s = px + static_cast<size_t>(y - op.dy) * op.w + (xa - op.dx);
        uint32_t* d = t.row(y) + xa;
        if (!op.blend && plain) {
            std::memcpy(d, s, n * sizeof(uint32_t));
        } else if (plain && op.rows) {
            blendOrCopyRow(d, s, xa - op.dx, n, op.rows->opaque[static_cast<size_t>(y - op.dy)]);
        } else if (!op.blend) {
            for (int x = 0; x < n; ++x) d[x] = op.mod.apply(s[x]);
        } else if (plain) {
            blendRow(d, s, n);
        } else if (op.mod.white) {
            fadeRow(d, s, n, op.mod.ka);
        } else {
            tintRow(d, s, n, op.mod.ka, op.mod.kr, op.mod.kg, op.mod.kb);
        }
    }
}

// Between two opaque rows: a copy where they are alike, else the mix.
inline void mixOrCopy(uint32_t* d, const uint32_t* r0, const uint32_t* r1, int n, uint32_t fv, bool alike) {
    if (n <= 0) return;
    if (fv == 0 || alike)
        std::memcpy(d, r0, static_cast<size_t>(n) * sizeof(uint32_t));
    else
        mixRow(d, r0, r1, n, fv);
}

// A row of the box between two of its rows at full alpha. Where both are opaque it is the mix
// alone, or a copy where the rows are alike, or one colour where both rows are one colour (the
// plate's `flat` runs, null to mix every pixel); the rest is blended.
void lerpRowSpans(uint32_t* d, const uint32_t* r0, const uint32_t* r1, int u, int n, uint32_t fv, const PixelRows* rows,
                  int iv, const std::vector<std::pair<int, int>>* flat) {
    if (!rows || iv < 0 || iv + 1 >= static_cast<int>(rows->opaque.size())) {
        lerpRowWhole(d, r0, r1, n, fv);
        return;
    }
    const auto& o0 = rows->opaque[static_cast<size_t>(iv)];
    const auto& o1 = rows->opaque[static_cast<size_t>(iv + 1)];
    const int a = std::clamp(std::max(o0.first, o1.first) - u, 0, n);
    const int b = std::clamp(std::min(o0.second, o1.second) - u, a, n);
    if (b - a < 16) {
        lerpRowWhole(d, r0, r1, n, fv);
        return;
    }
    lerpRowWhole(d, r0, r1, a, fv);
    const bool alike = rows->sameAsNext[static_cast<size_t>(iv)];
    int fa = b, fb = b;
    if (flat) {
        const auto& f0 = (*flat)[static_cast<size_t>(iv)];
        const auto& f1 = (*flat)[static_cast<size_t>(iv + 1)];
        fa = std::clamp(std::max(f0.first, f1.first) - u, a, b);
        fb = std::clamp(std::min(f0.second, f1.second) - u, fa, b);
        if (fb - fa < 16) fa = fb = b;
    }
    mixOrCopy(d + a, r0 + a, r1 + a, fa - a, fv, alike);
    if (fb > fa) fillRow(d + fa, fb - fa, mix(r0[fa], r1[fa], fv));
    mixOrCopy(d + fb, r0 + fb, r1 + fb, b - fb, fv, alike);
    lerpRowWhole(d + b, r0 + b, r1 + b, n - b, fv);
}

// An upright picture stretched pixel by pixel: the four texels around where each pixel samples,
// mixed across and then down (the plain way, for tests to compare with). `left`, `right` and `fu`
// tell, for each column from xa on, its two texels (or -1) and the fraction towards the right one.
void stretchEachPixel(const Op& op, const Target& t, int ya, int yb, int xa, const std::vector<int>& left,
                      const std::vector<int>& right, const std::vector<uint32_t>& fu) {
    const uint32_t* px = op.pixels->data();
    const int w = op.w, h = op.h, n = static_cast<int>(left.size());
    for (int y = ya; y < yb; ++y) {
        double v = sampledRow(op.inv, y);
        if (v <= -1 || v >= h) continue;
        int iv = static_cast<int>(v + 1) - 1;
        uint32_t fv = static_cast<uint32_t>((v - iv) * 256);
        const uint32_t* r0 = iv >= 0 ? px + static_cast<size_t>(iv) * w : nullptr;
        const uint32_t* r1 = iv + 1 < h ? px + static_cast<size_t>(iv + 1) * w : nullptr;
        uint32_t* d = t.row(y) + xa;
        for (int k = 0; k < n; ++k) {
            int i0 = left[k], i1 = right[k];
            if (i0 < 0 && i1 < 0) continue;
            uint32_t a0 = r0 && i0 >= 0 ? r0[i0] : 0, b0 = r0 && i1 >= 0 ? r0[i1] : 0;
            uint32_t a1 = r1 && i0 >= 0 ? r1[i0] : 0, b1 = r1 && i1 >= 0 ? r1[i1] : 0;
            if (!(a0 | b0 | a1 | b1)) continue;
            uint32_t p = mix(mix(a0, b0, fu[k]), mix(a1, b1, fu[k]), fv);
            if (!(p >> 24)) continue;
            d[k] = over(op.mod.apply(p), d[k]);
        }
    }
}

// An upright picture drawn larger or smaller: where each column samples is the same on every row,
// so it is worked out once per band.
void stretchRows(const Op& op, const Target& t, int ya, int yb, int xa, int xb) {
    const uint32_t* px = op.pixels->data();
    const int w = op.w, h = op.h, n = xb - xa;
    const Affine& m = op.inv;
    // As wide as its picture (the dialogue box growing taller): each column is a texel's.
    if (columnsWithin(m, xa, xb, w) && op.mod.white) {
        const int u0 = static_cast<int>(xa + m.tx);
        const auto* flat = t.shortcuts && op.rows ? &op.rows->flat(px, w) : nullptr;
        for (int y = ya; y < yb; ++y) {
            double v = sampledRow(m, y);
            if (v <= -1 || v >= h) continue;
            int iv = static_cast<int>(v + 1) - 1;
            uint32_t fv = static_cast<uint32_t>((v - iv) * 256);
            // Above the first row and below the last lies transparent.
            thread_local std::vector<uint32_t> none;
            if (none.size() < static_cast<size_t>(n)) none.assign(n, 0);
            const uint32_t* r0 = iv >= 0 ? px + static_cast<size_t>(iv) * w + u0 : none.data();
            const uint32_t* r1 = iv + 1 < h ? px + static_cast<size_t>(iv + 1) * w + u0 : none.data();
            if (op.mod.ka == 256)
                lerpRowSpans(t.row(y) + xa, r0, r1, u0, n, fv, op.rows.get(), iv, flat);
            else
                lerpRow(t.row(y) + xa, r0, r1, n, fv, op.mod.ka);
        }
        return;
    }
    std::vector<int> left(n), right(n);  // texel index or -1
    std::vector<uint32_t> fu(n);
    for (int k = 0; k < n; ++k) {
        double u = m.a * (xa + k + 0.5) + m.tx - 0.5;
        if (u <= -1 || u >= w) {
            left[k] = right[k] = -1;
            continue;
        }
        int iu = static_cast<int>(u + 1) - 1;
        fu[k] = static_cast<uint32_t>((u - iu) * 256);
        left[k] = iu >= 0 ? iu : -1;
        right[k] = iu + 1 < w ? iu + 1 : -1;
    }
    if (!t.shortcuts) {
        stretchEachPixel(op, t, ya, yb, xa, left, right, fu);
        return;
    }
    // Each row of the picture that the band samples is stretched across once, into one of two
    // rows kept from target row to target row (a portrait drawn a little smaller samples most of
    // its rows twice running); two of them are then mixed into the target eight pixels at a time.
    // A pixel comes out as stretchEachPixel's: mixed across, then down, and a transparent one
    // leaves the target as it was.
    thread_local std::vector<uint32_t> upper, lower;
    upper.resize(static_cast<size_t>(n)), lower.resize(static_cast<size_t>(n));
    int upperRow = INT_MIN, lowerRow = INT_MIN;  // the picture rows they hold
    auto across = [&](int iv, std::vector<uint32_t>& out) {
        if (iv < 0 || iv >= h) {
            std::fill(out.begin(), out.end(), 0u);
            return;
        }
        const uint32_t* r = px + static_cast<size_t>(iv) * w;
        for (int k = 0; k < n; ++k) out[k] = mix(left[k] >= 0 ? r[left[k]] : 0u, right[k] >= 0 ? r[right[k]] : 0u, fu[k]);
    };
    for (int y = ya; y < yb; ++y) {
        double v = sampledRow(m, y);
        if (v <= -1 || v >= h) continue;
        int iv = static_cast<int>(v + 1) - 1;
        uint32_t fv = static_cast<uint32_t>((v - iv) * 256);
        if (upperRow != iv) {
            if (lowerRow == iv) {
                upper.swap(lower);
                upperRow = iv, lowerRow = INT_MIN;
            } else {
                across(iv, upper);
                upperRow = iv;
            }
        }
        if (lowerRow != iv + 1) {
            across(iv + 1, lower);
            lowerRow = iv + 1;
        }
        uint32_t* d = t.row(y) + xa;
        if (fullStrength(op))
            lerpRowWhole(d, upper.data(), lower.data(), n, fv);
        else if (op.mod.white)
            lerpRow(d, upper.data(), lower.data(), n, fv, op.mod.ka);
        else
            for (int k = 0; k < n; ++k) d[k] = over(op.mod.apply(mix(upper[k], lower[k], fv)), d[k]);
    }
}

// Bilinear sampling with transparent pixels all round, so that edges come out smooth.
void warpRows(const Op& op, const Target& t, int ya, int yb, int xa, int xb) {
    if (op.inv.b == 0 && op.inv.c == 0) {
        stretchRows(op, t, ya, yb, xa, xb);
        return;
    }
    const uint32_t* px = op.pixels->data();
    const int w = op.w, h = op.h;
    auto texel = [&](int i, int j) -> uint32_t {
        return (i >= 0 && i < w && j >= 0 && j < h) ? px[static_cast<size_t>(j) * w + i] : 0u;
    };
    const Affine& m = op.inv;
    for (int y = ya; y < yb; ++y) {
        double fy = y + 0.5;
        double u0 = m.c * fy + m.tx - 0.5, v0 = m.d * fy + m.ty - 0.5;
        uint32_t* d = t.row(y);
        for (int x = xa; x < xb; ++x) {
            double u = m.a * (x + 0.5) + u0, v = m.b * (x + 0.5) + v0;
            if (u <= -1 || v <= -1 || u >= w || v >= h) continue;
            int iu = static_cast<int>(u + 1) - 1, iv = static_cast<int>(v + 1) - 1;  // floor, u > -1
            uint32_t fu = static_cast<uint32_t>((u - iu) * 256), fv = static_cast<uint32_t>((v - iv) * 256);
            uint32_t p = mix(mix(texel(iu, iv), texel(iu + 1, iv), fu), mix(texel(iu, iv + 1), texel(iu + 1, iv + 1), fu), fv);
            if (!(p >> 24)) continue;
            d[x] = over(op.mod.apply(p), d[x]);
        }
    }
}

// A convex polygon, row by row: the pixels whose centres lie between its two edges.
void polyRows(const Op& op, const Target& t, int ya, int yb, int xa0, int xb0) {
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
        int xa = std::max(xa0, static_cast<int>(std::ceil(xl - 0.5)));
        int xb = std::min(xb0, static_cast<int>(std::ceil(xr - 0.5)));
        uint32_t* d = t.row(y);
        if (solid && xb > xa)
            fillRow(d + xa, xb - xa, op.colour);
        else if (!solid)
            for (int x = xa; x < xb; ++x) d[x] = over(op.colour, d[x]);
    }
}

void runOps(const std::vector<Op>& ops, const Target& t, const Rect& area, int depth);

// A group's layer for one thread and depth: cleared, its operations composed on it, and the
// whole blended once.
void groupRows(const Op& op, const Target& t, const Rect& area, int depth) {
    thread_local std::vector<std::vector<uint32_t>> layers;
    if (static_cast<int>(layers.size()) <= depth) layers.resize(depth + 1);
    auto& layer = layers[depth];
    const int n = area.x1 - area.x0;
    layer.assign(static_cast<size_t>(n) * (area.y1 - area.y0), 0);
    Target l{layer.data(), n, area.x0, area.y0, t.shortcuts};
    runOps(*op.group, l, area, depth + 1);
    for (int y = area.y0; y < area.y1; ++y) {
        if (op.mod.ka == 256)
            blendRow(t.row(y) + area.x0, l.row(y) + area.x0, n);
        else
            fadeRow(t.row(y) + area.x0, l.row(y) + area.x0, n, op.mod.ka);
    }
}

// Where an operation stretching a picture with a block of one colour downwards at full alpha (the
// dialogue box's plate opening) draws that colour whatever the stretch: the rows that sample only
// the block, across its columns. Empty for any other operation.
PixelRows::Block bandOf(const Op& op) {
    const Rect all = op.area();
    const Affine& m = op.inv;
    if (op.kind != Op::Warp || !op.rows || !fullStrength(op) || !columnsWithin(m, all.x0, all.x1, op.w) || m.d <= 0) return {};
    const PixelRows::Block& b = op.rows->block(op.pixels->data(), op.w);
    const auto [ya, yb] = rowsSamplingWithin(m, all, b.r.y0, b.r.y1);
    const int tx = static_cast<int>(m.tx);
    return {Rect{b.r.x0 - tx, ya, b.r.x1 - tx, yb}.cut(all), b.colour};
}

// What an operation draws, for the damage: its area under its key. But where it draws a band of
// one colour that a stretch draws whatever the stretch (bandOf; or the same stretch kept and
// copied), the band's rows are told in strips of a fixed grid of the window, each under a key of
// the colour, the columns and the strip alone, so that where the next frame's stretch (the box
// opening a little further) has such a strip too, it is not composed again. The rest is told in
// pieces that never reach over a strip, so that joining them never covers one.
void describe(const Op& op, std::vector<Drawn>& drawn) {
    constexpr int kStrip = 4;  // rows
    const Rect all = op.area();
    PixelRows::Block band = bandOf(op);
    if (op.kind == Op::Copy && op.rows && op.rows->keptBand && fullStrength(op)) {
        const PixelRows::Block& k = *op.rows->keptBand;
        band = {Rect{k.r.x0 + op.dx, k.r.y0 + op.dy, k.r.x1 + op.dx, k.r.y1 + op.dy}.cut(all), k.colour};
    }
    const int x0 = band.r.x0, x1 = band.r.x1;
    const int s0 = (band.r.y0 + kStrip - 1) / kStrip, s1 = band.r.y1 / kStrip;  // whole strips within it
    if (band.r.empty() || s1 <= s0 || x1 - x0 < 16) {
        drawn.push_back(Drawn{op.key, all});
        return;
    }
    drawn.push_back(Drawn{op.key, Rect{all.x0, all.y0, all.x1, s0 * kStrip}});
    for (int s = s0; s < s1; ++s) {
        const int r0 = s * kStrip, r1 = r0 + kStrip;
        KeyMix k;
        k.add(uint64_t(0x5A1DB10Cull)).add(uint64_t(band.colour) << 32 | uint32_t(s)).add(uint64_t(x0) << 32 | uint32_t(x1));
        drawn.push_back(Drawn{k.value(), Rect{x0, r0, x1, r1}});
        if (x0 > all.x0) drawn.push_back(Drawn{op.key, Rect{all.x0, r0, x0, r1}});
        if (x1 < all.x1) drawn.push_back(Drawn{op.key, Rect{x1, r0, all.x1, r1}});
    }
    drawn.push_back(Drawn{op.key, Rect{all.x0, s1 * kStrip, all.x1, all.y1}});
}

// Whether the operation sets every pixel of `area` whatever was there: what comes before it there
// need not be composed.
bool hides(const Op& op, const Rect& area) {
    const Rect& c = op.core;
    return !c.empty() && c.x0 <= area.x0 && c.y0 <= area.y0 && c.x1 >= area.x1 && c.y1 >= area.y1;
}

// A solid fill that hides the area and, over it, a picture blended at its own size (the window's
// clear under a background fading in or out): composed in one pass, the picture's rows blended
// onto the fill's colour as they are written, instead of the fill written and read back.
bool fuseFillAndCopy(const Op& fill, const Op& op, const Target& t, const Rect& area) {
    if (fill.kind != Op::Fill || !hides(fill, area)) return false;
    if (op.kind != Op::Copy || !op.blend || !op.mod.white) return false;
    const Rect r = op.area().cut(area);
    if (r.empty()) return false;
    const uint32_t c = fill.colour;
    const uint32_t* px = op.pixels->data();
    for (int y = area.y0; y < area.y1; ++y) {
        uint32_t* d = t.row(y);
        if (y < r.y0 || y >= r.y1) {
            fillRow(d + area.x0, area.x1 - area.x0, c);
            continue;
        }
        fillRow(d + area.x0, r.x0 - area.x0, c);
        const uint32_t* s = px + static_cast<size_t>(y - op.dy) * op.w + (r.x0 - op.dx);
        if (op.mod.ka == 256)
            blendOntoRow(d + r.x0, s, r.x1 - r.x0, c);
        else if (op.opaque)
            fadeOpaqueOntoRow(d + r.x0, s, r.x1 - r.x0, op.mod.ka, scaled(c, 256 - (scaled(0xFF000000u, op.mod.ka) >> 24)));
        else
            fadeOntoRow(d + r.x0, s, r.x1 - r.x0, op.mod.ka, c);
        fillRow(d + r.x1, area.x1 - r.x1, c);
    }
    return true;
}

void drawOps(const std::vector<Op>& ops, size_t first, const Target& t, const Rect& area, int depth) {
    for (size_t k = first; k < ops.size(); ++k) {
        const Op& op = ops[k];
        Rect r = op.area().cut(area);
        if (r.empty()) continue;
        switch (op.kind) {
            case Op::Fill: fillRows(op, t, r.y0, r.y1, r.x0, r.x1); break;
            case Op::Copy: copyRows(op, t, r.y0, r.y1, r.x0, r.x1); break;
            case Op::Warp: warpRows(op, t, r.y0, r.y1, r.x0, r.x1); break;
            case Op::Poly: polyRows(op, t, r.y0, r.y1, r.x0, r.x1); break;
            case Op::Group: groupRows(op, t, r, depth); break;
        }
    }
}

// Composes `area` from the last operation that hides all of it. Where a later one hides a good
// part of it (the dialogue box over the background and the portraits), that part is composed from
// that one and the rest around it apart, `splits` times over at most.
void composeArea(const std::vector<Op>& ops, const Target& t, const Rect& area, int depth, int splits) {
    constexpr long kLeastHidden = 2048;  // pixels: below this, splitting costs more than it saves
    size_t first = ops.size();
    while (first > 0 && !hides(ops[first - 1], area)) --first;
    if (first > 0) --first;  // the one that hides the rest is drawn
    if (splits > 0 && t.shortcuts)
        for (size_t k = ops.size(); k-- > first + 1;) {
            const Rect c = ops[k].core.cut(area);
            if (c.area() < kLeastHidden) continue;
            drawOps(ops, k, t, c, depth);
            const Rect around[] = {{area.x0, area.y0, area.x1, c.y0}, {area.x0, c.y1, area.x1, area.y1},
                                   {area.x0, c.y0, c.x0, c.y1}, {c.x1, c.y0, area.x1, c.y1}};
            for (const Rect& r : around)
                if (!r.empty()) composeArea(ops, t, r, depth, splits - 1);
            return;
        }
    if (!t.shortcuts) first = 0;
    if (first + 1 < ops.size() && fuseFillAndCopy(ops[first], ops[first + 1], t, area)) first += 2;
    drawOps(ops, first, t, area, depth);
}

void runOps(const std::vector<Op>& ops, const Target& t, const Rect& area, int depth) { composeArea(ops, t, area, depth, 3); }

// ---------------------------------------------------------------- the canvas

class SoftCanvas : public Canvas {
public:
    SoftCanvas(SDL_Window* window, SDL_Surface* target, int threads, bool shortcuts = true,
               std::unique_ptr<X11Frame> frame = nullptr)
        : window_(window),
          target_(target),
          shared_(std::move(frame)),
          workers_(threads > 0 ? threads : defaultThreads()),
          shortcuts_(shortcuts) {}

    const char* name() const override { return shared_ ? "orrowen-software-xshm" : "orrowen-software"; }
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
        // The picture's memory is written once, not first cleared (a background is megabytes).
        auto px = std::make_shared<Pixels>(static_cast<size_t>(s->w) * s->h);
        std::vector<uint8_t> rowOpaque(static_cast<size_t>(s->h));
        SDL_LockSurface(s);
        for (int y = 0; y < s->h; ++y) {
            auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
            rowOpaque[static_cast<size_t>(y)] = premultiplyRow(row, px->data() + static_cast<size_t>(y) * s->w, s->w, s->format);
        }
        SDL_UnlockSurface(s);
        const int w = s->w, h = s->h;
        if (s != src) SDL_FreeSurface(s);
        return imageOf(std::move(px), w, h, rowOpaque);
    }
    // A picture read back from the disk is taken as it is and made premultiplied where it lies:
    // no second picture's worth of memory, and no copy.
    std::unique_ptr<CanvasImage> uploadTakingMemory(SDL_Surface* s, std::shared_ptr<Pixels> memory) override {
        const bool ours = memory && memory.use_count() == 1 && s->format->format == SDL_PIXELFORMAT_ARGB8888 &&
                          s->pitch == s->w * 4 && memory->data() == s->pixels &&
                          memory->size() == static_cast<size_t>(s->w) * s->h;
        if (!ours) return upload(s);
        std::vector<uint8_t> rowOpaque(static_cast<size_t>(s->h));
        for (int y = 0; y < s->h; ++y)
            rowOpaque[static_cast<size_t>(y)] = premultiplyRowInPlace(memory->data() + static_cast<size_t>(y) * s->w, s->w);
        return imageOf(std::move(memory), s->w, s->h, rowOpaque);
    }
    static std::unique_ptr<CanvasImage> imageOf(std::shared_ptr<Pixels> px, int w, int h, const std::vector<uint8_t>& rowOpaque) {
        auto img = std::make_unique<CanvasImage>();
        img->w = w, img->h = h;
        img->opaque = std::all_of(rowOpaque.begin(), rowOpaque.end(), [](uint8_t o) { return o != 0; });
        img->rows = rowsOf(px->data(), w, h, &rowOpaque);
        img->pixels = std::move(px);
        return img;
    }
    void release(CanvasImage& img) override { img.pixels.reset(); }

    void clear(SDL_Color c) override {
        ops_.clear();  // whatever was drawn before is covered
        open_.clear();
        outputSize(w_, h_);
        c.a = 255;
        Op op;
        op.kind = Op::Fill;
        op.col = c;
        op.colour = premultiplied(c);
        if (bound(op, 0, 0, 1 << 20, 1 << 20)) add(std::move(op));
    }

    void image(CanvasImage& img, const Affine& m, SDL_Color col, bool blend) override {
        if (!img.pixels || img.w <= 0 || img.h <= 0 || col.a == 0) return;
        Op op;
        op.pixels = img.pixels;
        op.rows = img.rows;
        op.w = img.w, op.h = img.h;
        op.opaque = img.opaque;
        op.col = col;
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
                if (!blend && fullStrength(op) && op.x0 == 0 && op.y0 == 0 && op.x1 == w_ &&
                    op.y1 == h_)
                    list().clear();
                add(std::move(op));
                return;
            }
            const int dw = static_cast<int>(X1 - X0), dh = static_cast<int>(Y1 - Y0);
            // Drawn at the same size as in the last frame (a dialogue box taller than its picture):
            // resampled once and kept, then copied like a picture at its own size.
            if (auto kept = resampled(op.pixels, op.rows, img.w, img.h, dw, dh)) {
                op.kind = Op::Copy;
                op.rows = kept->rows;
                op.pixels = kept->pixels;
                op.opaque = false;  // its resampled edges are soft
                op.w = dw, op.h = dh;
                op.dx = static_cast<int>(X0), op.dy = static_cast<int>(Y0);
                op.blend = true;
                if (bound(op, X0, Y0, X1, Y1)) add(std::move(op));
                return;
            }
            Affine fit{double(dw) / img.w, 0, 0, double(dh) / img.h, double(X0), double(Y0)};
            op.kind = Op::Warp;
            op.inv = fit.inverse();
            if (bound(op, X0, Y0, X1, Y1)) add(std::move(op));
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
        if (bound(op, std::floor(x0) - 1, std::floor(y0) - 1, std::ceil(x1) + 1, std::ceil(y1) + 1)) add(std::move(op));
    }

    void polygon(const SDL_FPoint* p, int n, SDL_Color c) override {
        if (n < 3 || c.a == 0) return;
        Op op;
        op.kind = Op::Poly;
        op.col = c;
        op.colour = premultiplied(c);
        op.points.assign(p, p + n);
        double x0 = 1e30, y0 = 1e30, x1 = -1e30, y1 = -1e30;
        for (int k = 0; k < n; ++k) {
            x0 = std::min<double>(x0, p[k].x), x1 = std::max<double>(x1, p[k].x);
            y0 = std::min<double>(y0, p[k].y), y1 = std::max<double>(y1, p[k].y);
        }
        if (bound(op, std::floor(x0), std::floor(y0), std::ceil(x1) + 1, std::ceil(y1) + 1)) add(std::move(op));
    }

    bool groups() const override { return true; }
    void beginGroup() override { open_.push_back(std::make_shared<std::vector<Op>>()); }
    void endGroup(Uint8 alpha) override {
        if (open_.empty()) return;
        auto inner = std::move(open_.back());
        open_.pop_back();
        if (inner->empty() || alpha == 0) return;
        // One part alone blends the same whether faded as a whole or by itself.
        if (inner->size() == 1 && (*inner)[0].kind != Op::Group) {
            Op op = std::move((*inner)[0]);
            op.col.a = static_cast<Uint8>((op.col.a * alpha + 127) / 255);
            if (op.col.a == 0) return;
            op.mod = Mod::of(op.col);
            op.colour = premultiplied(op.col);
            op.blend = op.blend || op.col.a < 255;
            add(std::move(op));
            return;
        }
        Op op;
        op.kind = Op::Group;
        op.col.a = alpha;
        op.mod = Mod::of(op.col);
        Rect all;
        for (auto& o : *inner) all = all.joined(o.area());
        op.x0 = all.x0, op.y0 = all.y0, op.x1 = all.x1, op.y1 = all.y1;
        op.group = std::move(inner);
        add(std::move(op));
    }

    void redrawAll() override { whole_ = true; }

    void flush() override {
        SDL_Surface* s = surface();
        if (!s || ops_.empty()) {
            ops_.clear();
            return;
        }
        open_.clear();
        bool direct = s->format->BytesPerPixel == 4 && s->format->Rmask == 0x00FF0000u &&
                      s->format->Gmask == 0x0000FF00u && s->format->Bmask == 0x000000FFu;
        const int H = s->h, W = s->w;
        // What changed since the last frame, unless the surface is new or resized (its pixels
        // are then not the last frame's), or so much changed that the whole is as cheap.
        std::vector<Drawn> drawn;
        drawn.reserve(ops_.size());
        for (const Op& op : ops_) describe(op, drawn);
        bool whole = whole_ || s != lastSurface_ || W != lastW_ || H != lastH_ || (!direct && spare_.empty());
        std::vector<Rect> damage = frameDamage(drawn_, drawn, whole, W, H);
        // ORROWEN_DAMAGE_LOG=FILE: each frame's damage, for working on the compositor.
        static FILE* const log = [] {
            const char* path = std::getenv("ORROWEN_DAMAGE_LOG");
            return path && *path ? std::fopen(path, "a") : nullptr;
        }();
        if (log) {
            long area = 0;
            for (auto& r : damage) area += r.area();
            std::fprintf(log, "damage whole=%d rects=%zu area=%.3f ops=%zu", whole, damage.size(), double(area) / (double(W) * H), drawn.size());
            for (auto& r : damage) std::fprintf(log, " [%d,%d %dx%d]", r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
            std::fprintf(log, "\n");
        }
        drawn_ = std::move(drawn);
        lastSurface_ = s, lastW_ = W, lastH_ = H;
        whole_ = false;

        if (shared_) shared_->settle();  // the server may still be reading the last frame's pixels
        if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
        Target t{};
        if (direct) {
            t = Target{static_cast<uint32_t*>(s->pixels), s->pitch / 4};
        } else {
            spare_.resize(static_cast<size_t>(W) * H);
            t = Target{spare_.data(), W};
        }
        t.shortcuts = shortcuts_;
        // The damage in bands of rows, four for each thread that takes part. A thread is woken
        // for each 2.6 million pixels: up to a whole 1080p frame is composed by the drawing thread
        // alone (about 2 ms), as each thread woken costs more CPU than it saves in time; a 4K
        // frame still shares out its work.
        constexpr long kPixelsPerThread = 5L << 19;
        // A band goes through all of the frame's operations before the next band starts, so one
        // of 256 KB stays in the processor's cache while the background, the portraits and the
        // box are mixed into it; a whole stage at once went out to memory and was read back for
        // each thing drawn over it.
        constexpr long kBandPixels = 1L << 16;
        std::vector<Rect> jobs;
        long rows = 0, pixels = 0;
        for (auto& r : damage) rows += r.y1 - r.y0, pixels += r.area();
        const int threads = static_cast<int>(std::clamp<long>((pixels + kPixelsPerThread - 1) / kPixelsPerThread, 1, workers_.size()));
        const long bands = threads == 1 ? 1 : threads * 4L;
        const long step = std::max<long>(8, (rows + bands - 1) / bands);
        for (auto& r : damage) {
            const int rowsPerBand = static_cast<int>(std::min(step, std::max<long>(8, kBandPixels / (r.x1 - r.x0))));
            for (int y = r.y0; y < r.y1; y += rowsPerBand) jobs.push_back(Rect{r.x0, y, r.x1, std::min(r.y1, y + rowsPerBand)});
        }
        workers_.run(static_cast<int>(jobs.size()), [&](int k) { runOps(ops_, t, jobs[k], 0); }, threads);
        if (!direct)
            for (auto& r : damage)
                SDL_ConvertPixels(r.x1 - r.x0, r.y1 - r.y0, SDL_PIXELFORMAT_ARGB8888, spare_.data() + static_cast<size_t>(r.y0) * W + r.x0,
                                  W * 4, s->format->format,
                                  static_cast<uint8_t*>(s->pixels) + r.y0 * s->pitch + r.x0 * s->format->BytesPerPixel, s->pitch);
        if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
        for (auto& r : damage) shown_.push_back(SDL_Rect{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0});
        // The last frame's operations are kept for the next one's damage: their pictures with them,
        // so no new picture can take the place of one it knew.
        last_.swap(ops_);
        ops_.clear();
        // Stretches not drawn in this frame are let go; this frame's are looked for in the next.
        // One drawn in no frame since can lend its memory to another: its address is in no
        // operation the damage still compares.
        for (auto it = resampled_.begin(); it != resampled_.end();) {
            if (it->second.used == frame_) {
                ++it;
                continue;
            }
            if (it->second.pixels.use_count() == 1 && !spareStretch_)
                spareStretch_ = std::const_pointer_cast<Pixels>(std::move(it->second.pixels));
            it = resampled_.erase(it);
        }
        stretchedLast_.swap(stretchedNow_);
        stretchedNow_.clear();
        ++frame_;
    }

    void present() override {
        flush();
        if (shared_ && !shown_.empty()) {
            shared_->show(shown_.data(), static_cast<int>(shown_.size()));
        } else if (window_ && !shown_.empty()) {
            bool whole = shown_.size() == 1 && shown_[0].w == lastW_ && shown_[0].h == lastH_;
            if (whole)
                SDL_UpdateWindowSurface(window_);
            else
                SDL_UpdateWindowSurfaceRects(window_, shown_.data(), static_cast<int>(shown_.size()));
        }
        shown_.clear();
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
    // The window's own frame where the X server shares memory with us, else SDL's window surface
    // (a frame that could not be made again, at a new size, gives way to it for good).
    SDL_Surface* surface() const {
        if (shared_) {
            if (SDL_Surface* s = shared_->surface()) return s;
            shared_.reset();
        }
        return window_ ? SDL_GetWindowSurface(window_) : target_;
    }

    // An upright picture stretched to dw x dh, kept from the last frame or made now when the
    // last frame stretched it so too; null for a stretch not seen before (a size in motion) or
    // too large to keep.
    struct Resample;
    const Resample* resampled(const std::shared_ptr<const Pixels>& src, const std::shared_ptr<const PixelRows>& rows,
                              int w, int h, int dw, int dh) {
        constexpr long kMostPixels = 4 << 20;
        Stretch key{src.get(), dw, dh};
        auto it = resampled_.find(key);
        if (it != resampled_.end()) {
            it->second.used = frame_;
            return &it->second;
        }
        bool again = stretchedLast_.count(key) > 0;
        stretchedNow_.insert(key);
        if (!again || static_cast<long>(dw) * dh > kMostPixels) return nullptr;
        // Memory a stretch let go of before is taken again: fresh memory of this size comes
        // from the system, and every page of it would fault in as the stretch is written.
        std::shared_ptr<Pixels> out = std::move(spareStretch_);
        if (out)
            out->assign(static_cast<size_t>(dw) * dh, 0u);
        else
            out = std::make_shared<Pixels>(static_cast<size_t>(dw) * dh, 0u);
        Op op;
        op.kind = Op::Warp;
        op.pixels = src;
        op.rows = rows;
        op.w = w, op.h = h;
        op.inv = Affine{double(dw) / w, 0, 0, double(dh) / h, 0, 0}.inverse();
        op.x1 = dw, op.y1 = dh;
        Target into{out->data(), dw};
        into.shortcuts = shortcuts_;
        stretchRows(op, into, 0, dh, 0, dw);  // over nothing: the sampled pixels themselves
        auto keptRows = rowsOf(out->data(), dw, dh);
        if (PixelRows::Block band = bandOf(op); !band.r.empty()) keptRows->keptBand = band;
        return &(resampled_[key] = Resample{src, out, std::move(keptRows), frame_});
    }

    // Where drawing goes now: the innermost open group, or the frame.
    std::vector<Op>& list() { return open_.empty() ? ops_ : *open_.back(); }
    void add(Op&& op) {
        op.key = keyOf(op);
        op.core = coreOf(op);
        list().push_back(std::move(op));
    }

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

    struct Stretch {
        const void* src;
        int w, h;
        bool operator<(const Stretch& o) const { return std::tie(src, w, h) < std::tie(o.src, o.w, o.h); }
    };
    struct Resample {
        std::shared_ptr<const Pixels> src;  // held, so that no other picture takes its place
        std::shared_ptr<const Pixels> pixels;
        std::shared_ptr<const PixelRows> rows;
        uint64_t used = 0;
    };
    std::map<Stretch, Resample> resampled_;
    std::shared_ptr<Pixels> spareStretch_;  // the memory of the last stretch let go
    std::set<Stretch> stretchedLast_, stretchedNow_;
    uint64_t frame_ = 1;

    SDL_Window* window_;
    SDL_Surface* target_;
    mutable std::unique_ptr<X11Frame> shared_;
    BandWorkers workers_;
    std::vector<Op> ops_;
    std::vector<std::shared_ptr<std::vector<Op>>> open_;  // groups begun and not ended, innermost last
    std::vector<Op> last_;                                // the last frame's, holding its pictures
    std::vector<Drawn> drawn_;                            // what the last frame drew, for the damage
    std::vector<SDL_Rect> shown_;                         // composed since the last present
    std::vector<uint32_t> spare_;  // for a target whose pixels are not laid out as ours
    int w_ = 0, h_ = 0;            // the target's size when this frame began
    SDL_Surface* lastSurface_ = nullptr;
    int lastW_ = 0, lastH_ = 0;
    bool whole_ = true;
    bool shortcuts_ = true;
};

}  // namespace

std::unique_ptr<Canvas> windowCanvas(SDL_Window* window, int threads) {
    auto frame = X11Frame::open(window);
    if (!frame && !SDL_GetWindowSurface(window)) return nullptr;
    return std::make_unique<SoftCanvas>(window, nullptr, threads, true, std::move(frame));
}

std::unique_ptr<Canvas> surfaceCanvas(SDL_Surface* target, int threads, bool shortcuts) {
    return std::make_unique<SoftCanvas>(nullptr, target, threads, shortcuts);
}

}  // namespace sdl
