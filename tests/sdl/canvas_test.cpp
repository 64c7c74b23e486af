// The software compositor against SDL's own software renderer: the same drawing must come out the
// same, picture by picture (plain, faded, tinted, scaled, turned, mirrored, sheared) and for filled
// shapes, and a frame drawn on several threads must equal one drawn on one.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "canvas.h"

namespace {

// compare walks exactly this many pixels, so both surfaces it gets must be at least this large.
constexpr int W = 320, H = 240;

SDL_Surface* newTarget() { return SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGB888); }

// A 64 x 48 picture: a colour ramp, a transparent hole and a half-transparent band (unless opaque).
SDL_Surface* picture(bool opaque = false) {
    // RGBA32 lays the bytes out as red, green, blue, alpha on any machine, so they can be written
    // by index.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 48, 32, SDL_PIXELFORMAT_RGBA32);
    auto* px = static_cast<uint8_t*>(s->pixels);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            uint8_t* p = px + y * s->pitch + x * 4;
            // The ramps stay inside a byte: x * 4 ends at 252 and y * 5 at 235, so neither wraps.
            p[0] = static_cast<uint8_t>(x * 4), p[1] = static_cast<uint8_t>(y * 5), p[2] = 160;
            // The bounds are strict: the hole is columns 21 to 29 of rows 11 to 19, and the
            // half-transparent band starts at row 37, so the two never meet.
            bool hole = x > 20 && x < 30 && y > 10 && y < 20;
            p[3] = opaque ? 255 : hole ? 0 : y > 36 ? 128 : 255;
        }
    return s;
}

struct Diff {
    double mean = 0;
    int max = 0;
};

// Compares colour only. The targets are RGB888, 32 bits a pixel with one unused byte, which on a
// little-endian machine is the fourth; the loop over three channels leaves it out.
Diff compare(SDL_Surface* a, SDL_Surface* b) {
    Diff d;
    long sum = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            auto* pa = static_cast<uint8_t*>(a->pixels) + y * a->pitch + x * 4;
            auto* pb = static_cast<uint8_t*>(b->pixels) + y * b->pitch + x * 4;
            for (int c = 0; c < 3; ++c) {
                int e = std::abs(pa[c] - pb[c]);
                sum += e;
                d.max = std::max(d.max, e);
            }
        }
    // The mean is taken over the whole target, 230400 channel values, not over the picture. An
    // unscaled 64 x 48 picture that is off by 1 in every channel gives 9216 / 230400 = 0.04 and
    // passes a limit of 0.05; off by 2 it gives 0.08 and fails.
    d.mean = static_cast<double>(sum) / (W * H * 3);
    return d;
}

using Scene = std::function<void(sdl::Canvas&, sdl::CanvasImage&)>;

// Draws the scene on both canvases; returns how far apart they came out.
Diff drawBoth(const Scene& scene, bool opaque) {
    SDL_Surface* sa = newTarget();
    SDL_Surface* sb = newTarget();
    SDL_Surface* pic = picture(opaque);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(sa);
    {
        // This scope ends the canvases before the renderer and the surfaces they draw on are freed
        // below.
        auto ref = sdl::rendererCanvas(r);
        auto ours = sdl::surfaceCanvas(sb);
        auto imgA = ref->upload(pic);
        auto imgB = ours->upload(pic);
        for (sdl::Canvas* c : {ref.get(), ours.get()}) {
            c->clear(SDL_Color{40, 60, 80, 255});
            // Each canvas must be given the image it uploaded itself, not the other's.
            scene(*c, c == ref.get() ? *imgA : *imgB);
            // Drawing may still be queued; without the flush compare could read an unfinished
            // surface.
            c->flush();
        }
        ref->release(*imgA);
        ours->release(*imgB);
    }
    SDL_DestroyRenderer(r);
    Diff d = compare(sa, sb);
    SDL_FreeSurface(pic);
    SDL_FreeSurface(sa);
    SDL_FreeSurface(sb);
    return d;
}

const SDL_Color kWhite{255, 255, 255, 255};

}  // namespace

TEST(SoftCanvas, DrawsLikeTheRenderer) {
    struct Case {
        const char* what;
        Scene scene;
        double mean;  // largest mean difference per channel allowed
        int max;      // largest difference of any pixel
        bool opaque = false;
    } cases[] = {
        {"plain copy", [](sdl::Canvas& c, sdl::CanvasImage& i) { c.image(i, {1, 0, 0, 1, 30, 20}, kWhite, true); }, 0.05, 2},
        {"opaque overwrite", [](sdl::Canvas& c, sdl::CanvasImage& i) { c.image(i, {1, 0, 0, 1, 30, 20}, kWhite, false); }, 0.05, 2,
         true},
        {"faded", [](sdl::Canvas& c, sdl::CanvasImage& i) { c.image(i, {1, 0, 0, 1, 30, 20}, {255, 255, 255, 100}, true); },
         0.1, 3},
        {"tinted", [](sdl::Canvas& c, sdl::CanvasImage& i) { c.image(i, {1, 0, 0, 1, 30, 20}, {200, 40, 90, 200}, true); },
         0.1, 3},
        {"off the edge", [](sdl::Canvas& c, sdl::CanvasImage& i) { c.image(i, {1, 0, 0, 1, -20, 210}, kWhite, true); }, 0.05, 2},
        // Resampled pictures differ at their edges (smoothed here), not inside.
        {"scaled up", [](sdl::Canvas& c, sdl::CanvasImage& i) { c.image(i, {2.5, 0, 0, 2, 20, 10}, kWhite, true); }, 1.0, 255},
        {"turned", [](sdl::Canvas& c, sdl::CanvasImage& i) {
             // The first four numbers turn and scale, the last two move. Here 2 cos 30° = 1.73 and
             // 2 sin 30° = 1, so the picture is doubled in size as it turns.
             double a = 30 * M_PI / 180;
             c.image(i, {std::cos(a) * 2, std::sin(a) * 2, -std::sin(a) * 2, std::cos(a) * 2, 140, 30}, kWhite, true);
         }, 1.2, 255},
        {"stretched downwards only", [](sdl::Canvas& c, sdl::CanvasImage& i) { c.image(i, {1, 0, 0, 1.6, 30, 20}, kWhite, true); },
         1.0, 255},
        {"stretched downwards, faded", [](sdl::Canvas& c, sdl::CanvasImage& i) {
             c.image(i, {1, 0, 0, 1.6, 30, 20}, {255, 255, 255, 140}, true);
         }, 1.0, 255},
        {"mirrored", [](sdl::Canvas& c, sdl::CanvasImage& i) { c.image(i, {2, 0, 0, -2, 60, 150}, kWhite, true); }, 1.0, 255},
        {"sheared", [](sdl::Canvas& c, sdl::CanvasImage& i) { c.image(i, {2, 0, 1, 2, 60, 40}, kWhite, true); }, 1.2, 255},
        {"shapes", [](sdl::Canvas& c, sdl::CanvasImage&) {
             SDL_FPoint quad[4] = {{10, 10}, {200, 10}, {200, 120}, {10, 120}};
             c.polygon(quad, 4, {250, 200, 20, 255});
             // The triangle's upper edge passes y = 116 at x = 200, so it blends over the bottom
             // right corner of the opaque quad as well as over the clear.
             SDL_FPoint tri[3] = {{50, 200}, {300, 60}, {280, 230}};
             c.polygon(tri, 3, {20, 200, 250, 120});
         }, 0.05, 2},
    };
    // The limits work as a pair: where max is 255 a single edge pixel may differ completely, and
    // only the mean keeps the inside of the picture in check.
    for (auto& c : cases) {
        Diff d = drawBoth(c.scene, c.opaque);
        EXPECT_LE(d.mean, c.mean) << c.what;
        EXPECT_LE(d.max, c.max) << c.what;
    }
}

TEST(SoftCanvas, ThreadsDoNotChangeTheFrame) {
    // Many overlapping pictures across every band, on one thread and on six.
    auto draw = [](int threads) {
        SDL_Surface* t = newTarget();
        SDL_Surface* pic = picture();
        {
            auto c = sdl::surfaceCanvas(t, threads);
            auto img = c->upload(pic);
            c->clear(SDL_Color{0, 0, 0, 255});
            for (int k = 0; k < 40; ++k) {
                // Alpha runs from 120 to 237, so every picture blends with what lies under it and
                // the result depends on the order of drawing. A band that composed its pictures in
                // another order would show up as a difference.
                double a = k * 0.3;
                c->image(*img, {std::cos(a) * 1.5, std::sin(a) * 1.5, -std::sin(a) * 1.5, std::cos(a) * 1.5, 20.0 + k * 7, 10.0 + k * 5},
                         {255, 255, 255, static_cast<Uint8>(120 + k * 3)}, true);
            }
            // The image is released next, so everything that draws it has to be finished first.
            c->flush();
            c->release(*img);
        }
        SDL_FreeSurface(pic);
        return t;
    };
    SDL_Surface* one = draw(1);
    SDL_Surface* six = draw(6);
    Diff d = compare(one, six);
    // Exact equality, unlike the comparison with SDL's renderer: both frames come from the same
    // compositor, and band borders must leave no trace.
    EXPECT_EQ(d.max, 0);
    SDL_FreeSurface(one);
    SDL_FreeSurface(six);
}

TEST(SoftCanvas, APictureOverTheClearIsBlendedOntoItInOnePassAsInTwo) {
    // Drawn right after the clear, a blended picture is composed onto the clear's colour as the
    // rows are written; with a shape drawn between the two (away from the picture) it is composed
    // over the written clear. Both must give the same pixels.
    struct Case {
        const char* what;
        // Where the picture's top left corner goes. At -20, 210 the target cuts off 20 columns and
        // 18 rows (210 + 48 = 258 against 240); at 290 it cuts off 34 columns (354 against 320).
        double x, y;
        Uint8 alpha;
        bool opaque = false;
    } cases[] = {
        {"inside, at full alpha", 30, 20, 255},
        {"inside, faded", 30, 20, 100},
        {"off the left and bottom edges, faded", -20, 210, 60},
        {"off the right edge", 290, 100, 255},
        {"opaque, faded", 30, 20, 100, true},
        {"opaque, faded off the edge", -20, 210, 200, true},
    };
    auto draw = [](const Case& k, bool shapeFirst) {
        SDL_Surface* t = newTarget();
        SDL_Surface* pic = picture(k.opaque);
        {
            auto c = sdl::surfaceCanvas(t, 3);
            auto img = c->upload(pic);
            // Kept clear of every case's picture: it ends at row 12, while the pictures start at
            // row 20 or lower.
            SDL_FPoint far[3] = {{150, 5}, {180, 5}, {165, 12}};
            c->clear(SDL_Color{40, 60, 80, 255});
            // The shape is drawn exactly once either way, so the finished frames hold the same
            // things and only its place before or after the picture differs.
            if (shapeFirst) c->polygon(far, 3, {250, 200, 20, 255});
            c->image(*img, {1, 0, 0, 1, k.x, k.y}, {255, 255, 255, k.alpha}, true);
            if (!shapeFirst) c->polygon(far, 3, {250, 200, 20, 255});
            c->flush();
            c->release(*img);
        }
        SDL_FreeSurface(pic);
        return t;
    };
    for (auto& k : cases) {
        SDL_Surface* one = draw(k, false);
        SDL_Surface* two = draw(k, true);
        EXPECT_EQ(compare(one, two).max, 0) << k.what;
        SDL_FreeSurface(one);
        SDL_FreeSurface(two);
    }
}

TEST(SoftCanvas, ReadsBackWhatItDrewAsOpaqueRgba) {
    SDL_Surface* t = newTarget();
    auto c = sdl::surfaceCanvas(t);
    c->clear(SDL_Color{10, 20, 30, 255});
    SDL_FPoint quad[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    c->polygon(quad, 4, {200, 100, 50, 255});
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGBA32);
    // No flush comes before this, so read itself has to deliver the finished drawing.
    ASSERT_TRUE(c->read(out));
    auto* p = static_cast<uint8_t*>(out->pixels);
    EXPECT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}), (std::vector<int>{200, 100, 50, 255}));
    // Pixel 20 of the same top row, right of the quad that ends at x = 10, so the clear's colour
    // is expected.
    p += 20 * 4;
    EXPECT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}), (std::vector<int>{10, 20, 30, 255}));
    SDL_FreeSurface(out);
    // The canvas draws on t, so it has to go before t is freed; left to the end of the test it
    // would outlive its surface.
    c.reset();
    SDL_FreeSurface(t);
}
