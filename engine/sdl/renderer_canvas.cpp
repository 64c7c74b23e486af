// The canvas on an SDL renderer: a graphics driver's, or any renderer a test hands in.
#include <cmath>
#include <cstring>
#include <filesystem>

#include <algorithm>
#include <atomic>

#include "canvas.h"
#include "damage.h"
#include "soft_canvas.h"

namespace sdl {

uint64_t CanvasImage::newSerial() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

// ---------------------------------------------------------------- Affine

Affine Affine::operator*(const Affine& o) const {
    return Affine{a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                  a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

SDL_FPoint Affine::apply(double x, double y) const {
    return SDL_FPoint{static_cast<float>(a * x + c * y + tx), static_cast<float>(b * x + d * y + ty)};
}

Affine Affine::inverse() const {
    double det = a * d - b * c;
    double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return Affine{ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

namespace {

// A drawing as the painter asked for it, kept until the frame is flushed: then only those that
// touch what changed since the last frame are drawn again, into the frame kept in a texture.
struct Cmd {
    enum Kind { Image, Polygon, Group } kind = Image;
    CanvasImage* img = nullptr;
    Affine m;
    SDL_Color col{255, 255, 255, 255};
    bool blend = true;
    std::vector<SDL_FPoint> points;
    std::vector<Cmd> group;  // Group: drawn on a layer, blended once at col.a
    Rect r;                  // the window pixels it may touch
    uint64_t key = 0;
};

// The premultiplied "over" that a finished layer is blended with (what is drawn into a clear
// layer with ordinary blending comes out premultiplied).
SDL_BlendMode layerBlend() {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                      SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

class RendererCanvas : public Canvas {
public:
    RendererCanvas(SDL_Renderer* r, bool owned) : r_(r), owned_(owned) {
        SDL_RendererInfo info{};
        if (SDL_GetRendererInfo(r_, &info) == 0) {
            software_ = info.flags & SDL_RENDERER_SOFTWARE;
            vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) && !software_;
            name_ = info.name ? info.name : "renderer";
        }
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
        targets_ = SDL_RenderTargetSupported(r_);
        if (targets_) {
            // Layers need the premultiplied blend; SDL's own software renderer has none.
            if (SDL_Texture* t = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 4, 4)) {
                groups_ = SDL_SetTextureBlendMode(t, layerBlend()) == 0;
                SDL_DestroyTexture(t);
            }
        }
    }
    ~RendererCanvas() override {
        for (SDL_Texture* t : layers_) SDL_DestroyTexture(t);
        if (frame_) SDL_DestroyTexture(frame_);
        if (owned_) SDL_DestroyRenderer(r_);
    }
    const char* name() const override { return name_.c_str(); }
    bool software() const override { return software_; }
    bool vsync() const override { return vsync_; }
    void outputSize(int& w, int& h) const override { SDL_GetRendererOutputSize(r_, &w, &h); }

    std::unique_ptr<CanvasImage> upload(SDL_Surface* s) override {
        SDL_Texture* t = SDL_CreateTextureFromSurface(r_, s);
        if (!t) return nullptr;
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        auto img = std::make_unique<CanvasImage>();
        img->w = s->w, img->h = s->h, img->texture = t;
        return img;
    }
    void release(CanvasImage& img) override {
        if (img.texture) SDL_DestroyTexture(img.texture);
        img.texture = nullptr;
    }

    void clear(SDL_Color c) override {
        cmds_.clear();
        open_.clear();
        outputSize(w_, h_);
        c.a = 255;
        SDL_FPoint p[4] = {{0, 0}, {float(w_), 0}, {float(w_), float(h_)}, {0, float(h_)}};
        polygon(p, 4, c);
    }

    void image(CanvasImage& img, const Affine& m, SDL_Color col, bool blend) override {
        if (!img.texture || img.w <= 0 || img.h <= 0) return;
        Cmd c;
        c.kind = Cmd::Image;
        c.img = &img, c.m = m, c.col = col, c.blend = blend;
        double x0 = 1e30, y0 = 1e30, x1 = -1e30, y1 = -1e30;
        const double xs[4] = {0, double(img.w), 0, double(img.w)}, ys[4] = {0, 0, double(img.h), double(img.h)};
        for (int k = 0; k < 4; ++k) {
            SDL_FPoint p = m.apply(xs[k], ys[k]);
            x0 = std::min<double>(x0, p.x), x1 = std::max<double>(x1, p.x);
            y0 = std::min<double>(y0, p.y), y1 = std::max<double>(y1, p.y);
        }
        c.r = reach(x0, y0, x1, y1);
        if (c.r.empty()) return;
        KeyMix k;
        k.add(uint64_t(Cmd::Image)).add(img.serial).add(m.a).add(m.b).add(m.c).add(m.d).add(m.tx).add(m.ty);
        k.add(uint64_t(col.r) << 24 | uint64_t(col.g) << 16 | uint64_t(col.b) << 8 | col.a).add(uint64_t(blend));
        c.key = k.value();
        list().push_back(std::move(c));
    }

    void polygon(const SDL_FPoint* p, int n, SDL_Color col) override {
        if (n < 3) return;
        Cmd c;
        c.kind = Cmd::Polygon;
        c.col = col;
        c.points.assign(p, p + n);
        double x0 = 1e30, y0 = 1e30, x1 = -1e30, y1 = -1e30;
        KeyMix k;
        k.add(uint64_t(Cmd::Polygon)).add(uint64_t(col.r) << 24 | uint64_t(col.g) << 16 | uint64_t(col.b) << 8 | col.a);
        for (int i = 0; i < n; ++i) {
            x0 = std::min<double>(x0, p[i].x), x1 = std::max<double>(x1, p[i].x);
            y0 = std::min<double>(y0, p[i].y), y1 = std::max<double>(y1, p[i].y);
            k.add(double(p[i].x)).add(double(p[i].y));
        }
        c.r = reach(x0, y0, x1, y1);
        if (c.r.empty()) return;
        c.key = k.value();
        list().push_back(std::move(c));
    }

    bool groups() const override { return groups_; }
    void beginGroup() override {
        if (groups_) open_.emplace_back();
    }
    void endGroup(Uint8 alpha) override {
        if (!groups_ || open_.empty()) return;
        Cmd c;
        c.kind = Cmd::Group;
        c.col = SDL_Color{alpha, alpha, alpha, alpha};
        c.group = std::move(open_.back());
        open_.pop_back();
        if (c.group.empty() || alpha == 0) return;
        KeyMix k;
        k.add(uint64_t(Cmd::Group)).add(uint64_t(alpha));
        for (auto& in : c.group) c.r = c.r.joined(in.r), k.add(in.key);
        c.key = k.value();
        list().push_back(std::move(c));
    }

    void redrawAll() override { whole_ = true; }

    void flush() override {
        if (cmds_.empty()) return;
        open_.clear();
        int w = 0, h = 0;
        outputSize(w, h);
        std::vector<Drawn> drawn;
        drawn.reserve(cmds_.size());
        for (auto& c : cmds_) drawn.push_back(Drawn{c.key, c.r});
        // The frame is kept in a texture of the output's size, so that what did not change need
        // not be drawn again; without render targets every frame is drawn whole, straight.
        bool whole = whole_ || !targets_ || !frame_ || w != frameW_ || h != frameH_;
        if (targets_ && (!frame_ || w != frameW_ || h != frameH_)) {
            if (frame_) SDL_DestroyTexture(frame_);
            frame_ = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
            frameW_ = w, frameH_ = h;
            if (!frame_) targets_ = groups_ = false;
        }
        std::vector<Rect> damage = frameDamage(drawn_, drawn, whole, w, h);
        drawn_ = std::move(drawn);
        whole_ = false;
        if (!damage.empty()) {
            target_ = targets_ ? frame_ : nullptr;
            SDL_SetRenderTarget(r_, target_);
            for (const Rect& d : damage) {
                clip_ = d;
                setClip();
                run(cmds_, d, 0);
            }
            SDL_RenderSetClipRect(r_, nullptr);
            if (frame_) {
                SDL_SetRenderTarget(r_, nullptr);
                target_ = nullptr;
                SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
                SDL_RenderCopy(r_, frame_, nullptr, nullptr);
            }
            changed_ = true;
        }
        SDL_RenderFlush(r_);
        cmds_.clear();
    }
    void present() override {
        flush();
        // Nothing changed: the window keeps showing the last frame.
        if (changed_) SDL_RenderPresent(r_);
        changed_ = false;
    }
    bool read(SDL_Surface* s) override {
        flush();
        if (frame_) SDL_SetRenderTarget(r_, frame_);
        bool ok = SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0;
        if (frame_) SDL_SetRenderTarget(r_, nullptr);
        return ok;
    }

private:
    std::vector<Cmd>& list() { return open_.empty() ? cmds_ : open_.back(); }
    Rect reach(double x0, double y0, double x1, double y1) const {
        // A pixel more all round: linear filtering reaches past the corners.
        Rect r{static_cast<int>(std::floor(x0)) - 1, static_cast<int>(std::floor(y0)) - 1,
               static_cast<int>(std::ceil(x1)) + 1, static_cast<int>(std::ceil(y1)) + 1};
        return r.cut(Rect{0, 0, w_, h_});
    }
    void setClip() {
        SDL_Rect c{clip_.x0, clip_.y0, clip_.x1 - clip_.x0, clip_.y1 - clip_.y0};
        SDL_RenderSetClipRect(r_, &c);
    }
    SDL_Texture* layer(int depth) {
        if (static_cast<int>(layers_.size()) <= depth) layers_.resize(depth + 1, nullptr);
        SDL_Texture*& t = layers_[depth];
        int tw = 0, th = 0;
        if (t) SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
        if (!t || tw != w_ || th != h_) {
            if (t) SDL_DestroyTexture(t);
            t = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w_, h_);
            if (t) SDL_SetTextureBlendMode(t, layerBlend());
        }
        return t;
    }
    void run(const std::vector<Cmd>& cmds, const Rect& area, int depth) {
        for (const Cmd& c : cmds) {
            if (!c.r.overlaps(area)) continue;
            switch (c.kind) {
            case Cmd::Image: drawImage(*c.img, c.m, c.col, c.blend); break;
            case Cmd::Polygon: drawPolygon(c.points.data(), static_cast<int>(c.points.size()), c.col); break;
            case Cmd::Group: {
                SDL_Texture* l = layer(depth);
                if (!l) break;
                SDL_Texture* outer = target_;
                SDL_SetRenderTarget(r_, l);
                target_ = l;
                setClip();
                SDL_SetRenderDrawColor(r_, 0, 0, 0, 0);
                SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
                SDL_Rect c0{area.x0, area.y0, area.x1 - area.x0, area.y1 - area.y0};
                SDL_RenderFillRect(r_, &c0);
                SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
                run(c.group, area, depth + 1);
                SDL_SetRenderTarget(r_, outer);
                target_ = outer;
                setClip();
                SDL_SetTextureColorMod(l, c.col.a, c.col.a, c.col.a);
                SDL_SetTextureAlphaMod(l, c.col.a);
                SDL_RenderCopy(r_, l, &c0, &c0);
                break;
            }
            }
        }
    }

    void drawImage(CanvasImage& img, const Affine& m, SDL_Color col, bool blend) {
        SDL_Texture* tex = img.texture;
        if (!tex) return;
        SDL_SetTextureBlendMode(tex, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
        SDL_SetTextureAlphaMod(tex, col.a);
        const double w = img.w, h = img.h;
        // Through the renderer's copy where it can (every renderer does it well, and the software
        // renderer's textured triangles fail on large pictures): any rotation and scale, and
        // mirroring. Only a shear (a rotated parent over an unevenly scaled child) needs triangles.
        double ux = m.a, uy = m.b, vx = m.c, vy = m.d;
        double su = std::hypot(ux, uy), sv = std::hypot(vx, vy);
        if (su == 0 || sv == 0) return;
        double det = ux * vy - uy * vx;
        if (std::abs(ux * vx + uy * vy) <= 1e-6 * su * sv) {
            bool mirrored = det < 0;
            SDL_FPoint p = m.apply(0, mirrored ? h : 0);
            double angle = std::atan2(uy, ux) * 180.0 / M_PI;
            SDL_FRect dst{p.x, p.y, static_cast<float>(w * su), static_cast<float>(h * sv)};
            if (angle == 0 && !mirrored) {
                // Upright: land on whole window pixels so text and pictures stay crisp.
                float x0 = std::round(dst.x), y0 = std::round(dst.y);
                dst = SDL_FRect{x0, y0, std::round(dst.x + dst.w) - x0, std::round(dst.y + dst.h) - y0};
                if (dst.w <= 0 || dst.h <= 0) return;
                SDL_RenderCopyF(r_, tex, nullptr, &dst);  // the plain copy: the fast path everywhere
            } else {
                SDL_FPoint pivot{0, 0};
                SDL_RenderCopyExF(r_, tex, nullptr, &dst, angle, &pivot, mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
            }
            return;
        }
        SDL_Vertex v[4];
        const double xs[4] = {0, w, 0, w}, ys[4] = {0, 0, h, h};
        const float us[4] = {0, 1, 0, 1}, vs[4] = {0, 0, 1, 1};
        for (int i = 0; i < 4; ++i) {
            v[i].position = m.apply(xs[i], ys[i]);
            v[i].color = col;
            v[i].tex_coord = SDL_FPoint{us[i], vs[i]};
        }
        static const int idx[6] = {0, 1, 2, 1, 3, 2};
        SDL_RenderGeometry(r_, tex, v, 4, idx, 6);
    }

    void drawPolygon(const SDL_FPoint* p, int n, SDL_Color c) {
        std::vector<SDL_Vertex> v(n);
        std::vector<int> idx;
        for (int i = 0; i < n; ++i) v[i] = SDL_Vertex{p[i], c, {0, 0}};
        for (int i = 1; i + 1 < n; ++i) idx.insert(idx.end(), {0, i, i + 1});
        SDL_RenderGeometry(r_, nullptr, v.data(), n, idx.data(), static_cast<int>(idx.size()));
    }

    SDL_Renderer* r_;
    bool owned_;
    bool software_ = false, vsync_ = false;
    bool targets_ = false, groups_ = false;
    std::string name_ = "renderer";
    std::vector<Cmd> cmds_;
    std::vector<std::vector<Cmd>> open_;  // groups begun and not ended, innermost last
    std::vector<Drawn> drawn_;            // what the last frame drew, for the damage
    SDL_Texture* frame_ = nullptr;        // the frame, kept between frames
    int frameW_ = 0, frameH_ = 0;
    std::vector<SDL_Texture*> layers_;    // one per depth of nested groups
    SDL_Texture* target_ = nullptr;       // drawn into now (null: the window)
    Rect clip_;
    int w_ = 0, h_ = 0;
    bool whole_ = true, changed_ = false;
};

// Whether the machine shows any graphics device a driver could use. Without one, OpenGL can only
// be a rasteriser on the CPU, and loading it costs a tenth of a second for nothing.
bool hasGraphicsDevice() {
#ifdef __linux__
    std::error_code ec;
    if (std::filesystem::exists("/dev/nvidia0", ec)) return true;
    std::filesystem::directory_iterator dri("/dev/dri", ec);
    return !ec && dri != std::filesystem::directory_iterator();
#else
    return true;
#endif
}

// An OpenGL renderer that draws on the CPU (Mesa's llvmpipe and softpipe, SwiftShader): our own
// compositor is faster than it and shows its frames more cheaply.
bool onSoftwareGl(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const char* name = getString ? reinterpret_cast<const char*>(getString(0x1F01 /* GL_RENDERER */)) : nullptr;
    if (!name) return false;
    for (const char* soft : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"})
        if (std::strstr(name, soft)) return true;
    return false;
}

}  // namespace

std::unique_ptr<Canvas> rendererCanvas(SDL_Renderer* r) { return std::make_unique<RendererCanvas>(r, false); }

std::unique_ptr<Canvas> openCanvas(SDL_Window* window, std::string& why) {
    // SDL_RENDER_DRIVER picks by name; "software" is ours.
    const char* want = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    bool chosen = want && *want;
    bool soft = chosen ? SDL_strcasecmp(want, "software") == 0 : !hasGraphicsDevice();
    if (!soft) {
        if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)) {
            SDL_RendererInfo info{};
            if (SDL_GetRendererInfo(r, &info) == 0 && !(info.flags & SDL_RENDERER_SOFTWARE) && (chosen || !onSoftwareGl(r)))
                return std::make_unique<RendererCanvas>(r, true);
            SDL_DestroyRenderer(r);
        }
    }
    // On X11 a window surface in memory the X server reads directly (shared memory) is far
    // cheaper to show than one copied through an OpenGL texture. Elsewhere (Wayland) SDL's own
    // choice stands: it may have no other way to show a surface.
    const char* video = SDL_GetCurrentVideoDriver();
    if (video && std::strcmp(video, "x11") == 0)
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    if (auto c = windowCanvas(window)) return c;
    // No window surface at all: any renderer SDL has is better than no picture.
    why = SDL_GetError();
    if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, 0)) return std::make_unique<RendererCanvas>(r, true);
    return nullptr;
}

}  // namespace sdl
