// The compositor's row loops work on eight pixels at once in sixteen-bit halves; each must still
// give every pixel exactly what its one-pixel formula says, whatever the weight, and in the tail
// of a row that is not a multiple of eight long.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "row_loops.h"

using namespace sdl;

namespace {

std::mt19937 rng(29);

uint32_t any(uint32_t n) { return std::uniform_int_distribution<uint32_t>(0, n - 1)(rng); }

// A premultiplied pixel, a third of them opaque and a sixth transparent (a picture's edges).
uint32_t pixel() {
    uint32_t a = any(256);
    if (any(3) == 0) a = 255;
    if (any(6) == 0) a = 0;
    return (a << 24) | (scaled(any(1u << 24), weight(a)) & 0x00FFFFFFu);
}

// A row of such pixels, or of opaque ones in any colour.
std::vector<uint32_t> row(size_t n, bool opaque = false) {
    std::vector<uint32_t> r(n);
    for (auto& p : r) p = opaque ? 0xFF000000u | any(1u << 24) : pixel();
    return r;
}

// A loop run on the row d from s (and t, the second of two rows), n pixels, at weight k; and what
// it must give one pixel.
struct Case {
    std::string name;
    bool opaqueSource;
    std::function<void(uint32_t*, const uint32_t*, const uint32_t*, int, uint32_t)> loop;
    std::function<uint32_t(uint32_t d, uint32_t s, uint32_t t, uint32_t k)> pixel;
};

// The colour a fill leaves under a background fading over it, and a text colour's multipliers:
// both as the compositor makes them.
constexpr uint32_t kClear = 0xFF102030u;
uint32_t leftOfClear(uint32_t k) { return scaled(kClear, 256 - (scaled(0xFF000000u, k) >> 24)); }
uint32_t part(uint32_t c, uint32_t k) { return weight(c) * k >> 8; }

const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        {"blend", false, [](uint32_t* d, const uint32_t* s, const uint32_t*, int n, uint32_t) { blendRow(d, s, n); },
         [](uint32_t d, uint32_t s, uint32_t, uint32_t) { return over(s, d); }},
        {"fade", false, [](uint32_t* d, const uint32_t* s, const uint32_t*, int n, uint32_t k) { fadeRow(d, s, n, k); },
         [](uint32_t d, uint32_t s, uint32_t, uint32_t k) { return over(scaled(s, k), d); }},
        {"blend onto", false, [](uint32_t* d, const uint32_t* s, const uint32_t*, int n, uint32_t) { blendOntoRow(d, s, n, kClear); },
         [](uint32_t, uint32_t s, uint32_t, uint32_t) { return over(s, kClear); }},
        {"fade onto", false, [](uint32_t* d, const uint32_t* s, const uint32_t*, int n, uint32_t k) { fadeOntoRow(d, s, n, k, kClear); },
         [](uint32_t, uint32_t s, uint32_t, uint32_t k) { return over(scaled(s, k), kClear); }},
        {"fade opaque onto", true,
         [](uint32_t* d, const uint32_t* s, const uint32_t*, int n, uint32_t k) { fadeOpaqueOntoRow(d, s, n, k, leftOfClear(k)); },
         [](uint32_t, uint32_t s, uint32_t, uint32_t k) { return over(scaled(s, k), kClear); }},
        {"tint", false,
         [](uint32_t* d, const uint32_t* s, const uint32_t*, int n, uint32_t k) {
             tintRow(d, s, n, k, part(0xF0, k), part(0x80, k), part(0x11, k));
         },
         [](uint32_t d, uint32_t s, uint32_t, uint32_t k) { return over(tinted(s, k, part(0xF0, k), part(0x80, k), part(0x11, k)), d); }},
        {"lerp", false, [](uint32_t* d, const uint32_t* s, const uint32_t* t, int n, uint32_t k) { lerpRow(d, s, t, n, k, 256 - k / 2); },
         [](uint32_t d, uint32_t s, uint32_t t, uint32_t k) { return over(scaled(mix(s, t, k), 256 - k / 2), d); }},
        {"lerp whole", false, [](uint32_t* d, const uint32_t* s, const uint32_t* t, int n, uint32_t k) { lerpRowWhole(d, s, t, n, k); },
         [](uint32_t d, uint32_t s, uint32_t t, uint32_t k) { return over(mix(s, t, k), d); }},
        {"mix", false, [](uint32_t* d, const uint32_t* s, const uint32_t* t, int n, uint32_t k) { mixRow(d, s, t, n, k); },
         [](uint32_t, uint32_t s, uint32_t t, uint32_t k) { return mix(s, t, k); }},
        {"fill", false, [](uint32_t* d, const uint32_t*, const uint32_t*, int n, uint32_t k) { fillRow(d, n, k * 0x01010101u); },
         [](uint32_t, uint32_t, uint32_t, uint32_t k) { return k * 0x01010101u; }},
    };
    return all;
}

// Lengths around the eight of a step, and a window's width; each row also starts off the first
// pixel so that no load is aligned.
constexpr int kLengths[] = {0, 1, 7, 8, 9, 15, 17, 31, 1150};

}  // namespace

TEST(RowLoops, EachGivesEveryPixelWhatItsOnePixelFormulaSays) {
    constexpr int kMost = 1150 + 3;
    const auto below = row(kMost), second = row(kMost);
    const auto source = row(kMost), opaque = row(kMost, true);
    for (const Case& c : cases())
        for (uint32_t k = 0; k <= 256; ++k)
            for (int n : kLengths) {
                const int from = static_cast<int>(k % 4);
                const auto& s = c.opaqueSource ? opaque : source;
                auto d = below;
                c.loop(d.data() + from, s.data() + from, second.data() + from, n, k);
                for (int x = 0; x < kMost; ++x) {
                    const bool inside = x >= from && x < from + n;
                    const uint32_t want = inside ? c.pixel(below[x], s[x], second[x], k) : below[x];
                    if (d[x] != want) {
                        ADD_FAILURE() << c.name << " at weight " << k << ", " << n << " pixels from " << from << ": pixel " << x
                                      << std::hex << " is " << d[x] << ", not " << want;
                        goto next;
                    }
                }
            next:;
            }
}

TEST(RowLoops, APictureReadBackIsPremultipliedAndToldOpaqueOnlyWhenAllOfItIs) {
    for (int n : kLengths) {
        auto straight = row(static_cast<size_t>(n));
        for (auto& p : straight) p = (p & 0xFF000000u) | any(1u << 24);  // any colour at any alpha
        auto done = straight;
        const bool opaque = premultiplyRowInPlace(done.data(), n);
        bool all = true;
        for (int x = 0; x < n; ++x) {
            const uint32_t p = straight[x];
            ASSERT_EQ(done[x], premultiplied(p >> 24, (p >> 16) & 255, (p >> 8) & 255, p & 255)) << n << " pixels, at " << x;
            all = all && (p >> 24) == 255;
        }
        EXPECT_EQ(opaque, all) << n << " pixels";
        // The same row opaque all through, but for its last pixel.
        for (auto& p : straight) p |= 0xFF000000u;
        done = straight;
        EXPECT_TRUE(premultiplyRowInPlace(done.data(), n)) << n << " pixels";
        EXPECT_EQ(done, straight);
        if (n == 0) continue;
        straight.back() &= 0xFEFFFFFFu;
        EXPECT_FALSE(premultiplyRowInPlace(straight.data(), n)) << n << " pixels, the last one not opaque";
    }
}
