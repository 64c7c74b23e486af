// Drawing only what changed since the last frame must show what drawing the whole frame shows:
// the game played on the virtual clock, each frame drawn twice at a window of another shape than
// the stage (bars at its sides, pictures stretched), once only where it changed and once whole
// (composing too what opaque pictures cover, which the first leaves out), through the boot and
// title, creation, chapter one's card, lines typed and answered, fades to night and back, shakes,
// background changes and the shop with its page flip.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <random>

#include "canvas.h"
#include "damage.h"
#include "game/game_fixture.h"
#include "painter.h"
#include "soft_canvas.h"
#include "text.h"
#include "window_app.h"
#include "x_screen.h"

namespace {

class DamageTracking : public game::testing::GameFixture {
protected:
    static constexpr int W = 960, H = 600;

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        ASSERT_EQ(TTF_Init(), 0);
        GameFixture::SetUp();
        face = sdl::findFont(sdl::fontFamily(), false);
        for (auto& s : surfaces) s = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGB888);
    }
    // Two canvases of a kind: our compositor on surfaces, or the GPU canvas on OpenGL in two
    // hidden windows (under X only); false when there is none here. Or, under X, our compositor
    // in a shown window, only what changed put on the screen, against the whole frame composed
    // on a surface: what the X server shows is read back.
    enum Kind { Surfaces, OpenGL, Window };
    bool open(Kind kind) {
        const bool gpu = kind == OpenGL;
        for (int k = 0; k < 2; ++k) {
            if (kind == Window && k == 0) {
                if (std::string(SDL_GetCurrentVideoDriver()) != "x11") return false;
                windows[0] = SDL_CreateWindow("damage", 0, 0, W, H, SDL_WINDOW_SHOWN);
                if (!windows[0]) return false;
                SDL_Event e;  // mapped and drawn on from now on
                while (SDL_WaitEventTimeout(&e, 10000))
                    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) break;
                canvases[0] = sdl::windowCanvas(windows[0], 3);
            } else if (gpu) {
                if (std::string(SDL_GetCurrentVideoDriver()) == "dummy") return false;
                SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
                windows[k] = SDL_CreateWindow("damage", 0, 0, W, H, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
                renderers[k] = windows[k] ? SDL_CreateRenderer(windows[k], -1, SDL_RENDERER_ACCELERATED) : nullptr;
                if (!renderers[k]) return false;
                canvases[k] = sdl::rendererCanvas(renderers[k]);
            } else {
                canvases[k] = sdl::surfaceCanvas(surfaces[k], 3, /*shortcuts=*/k == 0);
            }
            if (!canvases[k]) return false;
            glyphs[k] = std::make_unique<sdl::GlyphCache>(*canvases[k], face.value_or(sdl::FontFace{}), std::nullopt);
            painters[k] = std::make_unique<sdl::Painter>(*canvases[k], ORROWEN_SOURCE_ASSETS, *glyphs[k]);
            painters[k]->setWaitForPictures(true);  // what a frame shows must not depend on a thread's speed
        }
        gpu_ = gpu;
        shown_ = kind == Window;
        return true;
    }
    void TearDown() override {
        for (int k = 0; k < 2; ++k) {
            painters[k].reset(), glyphs[k].reset(), canvases[k].reset();
            if (renderers[k]) SDL_DestroyRenderer(renderers[k]);
            if (windows[k]) SDL_DestroyWindow(windows[k]);
        }
        for (auto* s : surfaces) SDL_FreeSurface(s);
        root.reset();
        TTF_Quit();
        SDL_Quit();
    }

    // Frames at 60 a second for this long, the pointer now and then somewhere else.
    void play(double seconds) {
        for (int f = 0; f < seconds * 60; ++f) {
            if (rng() % 20 == 0) stage.pointerMove(rng() % 1150, rng() % 900);
            stage.advance(1000.0 / 60);
            frame();
        }
    }
    void frame() {
        painters[0]->draw(stage, 0);
        canvases[0]->present();
        canvases[1]->redrawAll();
        painters[1]->draw(stage, 0);
        canvases[1]->present();
        ++frames;
        // Reading a frame back from OpenGL or the X server costs more than drawing it: every fifth
        // is looked at (a pixel left stale stays so until it is drawn again).
        if ((gpu_ || shown_) && frames % 5) return;
        if (gpu_)
            for (int k = 0; k < 2; ++k) canvases[k]->read(surfaces[k]);
        if (shown_) readScreen();
        // The byte above red means nothing on screen.
        for (int y = 0; y < H && !firstDiffering; ++y)
            if (std::memcmp(row(0, y), row(1, y), W * 4) != 0) {
                int x = 0;
                while (x < W && (row(0, y)[x] & 0xFFFFFF) == (row(1, y)[x] & 0xFFFFFF)) ++x;
                if (x == W) continue;
                firstDiffering = frames;
                where = "frame " + std::to_string(frames) + " at " + root->currentLabel() + " line " +
                        std::to_string(root->i) + ", pixel " + std::to_string(x) + "," + std::to_string(y);
            }
    }
    const uint32_t* row(int k, int y) const {
        return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surfaces[k]->pixels) + y * surfaces[k]->pitch);
    }
    void stretch();
    // What the window shows, as the X server has it, into the first surface. The game reads the
    // server's events between frames; so does this.
    void readScreen() {
        SDL_PumpEvents();
        ASSERT_TRUE(readWindowFromServer(windows[0], surfaces[0]));
    }
    // The next line, once the story takes the space bar, after a player's pause.
    void nextLine() {
        for (int k = 0; k < 1200 && !waitingForInput(); ++k) play(1.0 / 60);
        play((rng() % 40) / 60.0);
        space();
    }

    std::mt19937 rng{29};
    std::optional<sdl::FontFace> face;
    SDL_Surface* surfaces[2]{};
    std::unique_ptr<sdl::Canvas> canvases[2];
    std::unique_ptr<sdl::GlyphCache> glyphs[2];
    std::unique_ptr<sdl::Painter> painters[2];
    SDL_Window* windows[2]{};
    SDL_Renderer* renderers[2]{};
    bool gpu_ = false, shown_ = false;
    int frames = 0, firstDiffering = 0;
    std::string where;
};

}  // namespace

TEST_F(DamageTracking, DrawsWhatAWholeFrameDraws) {
    ASSERT_TRUE(open(Surfaces));
    stretch();
}

// The GPU canvas (its frame in a texture, drawn again under clip rectangles), where OpenGL is
// had: under X (CTest's group_opacity_opengl entry runs it).
TEST_F(DamageTracking, DrawsWhatAWholeFrameDrawsOnOpenGL) {
    if (!open(OpenGL)) GTEST_SKIP() << "no OpenGL here";
    stretch();
}

// In a window on the screen, as the player sees it: under X (the same CTest entry), where the frame
// is in memory shared with the server and shown without waiting for it.
TEST_F(DamageTracking, ShowsWhatAWholeFrameDrawsInAWindow) {
    if (!open(Window)) GTEST_SKIP() << "no X here";
    EXPECT_STREQ(canvases[0]->name(), "orrowen-software-xshm");
    stretch();
    EXPECT_STREQ(canvases[0]->name(), "orrowen-software-xshm") << "it gave way to SDL's window surface";
}

// The seeded stretch of play, each frame drawn both ways.
void DamageTracking::stretch() {
    play(1);
    wait(14);  // the logo and the opening, undrawn
    play(0.5);
    click("tiao_btn");
    play(3.5);  // the title menu slides in
    click("start_btn");
    play(2);
    click("bz_mc");
    click("sr_txt");
    stage.textInput("小明");
    play(0.3);
    click("qr_btn");
    play(1);
    click("qrk_mc.qr_btn");
    play(7.5);  // chapter one's card, and the first line
    ASSERT_EQ(root->currentLabel(), game::kPlay);
    for (int k = 0; k < 6; ++k) nextLine();
    root->抖动效果(*root->obj("dhk_mc"), 6);
    play(0.8);
    root->天黑(1);
    play(1.2);
    root->背景CG("公司走廊");
    play(1.2);
    root->天亮(1);
    nextLine();
    play(1.2);
    // The shop, as chapter one's script opens it, a page on and back, and out.
    root->i = 211;
    root->第一流程();
    play(1.5);
    ASSERT_TRUE(root->obj("gmk_mc") && root->obj("gmk_mc")->visible);
    click("gmk_mc.you_btn");
    play(1.2);
    click("gmk_mc.zuo_btn");
    play(1.2);
    click("gmk_mc.lk_btn");
    play(1.5);
    EXPECT_EQ(firstDiffering, 0) << where;
    EXPECT_GT(frames, 1000);
}

TEST(Damage, WhatEitherFrameDrewAloneOrInAnotherOrder) {
    using sdl::Drawn;
    using sdl::Rect;
    const Drawn bg{1, {0, 0, 100, 100}}, a{2, {10, 10, 30, 30}}, b{3, {20, 20, 40, 40}}, c{4, {60, 60, 70, 70}};
    const Drawn aMoved{5, {12, 10, 32, 30}};
    struct Case {
        const char* what;
        std::vector<Drawn> before, after;
        std::vector<Rect> want;
    } cases[] = {
        {"nothing changed", {bg, a, c}, {bg, a, c}, {}},
        {"one added", {bg, a}, {bg, a, c}, {c.r}},
        {"one gone", {bg, a, c}, {bg, a}, {c.r}},
        {"one moved: where it was and where it is, joined as they overlap", {bg, a, c}, {bg, aMoved, c}, {{10, 10, 32, 30}}},
        {"two overlapping swapped", {bg, a, b, c}, {bg, b, a, c}, {a.r}},
        {"two apart changed", {bg, a, c}, {bg, c}, {a.r}},
        {"the same thing twice, once gone", {bg, c, c}, {bg, c}, {c.r}},
        {"the same thing twice, another moved from between them to after both", {bg, c, a, c}, {bg, c, c, a}, {a.r}},
    };
    for (auto& k : cases) {
        auto got = sdl::damageBetween(k.before, k.after);
        std::vector<std::array<int, 4>> g, w;
        for (auto& r : got) g.push_back({r.x0, r.y0, r.x1, r.y1});
        for (auto& r : k.want) w.push_back({r.x0, r.y0, r.x1, r.y1});
        std::sort(g.begin(), g.end()), std::sort(w.begin(), w.end());
        EXPECT_EQ(g, w) << k.what;
    }
    // However many rectangles come, they never overlap (a pixel composed twice would be blended twice).
    std::mt19937 rng(7);
    std::vector<Rect> many;
    for (int k = 0; k < 200; ++k) {
        int x = rng() % 900, y = rng() % 500;
        many.push_back({x, y, x + 1 + int(rng() % 120), y + 1 + int(rng() % 60)});
    }
    // Strips that meet along a whole side (a band of the box's rows, four at a time) come out as
    // one rectangle, and nothing that only touches them is joined to them.
    const std::vector<Rect> strips = {{10, 40, 90, 44}, {10, 44, 90, 48}, {10, 48, 90, 52}, {90, 40, 95, 52}, {10, 52, 50, 60}};
    auto joined = sdl::disjoint(strips);
    std::vector<std::array<int, 4>> j;
    for (auto& r : joined) j.push_back({r.x0, r.y0, r.x1, r.y1});
    std::sort(j.begin(), j.end());
    EXPECT_EQ(j, (std::vector<std::array<int, 4>>{{10, 40, 95, 52}, {10, 52, 50, 60}}));

    auto out = sdl::disjoint(many);
    EXPECT_LE(out.size(), 24u);
    for (size_t i = 0; i < out.size(); ++i)
        for (size_t j = i + 1; j < out.size(); ++j) EXPECT_FALSE(out[i].overlaps(out[j]));
    for (auto& r : many)
        EXPECT_TRUE(std::any_of(out.begin(), out.end(), [&](const Rect& o) { return r.cut(o).area() == r.area(); }))
            << "each is inside one";
}
