#include "row_loops.h"

#include <cstring>

// Each loop is built a second time for AVX2, picked at start-up where the processor has it (not
// under the sanitizers, whose runtime is not up yet when the choice is made).
#if defined(__x86_64__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define WIDE_ROWS __attribute__((target_clones("avx2", "default")))
#else
#define WIDE_ROWS
#endif

// Eight pixels at a time where the processor has vectors (SSE2 on every x86-64; the browser's
// build goes a pixel at a time). No product of a channel and a weight reaches 65536, so a
// multiply works on sixteen-bit halves, one channel each: two pixels' worth per lane of a 32-bit
// multiply, and the cheaper instruction.
#if defined(__SSE2__)
#define EIGHT_AT_ONCE 1
// The helpers below only ever live inlined in the loops, so the vectors' calling convention,
// which differs with AVX, never comes into it.
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace sdl {

#if EIGHT_AT_ONCE
namespace {

typedef uint32_t Px __attribute__((vector_size(32)));   // eight pixels
typedef uint16_t Ch __attribute__((vector_size(32)));   // their sixteen channel pairs' halves

inline Px load(const uint32_t* p) {
    Px v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline void store(uint32_t* p, Px v) { std::memcpy(p, &v, sizeof v); }

// A weight for both halves of each pixel.
inline Ch both(Px k) { return reinterpret_cast<Ch>(k | (k << 16)); }
inline Ch both(uint32_t k) { return reinterpret_cast<Ch>(Px{} + (k | k << 16)); }

// scaled() with a weight in each half: blue and red in the low bytes' halves, then green and alpha.
inline Px scaled(Px p, Ch k) {
    const Ch rb = (reinterpret_cast<Ch>(p & 0x00FF00FFu) * k) >> 8;
    const Ch ag = ((reinterpret_cast<Ch>(p) >> 8) * k) & 0xFF00;
    return reinterpret_cast<Px>(rb | ag);
}
inline Px over(Px s, Px d) { return s + scaled(d, both(256 - (s >> 24))); }
inline Px mix(Px a, Px b, Ch fa, Ch fb) {
    const Ch rb = (reinterpret_cast<Ch>(a & 0x00FF00FFu) * fa + reinterpret_cast<Ch>(b & 0x00FF00FFu) * fb) >> 8;
    const Ch ag = ((reinterpret_cast<Ch>(a) >> 8) * fa + (reinterpret_cast<Ch>(b) >> 8) * fb) & 0xFF00;
    return reinterpret_cast<Px>(rb | ag);
}

}  // namespace
#endif

WIDE_ROWS bool premultiplyRowInPlace(uint32_t* p, int n) {
    int x = 0;
    uint32_t all = 0xFF000000u;
#if EIGHT_AT_ONCE
    Px every = Px{} + 0xFF000000u;
    for (; x + 8 <= n; x += 8) {
        const Px q = load(p + x), a = q >> 24;
        every &= q;
        store(p + x, (a << 24) | (scaled(q, both(a + (a >> 7))) & 0x00FFFFFFu));
    }
    for (int k = 0; k < 8; ++k) all &= every[k];
#endif
    for (; x < n; ++x) {
        const uint32_t q = p[x], a = q >> 24;
        all &= q;
        p[x] = (a << 24) | (scaled(q, weight(a)) & 0x00FFFFFFu);
    }
    return all == 0xFF000000u;
}

WIDE_ROWS void fillRow(uint32_t* d, int n, uint32_t c) {
    for (int x = 0; x < n; ++x) d[x] = c;
}

WIDE_ROWS void blendRow(uint32_t* d, const uint32_t* s, int n) {
    int x = 0;
#if EIGHT_AT_ONCE
    for (; x + 8 <= n; x += 8) store(d + x, over(load(s + x), load(d + x)));
#endif
    for (; x < n; ++x) d[x] = over(s[x], d[x]);
}

WIDE_ROWS void fadeRow(uint32_t* d, const uint32_t* s, int n, uint32_t k) {
    int x = 0;
#if EIGHT_AT_ONCE
    const Ch kk = both(k);
    for (; x + 8 <= n; x += 8) store(d + x, over(scaled(load(s + x), kk), load(d + x)));
#endif
    for (; x < n; ++x) d[x] = over(scaled(s[x], k), d[x]);
}

WIDE_ROWS void blendOntoRow(uint32_t* d, const uint32_t* s, int n, uint32_t c) {
    int x = 0;
#if EIGHT_AT_ONCE
    const Px cc = Px{} + c;
    for (; x + 8 <= n; x += 8) store(d + x, over(load(s + x), cc));
#endif
    for (; x < n; ++x) d[x] = over(s[x], c);
}

WIDE_ROWS void fadeOntoRow(uint32_t* d, const uint32_t* s, int n, uint32_t k, uint32_t c) {
    int x = 0;
#if EIGHT_AT_ONCE
    const Ch kk = both(k);
    const Px cc = Px{} + c;
    for (; x + 8 <= n; x += 8) store(d + x, over(scaled(load(s + x), kk), cc));
#endif
    for (; x < n; ++x) d[x] = over(scaled(s[x], k), c);
}

WIDE_ROWS void fadeOpaqueOntoRow(uint32_t* d, const uint32_t* s, int n, uint32_t k, uint32_t left) {
    int x = 0;
#if EIGHT_AT_ONCE
    const Ch kk = both(k);
    for (; x + 8 <= n; x += 8) store(d + x, scaled(load(s + x), kk) + left);
#endif
    for (; x < n; ++x) d[x] = scaled(s[x], k) + left;
}

WIDE_ROWS void tintRow(uint32_t* d, const uint32_t* s, int n, uint32_t ka, uint32_t kr, uint32_t kg, uint32_t kb) {
    int x = 0;
#if EIGHT_AT_ONCE
    // Blue and red, then green and alpha, each by its own multiplier: scaled() with the weights
    // of the two halves apart.
    const Ch krb = reinterpret_cast<Ch>(Px{} + (kr << 16 | kb)), kag = reinterpret_cast<Ch>(Px{} + (ka << 16 | kg));
    for (; x + 8 <= n; x += 8) {
        const Px p = load(s + x);
        const Ch rb = (reinterpret_cast<Ch>(p & 0x00FF00FFu) * krb) >> 8;
        const Ch ag = ((reinterpret_cast<Ch>(p) >> 8) * kag) & 0xFF00;
        store(d + x, over(reinterpret_cast<Px>(rb | ag), load(d + x)));
    }
#endif
    for (; x < n; ++x) d[x] = over(tinted(s[x], ka, kr, kg, kb), d[x]);
}

WIDE_ROWS void lerpRow(uint32_t* d, const uint32_t* r0, const uint32_t* r1, int n, uint32_t fv, uint32_t k) {
    int x = 0;
#if EIGHT_AT_ONCE
    const Ch fa = both(256 - fv), fb = both(fv), kk = both(k);
    for (; x + 8 <= n; x += 8) store(d + x, over(scaled(mix(load(r0 + x), load(r1 + x), fa, fb), kk), load(d + x)));
#endif
    for (; x < n; ++x) d[x] = over(scaled(mix(r0[x], r1[x], fv), k), d[x]);
}

WIDE_ROWS void lerpRowWhole(uint32_t* d, const uint32_t* r0, const uint32_t* r1, int n, uint32_t fv) {
    int x = 0;
#if EIGHT_AT_ONCE
    const Ch fa = both(256 - fv), fb = both(fv);
    for (; x + 8 <= n; x += 8) store(d + x, over(mix(load(r0 + x), load(r1 + x), fa, fb), load(d + x)));
#endif
    for (; x < n; ++x) d[x] = over(mix(r0[x], r1[x], fv), d[x]);
}

WIDE_ROWS void mixRow(uint32_t* d, const uint32_t* r0, const uint32_t* r1, int n, uint32_t fv) {
    int x = 0;
#if EIGHT_AT_ONCE
    const Ch fa = both(256 - fv), fb = both(fv);
    for (; x + 8 <= n; x += 8) store(d + x, mix(load(r0 + x), load(r1 + x), fa, fb));
#endif
    for (; x < n; ++x) d[x] = mix(r0[x], r1[x], fv);
}

}  // namespace sdl
