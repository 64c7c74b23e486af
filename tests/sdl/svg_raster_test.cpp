// Large pictures are rasterised in strips on several threads: the result must be the picture
// rasterised in one piece, whatever the picture's own viewBox and however it is stretched.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <cmath>
#include <thread>
#include <vector>
#include <filesystem>
#include <fstream>
#include <string>

#include "picture_loader.h"
#include "strip_pool.h"
#include "svg_raster.h"

namespace {

// Horizontal bands every 23 units and a disc over them, so that every strip border cuts edges.
std::string picture(const std::string& rootAttrs) {
    std::string bands;
    for (int y = 50; y < 650; y += 23)
        bands += "<rect x=\"100\" y=\"" + std::to_string(y) + "\" width=\"800\" height=\"11.5\" fill=\"#20" +
                 std::to_string(40 + y / 10) + "80\"/>";
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" " + rootAttrs + "><rect x=\"0\" y=\"0\" width=\"1000\" height=\"700\" fill=\"#f0c060\"/>" +
           bands + "<circle cx=\"500\" cy=\"350\" r=\"260\" fill=\"#fff\" fill-opacity=\"0.6\"/></svg>";
}

SDL_Surface* inOnePiece(const std::string& svg, int W, int H) {
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, W, H);
    SDL_RWclose(rw);
    SDL_Surface* rgba = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (s) SDL_FreeSurface(s);
    return rgba;
}

}  // namespace

TEST(SvgRaster, StripsMakeTheSamePictureAsOnePiece) {
    struct Case {
        const char* what;
        std::string root;  // the file's own root attributes
        double w, h;       // its declared size
        int W, H;          // pixels asked for
        std::string same;  // root attributes that rasterise the same in one piece
    } cases[] = {
        {"own viewBox from an offset", "width=\"800\" height=\"600\" viewBox=\"100 50 800 600\"", 800, 600, 1000, 900,
         "width=\"1000\" height=\"900\" viewBox=\"100 50 800 600\" preserveAspectRatio=\"none\""},
        {"no viewBox", "width=\"1000\" height=\"700\"", 1000, 700, 1670, 840,
         "width=\"1670\" height=\"840\" viewBox=\"0 0 1000 700\" preserveAspectRatio=\"none\""},
    };
    for (auto& c : cases) {
        sdl::SvgRaster raster = sdl::rasteriseSvg(picture(c.root), c.w, c.h, c.W, c.H);
        SDL_Surface* strips = raster.surface;
        SDL_Surface* whole = inOnePiece(picture(c.same), c.W, c.H);
        ASSERT_TRUE(strips && whole) << c.what << ": " << raster.error << IMG_GetError();
        ASSERT_EQ(strips->w, c.W);
        ASSERT_EQ(strips->h, c.H);
        SDL_Surface* a = SDL_ConvertSurfaceFormat(strips, SDL_PIXELFORMAT_RGBA32, 0);
        long sum = 0, worst = 0;
        for (int y = 0; y < c.H; ++y)
            for (int x = 0; x < c.W * 4; ++x) {
                int e = std::abs(static_cast<uint8_t*>(a->pixels)[y * a->pitch + x] -
                                 static_cast<uint8_t*>(whole->pixels)[y * whole->pitch + x]);
                sum += e;
                worst = std::max<long>(worst, e);
            }
        // Edges may be smoothed a shade differently where a strip begins; nothing more.
        EXPECT_LT(static_cast<double>(sum) / (c.W * c.H * 4), 0.3) << c.what;
        EXPECT_LE(worst, 64) << c.what;
        SDL_FreeSurface(a);
        SDL_FreeSurface(strips);
        SDL_FreeSurface(whole);
    }
}

// Why a picture cannot be drawn comes back with it, from the strip threads too (SDL keeps its
// error text per thread: read on the thread that asked, a strip's error would be empty).
TEST(SvgRaster, WhyAPictureCannotBeDrawnComesBackFromWhicheverThreadRasterisedIt) {
    struct Case {
        const char* what;
        int W, H;
    } cases[] = {{"in one piece", 100, 70}, {"in strips", 1000, 700}};
    for (auto& c : cases) {
        sdl::SvgRaster r = sdl::rasteriseSvg("this is not a picture", 1000, 700, c.W, c.H);
        EXPECT_EQ(r.surface, nullptr) << c.what;
        EXPECT_FALSE(r.error.empty()) << c.what;
        if (r.surface) SDL_FreeSurface(r.surface);
    }
}

// The strip threads are made once and reused: many pictures, and two asking at once, each get
// every strip run exactly once.
TEST(SvgRaster, TheStripPoolRunsEveryStripOnceForCallersAtOnce) {
    sdl::StripPool pool(3);
    std::vector<std::atomic<int>> runs(2 * 50 * 7);
    auto ask = [&](int caller) {
        for (int picture = 0; picture < 50; ++picture)
            pool.run(7, [&](int k) { ++runs[(caller * 50 + picture) * 7 + k]; });
    };
    std::thread other(ask, 1);
    ask(0);
    other.join();
    for (size_t k = 0; k < runs.size(); ++k) ASSERT_EQ(runs[k], 1) << k;
}

namespace {

// A picture file cut short and one that is no SVG at all are both told as "not a readable SVG",
// and neither is drawn.
TEST(SvgRaster, ACutOrGarbledFileIsToldAsNotAReadableSvg) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("orrowen-svg-" + std::to_string(::getpid()));
    fs::create_directories(dir / "pictures/test");
    std::string whole = picture("width=\"1000\" height=\"700\"");
    const std::pair<const char*, std::string> files[] = {
        {"cut", whole.substr(0, whole.size() / 2)},
        {"cut_after_a_tag", whole.substr(0, whole.find("<circle"))},
        {"garbled", "this is not a picture"},
    };
    for (auto& [name, content] : files) std::ofstream(dir / "pictures/test" / (std::string(name) + ".svg"), std::ios::binary) << content;
    ::testing::internal::CaptureStderr();
    for (auto& [name, content] : files) {
        sdl::RasterPicture p = sdl::rasterisePicture(dir.string(), std::string("test/") + name, 1, 1);
        EXPECT_FALSE(p.surface) << name;
    }
    std::string err = ::testing::internal::GetCapturedStderr();
    for (auto& [name, content] : files)
        EXPECT_NE(err.find(std::string("test/") + name + ".svg: not a readable SVG ("), std::string::npos) << err;
    fs::remove_all(dir);
}

}  // namespace

// A request is a picture at a scale: the same picture asked at a new scale (the window changed
// size while the old one was on its way) is taken, and both come back, each at its own scale.
TEST(PictureLoader, APictureAskedAtANewScaleIsANewRequest) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("orrowen-loader-" + std::to_string(::getpid()));
    fs::create_directories(dir / "pictures/test");
    std::ofstream(dir / "pictures/test/p.svg")
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"300\" height=\"200\"><rect width=\"300\" height=\"200\" fill=\"#369\"/></svg>";
    std::mutex m;
    std::condition_variable cv;
    int delivered = 0;
    {
        sdl::PictureLoader loader(dir.string(), {}, [&] {
            std::lock_guard<std::mutex> lock(m);
            ++delivered;
            cv.notify_all();
        });
        EXPECT_TRUE(loader.want("test/p", 1, 1));
        EXPECT_FALSE(loader.want("test/p", 1, 1)) << "the same request again is nothing";
        EXPECT_TRUE(loader.want("test/p", 2, 2)) << "at a new scale it is a new one";
        {
            std::unique_lock<std::mutex> lock(m);
            ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(30), [&] { return delivered == 2; }));
        }
        auto got = loader.takeReady();
        ASSERT_EQ(got.size(), 2u);
        std::sort(got.begin(), got.end(), [](auto& a, auto& b) { return a.sx < b.sx; });
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(got[k].key, "test/p");
            EXPECT_EQ(got[k].sx, k + 1.0);
            ASSERT_TRUE(got[k].surface);
            EXPECT_EQ(got[k].surface->w, 300 * (k + 1));
        }
        EXPECT_TRUE(loader.want("test/p", 2, 2)) << "once taken, it may be asked again";
    }
    fs::remove_all(dir);
}
