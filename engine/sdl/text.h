#pragma once
// Text for the window: finding the CJK face through fontconfig, a cache of rendered glyphs, and
// line layout. Lines are laid out here, glyph by glyph, so that a line typed one character at a
// time only ever renders the characters it has not seen before.
#include <SDL.h>
#include <SDL_ttf.h>

#include "canvas.h"

#include <functional>
#include <map>
#include <unordered_map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace sdl {

struct FontFace {
    std::string path;
    int index = 0;        // face index inside a .ttc collection
    bool realBold = false;  // the face itself is bold (else bold is drawn by the renderer)
};

// The face fontconfig picks for a family, or nothing when its best match is some other family
// (fontconfig always answers with something; a stand-in font cannot draw Chinese).
std::optional<FontFace> findFont(const std::string& family, bool bold);
// Any installed face that has this character, for the few the main face lacks.
std::optional<FontFace> findFontFor(char32_t ch);

// The family the game asks for ("Noto Sans CJK SC"). Tests point it elsewhere to see the game
// refuse to start without it.
const std::string& fontFamily();
void setFontFamily(const std::string& family);

// ---------------------------------------------------------------- layout (no SDL)

struct LaidGlyph {
    char32_t ch;
    double x;      // pen position from the start of its line
    double advance;
    int line;
    size_t src;    // index of the character in the laid-out text
};

struct Layout {
    std::vector<LaidGlyph> glyphs;  // every character except line breaks and spaces swallowed at a wrap
    std::vector<double> lineWidth;  // without trailing spaces
    double endX = 0;  // where the caret goes after the last character
    int endLine = 0;
};

bool isCjk(char32_t c);
// Lays text out in lines no wider than maxWidth (when wrap is set). CJK text breaks between any
// two characters except before closing and after opening punctuation; other text breaks at spaces,
// and a word longer than a line is cut where it overflows. '\n' always starts a new line.
Layout layoutText(const std::u32string& text, double maxWidth, bool wrap, const std::function<double(char32_t)>& advance);

// ---------------------------------------------------------------- glyphs

class GlyphCache {
public:
    struct Glyph {
        CanvasImage* image = nullptr;  // white on transparent, owned by the cache; null for blank characters
        int w = 0, h = 0;                // texture size in pixels
        int left = 0;                    // texture's left edge relative to the pen, pixels
        int ascent = 0;                  // texture's top edge above the baseline, pixels
        int advance = 0;                 // pixels
        mutable uint64_t drawnIn = 0;    // the last draw that asked for it
    };

    GlyphCache(Canvas& canvas, FontFace regular, std::optional<FontFace> bold);
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    // The glyph of ch at a pixel size; rendered the first time it is asked for. The reference
    // holds until the next newDraw().
    const Glyph& get(char32_t ch, int pixelSize, bool bold);
    // A new draw begins: the glyphs least recently drawn are let go until the rest fit in
    // `budget` bytes, never one the last draw asked for.
    void newDraw(size_t budget);
    // Drops every glyph (the window's scale changed, so the sizes in use did too).
    void clear();
    size_t size() const { return glyphs_.size(); }
    // Changes whenever a glyph is let go: a reference taken at the same epoch still holds.
    uint64_t epoch() const { return epoch_; }
    // A glyph kept from an earlier get() is drawn in this draw too.
    void touch(const Glyph& g) const { g.drawnIn = draw_; }
    size_t bytes() const { return bytes_; }  // of the glyphs' images

    // Glyphs rendered since the program started, over every cache.
    static long rasterisations();

private:
    using Key = uint64_t;  // character, pixel size and weight, packed: looked up for every glyph of every frame
    static Key keyOf(char32_t ch, int pixelSize, bool bold) {
        return (uint64_t{ch} << 32) | (static_cast<uint64_t>(static_cast<uint32_t>(pixelSize)) << 1) | (bold ? 1 : 0);
    }
    TTF_Font* font(const FontFace& face, int pixelSize, bool synthBold);
    void drop(Glyph& g);
    Canvas& canvas_;
    FontFace regular_;
    std::optional<FontFace> bold_;
    std::unordered_map<Key, Glyph> glyphs_;
    size_t bytes_ = 0;
    uint64_t draw_ = 1;
    uint64_t epoch_ = 0;
    std::map<std::tuple<std::string, int, bool>, std::pair<TTF_Font*, int>> fonts_;  // with the size it is set to
    std::map<char32_t, std::optional<FontFace>> fallback_;
};

}  // namespace sdl
