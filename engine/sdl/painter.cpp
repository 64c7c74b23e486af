#include "painter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "utf8.h"

namespace sdl {

namespace {

// Pictures kept rasterised besides those on the stage and those asked for ahead, in full-window
// frames; the least recently drawn go first beyond this.
constexpr double kBudgetFrames = 6;
// Glyphs kept besides those the last frame drew, in full-window frames (a screen of text needs a
// tenth of one).
constexpr double kGlyphBudgetFrames = 1;
// Asks ahead held against the budget until drawn; older ones are kept like any other picture.
constexpr size_t kHeldAsks = 16;
// Inner margin of a text field, stage pixels.
constexpr double kGutter = 2;
// The ideographic em box sits this far above the baseline (as a fraction of the size).
constexpr double kEmAscent = 0.88;

// An SDL event that wakes the window's loop when a picture a frame lacked has come.
Uint32 pictureReadyEvent() {
    static const Uint32 type = SDL_RegisterEvents(1);
    return type;
}

std::u32string u32(const std::string& s) {
    auto v = eng::utf8::decode(s);
    return std::u32string(v.begin(), v.end());
}

}  // namespace

SDL_Color colourOf(uint32_t rgba, double alpha) {
    double a = std::clamp(((rgba & 0xFF) / 255.0) * alpha, 0.0, 1.0);
    return SDL_Color{static_cast<Uint8>(rgba >> 24), static_cast<Uint8>(rgba >> 16), static_cast<Uint8>(rgba >> 8),
                     static_cast<Uint8>(std::lround(a * 255))};
}

Affine affineOf(const eng::DisplayObject& o) {
    double r = o.rotation * M_PI / 180.0;
    double cs = std::cos(r), sn = std::sin(r);
    if (o.rotation == 0) cs = 1, sn = 0;
    return Affine{cs * o.scaleX, sn * o.scaleX, -sn * o.scaleY, cs * o.scaleY, o.x, o.y};
}

// ---------------------------------------------------------------- Painter


Painter::Painter(Canvas& canvas, std::string assetDir, GlyphCache& glyphs)
    : canvas_(canvas),
      assetDir_(std::move(assetDir)),
      glyphs_(glyphs),
      budgetFrames_(kBudgetFrames),
      loader_(
          assetDir_,
          canvas.uploadsOnAnyThread() ? PictureLoader::Prepare([&canvas](SDL_Surface* s, std::shared_ptr<Pixels> memory) {
                                            return canvas.uploadTakingMemory(s, std::move(memory));
                                        })
                                      : PictureLoader::Prepare(),
          [type = pictureReadyEvent()] {
              if (type == static_cast<Uint32>(-1)) return;
              SDL_Event e{};
              e.type = type;
              SDL_PushEvent(&e);
          }) {
#ifdef __GLIBC__
    // Pictures are rasterised on threads of their own, and glibc gives each thread a heap that
    // keeps what it freed: a picture's worth of memory per thread, held for good. Two heaps are
    // plenty for a game. And glibc raises the size from which it maps a block of its own after
    // each such block is freed, up to 32 MB, so that later pictures land in the heaps, which
    // keep the memory when the picture goes: fixed at 256 KB, a picture let go is memory given
    // back.
    mallopt(M_ARENA_MAX, 2);
    mallopt(M_MMAP_THRESHOLD, 256 << 10);
#endif
}

Painter::~Painter() {
    // For the benchmarks: what the pictures and glyphs held at most.
    if (std::getenv("ORROWEN_MEMORY"))
        std::fprintf(stderr, "orrowen-memory: pictures_peak_mb=%.1f pictures_budget_mb=%.1f glyphs_mb=%.1f glyphs=%zu\n",
                     peakBytes_ / 1048576.0, budget_ / 1048576.0, glyphs_.bytes() / 1048576.0, glyphs_.size());
    setRasterScale(0, 0);
    for (auto& [k, p] : stale_) release(p);
}

void Painter::release(Picture& p) {
    if (p.image) canvas_.release(*p.image);
    p.image.reset();
}

void Painter::setRasterScale(double sx, double sy) {
    if (sx == rsx_ && sy == rsy_) return;
    // What is drawn at the old scale stays, stretched, until the new rasterisations come.
    for (auto& [k, p] : stale_) release(p);
    stale_.clear();
    for (auto& [k, p] : pictures_) {
        if (p.image && sx > 0)
            stale_.emplace(k, std::move(p));
        else
            release(p);
    }
    pictures_.clear();
    lru_.clear();
    bytes_ = 0;
    loader_.forget();
    if (rsx_ != 0) glyphs_.clear();
    rsx_ = sx, rsy_ = sy;
    if (sx > 0)
        for (auto& key : asked_) loader_.want(key, sx, sy);
}

void Painter::followScale(double sx, double sy, double nowMs) {
    if (sx != sx_ || sy != sy_) settledSince_ = nowMs;  // still changing
    sx_ = sx, sy_ = sy;
    if (sx == rsx_ && sy == rsy_) {
        settledSince_ = -1;
        return;
    }
    // The first size at once; later ones once the window has stopped changing size, so dragging
    // its edge does not rasterise every picture at every size on the way.
    if (rsx_ == 0 || settleMs_ <= 0 || nowMs - settledSince_ >= settleMs_) {
        setRasterScale(sx, sy);
        settledSince_ = -1;
    }
}

double Painter::refreshDue() {
    if (lacking_ && loader_.hasReady()) return 0;
    return settledSince_ < 0 ? -1 : settledSince_ + settleMs_;
}

Painter::Picture* Painter::picture(const std::string& key) {
    auto it = pictures_.find(key);
    if (it == pictures_.end() && waitForPictures_) {
        keep(key, rasterisePicture(assetDir_, key, rsx_, rsy_, 0, cacheDir_));
        it = pictures_.find(key);
    }
    if (it != pictures_.end()) {
        lru_.splice(lru_.begin(), lru_, it->second.lru);
        it->second.drawnIn = drawCount_;
        if (!asked_.empty()) asked_.erase(std::remove(asked_.begin(), asked_.end(), key), asked_.end());
        return &it->second;
    }
    // Not ready: asked for before anything merely coming, and drawn as the last frame had it.
    loader_.want(key, rsx_, rsy_, true);
    lacking_ = true;
    auto st = stale_.find(key);
    if (st == stale_.end()) return nullptr;
    st->second.drawnIn = drawCount_;
    return &st->second;
}

Painter::Picture& Painter::keep(const std::string& key, RasterPicture r) {
    Picture p;
    p.w = r.w, p.h = r.h, p.opaque = r.opaque;
    p.inkX = r.inkX, p.inkY = r.inkY, p.inkW = r.inkW, p.inkH = r.inkH;
    p.image = std::move(r.image);
    if (!p.image && r.surface) {
        p.image = canvas_.uploadTakingMemory(r.surface, std::move(r.memory));
        if (!p.image) std::fprintf(stderr, "orrowen: picture %s: no texture: %s\n", key.c_str(), SDL_GetError());
    }
    if (p.image) p.bytes = static_cast<size_t>(p.image->w) * p.image->h * 4;
    bytes_ += p.bytes;
    size_t old = 0;
    for (auto& [k, st] : stale_) old += st.bytes;
    peakBytes_ = std::max(peakBytes_, bytes_ + old);
    lru_.push_front(key);
    p.lru = lru_.begin();
    p.drawnIn = drawCount_ - 1;  // kept through the draw that takes it in
    auto& slot = pictures_.emplace(key, std::move(p)).first->second;
    if (auto st = stale_.find(key); st != stale_.end()) {
        release(st->second);
        stale_.erase(st);
    }
    trim();
    return slot;
}

void Painter::prefetch(const std::string& key) {
    if (key.empty()) return;
    asked_.erase(std::remove(asked_.begin(), asked_.end(), key), asked_.end());
    asked_.push_back(key);
    if (asked_.size() > kHeldAsks) asked_.pop_front();
    if (rsx_ <= 0 || pictures_.count(key)) return;
    loader_.want(key, rsx_, rsy_);
}

void Painter::adoptPrefetched() {
    for (auto& r : loader_.takeReady()) {
        if (r.sx != rsx_ || r.sy != rsy_ || pictures_.count(r.key)) {
            if (r.image) canvas_.release(*r.image);
            continue;
        }
        std::string key = r.key;  // r goes into the cache
        keep(key, std::move(r));
    }
}

bool Painter::held(const std::string& key, const Picture& p) const {
    if (p.drawnIn + 1 >= drawCount_) return true;  // on the stage
    return std::find(asked_.begin(), asked_.end(), key) != asked_.end();
}

void Painter::trim() {
    for (auto it = lru_.end(); bytes_ > budget_ && it != lru_.begin();) {
        --it;
        auto p = pictures_.find(*it);
        if (p != pictures_.end() && held(*it, p->second)) continue;
        if (p != pictures_.end()) {
            release(p->second);
            bytes_ -= p->second.bytes;
            pictures_.erase(p);
        }
        it = lru_.erase(it);
    }
}

void Painter::draw(eng::Stage& stage, double nowMs) {
    int ow = 0, oh = 0;
    canvas_.outputSize(ow, oh);
    view_ = StageView::fit(ow, oh, stage.width, stage.height);
    followScale(view_.scale, view_.scale, nowMs);
    budget_ = static_cast<size_t>(budgetFrames_ * ow * oh * 4);
    glyphs_.newDraw(static_cast<size_t>(kGlyphBudgetFrames * ow * oh * 4));
    ++drawCount_;
    lacking_ = false;
    canvas_.clear(SDL_Color{0, 0, 0, 255});
    adoptPrefetched();
    if (eng::DisplayObject* root = stage.root()) {
        drawObject(*root, Affine{sx_, 0, 0, sy_, double(view_.x), double(view_.y)}, 1.0, stage);
        if (!stage.animating()) readyTheRest(*root);
    }
    drawBars();
    for (auto it = laid_.begin(); it != laid_.end();)
        it = it->second.drawnIn + 1 >= drawCount_ ? std::next(it) : laid_.erase(it);
    // Old rasterisations no longer on the stage are of no more use.
    for (auto it = stale_.begin(); it != stale_.end();) {
        if (it->second.drawnIn == drawCount_) {
            ++it;
            continue;
        }
        release(it->second);
        it = stale_.erase(it);
    }
    trim();
}

void Painter::readyTheRest(const eng::DisplayObject& root) {
    // A few at a time, when nothing moves (never competing with an animation for the processor),
    // the loader is idle and half the cache is free, so that what is on screen is never pushed
    // out for what might come.
    constexpr int kPerDraw = 4;
    if (rsx_ <= 0 || bytes_ > budget_ / 2 || loader_.busy()) return;
    int asked = 0;
    std::function<void(const eng::DisplayObject&)> walk = [&](const eng::DisplayObject& o) {
        auto want = [&](const std::string& key) {
            if (asked < kPerDraw && !key.empty() && !pictures_.count(key) && loader_.want(key, rsx_, rsy_)) ++asked;
        };
        if (auto* b = dynamic_cast<const eng::Button*>(&o)) {
            want(b->upPic), want(b->overPic), want(b->downPic);
        } else if (auto* c = dynamic_cast<const eng::Clip*>(&o)) {
            want(c->picture());
        }
        for (auto& child : o.children())
            if (asked < kPerDraw) walk(*child);
    };
    walk(root);
}

using eng::DisplayObject;

namespace {

// How many things the object and what is below it draw, counted up to `enough`.
int parts(const DisplayObject& o, int enough) {
    if (!o.visible || o.alpha <= 0) return 0;
    int n = 0;
    if (auto* b = dynamic_cast<const eng::Button*>(&o)) {
        n += !b->picture().empty();
        n += !b->caption.empty();
    } else if (auto* c = dynamic_cast<const eng::Clip*>(&o)) {
        n += !c->picture().empty();
    } else if (dynamic_cast<const eng::Shape*>(&o)) {
        n += 1;
    } else if (auto* t = dynamic_cast<const eng::TextField*>(&o)) {
        n += !t->text.empty() || !t->composition.empty();  // its glyphs do not overlap
    }
    for (auto& child : o.children()) {
        if (n >= enough) break;
        n += parts(*child, enough - n);
    }
    return n;
}

}  // namespace

void Painter::drawObject(const DisplayObject& o, const Affine& parent, double alpha, eng::Stage& stage) {
    if (!o.visible) return;
    double own = std::clamp(o.alpha, 0.0, 1.0);
    double al = alpha * own;
    if (al <= 0) return;
    // A see-through object of several parts (a portrait's body, face and hair; a panel and its
    // text) is faded as one picture: its parts must not show through each other.
    bool group = own < 1 && canvas_.groups() && parts(o, 2) >= 2;
    if (group) {
        canvas_.beginGroup();
        al = alpha;
    }
    drawContent(o, parent, al, stage);
    if (group) canvas_.endGroup(static_cast<Uint8>(std::lround(own * 255)));
}

void Painter::drawContent(const DisplayObject& o, const Affine& parent, double al, eng::Stage& stage) {
    Affine m = parent * affineOf(o);
    if (auto* b = dynamic_cast<const eng::Button*>(&o)) {
        if (const std::string& pic = b->picture(); !pic.empty()) drawPicture(pic, 0, 0, m, al);
        if (!b->caption.empty()) drawCaption(*b, m, al);
    } else if (auto* c = dynamic_cast<const eng::Clip*>(&o)) {
        if (const std::string& pic = c->picture(); !pic.empty()) drawPicture(pic, c->picX, c->picY, m, al);
    } else if (auto* s = dynamic_cast<const eng::Shape*>(&o)) {
        roundRect(s->w, s->h, s->radius, m, colourOf(s->rgba, al));
    } else if (auto* t = dynamic_cast<const eng::TextField*>(&o)) {
        drawText(*t, m, al, stage.focus() == t);
    }
    for (auto& child : o.children()) drawObject(*child, m, al, stage);
}

void Painter::drawPicture(const std::string& key, double x, double y, const Affine& m, double alpha) {
    Picture* p = picture(key);
    if (!p) return;
    if (p->image) {
        SDL_Color col = colourOf(0xFFFFFFFF, alpha);
        // Blending costs a read of every pixel below; an opaque picture at full alpha needs none.
        quad(p->image.get(), x + p->inkX, y + p->inkY, p->inkW, p->inkH, m, col, !(p->opaque && col.a == 255));
    } else {
        markedBox(x, y, p->w, p->h, m, alpha);
    }
}

void Painter::drawGlyphRun(LaidText& laid, const std::vector<double>& lineX, double firstBaseline, double pitch,
                           int size, bool bold, uint32_t rgba, const Affine& m, double alpha) {
    const Layout& lay = laid.layout;
    double k = rsy_;  // glyph pixels per stage pixel
    int px = std::max(1, static_cast<int>(std::lround(size * k)));
    SDL_Color col = colourOf(rgba, alpha);
    // Each glyph looked up once while the cache lets none go, not at every frame.
    if (laid.glyphs.size() != lay.glyphs.size() || laid.glyphEpoch != glyphs_.epoch()) {
        laid.glyphs.clear();
        for (auto& g : lay.glyphs) laid.glyphs.push_back(&glyphs_.get(g.ch, px, bold));
        laid.glyphEpoch = glyphs_.epoch();
    }
    for (size_t i = 0; i < lay.glyphs.size(); ++i) {
        const LaidGlyph& g = lay.glyphs[i];
        const auto& gl = *laid.glyphs[i];
        glyphs_.touch(gl);
        if (!gl.image) continue;
        double base = firstBaseline + g.line * pitch;
        quad(gl.image, lineX[g.line] + g.x + gl.left / k, base - gl.ascent / k, gl.w / k, gl.h / k, m, col);
    }
}

Painter::LaidText& Painter::laidOut(const void* owner, const std::string& text, const std::string& composition, double width,
                               bool wrap, int px, bool bold) {
    LaidText& l = laid_[owner];
    l.drawnIn = drawCount_;
    const double k = rsy_;  // glyph pixels per stage pixel
    if (l.px == px && l.scale == k && l.width == width && l.wrap == wrap && l.bold == bold && l.text == text &&
        l.composition == composition)
        return l;
    l.text = text, l.composition = composition, l.width = width, l.wrap = wrap, l.px = px, l.scale = k, l.bold = bold;
    auto advance = [&](char32_t ch) { return glyphs_.get(ch, px, bold).advance / k; };
    l.layout = layoutText(u32(text) + u32(composition), width, wrap, advance);
    l.glyphs.clear();
    return l;
}

void Painter::drawText(const eng::TextField& t, const Affine& m, double alpha, bool focused) {
    const std::string& composition = t.input ? t.composition : std::string();
    const size_t compStart = composition.empty() ? SIZE_MAX : u32(t.text).size();  // where the underline begins
    bool caret = focused && t.input;
    if (t.text.empty() && composition.empty() && !caret) return;
    double k = rsy_;
    int px = std::max(1, static_cast<int>(std::lround(t.size * k)));
    LaidText& laid = laidOut(&t, t.text, composition, t.w - 2 * kGutter, t.wrap, px, t.bold);
    const Layout& lay = laid.layout;
    double room = t.w - 2 * kGutter;
    double f = t.align == eng::Align::Center ? 0.5 : t.align == eng::Align::Right ? 1.0 : 0.0;
    std::vector<double> lineX;
    for (double lw : lay.lineWidth) lineX.push_back(kGutter + std::max(0.0, room - lw) * f);
    double pitch = t.size * t.lineSpacing;
    double firstBaseline = kGutter + (pitch - t.size) / 2 + kEmAscent * t.size;
    drawGlyphRun(laid, lineX, firstBaseline, pitch, t.size, t.bold, t.rgba, m, alpha);

    SDL_Color col = colourOf(t.rgba, alpha);
    double thick = std::max(1.0, t.size / 18.0);
    for (auto& g : lay.glyphs) {
        if (g.src < compStart) continue;
        double base = firstBaseline + g.line * pitch;
        quad(nullptr, lineX[g.line] + g.x, base + 0.1 * t.size, g.advance, thick, m, col);
    }
    if (caret) {
        double base = firstBaseline + lay.endLine * pitch;
        double cw = std::max(1.5, 2 / std::max(0.01, sx_));
        quad(nullptr, lineX[lay.endLine] + lay.endX, base - kEmAscent * t.size, cw, t.size, m, col);
    }
}

void Painter::drawCaption(const eng::Button& b, const Affine& m, double alpha) {
    double k = rsy_;
    int px = std::max(1, static_cast<int>(std::lround(b.captionSize * k)));
    LaidText& laid = laidOut(&b, b.caption, std::string(), b.w, false, px, false);
    const Layout& lay = laid.layout;
    std::vector<double> lineX;
    for (double lw : lay.lineWidth) lineX.push_back((b.w - lw) / 2);
    double pitch = b.captionSize * 1.25;
    double lines = static_cast<double>(lay.lineWidth.size());
    // The em boxes of all lines, centred in the button.
    double firstBaseline = b.h / 2 - (lines - 1) * pitch / 2 + (kEmAscent - 0.5) * b.captionSize;
    drawGlyphRun(laid, lineX, firstBaseline, pitch, b.captionSize, false, b.captionRgba, m, alpha);
}

// What lies outside the stage (a parked panel, a portrait sliding in) is covered by the bars.
void Painter::drawBars() {
    if (!view_.bars()) return;
    SDL_Color col = colourOf(kBarRgba, 1);
    auto rect = [&](int x0, int y0, int x1, int y1) {
        if (x1 <= x0 || y1 <= y0) return;
        SDL_FPoint p[4] = {{float(x0), float(y0)}, {float(x1), float(y0)}, {float(x1), float(y1)}, {float(x0), float(y1)}};
        canvas_.polygon(p, 4, col);
    };
    const StageView& v = view_;
    rect(0, 0, v.windowW, v.y);
    rect(0, v.y + v.h, v.windowW, v.windowH);
    rect(0, v.y, v.x, v.y + v.h);
    rect(v.x + v.w, v.y, v.windowW, v.y + v.h);
}

// ---------------------------------------------------------------- primitives

void Painter::quad(CanvasImage* img, double x, double y, double w, double h, const Affine& m, SDL_Color col,
                   bool blend) {
    if (img) {
        if (img->w <= 0 || img->h <= 0) return;
        canvas_.image(*img, m * Affine{w / img->w, 0, 0, h / img->h, x, y}, col, blend);
        return;
    }
    SDL_FPoint p[4] = {m.apply(x, y), m.apply(x + w, y), m.apply(x + w, y + h), m.apply(x, y + h)};
    canvas_.polygon(p, 4, col);
}

void Painter::roundRect(double w, double h, double radius, const Affine& m, SDL_Color col) {
    radius = std::min({radius, w / 2, h / 2});
    if (radius <= 0.5) {
        quad(nullptr, 0, 0, w, h, m, col);
        return;
    }
    constexpr int kSeg = 8;
    std::vector<SDL_FPoint> v;
    const double cx[4] = {w - radius, radius, radius, w - radius}, cy[4] = {h - radius, h - radius, radius, radius};
    for (int corner = 0; corner < 4; ++corner) {
        for (int i = 0; i <= kSeg; ++i) {
            double a = (corner * 90.0 + i * 90.0 / kSeg) * M_PI / 180.0;
            v.push_back(m.apply(cx[corner] + radius * std::cos(a), cy[corner] + radius * std::sin(a)));
        }
    }
    canvas_.polygon(v.data(), static_cast<int>(v.size()), col);
}

void Painter::lineWin(SDL_FPoint p, SDL_FPoint q, float width, SDL_Color col) {
    float dx = q.x - p.x, dy = q.y - p.y;
    float len = std::sqrt(dx * dx + dy * dy);
    if (len <= 0) return;
    float nx = -dy / len * width / 2, ny = dx / len * width / 2;
    SDL_FPoint v[4] = {{p.x + nx, p.y + ny}, {q.x + nx, q.y + ny}, {q.x - nx, q.y - ny}, {p.x - nx, p.y - ny}};
    canvas_.polygon(v, 4, col);
}

void Painter::markedBox(double x, double y, double w, double h, const Affine& m, double alpha) {
    SDL_Color col = colourOf(0xFF00FFFF, alpha);
    // Inset by half the line so the outline stays inside the picture's area.
    double ix = 1.5 / std::max(0.01, sx_), iy = 1.5 / std::max(0.01, sy_);
    SDL_FPoint tl = m.apply(x + ix, y + iy), tr = m.apply(x + w - ix, y + iy);
    SDL_FPoint bl = m.apply(x + ix, y + h - iy), br = m.apply(x + w - ix, y + h - iy);
    const float lw = 3;
    lineWin(tl, tr, lw, col);
    lineWin(tr, br, lw, col);
    lineWin(br, bl, lw, col);
    lineWin(bl, tl, lw, col);
    lineWin(tl, br, lw, col);
    lineWin(tr, bl, lw, col);
}

}  // namespace sdl
