#pragma once
// What changed between two frames. Each frame is the list of what it drew, in order, each thing
// told by a key (everything that decides its pixels: picture, place, transform, colour, alpha)
// and the rectangle it may touch. A pixel outside the damage is covered by the same things in the
// same order in both frames, so it comes out the same: only the damage needs composing again.
// Plain arithmetic, no SDL: both canvases use it.
#include <cstdint>
#include <cstring>
#include <vector>

namespace sdl {

struct Rect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // end exclusive
    bool empty() const { return x0 >= x1 || y0 >= y1; }
    long area() const { return empty() ? 0 : static_cast<long>(x1 - x0) * (y1 - y0); }
    bool overlaps(const Rect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    Rect cut(const Rect& o) const;     // the part inside o
    Rect joined(const Rect& o) const;  // the smallest rectangle holding both
};

struct Drawn {
    uint64_t key;
    Rect r;
};

// The rectangles where `after` may differ from `before`, not overlapping one another (each is
// composed once: blending a pixel twice would change it).
std::vector<Rect> damageBetween(const std::vector<Drawn>& before, const std::vector<Drawn>& after);

// What a frame of w x h composes again after `before`: the damage, or the whole frame when
// `whole` is already asked for (a new or resized surface) or when more than 90 % changed, as
// composing it whole is then as cheap (a background fading between the bars of a wide window is
// not: the bars, a quarter of a 1080p window, stay as they were); `whole` tells which it came to.
std::vector<Rect> frameDamage(const std::vector<Drawn>& before, const std::vector<Drawn>& after, bool& whole, int w, int h);

// Rectangles that cover all of `rects` and do not overlap; near ones are joined, so that there
// are at most `most` of them.
std::vector<Rect> disjoint(std::vector<Rect> rects, size_t most = 24);

// Builds a key from the values that decide a drawing.
class KeyMix {
public:
    KeyMix& add(uint64_t v) {
        h_ = (h_ ^ v) * 0x100000001B3ull;
        h_ ^= h_ >> 29;
        return *this;
    }
    KeyMix& add(double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        return add(bits);
    }
    KeyMix& add(const void* p) { return add(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p))); }
    uint64_t value() const { return h_ * 0x9E3779B97F4A7C15ull; }

private:
    uint64_t h_ = 0xCBF29CE484222325ull;
};

}  // namespace sdl
