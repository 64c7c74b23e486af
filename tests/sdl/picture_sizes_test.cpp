// Picture sizes read from the SVG files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "picture_sizes.h"
#include "pictures.h"

namespace fs = std::filesystem;
using eng::pictures::svgSize;

// Each row gives svgSize one piece of text and expects either an exact width and height or, for 0,
// 0, an empty result.
TEST(PictureSizes, ReadsTheRootElement) {
    struct Case {
        const char* what;
        const char* svg;
        double w, h;  // 0, 0: no size
    };
    const Case cases[] = {
        {"plain numbers", R"(<svg xmlns="http://www.w3.org/2000/svg" width="1150" height="900"></svg>)", 1150, 900},
        {"px units, single quotes", "<svg width='600px' height = '860px'/>", 600, 860},
        {"prolog and comment before the root",
         "<?xml version=\"1.0\"?>\n<!-- <svg width=\"1\" height=\"1\"> -->\n<svg width=\"20\" height=\"30\">", 20, 30},
        {"attributes whose names end in width/height are not the size",
         R"(<svg stroke-width="3" line-height="9" width="10" height="20">)", 10, 20},
        {"viewBox when width and height are missing", R"(<svg viewBox="0 0 120 40">)", 120, 40},
        {"viewBox with commas fills only the missing one", R"(<svg width="50" viewBox="0,0,120,40">)", 50, 40},
        {"relative units cannot be read", R"(<svg width="100%" height="100%">)", 0, 0},
        {"the root must be an svg element", R"(<svgx width="5" height="5"><rect width="9" height="9"/>)", 0, 0},
        {"a child element's size is not the picture's", R"(<svg viewBox="0 0 7 8"><rect width="9" height="9"/></svg>)", 7, 8},
        {"not an SVG", "garbage", 0, 0},
    };
    for (const auto& c : cases) {
        auto s = svgSize(c.svg);
        // Only w marks a row as having no size, so h goes unchecked there; the continue keeps the
        // empty result from being dereferenced below.
        if (c.w == 0) {
            EXPECT_FALSE(s) << c.what;
            continue;
        }
        ASSERT_TRUE(s) << c.what;
        EXPECT_EQ(s->w, c.w) << c.what;
        EXPECT_EQ(s->h, c.h) << c.what;
    }
}

TEST(PictureSizes, RegistersEveryPictureUnderItsKey) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("orrowen-sizes-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    // The names are UTF-8, hence u8path. The stream is a temporary, so each file is flushed and
    // closed before put returns and registerFolder can read it whole.
    auto put = [&](const std::string& rel, const std::string& body) {
        fs::path p = dir / "pictures" / fs::u8path(rel);
        fs::create_directories(p.parent_path());
        std::ofstream(p) << body;
    };
    put("bg/公司门前.svg", R"(<svg width="1150" height="900"/>)");
    put("portraits/rcpn/开心A.svg", R"(<svg width="600" height="860"/>)");
    put("ui/dialog_plate.svg", R"(<svg viewBox="0 0 1150 194"/>)");
    // The root element starts only after 4 + 20000 + 3 + 1 = 20008 bytes, so reading a short piece
    // from the file's start would miss it.
    put("ui/long_header.svg", "<!--" + std::string(20000, '-') + "-->\n<svg width=\"70\" height=\"30\"/>");
    put("ui/broken.svg", "not a picture");
    // The content is a valid root with a size, so only the file's extension can keep it out.
    put("ui/README.md", R"(<svg width="1" height="1"/>)");

    eng::pictures::clear();
    // Six files are written and four count: broken.svg yields no size and README.md is no .svg.
    // Keys are paths below pictures/ without the extension.
    EXPECT_EQ(eng::pictures::registerFolder(dir.string()), 4);
    EXPECT_EQ(eng::pictures::size("bg/公司门前").w, 1150);
    EXPECT_EQ(eng::pictures::size("portraits/rcpn/开心A").h, 860);
    EXPECT_EQ(eng::pictures::size("ui/dialog_plate").h, 194);
    EXPECT_EQ(eng::pictures::size("ui/long_header").w, 70);
    EXPECT_FALSE(eng::pictures::known("ui/broken"));
    EXPECT_FALSE(eng::pictures::known("ui/README"));
    // A folder that does not exist registers nothing and must not throw.
    EXPECT_EQ(eng::pictures::registerFolder((dir / "nowhere").string()), 0);
    eng::pictures::clear();
    fs::remove_all(dir);
}
