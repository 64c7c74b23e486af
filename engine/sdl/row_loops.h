#pragma once
// The compositor's pixels and the loops that mix them a row at a time.
//
// Pixels are premultiplied 0xAARRGGBB. Weights run 0..256 so that 255 means "all of it". The
// inline functions below say what one pixel gets; each row loop gives every pixel of its row
// exactly that (tests/sdl/row_loops_test.cpp holds them to it), but works on eight at once.
#include <cstdint>

namespace sdl {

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

// a and b mixed in the proportion (256 - f) : f, exactly: two pixels alike give the same, two
// opaque ones an opaque one. Cannot carry: each channel's two products add up to at most 255 * 256.
inline uint32_t mix(uint32_t a, uint32_t b, uint32_t f) {
    uint32_t rb = (((a & 0x00FF00FFu) * (256 - f) + (b & 0x00FF00FFu) * f) >> 8) & 0x00FF00FFu;
    uint32_t ag = (((a >> 8) & 0x00FF00FFu) * (256 - f) + ((b >> 8) & 0x00FF00FFu) * f) & 0xFF00FF00u;
    return rb | ag;
}

// Each channel times its own multiplier / 256 (at most 256 each): a picture drawn in a colour.
inline uint32_t tinted(uint32_t p, uint32_t ka, uint32_t kr, uint32_t kg, uint32_t kb) {
    return (((p >> 24) * ka >> 8) << 24) | ((((p >> 16) & 255) * kr >> 8) << 16) | ((((p >> 8) & 255) * kg >> 8) << 8) |
           ((p & 255) * kb >> 8);
}

// One straight-alpha pixel's channels as a premultiplied ARGB pixel.
inline uint32_t premultiplied(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    const uint32_t k = weight(a);
    return (a << 24) | ((r * k >> 8) << 16) | ((g * k >> 8) << 8) | (b * k >> 8);
}

// A row of straight-alpha ARGB made premultiplied where it lies (an opaque pixel comes out as it
// was); false when a pixel of it is not opaque.
bool premultiplyRowInPlace(uint32_t* p, int n);

// One colour over n pixels.
void fillRow(uint32_t* d, int n, uint32_t c);

// d = over(s, d): a picture blended at full alpha.
void blendRow(uint32_t* d, const uint32_t* s, int n);
// d = over(scaled(s, k), d): a picture fading.
void fadeRow(uint32_t* d, const uint32_t* s, int n, uint32_t k);
// The same two over a solid colour c that fills the destination: what it holds need not be read.
void blendOntoRow(uint32_t* d, const uint32_t* s, int n, uint32_t c);
void fadeOntoRow(uint32_t* d, const uint32_t* s, int n, uint32_t k, uint32_t c);
// d = scaled(s, k) + left: an opaque picture faded onto a colour (a background fading in or out
// over the black), where every pixel fades to the same alpha and so leaves the same of the colour.
void fadeOpaqueOntoRow(uint32_t* d, const uint32_t* s, int n, uint32_t k, uint32_t left);
// d = over(tinted(s, ...), d): a picture in another colour (text: white glyphs in the field's).
void tintRow(uint32_t* d, const uint32_t* s, int n, uint32_t ka, uint32_t kr, uint32_t kg, uint32_t kb);

// A row between two rows of a picture stretched downwards, fv / 256 of the way to r1:
// d = over(scaled(mix(r0, r1, fv), k), d) ...
void lerpRow(uint32_t* d, const uint32_t* r0, const uint32_t* r1, int n, uint32_t fv, uint32_t k);
// ... the same at full alpha (the dialogue box opening at each line) ...
void lerpRowWhole(uint32_t* d, const uint32_t* r0, const uint32_t* r1, int n, uint32_t fv);
// ... and between two opaque rows, where what was below is not read: d = mix(r0, r1, fv).
void mixRow(uint32_t* d, const uint32_t* r0, const uint32_t* r1, int n, uint32_t fv);

}  // namespace sdl
