// The painter on its own window or surface: when pictures are rasterised again after the window
// changes size, that a picture not ready yet never holds the frame, and which pictures the budget
// lets go.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string_view>

#include "painter.h"
#include "picture_sizes.h"
#include "soft_canvas.h"
#include "stage.h"
#include "text.h"
#include "utf8.h"
#include "window_app.h"

namespace fs = std::filesystem;

namespace {

class PainterTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        dir = fs::temp_directory_path() / ("orrowen-painter-" + std::to_string(::getpid()));
        fs::create_directories(dir / "pictures" / "test");
        eng::pictures::clear();
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        ASSERT_EQ(TTF_Init(), 0);
        face = sdl::findFont(sdl::fontFamily(), false);
        root = std::make_shared<eng::DisplayObject>("root");
        stage.setRoot(root);
    }
    void TearDown() override {
        TTF_Quit();
        SDL_Quit();
        eng::pictures::clear();
        fs::remove_all(dir);
    }
    // A picture of w x h stage pixels filled with one colour.
    void picture(const std::string& name, int w, int h, const char* fill) {
        std::ofstream(dir / "pictures" / "test" / (name + ".svg"))
            << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h << "\"><rect width=\"" << w
            << "\" height=\"" << h << "\" fill=\"" << fill << "\"/></svg>";
        sdl::registerPictureSizes(dir.string());
    }
    eng::Clip* clip(const std::string& name, const std::string& key) {
        auto c = std::make_shared<eng::Clip>(name);
        c->setPicture(1, key);
        return static_cast<eng::Clip*>(root->addChild(c));
    }
    // Until the loader has nothing left to do: it pushes an event as it delivers each picture,
    // after it stops counting it as pending, so a wait woken by that event never misses the last.
    static void settle(sdl::Painter& painter) {
        Uint32 until = SDL_GetTicks() + 30000;
        while (painter.prefetching() && !SDL_TICKS_PASSED(SDL_GetTicks(), until)) {
            SDL_Event e;
            SDL_WaitEventTimeout(&e, std::max(1, static_cast<int>(until - SDL_GetTicks())));
        }
        ASSERT_FALSE(painter.prefetching()) << "the loader still had pictures to do after 30 s";
    }

    fs::path dir;
    std::optional<sdl::FontFace> face;
    eng::Stage stage{1150, 900};
    std::shared_ptr<eng::DisplayObject> root;
};

// The RGB of the pixel at x, y of an RGB888 surface.
uint32_t rgbAt(SDL_Surface* s, int x, int y) {
    return *reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4) & 0xFFFFFF;
}

}  // namespace

TEST_F(PainterTest, RasterisesInTheBackgroundAndAgainOnceANewWindowSizeHoldsStill) {
    picture("p", 300, 200, "#336699");
    SDL_Window* win = SDL_CreateWindow("t", 0, 0, 575, 450, SDL_WINDOW_RESIZABLE);
    SDL_Renderer* r = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_TRUE(win && r) << SDL_GetError();
    {
        auto* c = clip("c", "test/p");
        auto canvas = sdl::rendererCanvas(r);
        sdl::GlyphCache glyphs(*canvas, face.value_or(sdl::FontFace{}), std::nullopt);
        sdl::Painter painter(*canvas, dir.string(), glyphs);
        painter.setSettleTime(150);
        // Whether the last frame shows the picture at stage point 100, 100.
        auto shows = [&] {
            int w = 0, h = 0;
            canvas->outputSize(w, h);
            SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
            EXPECT_TRUE(canvas->read(shot));
            auto* px = static_cast<const uint8_t*>(shot->pixels) + (100 * h / 900) * shot->pitch + (100 * w / 1150) * 4;
            bool blue = px[0] == 0x33 && px[1] == 0x66 && px[2] == 0x99;
            SDL_FreeSurface(shot);
            return blue;
        };

        long start = sdl::pictureRasterisations();
        auto loads = [&] { return sdl::pictureRasterisations() - start; };
        painter.draw(stage, 0);
        EXPECT_TRUE(painter.lacking()) << "a picture new to the stage does not hold the frame";
        EXPECT_FALSE(shows());
        settle(painter);
        EXPECT_EQ(loads(), 1) << "rasterised in the background";
        EXPECT_EQ(painter.refreshDue(), 0) << "the frame is due again once it has come";
        painter.draw(stage, 5);
        EXPECT_FALSE(painter.lacking());
        EXPECT_TRUE(shows());
        EXPECT_LT(painter.refreshDue(), 0);
        painter.draw(stage, 10);
        EXPECT_EQ(loads(), 1) << "cached";

        SDL_SetWindowSize(win, 1150, 900);
        painter.draw(stage, 20);
        EXPECT_EQ(painter.scaleX(), 1.0) << "drawn at the new size straight away";
        EXPECT_EQ(loads(), 1) << "with the old rasterisation while the size may still change";
        EXPECT_TRUE(shows());
        EXPECT_EQ(painter.refreshDue(), 170);
        SDL_SetWindowSize(win, 1000, 900);  // still being dragged
        painter.draw(stage, 100);
        EXPECT_EQ(painter.refreshDue(), 250);
        painter.draw(stage, 200);
        EXPECT_EQ(loads(), 1);
        painter.draw(stage, 260);
        EXPECT_TRUE(shows()) << "the old rasterisation, stretched, until the new one comes";
        settle(painter);
        EXPECT_EQ(loads(), 2) << "rasterised once for the size it settled at";
        painter.draw(stage, 270);
        EXPECT_FALSE(painter.lacking());
        EXPECT_TRUE(shows());
        EXPECT_LT(painter.refreshDue(), 0);
        painter.draw(stage, 400);
        EXPECT_EQ(loads(), 2);

        // A picture asked for ahead is rasterised in the background and drawn from there.
        picture("q", 100, 80, "#c05030");
        painter.prefetch("test/q");
        settle(painter);
        EXPECT_EQ(loads(), 3);
        c->setPicture(1, "test/q");
        painter.draw(stage, 500);
        EXPECT_FALSE(painter.lacking());
        EXPECT_EQ(loads(), 3) << "not rasterised again when first drawn";
        painter.prefetch("test/q");
        EXPECT_FALSE(painter.prefetching()) << "nor when asked for while it is kept";

        // What is hidden now, and a button's other looks, are made ready after a draw.
        picture("r", 40, 40, "#3070c0");
        picture("s", 40, 40, "#3070c0");
        auto* hidden = clip("hidden", "test/r");
        hidden->visible = false;
        auto* b = root->addChild(std::make_shared<eng::Button>("b", 40, 40, "test/q", "test/s"));
        painter.draw(stage, 600);
        settle(painter);
        EXPECT_EQ(loads(), 5);
        hidden->visible = true;
        static_cast<eng::Button*>(b)->state = eng::Button::State::Over;
        painter.draw(stage, 700);
        EXPECT_FALSE(painter.lacking()) << "shown without waiting";
        EXPECT_EQ(loads(), 5);

        // On a fixed clock (screenshots) the drawing thread rasterises what it lacks at once.
        painter.setWaitForPictures(true);
        picture("t", 40, 40, "#30c070");
        clip("t", "test/t");
        painter.draw(stage, 800);
        EXPECT_FALSE(painter.lacking());
        EXPECT_EQ(loads(), 6);
    }
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(win);
}

// A window where the budget holds two full-window pictures, on our compositor (which makes its
// images on the loader's thread): one background stays on the stage while five others come and
// go over it, one after another, each asked for ahead as the game does.
TEST_F(PainterTest, APictureOnTheStageIsNeverLetGoForALaterOne) {
    const char* fills[] = {"#204060", "#602040", "#406020", "#604020", "#206040", "#402060"};
    for (int k = 0; k < 6; ++k) picture("bg" + std::to_string(k), 1150, 900, fills[k]);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 460, 360, 32, SDL_PIXELFORMAT_RGB888);
    {
        auto canvas = sdl::surfaceCanvas(target, 2);
        sdl::GlyphCache glyphs(*canvas, face.value_or(sdl::FontFace{}), std::nullopt);
        sdl::Painter painter(*canvas, dir.string(), glyphs);
        painter.setBudgetFrames(2);
        clip("under", "test/bg0");
        auto* over = clip("over", "");
        over->scaleX = over->scaleY = 0.5;  // the top left quarter: bg0 shows beside it
        long start = sdl::pictureRasterisations();
        painter.draw(stage, 0);
        settle(painter);
        painter.draw(stage, 0);
        ASSERT_EQ(painter.budgetBytes(), 2u * 460 * 360 * 4);
        painter.prefetch("test/bg1");
        for (int k = 1; k <= 5; ++k) {
            std::string now = "test/bg" + std::to_string(k), next = "test/bg" + std::to_string(k + 1);
            settle(painter);
            over->setPicture(1, now);
            if (k < 5) painter.prefetch(next);
            painter.draw(stage, k);
            canvas->present();
            EXPECT_FALSE(painter.lacking()) << now << " was asked for ahead";
            EXPECT_TRUE(painter.kept("test/bg0")) << "on the stage since the start, at " << now;
            EXPECT_TRUE(painter.kept(now));
            if (k < 5) {
                settle(painter);
                painter.draw(stage, k + 0.5);
                EXPECT_TRUE(painter.kept(next)) << "asked for ahead, at " << now;
            }
            EXPECT_EQ(rgbAt(target, 400, 300), std::stoul(fills[0] + 1, nullptr, 16)) << "bg0 drawn, at " << now;
            EXPECT_EQ(rgbAt(target, 50, 50), std::stoul(fills[k] + 1, nullptr, 16)) << now << " drawn";
        }
        EXPECT_FALSE(painter.kept("test/bg1")) << "what left the stage goes beyond the budget";
        EXPECT_FALSE(painter.kept("test/bg2"));
        EXPECT_LE(painter.keptBytes(), painter.budgetBytes() + 460u * 360 * 4);
        EXPECT_EQ(sdl::pictureRasterisations() - start, 6) << "each picture rasterised once, bg0 never again";
    }
    SDL_FreeSurface(target);
}

// Glyphs too are kept to a budget, and never one the last draw asked for.
TEST_F(PainterTest, GlyphsBeyondTheBudgetGoLeastRecentlyDrawnFirst) {
    if (!face) GTEST_SKIP() << "no Chinese font";
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGB888);
    {
        auto canvas = sdl::surfaceCanvas(target, 1);
        sdl::GlyphCache glyphs(*canvas, *face, std::nullopt);
        glyphs.newDraw(0);
        for (char32_t ch : std::u32string_view(U"早上好")) glyphs.get(ch, 40, false);
        size_t three = glyphs.bytes();
        glyphs.newDraw(0);
        EXPECT_EQ(glyphs.size(), 3u) << "all asked for in the last draw";
        glyphs.get(U'早', 40, false);
        glyphs.newDraw(three / 2);
        EXPECT_EQ(glyphs.size(), 1u) << "only the one drawn last is left";
        long before = sdl::glyphRasterisations();
        EXPECT_TRUE(glyphs.get(U'早', 40, false).image);
        EXPECT_EQ(sdl::glyphRasterisations(), before);
        EXPECT_TRUE(glyphs.get(U'好', 40, false).image) << "one let go is rendered again when asked for";
        EXPECT_EQ(sdl::glyphRasterisations(), before + 1);
    }
    SDL_FreeSurface(target);
}

// A field's layout is kept between frames: whatever changes what it shows (its text, its width,
// its weight, its size, the composition typed into it, the window's scale) must lay it out again,
// as a painter that never saw it before would.
TEST_F(PainterTest, ATextFieldDrawsWhatItHoldsNowAfterAnyChange) {
    if (!face) GTEST_SKIP() << "no Chinese font";
    auto field = std::make_shared<eng::TextField>("t", 500, 300, 36, 0xFFFFFFFF);
    field->text = "早上好，今天的天气很好。";
    root->addChild(field);
    struct Step {
        const char* what;
        std::function<void(eng::TextField&)> change;
        int w = 575, h = 450;
    } steps[] = {
        {"first drawn", [](eng::TextField&) {}},
        {"another text of the same length", [](eng::TextField& f) { f.text = "晚上好，明天的天气不好。"; }},
        {"narrower, so it wraps", [](eng::TextField& f) { f.w = 200; }},
        {"bold", [](eng::TextField& f) { f.bold = true; }},
        {"larger", [](eng::TextField& f) { f.size = 44; }},
        {"a composition typed", [](eng::TextField& f) { f.input = true, f.composition = "ni"; }},
        {"the window larger", [](eng::TextField&) {}, 1150, 900},
    };
    auto drawn = [&](sdl::Painter& painter, sdl::Canvas& canvas, int w, int h) {
        painter.draw(stage, 0);
        SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        EXPECT_TRUE(canvas.read(shot));
        std::string px(static_cast<const char*>(shot->pixels), static_cast<size_t>(shot->pitch) * h);
        SDL_FreeSurface(shot);
        return px;
    };
    SDL_Window* win = SDL_CreateWindow("t", 0, 0, 575, 450, SDL_WINDOW_RESIZABLE);
    ASSERT_TRUE(win) << SDL_GetError();
    {
        auto canvas = sdl::windowCanvas(win, 1);
        ASSERT_TRUE(canvas);
        sdl::GlyphCache glyphs(*canvas, *face, std::nullopt);
        sdl::Painter painter(*canvas, dir.string(), glyphs);
        painter.setSettleTime(0);
        for (auto& s : steps) {
            s.change(*field);
            SDL_SetWindowSize(win, s.w, s.h);
            std::string now = drawn(painter, *canvas, s.w, s.h);
            SDL_Surface* fresh = SDL_CreateRGBSurfaceWithFormat(0, s.w, s.h, 32, SDL_PIXELFORMAT_RGB888);
            {
                auto c = sdl::surfaceCanvas(fresh, 1);
                sdl::GlyphCache g(*c, *face, std::nullopt);
                sdl::Painter p(*c, dir.string(), g);
                EXPECT_TRUE(now == drawn(p, *c, s.w, s.h)) << s.what;  // not printed: a frame of pixels
            }
            SDL_FreeSurface(fresh);
        }
    }
    SDL_DestroyWindow(win);
}

// A field keeps its glyphs from frame to frame while the cache lets none go. Off the stage for one
// frame in which many others are drawn, its glyphs are let go: back again, it must not draw what
// it kept of them.
TEST_F(PainterTest, AFieldBackAfterItsGlyphsWereLetGoFindsThemAgain) {
    if (!face) GTEST_SKIP() << "no Chinese font";
    auto field = std::make_shared<eng::TextField>("t", 500, 300, 36, 0xFFFFFFFF);
    field->text = "早上好，今天的天气很好。";
    root->addChild(field);
    auto filler = std::make_shared<eng::TextField>("f", 1150, 900, 36, 0xFFFFFFFF);
    for (char32_t c = 0x4E00; c < 0x4E00 + 1500; ++c) filler->text += eng::utf8::encode(c);  // more than the budget holds
    filler->visible = false;
    root->addChild(filler);
    auto drawn = [&](sdl::Painter& painter, sdl::Canvas& canvas, SDL_Surface* target) {
        painter.draw(stage, 0);
        canvas.flush();
        return std::string(static_cast<const char*>(target->pixels), static_cast<size_t>(target->pitch) * target->h);
    };
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 575, 450, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Surface* fresh = SDL_CreateRGBSurfaceWithFormat(0, 575, 450, 32, SDL_PIXELFORMAT_RGB888);
    {
        auto canvas = sdl::surfaceCanvas(target, 1);
        sdl::GlyphCache glyphs(*canvas, *face, std::nullopt);
        sdl::Painter painter(*canvas, dir.string(), glyphs);
        drawn(painter, *canvas, target);
        field->visible = false, filler->visible = true;
        drawn(painter, *canvas, target);
        field->visible = true, filler->visible = false;
        long before = sdl::glyphRasterisations();
        std::string now = drawn(painter, *canvas, target);
        EXPECT_GT(sdl::glyphRasterisations(), before) << "its glyphs were let go and made again";
        auto c = sdl::surfaceCanvas(fresh, 1);
        sdl::GlyphCache g(*c, *face, std::nullopt);
        sdl::Painter p(*c, dir.string(), g);
        EXPECT_TRUE(now == drawn(p, *c, fresh));  // not printed: a frame of pixels
    }
    SDL_FreeSurface(target);
    SDL_FreeSurface(fresh);
}
