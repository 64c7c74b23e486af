// The canvas on an SDL renderer: a graphics driver's, or any renderer a test hands in.
#include <cmath>
#include <cstring>
#include <filesystem>

#include "canvas.h"
#include "soft_canvas.h"

namespace sdl {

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
    }
    ~RendererCanvas() override {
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
        SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, c.a);
        SDL_RenderClear(r_);
    }

    void image(CanvasImage& img, const Affine& m, SDL_Color col, bool blend) override {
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

    void polygon(const SDL_FPoint* p, int n, SDL_Color c) override {
        if (n < 3) return;
        std::vector<SDL_Vertex> v(n);
        std::vector<int> idx;
        for (int i = 0; i < n; ++i) v[i] = SDL_Vertex{p[i], c, {0, 0}};
        for (int i = 1; i + 1 < n; ++i) idx.insert(idx.end(), {0, i, i + 1});
        SDL_RenderGeometry(r_, nullptr, v.data(), n, idx.data(), static_cast<int>(idx.size()));
    }

    void flush() override { SDL_RenderFlush(r_); }
    void present() override { SDL_RenderPresent(r_); }
    bool read(SDL_Surface* s) override {
        return SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0;
    }

private:
    SDL_Renderer* r_;
    bool owned_;
    bool software_ = false, vsync_ = false;
    std::string name_ = "renderer";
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
