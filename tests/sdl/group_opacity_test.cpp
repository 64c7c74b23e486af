// A see-through object of several parts is faded as one picture on both canvases: inside the
// overlap of a portrait's face and coat at alpha 0.9, the face shows over what is behind the
// portrait, not over its own coat. Run under X (the CTest entry `group_opacity_opengl`) it checks
// the GPU canvas on OpenGL as well.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "canvas.h"
#include "painter.h"
#include "stage.h"
#include "text.h"

namespace {

struct Rgb {
    int r, g, b;
};

// A canvas to draw on and a way to read its frame back.
struct Surface {
    std::string what;
    std::unique_ptr<sdl::Canvas> canvas;
    std::function<void()> close;
};

constexpr int W = 575, H = 450;  // half the stage

Rgb pixel(sdl::Canvas& c, int x, int y) {
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGBA32);
    Rgb got{-1, -1, -1};
    if (c.read(out)) {
        auto* p = static_cast<const uint8_t*>(out->pixels) + y * out->pitch + x * 4;
        got = {p[0], p[1], p[2]};
    }
    SDL_FreeSurface(out);
    return got;
}

}  // namespace

TEST(GroupOpacity, APortraitAtPointNineShowsItselfNotItsOwnPartsBehind) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_EQ(TTF_Init(), 0);
    std::vector<Surface> canvases;
    SDL_Surface* soft = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGB888);
    canvases.push_back({"our compositor", sdl::surfaceCanvas(soft, 3), [] {}});
    // The GPU canvas where there is an X display with OpenGL (llvmpipe will do).
    SDL_Window* win = nullptr;
    if (std::string(SDL_GetCurrentVideoDriver()) != "dummy") {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        win = SDL_CreateWindow("groups", 0, 0, W, H, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        if (SDL_Renderer* r = win ? SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED) : nullptr) {
            canvases.push_back({"OpenGL", sdl::rendererCanvas(r), [r] { SDL_DestroyRenderer(r); }});
        }
    }
    if (canvases.size() == 1) std::printf("no OpenGL here: only our compositor is checked\n");

    eng::Stage stage{1150, 900};
    auto root = std::make_shared<eng::DisplayObject>("root");
    stage.setRoot(root);
    root->addChild(std::make_shared<eng::Shape>("wall", 1150, 900, 0xFFFFFFFF));
    auto* portrait = root->addChild(std::make_shared<eng::DisplayObject>("plnr_mc"));
    portrait->x = 300, portrait->y = 200;
    portrait->alpha = 0.9;
    portrait->addChild(std::make_shared<eng::Shape>("coat", 400, 500, 0x2C3E66FF));
    auto* face = portrait->addChild(std::make_shared<eng::Shape>("face", 200, 200, 0xFFE3CFFF));
    face->x = 100, face->y = 50;
    // A part alone is faded as before.
    auto* lone = root->addChild(std::make_shared<eng::DisplayObject>("dz_mc"));
    lone->x = 800, lone->y = 200, lone->alpha = 0.5;
    lone->addChild(std::make_shared<eng::Shape>("plate", 200, 200, 0x000000FF));

    auto mix = [](Rgb a, Rgb b, double k) {
        return Rgb{int(std::lround(a.r * k + b.r * (1 - k))), int(std::lround(a.g * k + b.g * (1 - k))),
                   int(std::lround(a.b * k + b.b * (1 - k)))};
    };
    const Rgb white{255, 255, 255}, skin{0xFF, 0xE3, 0xCF}, navy{0x2C, 0x3E, 0x66}, black{0, 0, 0};
    struct Probe {
        const char* what;
        double x, y;  // stage
        Rgb want;
    } probes[] = {
        {"face over coat: the face over the wall behind", 500, 350, mix(skin, white, 0.9)},
        {"coat alone", 350, 650, mix(navy, white, 0.9)},
        {"a part alone, at its own alpha", 900, 300, mix(black, white, 0.5)},
        {"beside the portrait", 100, 100, white},
    };
    for (auto& c : canvases) {
        SCOPED_TRACE(c.what);
        {
            sdl::GlyphCache glyphs(*c.canvas, sdl::FontFace{}, std::nullopt);
            sdl::Painter painter(*c.canvas, "/nonexistent", glyphs);
            EXPECT_TRUE(c.canvas->groups());
            painter.draw(stage, 0);
            c.canvas->flush();
            for (auto& p : probes) {
                Rgb got = pixel(*c.canvas, int(p.x / 2), int(p.y / 2));
                EXPECT_NEAR(got.r, p.want.r, 3) << p.what;
                EXPECT_NEAR(got.g, p.want.g, 3) << p.what;
                EXPECT_NEAR(got.b, p.want.b, 3) << p.what;
            }
        }
        c.canvas.reset();
        c.close();
    }
    if (win) SDL_DestroyWindow(win);
    SDL_FreeSurface(soft);
    TTF_Quit();
    SDL_Quit();
}
