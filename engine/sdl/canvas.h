#pragma once
// What the painter draws with. Where the window has a graphics driver, SDL's renderer for it;
// where it has none (or SDL_RENDER_DRIVER=software asks for it), our own software compositor,
// which draws in bands on several threads (SDL's software renderer draws on one, and at 1080p a
// background cross-fade alone took it longer than a frame).
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pixel_memory.h"

namespace sdl {

// x' = a x + c y + tx ; y' = b x + d y + ty
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Affine operator*(const Affine& o) const;
    SDL_FPoint apply(double x, double y) const;
    bool invertible() const { return a * d - b * c != 0; }
    Affine inverse() const;
};

struct PixelRows;  // the software compositor's knowledge of a picture's rows

// A picture or glyph made ready for drawing. Each canvas fills the fields it uses.
struct CanvasImage {
    int w = 0, h = 0;
    SDL_Texture* texture = nullptr;  // the renderer's
    // The software compositor's: premultiplied ARGB, row by row (shared with the frame drawing it).
    std::shared_ptr<const Pixels> pixels;
    bool opaque = false;             // every pixel fully covered
    std::shared_ptr<const PixelRows> rows;  // the software compositor's, made with the pixels
    // This image and no other made in the run: a frame is told from the last by what it drew,
    // and a new image may take the memory of one let go.
    const uint64_t serial = newSerial();
    static uint64_t newSerial();
};

class Canvas {
public:
    virtual ~Canvas() = default;
    virtual const char* name() const = 0;
    virtual bool software() const = 0;
    virtual bool vsync() const = 0;
    virtual void outputSize(int& w, int& h) const = 0;

    // An image from a 32-bit surface with straight alpha; null when it cannot be made.
    virtual std::unique_ptr<CanvasImage> upload(SDL_Surface* surface) = 0;
    // The same for a surface made over `memory` (ARGB8888, rows with no gap), which the canvas
    // may take for the image instead of copying it; the surface is not drawn from afterwards.
    virtual std::unique_ptr<CanvasImage> uploadTakingMemory(SDL_Surface* surface, std::shared_ptr<Pixels> /*memory*/) {
        return upload(surface);
    }
    // Whether upload() may be called on any thread, while this canvas draws on its own.
    virtual bool uploadsOnAnyThread() const { return false; }
    // Frees what upload() made (also when the canvas is gone, images must go first).
    virtual void release(CanvasImage& image) = 0;

    virtual void clear(SDL_Color c) = 0;
    // The image with pixel (u, v) at m(u, v) in the window, its colours multiplied by `mod`.
    // `blend` false: an opaque image at full alpha overwrites what is below.
    virtual void image(CanvasImage& img, const Affine& m, SDL_Color mod, bool blend) = 0;
    // A filled convex polygon, window pixels.
    virtual void polygon(const SDL_FPoint* points, int n, SDL_Color c) = 0;
    // Group opacity: what is drawn from beginGroup to endGroup is composed as one picture, which
    // is then blended once at `alpha`, so that a see-through portrait's own parts do not show
    // through each other. Groups nest. Where a canvas cannot (groups() false) the painter fades
    // each part instead.
    virtual bool groups() const { return false; }
    virtual void beginGroup() {}
    virtual void endGroup(Uint8 /*alpha*/) {}
    // The next frame is composed and shown whole, not only where it changed (the window was
    // uncovered, or a test wants the plain way for comparison).
    virtual void redrawAll() {}
    // Everything drawn so far is in the frame (the bench's "draw" ends here). Only what changed
    // since the last frame is composed again.
    virtual void flush() = 0;
    // Shows the frame in the window: where a canvas can, only what changed.
    virtual void present() = 0;
    // The frame as RGBA, for screenshots.
    virtual bool read(SDL_Surface* rgba32) = 0;
};

// The canvas for a window: its accelerated renderer (with vertical sync when it has it), or the
// software compositor when there is none or SDL_RENDER_DRIVER says "software". `why` tells what
// failed when null is returned.
std::unique_ptr<Canvas> openCanvas(SDL_Window* window, std::string& why);
// A canvas on an SDL renderer the caller owns.
std::unique_ptr<Canvas> rendererCanvas(SDL_Renderer* r);
// The software compositor drawing into a surface the caller owns (32-bit, XRGB or ARGB). With
// `shortcuts` false it composes the plain way: even what an opaque picture covers, and every pixel
// of a run of one colour mixed (for tests to compare with).
std::unique_ptr<Canvas> surfaceCanvas(SDL_Surface* target, int threads = 0, bool shortcuts = true);

}  // namespace sdl
