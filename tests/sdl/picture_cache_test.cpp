// Rasterised pictures kept between runs: read back as they were made, made again when the picture
// changed, and never trusted when the file is not whole or not ours.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <chrono>
#include <cmath>
#include <string>

#include "canvas.h"
#include "picture_cache.h"
#include "picture_loader.h"
#include "picture_sizes.h"
#include "window_app.h"

namespace fs = std::filesystem;

namespace {

// Each test works in a folder of its own process, with one picture, test/p, and a cache path
// beside it. Whether a picture was read or made is told by how far sdl::pictureRasterisations()
// moves, so tests compare it with a count taken just before.
class PictureCache : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("orrowen-picture-cache-" + std::to_string(::getpid()));
        // A folder left by an earlier process with the same id would bring its cached files along.
        // The cache folder itself is not created here: the first write has to do that.
        fs::remove_all(dir);
        fs::create_directories(dir / "pictures" / "test");
        cache = (dir / "cache").string();
        // No subsystem is needed, as surfaces in memory work without a video driver.
        ASSERT_EQ(SDL_Init(0), 0) << SDL_GetError();
        draw("#336699");
    }
    void TearDown() override {
        SDL_Quit();
        eng::pictures::clear();
        fs::remove_all(dir);
    }
    // A 300 x 200 picture whose ink is a rectangle in a margin of nothing, in one colour.
    void draw(const char* fill) {
        // The temporary stream closes at the end of this statement, so the file is whole on disk
        // before its size is registered.
        std::ofstream(dir / "pictures" / "test" / "p.svg")
            << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"300\" height=\"200\"><rect x=\"40\" y=\"30\" width=\"200\" "
               "height=\"120\" fill=\""
            << fill << "\"/></svg>";
        sdl::registerPictureSizes(dir.string());
    }
    // At a scale of 1.5 the 300 x 200 picture is 450 x 300 pixels. Whether this call reads or
    // rasterises depends on what the cache holds at the time.
    sdl::RasterPicture get() { return sdl::rasterisePicture(dir.string(), "test/p", 1.5, 1.5, 1, cache); }
    static std::string pixels(const sdl::RasterPicture& p) {
        if (!p.surface) return "";
        std::string out;
        // Row by row, because the pitch may be wider than the pixels and the padding has no
        // defined content. Four bytes a pixel are assumed.
        for (int y = 0; y < p.surface->h; ++y)
            out.append(static_cast<const char*>(p.surface->pixels) + y * p.surface->pitch, p.surface->w * 4);
        return out;
    }
    // The format is compared too, since equal bytes in another order of channels would be other
    // colours. A failed ASSERT leaves only this helper; the calling test goes on.
    static void expectSame(const sdl::RasterPicture& a, const sdl::RasterPicture& b, const char* what) {
        ASSERT_TRUE(a.surface && b.surface) << what;
        EXPECT_EQ(a.surface->format->format, b.surface->format->format) << what;
        EXPECT_TRUE(pixels(a) == pixels(b)) << what;
        EXPECT_EQ(a.opaque, b.opaque) << what;
        EXPECT_EQ(a.inkX, b.inkX) << what;
        EXPECT_EQ(a.inkY, b.inkY) << what;
        EXPECT_EQ(a.inkW, b.inkW) << what;
        EXPECT_EQ(a.inkH, b.inkH) << what;
    }
    // The first .pic file found, or an empty path if there is none. The order of a folder's
    // entries is unspecified, so this names a particular picture only while a single one is kept.
    // The folder must exist, or the iterator throws.
    fs::path file() const {
        for (auto& e : fs::directory_iterator(cache))
            if (e.path().extension() == ".pic") return e.path();
        return {};
    }

    fs::path dir;
    std::string cache;
};

}  // namespace

TEST_F(PictureCache, APictureMadeOnceIsReadBackAsItWasMade) {
    long before = sdl::pictureRasterisations();
    sdl::RasterPicture made = get();
    EXPECT_EQ(sdl::pictureRasterisations(), before + 1);
    ASSERT_FALSE(file().empty()) << "kept";
    // The ink is given in the picture's own units, not in pixels: the rectangle starts at 40
    // there, which is pixel 60 at this scale.
    EXPECT_EQ(made.inkX, 40) << "cut to its ink";
    sdl::RasterPicture read = get();
    EXPECT_EQ(sdl::pictureRasterisations(), before + 1) << "read back, not rasterised";
    expectSame(read, made, "read back");

    // Another size is another file; an edited picture is made afresh.
    sdl::rasterisePicture(dir.string(), "test/p", 2, 2, 1, cache);
    EXPECT_EQ(sdl::pictureRasterisations(), before + 2);
    // Name and size stay the same and only the SVG's content differs, so the cache has to notice
    // the change from the content.
    draw("#993366");
    sdl::RasterPicture edited = get();
    EXPECT_EQ(sdl::pictureRasterisations(), before + 3);
    EXPECT_FALSE(pixels(edited) == pixels(made)) << "the new colour, not the kept one";
}

// The compositor takes a picture read back from the disk as its own memory, made premultiplied where
// it lies: it must come out as the same picture made from a fresh rasterisation, see-through edges
// and all, and an older file in SDL_image's order of channels must still be read.
TEST_F(PictureCache, APictureReadBackIsTheCompositorsWithoutACopy) {
    std::ofstream(dir / "pictures" / "test" / "p.svg")
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"300\" height=\"200\"><circle cx=\"150\" cy=\"100\" r=\"70\" "
           "fill=\"#c05030\" fill-opacity=\"0.6\"/><rect x=\"120\" y=\"80\" width=\"60\" height=\"40\" fill=\"#203040\"/></svg>";
    sdl::registerPictureSizes(dir.string());
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(target);
    auto canvas = sdl::surfaceCanvas(target, 1);
    sdl::RasterPicture made = get();
    ASSERT_TRUE(made.surface);
    EXPECT_FALSE(made.memory) << "rasterised, not read back";
    auto fresh = canvas->upload(made.surface);
    ASSERT_TRUE(fresh && fresh->pixels);
    size_t seeThrough = 0;
    // Alpha is the top byte. Only values from 1 to 254 count, as premultiplying leaves opaque
    // colours unchanged. At 1.5 the circle has a radius of 105 pixels, about 34,600 in area, less
    // 5,400 under the opaque rectangle, so the limit of 1000 is passed by far.
    for (uint32_t px : *fresh->pixels) seeThrough += (px >> 24) != 0 && (px >> 24) != 255;
    ASSERT_GT(seeThrough, 1000u) << "the fixture has half-covered pixels to premultiply";

    sdl::RasterPicture read = get();
    ASSERT_TRUE(read.surface && read.memory);
    // Noted before the move, so that the image's address can be compared with it afterwards: equal
    // pixels alone would not show that nothing was copied.
    const uint32_t* memory = read.memory->data();
    auto taken = canvas->uploadTakingMemory(read.surface, std::move(read.memory));
    ASSERT_TRUE(taken && taken->pixels);
    EXPECT_EQ(taken->pixels->data(), memory) << "taken, not copied";
    EXPECT_TRUE(*taken->pixels == *fresh->pixels);
    EXPECT_EQ(taken->opaque, fresh->opaque);
    EXPECT_EQ(taken->w, fresh->w);
    EXPECT_EQ(taken->h, fresh->h);

    // A file written before the pictures were kept in the compositor's order of channels: read
    // and converted, and written again in that order, once.
    std::string svgBytes;
    {
        // The exact bytes are needed, because the cache is given the SVG's content to tell whose
        // picture a file holds.
        std::ifstream in(dir / "pictures" / "test" / "p.svg", std::ios::binary);
        svgBytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    SDL_Surface* older = SDL_ConvertSurfaceFormat(made.surface, SDL_PIXELFORMAT_RGBA32, 0);
    ASSERT_TRUE(older);
    // The cache wants the ink in pixels, while inkX and inkY are in the picture's units: 80
    // becomes 120. The width and height come from the surface, which is already scaled and cut to
    // the ink.
    const SDL_Rect ink{static_cast<int>(std::lround(made.inkX * 1.5)), static_cast<int>(std::lround(made.inkY * 1.5)), older->w,
                       older->h};
    // 450 x 300 is the whole picture at this scale, not the cut surface. With the same SVG and
    // size as get() uses, the next get() finds this file.
    sdl::writeCachedPicture(cache, svgBytes, 450, 300, older, ink, made.opaque);
    SDL_FreeSurface(older);
    const long before = sdl::pictureRasterisations();
    sdl::RasterPicture old = get();
    EXPECT_EQ(sdl::pictureRasterisations(), before) << "read back, not rasterised";
    ASSERT_TRUE(old.surface);
    auto copied = canvas->uploadTakingMemory(old.surface, std::move(old.memory));
    ASSERT_TRUE(copied && copied->pixels);
    EXPECT_TRUE(*copied->pixels == *fresh->pixels) << "an older file, converted";
    // This one is not handed to the canvas, so its pixels are still as read and can be compared
    // with the rasterised ones directly.
    sdl::RasterPicture again = get();
    EXPECT_EQ(sdl::pictureRasterisations(), before);
    ASSERT_TRUE(again.surface && again.memory);
    EXPECT_EQ(again.surface->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888)) << "written again in ARGB order";
    EXPECT_TRUE(pixels(again) == pixels(made));

    // The images go back to the canvas before it is destroyed, and the canvas goes before the
    // surface it draws on.
    canvas->release(*fresh), canvas->release(*taken), canvas->release(*copied);
    canvas.reset();
    SDL_FreeSurface(target);
}

TEST_F(PictureCache, AFileNotWholeOrNotOursIsMadeAgainAndWrittenOver) {
    const sdl::RasterPicture made = get();
    const fs::path kept = file();
    std::string whole;
    {
        std::ifstream in(kept, std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(whole.size(), 100u);
    // The header: magic 8, three 64-bit words of the SVG, W, H, the ink (x, y, w, h), format,
    // opaque, then the length of what follows.
    constexpr size_t kInkW = 8 + 24 + 8 + 8, kPacked = 8 + 24 + 8 + 16 + 8;
    // With these offsets the ink's width starts at byte 48 and the packed length at 64, so the
    // header ends at 72. On a little-endian machine, 0x7F in the width's top byte makes it over
    // two thousand million, and 1 in the sixth byte of the length adds 2^40. The flipped byte lies
    // 20 from the end, in the packed data, and the XOR always changes it.
    struct Case {
        const char* what;
        std::function<std::string(std::string)> spoil;
    } cases[] = {
        {"empty", [](std::string) { return std::string(); }},
        {"only its header", [](std::string s) { return s.substr(0, kPacked + 8); }},
        {"cut short", [](std::string s) { return s.substr(0, s.size() / 2); }},
        {"more after it", [](std::string s) { return s + "more"; }},
        {"another magic", [](std::string s) { return s.replace(0, 4, "ABCD"); }},
        {"a byte of the pixels changed", [](std::string s) { return s.replace(s.size() - 20, 1, 1, static_cast<char>(s[s.size() - 20] ^ 0x5A)); }},
        {"ink wider than the picture", [](std::string s) { return s.replace(kInkW + 3, 1, 1, '\x7F'); }},
        {"a length beyond the file", [](std::string s) { return s.replace(kPacked + 5, 1, 1, '\x01'); }},
        {"garbage", [](std::string s) { return std::string(s.size(), '\x17'); }},
    };
    // Each case spoils the whole file afresh, so none builds on the one before. The inner block
    // closes the stream before get() opens the file. The first get() must reject it and rasterise;
    // the second must not, which shows that the good file was written back.
    for (auto& c : cases) {
        {
            std::ofstream out(kept, std::ios::binary | std::ios::trunc);
            out << c.spoil(whole);
        }
        long before = sdl::pictureRasterisations();
        expectSame(get(), made, c.what);
        EXPECT_EQ(sdl::pictureRasterisations(), before + 1) << c.what << ": made again";
        expectSame(get(), made, c.what);
        EXPECT_EQ(sdl::pictureRasterisations(), before + 1) << c.what << ": written over, then read back";
    }
}

TEST_F(PictureCache, AFolderThatCannotBeWrittenOnlyCostsTheRasterising) {
    // A plain file takes the folder's name, so the folder can't be created and nothing is kept.
    // Both calls then rasterise, hence the count of 2.
    std::ofstream(cache) << "a file where the folder would be";
    long before = sdl::pictureRasterisations();
    sdl::RasterPicture a = get();
    sdl::RasterPicture b = get();
    EXPECT_EQ(sdl::pictureRasterisations(), before + 2);
    expectSame(a, b, "drawn all the same");
}

TEST_F(PictureCache, PastItsSizeTheLeastRecentlyUsedGo) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    for (int k = 0; k < 64 * 64; ++k) static_cast<uint32_t*>(s->pixels)[k] = 0x9E3779B9u * (k + 1);  // packs badly
    const SDL_Rect all{0, 0, 64, 64};
    auto svg = [](int k) { return "<svg>" + std::to_string(k) + "</svg>"; };
    // Each picture is 16,384 bytes before packing, with 4,096 allowed for header and packing. The
    // room is 61,440: three fit, but four need about 65,536, so the fourth write must push out
    // one. Pixels that packed well would let all four fit.
    const uint64_t room = 3 * (64 * 64 * 4 + 4096);  // three of them
    // Written an hour apart, the first the longest ago.
    std::set<fs::path> seen;
    // Files written within moments could have equal times, so each new one is dated back by hand:
    // 10, 9 and 8 hours ago. The set tells which file is the new one.
    for (int k = 0; k < 3; ++k) {
        sdl::writeCachedPicture(cache, svg(k), 64, 64, s, all, false, room);
        for (auto& e : fs::directory_iterator(cache))
            if (seen.insert(e.path()).second) fs::last_write_time(e.path(), fs::file_time_type::clock::now() - std::chrono::hours(10 - k));
    }
    ASSERT_EQ(seen.size(), 3u);
    // Asking has an effect: a successful read marks the picture as just used. The surface it
    // returns belongs to the caller.
    auto kept = [&](int k) {
        auto p = sdl::readCachedPicture(cache, svg(k), 64, 64);
        if (p) SDL_FreeSurface(p->surface);
        return p.has_value();
    };
    ASSERT_TRUE(kept(0));  // read now: the most recently used
    // Picture 0 has just been read, so the oldest is now 1, at 9 hours, ahead of 2 at 8. Without
    // that read, 0 would be the one to go.
    sdl::writeCachedPicture(cache, svg(3), 64, 64, s, all, false, room);
    EXPECT_TRUE(kept(0));
    EXPECT_FALSE(kept(1)) << "the least recently used went";
    EXPECT_TRUE(kept(2));
    EXPECT_TRUE(kept(3));
    SDL_FreeSurface(s);
}
