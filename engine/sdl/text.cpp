#include "text.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <strings.h>

namespace sdl {

namespace {

std::string g_family = "Noto Sans CJK SC";
long g_rasterisations = 0;

}  // namespace

const std::string& fontFamily() { return g_family; }
void setFontFamily(const std::string& family) { g_family = family; }

// ---------------------------------------------------------------- layout

bool isCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF) ||
           c == 0x2026 || c == 0x2014 || c == 0x2015;
}

namespace {

// Characters that must not begin a line, and ones that must not end it.
bool noLineStart(char32_t c) {
    static const std::u32string s = U"，。、！？：；）』」】》〉〕…—～’”,.!?:;)]}%";
    return s.find(c) != std::u32string::npos;
}
bool noLineEnd(char32_t c) {
    static const std::u32string s = U"（『「【《〈〔‘“([{";
    return s.find(c) != std::u32string::npos;
}
bool isSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }
// Full-width closing marks, whose ink lies in (or about) their first half: one at the end of a
// line may hang past its edge by up to half its width.
bool mayHang(char32_t c) {
    static const std::u32string s = U"，。、！？：；）』」】》〉〕";
    return s.find(c) != std::u32string::npos;
}
// The blank room after a full-width closing mark's ink, which a line a little too long may give
// up before it is broken: half of a comma's or a bracket's width, a quarter of a ! or ?'s.
double squeezable(char32_t c, double advance) {
    static const std::u32string half = U"，。、：；）』」】》〉〕";
    if (half.find(c) != std::u32string::npos) return advance / 2;
    if (c == U'！' || c == U'？') return advance / 4;
    return 0;
}

}  // namespace

Layout layoutText(const std::u32string& text, double maxWidth, bool wrap, const std::function<double(char32_t)>& advance) {
    Layout out;
    out.lineWidth.push_back(0);
    auto& g = out.glyphs;
    size_t lineStart = 0;  // first glyph of the current line
    int line = 0;
    double x = 0;
    // breakBefore[i]: a new line may begin at glyph i. full[i]: its advance before any squeeze.
    std::vector<bool> breakBefore;
    std::vector<double> full;

    auto finishLine = [&](size_t end) {
        double w = 0;
        for (size_t i = lineStart; i < end; ++i)
            if (!isSpace(g[i].ch)) w = std::max(w, g[i].x + g[i].advance);
        out.lineWidth[line] = wrap ? std::min(w, maxWidth) : w;  // a hanging mark is not counted
    };
    auto newLine = [&] {
        ++line;
        out.lineWidth.push_back(0);
        lineStart = g.size();
        x = 0;
    };

    for (size_t k = 0; k < text.size(); ++k) {
        char32_t c = text[k];
        if (c == U'\r') {
            if (k + 1 < text.size() && text[k + 1] == U'\n') continue;
            c = U'\n';
        }
        if (c == U'\n') {
            finishLine(g.size());
            newLine();
            continue;
        }
        const double a0 = advance(c);
        double a = a0;
        if (wrap && x + a > maxWidth && g.size() > lineStart) {
            // Rather than pull the words before a line's end down to the next line (a big type's
            // line would end a few characters short of the others), the line is first set tighter
            // at its closing marks, in proportion to the room each has left.
            double need = x + a - maxWidth, room = squeezable(c, a0);
            for (size_t i = lineStart; i < g.size(); ++i) room += squeezable(g[i].ch, full[i]) - (full[i] - g[i].advance);
            if (room > 0 && room >= need) {
                double k = need / room, nx = 0;
                for (size_t i = lineStart; i < g.size(); ++i) {
                    g[i].advance -= (squeezable(g[i].ch, full[i]) - (full[i] - g[i].advance)) * k;
                    g[i].x = nx;
                    nx += g[i].advance;
                }
                x = nx;
                a -= squeezable(c, a0) * k;
            }
        }
        // Failing that, a closing mark that starts in the line hangs past its edge.
        const bool hangs = mayHang(c) && x + a / 2 <= maxWidth;
        if (wrap && x + a > maxWidth + 1e-9 && !hangs && g.size() > lineStart) {
            if (isSpace(c)) {
                // A space at the wrap point is swallowed.
                finishLine(g.size());
                newLine();
                continue;
            }
            // The last place in this line where a new one may start (or else right here).
            size_t at = g.size();
            for (size_t j = g.size(); j > lineStart + 1; --j) {
                if (breakBefore[j - 1]) {
                    at = j - 1;
                    break;
                }
            }
            bool hereOk = !noLineStart(c) && (isCjk(c) || isCjk(g.back().ch) || isSpace(g.back().ch)) &&
                          !noLineEnd(g.back().ch);
            if (hereOk) at = g.size();
            finishLine(at);
            std::vector<LaidGlyph> moved(g.begin() + static_cast<long>(at), g.end());
            std::vector<bool> movedBreaks(breakBefore.begin() + static_cast<long>(at), breakBefore.end());
            std::vector<double> movedFull(full.begin() + static_cast<long>(at), full.end());
            g.resize(at);
            breakBefore.resize(at);
            full.resize(at);
            newLine();
            // What moves to the new line is set at its own width again.
            for (size_t j = 0; j < moved.size(); ++j) {
                moved[j].x = x;
                moved[j].line = line;
                moved[j].advance = movedFull[j];
                x += moved[j].advance;
                g.push_back(moved[j]);
                breakBefore.push_back(movedBreaks[j]);
                full.push_back(movedFull[j]);
            }
            a = a0;
        }
        bool brk = false;
        if (g.size() > lineStart) {
            char32_t p = g.back().ch;
            brk = !noLineStart(c) && !noLineEnd(p) && (isCjk(c) || isCjk(p) || isSpace(p)) && !isSpace(c);
        }
        g.push_back({c, x, a, line, k});
        breakBefore.push_back(brk);
        full.push_back(a0);
        x += a;
    }
    finishLine(g.size());
    out.endX = x;
    out.endLine = line;
    return out;
}

// ---------------------------------------------------------------- glyphs

long GlyphCache::rasterisations() { return g_rasterisations; }

GlyphCache::GlyphCache(Canvas& canvas, FontFace regular, std::optional<FontFace> bold)
    : canvas_(canvas), regular_(std::move(regular)), bold_(std::move(bold)) {}

GlyphCache::~GlyphCache() {
    clear();
    for (auto& [k, f] : fonts_)
        if (f.first) TTF_CloseFont(f.first);
}

void GlyphCache::clear() {
    for (auto& [k, g] : glyphs_) drop(g);
    glyphs_.clear();
    bytes_ = 0;
    ++epoch_;
}

void GlyphCache::drop(Glyph& g) {
    if (!g.image) return;
    canvas_.release(*g.image);
    delete g.image;
    g.image = nullptr;
}

void GlyphCache::newDraw(size_t budget) {
    ++draw_;
    if (bytes_ <= budget) return;
    // The least recently drawn first; never one drawn in the last draw (it is on the stage).
    std::vector<std::pair<uint64_t, Key>> old;
    for (auto& [k, g] : glyphs_)
        if (g.drawnIn + 1 < draw_) old.emplace_back(g.drawnIn, k);
    std::sort(old.begin(), old.end());
    for (auto& [when, k] : old) {
        if (bytes_ <= budget) break;
        ++epoch_;
        auto it = glyphs_.find(k);
        bytes_ -= static_cast<size_t>(it->second.w) * it->second.h * 4;
        drop(it->second);
        glyphs_.erase(it);
    }
}

TTF_Font* GlyphCache::font(const FontFace& face, int px, bool synthBold) {
    // One open face serves every size: each face opened holds its own copy of the font's tables
    // (about 3 MB for the CJK face), and the game's text comes in a dozen sizes.
    auto key = std::make_tuple(face.path, face.index, synthBold);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) {
        auto& [f, size] = it->second;
        if (f && size != px && TTF_SetFontSize(f, px) == 0) size = px;
        return f;
    }
    // Read through a file, not a mapping: FreeType reads a glyph's outline here and there in a
    // 19 MB collection, and a mapping's pages (read ahead and in large folios around each) would
    // stay the game's memory for the run, 10-14 MB of it.
    TTF_Font* f = TTF_OpenFontIndex(face.path.c_str(), px, face.index);
    if (!f) {
        std::fprintf(stderr, "orrowen: cannot open font %s (face %d): %s\n", face.path.c_str(), face.index, TTF_GetError());
    } else {
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        if (synthBold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    }
    fonts_[key] = {f, px};
    return f;
}

const GlyphCache::Glyph& GlyphCache::get(char32_t ch, int px, bool bold) {
    px = std::max(1, px);
    const Key key = keyOf(ch, px, bold);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) {
        it->second.drawnIn = draw_;
        return it->second;
    }

    const FontFace& face = bold && bold_ ? *bold_ : regular_;
    bool synth = bold && !bold_;
    TTF_Font* f = font(face, px, synth);
    if (f && !TTF_GlyphIsProvided32(f, ch) && ch > 0x7F) {
        auto fb = fallback_.find(ch);
        if (fb == fallback_.end()) fb = fallback_.emplace(ch, findFontFor(ch)).first;
        if (fb->second) {
            if (TTF_Font* other = font(*fb->second, px, bold)) f = other;
        }
    }
    Glyph g;
    if (f) {
        int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
        if (TTF_GlyphMetrics32(f, ch, &minx, &maxx, &miny, &maxy, &adv) == 0) g.advance = adv;
        g.ascent = TTF_FontAscent(f);
        g.left = std::min(0, minx);
        bool blank = ch == U' ' || ch == U'\t' || ch == 0x3000 || ch < 0x20;
        if (!blank) {
            SDL_Surface* s = TTF_RenderGlyph32_Blended(f, ch, SDL_Color{255, 255, 255, 255});
            ++g_rasterisations;
            if (s) {
                g.image = canvas_.upload(s).release();
                g.w = s->w;
                g.h = s->h;
                SDL_FreeSurface(s);
            }
        }
    }
    g.drawnIn = draw_;
    bytes_ += static_cast<size_t>(g.w) * g.h * 4;
    return glyphs_.emplace(key, g).first->second;
}

}  // namespace sdl
