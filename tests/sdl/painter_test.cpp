// The painter on its own window: when pictures are rasterised again after the window changes size.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "painter.h"
#include "picture_sizes.h"
#include "stage.h"
#include "text.h"
#include "window_app.h"

namespace fs = std::filesystem;

TEST(Painter, RasterisesAgainOnceANewWindowSizeHoldsStill) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    fs::path dir = fs::temp_directory_path() / ("orrowen-painter-" + std::to_string(::getpid()));
    fs::create_directories(dir / "pictures" / "test");
    std::ofstream(dir / "pictures" / "test" / "p.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="200"><rect width="300" height="200" fill="#336699"/></svg>)";
    eng::pictures::clear();
    sdl::registerPictureSizes(dir.string());

    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_EQ(TTF_Init(), 0);
    auto face = sdl::findFont(sdl::fontFamily(), false);
    SDL_Window* win = SDL_CreateWindow("t", 0, 0, 575, 450, SDL_WINDOW_RESIZABLE);
    SDL_Renderer* r = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_TRUE(win && r) << SDL_GetError();
    {
        eng::Stage stage(1150, 900);
        auto root = std::make_shared<eng::DisplayObject>("root");
        auto c = std::make_shared<eng::Clip>("c");
        c->setPicture(1, "test/p");
        root->addChild(c);
        stage.setRoot(root);
        auto canvas = sdl::rendererCanvas(r);
        sdl::GlyphCache glyphs(*canvas, face.value_or(sdl::FontFace{}), std::nullopt);
        sdl::Painter painter(*canvas, dir.string(), glyphs);
        painter.setSettleTime(150);

        long start = sdl::pictureRasterisations();
        auto loads = [&] { return sdl::pictureRasterisations() - start; };
        painter.draw(stage, 0);
        EXPECT_EQ(loads(), 1) << "the first size at once";
        painter.draw(stage, 10);
        EXPECT_EQ(loads(), 1) << "cached";

        SDL_SetWindowSize(win, 1150, 900);
        painter.draw(stage, 20);
        EXPECT_EQ(painter.scaleX(), 1.0) << "drawn at the new size straight away";
        EXPECT_EQ(loads(), 1) << "with the old rasterisation while the size may still change";
        EXPECT_EQ(painter.refreshDue(), 170);
        SDL_SetWindowSize(win, 1000, 900);  // still being dragged
        painter.draw(stage, 100);
        EXPECT_EQ(painter.refreshDue(), 250);
        painter.draw(stage, 200);
        EXPECT_EQ(loads(), 1);
        painter.draw(stage, 260);
        EXPECT_EQ(loads(), 2) << "rasterised once for the size it settled at";
        EXPECT_LT(painter.refreshDue(), 0);
        painter.draw(stage, 400);
        EXPECT_EQ(loads(), 2);

        // A picture asked for ahead is rasterised in the background and drawn from there.
        std::ofstream(dir / "pictures" / "test" / "q.svg")
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="80"><circle cx="50" cy="40" r="30" fill="#c05030"/></svg>)";
        painter.prefetch("test/q");
        for (int k = 0; k < 400 && painter.prefetching(); ++k) SDL_Delay(5);
        EXPECT_EQ(loads(), 3);
        c->setPicture(1, "test/q");
        painter.draw(stage, 500);
        EXPECT_EQ(loads(), 3) << "not rasterised again when first drawn";
        painter.prefetch("test/q");
        EXPECT_FALSE(painter.prefetching()) << "nor when asked for while it is kept";

        // What is hidden now, and a button's other looks, are made ready after a draw.
        for (const char* name : {"r", "s"})
            std::ofstream(dir / "pictures" / "test" / (std::string(name) + ".svg"))
                << R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40"><rect width="40" height="40" fill="#3070c0"/></svg>)";
        auto hidden = std::make_shared<eng::Clip>("hidden");
        hidden->setPicture(1, "test/r");
        hidden->visible = false;
        root->addChild(hidden);
        auto* b = root->addChild(std::make_shared<eng::Button>("b", 40, 40, "test/q", "test/s"));
        painter.draw(stage, 600);
        for (int k = 0; k < 400 && painter.prefetching(); ++k) SDL_Delay(5);
        EXPECT_EQ(loads(), 5);
        hidden->visible = true;
        static_cast<eng::Button*>(b)->state = eng::Button::State::Over;
        painter.draw(stage, 700);
        EXPECT_EQ(loads(), 5) << "shown without rasterising";
    }
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(win);
    TTF_Quit();
    SDL_Quit();
    eng::pictures::clear();
    fs::remove_all(dir);
}
