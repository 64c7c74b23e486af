// The game in a window, under SDL's dummy video and audio drivers: what lands in the frame,
// how input reaches the stage, and what the caches save.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include "audio.h"
#include "pictures.h"
#include "stage.h"
#include "stage_view.h"
#include "text.h"
#include "utf8.h"
#include "window_app.h"

namespace fs = std::filesystem;
using namespace eng;

namespace {

// The dummy drivers, unless the run asks for others (Xvfb, a real sound card).
const bool kDrivers = [] {
    // The last argument, 0, leaves a value that is already in the environment alone. As the
    // initialiser of a global, this runs before the tests, so SDL finds the variables set when a
    // run first starts it.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();

struct Rgb {
    int r, g, b;
};

// A PNG read back, addressed by stage coordinates.
struct Frame {
    // Stays null when the file cannot be loaded. The other methods dereference it without a check,
    // so each test asserts f.s before it reads a pixel.
    SDL_Surface* s = nullptr;
    // Must match the size the fixture gives its Stage, or stage points would map to the wrong
    // window pixels.
    double stageW = 1150, stageH = 900;
    explicit Frame(const std::string& path) {
        if (SDL_Surface* raw = IMG_Load(path.c_str())) {
            // RGBA32 names a byte order, not a packed integer, so the bytes in memory are R, G, B,
            // A on any machine. at() relies on that when it reads p[0] to p[2].
            s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(raw);
        }
    }
    // The frame owns the converted surface. The tests build each Frame in place and do not copy
    // it, so the surface is freed once.
    ~Frame() {
        if (s) SDL_FreeSurface(s);
    }
    Rgb at(int px, int py) const {
        // Rows are stepped by pitch, which is in bytes and may include padding, and pixels by 4
        // bytes. There is no bounds check: px and py must lie inside the surface.
        auto* p = static_cast<const Uint8*>(s->pixels) + py * s->pitch + px * 4;
        return {p[0], p[1], p[2]};
    }
    // Window pixel of a stage point: the stage keeps its proportions, centred between bars.
    int wx(double x) const { return static_cast<int>(view().x + x * view().scale); }
    int wy(double y) const { return static_cast<int>(view().y + y * view().scale); }
    // Fitted to the size the screenshot really has, not the one asked for. In the default 800 x
    // 800 window the scale is 800 / 1150, about 0.696, which leaves bars of about 87 pixels above
    // and below; stage point (150, 150) is then read near pixel (104, 191).
    sdl::StageView view() const { return sdl::StageView::fit(s->w, s->h, stageW, stageH); }
    Rgb stage(double x, double y) const { return at(wx(x), wy(y)); }
    // Pixels brighter than a threshold inside a stage rectangle.
    int bright(double x0, double y0, double x1, double y1, int threshold = 160) const {
        // The count is in window pixels, so the same text gives a smaller number in a smaller
        // window. All three channels must pass the threshold, so white text counts while a pure
        // blue or red background does not. The right and bottom edges are left out.
        int n = 0;
        for (int py = wy(y0); py < wy(y1); ++py)
            for (int px = wx(x0); px < wx(x1); ++px) {
                Rgb c = at(px, py);
                if (c.r > threshold && c.g > threshold && c.b > threshold) ++n;
            }
        return n;
    }
};

::testing::AssertionResult near(Rgb a, Rgb b, int tol = 40) {
    // The tolerance holds for each channel on its own and includes its limits: with 40, an
    // expected 128 accepts 88 to 168. That leaves room for blending and rounding at the default,
    // while some callers pass 2 to demand a nearly exact colour.
    if (std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rgb(" << a.r << "," << a.g << "," << a.b << ") is not near rgb(" << b.r
                                         << "," << b.g << "," << b.b << ")";
}

// GoogleTest builds a new fixture for each test, so the stage, the tree and the options start
// fresh. The picture registry, the font family and the glyph count belong to the process and carry
// over unless a test resets or allows for them.
struct Window : ::testing::Test {
    // The process id keeps test processes running side by side apart. Tests within one process
    // share the directory, so it is emptied before and after each of them.
    fs::path dir = fs::temp_directory_path() / ("orrowen-window-" + std::to_string(::getpid()));
    Stage stage{1150, 900};
    std::shared_ptr<DisplayObject> root = std::make_shared<DisplayObject>("root");
    sdl::AppOptions opt;

    void SetUp() override {
        fs::remove_all(dir);
        put("pictures/test/blue.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100"><rect x="0" y="0" width="200" height="100" fill="#0000ff"/></svg>)");
        put("pictures/test/broken.svg", "this is not a picture");
        put("pictures/test/halves.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100"><rect width="100" height="100" fill="#ff0000"/><rect x="100" width="100" height="100" fill="#0000ff"/></svg>)");
        put("pictures/test/green.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"><rect width="100" height="100" fill="#00ff00"/></svg>)");
        put("pictures/test/full.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="1150" height="900"><rect width="1150" height="900" fill="#404040"/><rect y="400" width="1150" height="100" fill="#ffffff"/></svg>)");
        // The registry is emptied before this test's sizes go in, so no key from an earlier test
        // remains. Registration is given only the directory, so the picture files are written
        // before it.
        pictures::clear();
        sdl::registerPictureSizes(dir.string());
        pictures::setSize("test/absent", 200, 100);
        stage.setRoot(root);
        opt.assetDir = dir.string();
        opt.windowWidth = 800;
        opt.windowHeight = 800;
        opt.fixedStep = true;
        // With a path set, the run ends by itself once the shot is taken. A test that clears the
        // path has to schedule stage.quit(), or runIt() would not return.
        opt.screenshotPath = (dir / "shot.png").string();
        opt.screenshotAtMs = 100;
    }
    void TearDown() override {
        pictures::clear();
        fs::remove_all(dir);
    }
    void put(const std::string& rel, const std::string& body) {
        // The names are UTF-8 and some are Chinese, so the path is built with u8path instead of
        // relying on the platform's narrow encoding.
        fs::path p = dir / fs::u8path(rel);
        fs::create_directories(p.parent_path());
        std::ofstream(p) << body;
    }
    template <class T>
    T* add(std::shared_ptr<T> o, double x, double y, DisplayObject* parent = nullptr) {
        // The position is set before the pointer is moved away. Ownership then passes to the
        // parent, or to the root if none is given, and the returned raw pointer is good as long as
        // the object stays in the tree.
        o->x = x, o->y = y;
        return (parent ? parent : root.get())->addChild(std::move(o));
    }
    std::shared_ptr<Clip> clip(const std::string& pic) {
        auto c = std::make_shared<Clip>("c");
        c->setPicture(1, pic);
        return c;
    }
    // A call at a stage time, guarded by nothing.
    void later(double ms, std::function<void()> fn) { stage.clock().at(ms, std::move(fn)); }
    // Whether the window offered to make pictures ready, and to tell how far it is, while it ran;
    // and both are taken back afterwards.
    std::pair<bool, bool> hooksWhileRunning() {
        std::pair<bool, bool> seen{false, false};
        // The hooks are looked at from inside the run, because they exist only while it lasts. The
        // pair holds onPrefetch first and prefetchBacklog second, the order the callers compare
        // against.
        later(50, [&] {
            seen = {static_cast<bool>(stage.onPrefetch), static_cast<bool>(stage.prefetchBacklog)};
            stage.quit();
        });
        EXPECT_EQ(runIt(), 0);
        EXPECT_FALSE(stage.onPrefetch || stage.prefetchBacklog) << "the hooks are taken back";
        return seen;
    }
    int runIt() {
        int exits = 0;
        int code = sdl::run(stage, opt, [&] { ++exits; });
        // EXPECT rather than ASSERT, since ASSERT needs a function that returns void. The exit
        // code goes back to the caller, which asserts on it.
        EXPECT_EQ(exits, 1) << "onExit runs once on a normal exit";
        return code;
    }
};

}  // namespace

TEST_F(Window, DrawsTheTreeScaledToTheWindow) {
    add(std::make_shared<Shape>("red", 100, 100, 0xFF0000FF), 100, 100);
    add(clip("test/blue"), 400, 100);
    // Rotated a quarter turn about its origin: the square hangs to the left of the container.
    auto* turned = add(std::make_shared<DisplayObject>("turned"), 575, 450);
    // A quarter turn takes (x, y) to (-y, x), so the child covers x 475..575 and y 450..550. The
    // probe at (525, 500) is inside it, and (625, 500) is where the square would be without the
    // turn.
    turned->rotation = 90;
    add(std::make_shared<Shape>("green", 100, 100, 0x00FF00FF), 0, 0, turned);
    // Alpha multiplies down the tree.
    auto* faded = add(std::make_shared<DisplayObject>("faded"), 800, 100);
    // The child is fully opaque white, so the half comes from the parent alone: 255 * 0.5 over
    // black gives about 128 in each channel.
    faded->alpha = 0.5;
    add(std::make_shared<Shape>("white", 100, 100, 0xFFFFFFFF), 0, 0, faded);
    // Scale composes: a 50-wide square under scaleX 2 covers 100.
    auto* wide = add(std::make_shared<DisplayObject>("wide"), 900, 300);
    // The square covers x 900..1000. The probe at 990 lies beyond 950, where an unscaled square
    // would end.
    wide->scaleX = 2;
    add(std::make_shared<Shape>("yellow", 50, 50, 0xFFFF00FF), 0, 0, wide);
    auto* hidden = add(std::make_shared<Shape>("hidden", 100, 100, 0xFF0000FF), 100, 300);
    hidden->visible = false;
    auto c = clip("test/blue");
    // The clip is at x 400 and the picture is 200 wide, so it covers 300..500: (350, 350) is blue,
    // and (550, 350), which an unshifted picture would cover, is black.
    c->picX = -100;  // the picture's top-left relative to the clip
    add(c, 400, 300);

    ASSERT_EQ(runIt(), 0);
    Frame f(opt.screenshotPath);
    ASSERT_TRUE(f.s);
    EXPECT_EQ(f.s->w, 800);
    EXPECT_EQ(f.s->h, 800);
    struct Probe {
        const char* what;
        double x, y;
        Rgb want;
    };
    // Most shapes are probed both inside and at a point just outside or where a wrong transform
    // would put them, so that a shape that is too large or misplaced fails as well as a missing
    // one.
    const Probe probes[] = {
        {"red square", 150, 150, {255, 0, 0}},
        {"red square's right edge", 195, 195, {255, 0, 0}},
        {"right of the red square", 215, 150, {0, 0, 0}},
        {"blue picture", 500, 150, {0, 0, 255}},
        {"below the blue picture", 500, 215, {0, 0, 0}},
        {"rotated square", 525, 500, {0, 255, 0}},
        {"where it would be unrotated", 625, 500, {0, 0, 0}},
        {"half-transparent white", 850, 150, {128, 128, 128}},
        {"scaled square's far end", 990, 325, {255, 255, 0}},
        {"invisible square", 150, 350, {0, 0, 0}},
        {"picture shifted by picX", 350, 350, {0, 0, 255}},
        {"right of the shifted picture", 550, 350, {0, 0, 0}},
    };
    for (auto& p : probes) EXPECT_TRUE(near(f.stage(p.x, p.y), p.want, 40)) << p.what;
}

TEST_F(Window, TheStageKeepsItsProportionsAndClicksInTheBarsHitNothing) {
    // A square on the stage, and objects parked just off it (right and below), where a stretched
    // stage would have shown them and a click in a bar would have reached them.
    auto* target = add(std::make_shared<DisplayObject>("target"), 525, 400);
    // The clicks are listened for on the containers, so each gets its own hit area, the same size
    // as the coloured shape inside it.
    target->setHitArea(0, 0, 100, 100);
    add(std::make_shared<Shape>("square", 100, 100, 0xFF0000FF), 0, 0, target);
    // One unit past the right edge at 1150, so no part of it lies on the stage. The bar pixel of
    // the 16:9 case would be stage x (1860 - 270) / 1.2 = 1325, well inside this object.
    auto* right = add(std::make_shared<DisplayObject>("right"), 1151, 0);
    right->setHitArea(0, 0, 600, 900);
    add(std::make_shared<Shape>("green", 600, 900, 0x00FF00FF), 0, 0, right);
    auto* below = add(std::make_shared<DisplayObject>("below"), 0, 901);
    below->setHitArea(0, 0, 1150, 600);
    add(std::make_shared<Shape>("green", 1150, 600, 0x00FF00FF), 0, 0, below);
    std::vector<std::string> clicked;
    for (auto* o : {target, right, below}) o->on(Ev::Click, "c", [&clicked, o](const Event&) { clicked.push_back(o->name); });

    struct Case {
        const char* what;
        int w, h;
        int barX, barY;  // a window pixel in a bar, over a parked object's place beyond the stage
    } cases[] = {
        {"16:9 full screen", 1920, 1080, 1920 - 60, 540},
        {"4:3", 1024, 768, 1024 - 5, 384},
        {"tall", 600, 1000, 300, 1000 - 60},
    };
    // Differs from the black of the empty stage by far more than the tolerance of 2 used below, so
    // the checks can tell a bar from a stage corner.
    const Rgb bar{0x2B, 0x27, 0x30};
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        opt.windowWidth = c.w, opt.windowHeight = c.h;
        // The tree and its listeners serve all three cases, so the names collected in the last one
        // have to go.
        clicked.clear();
        auto click = [](int x, int y) {
            SDL_Event e{};
            e.type = SDL_MOUSEMOTION;
            e.motion.x = x, e.motion.y = y;
            SDL_PushEvent(&e);
            // SDL_Event is a union, so it is zeroed before the button fields are filled in;
            // otherwise bytes of the motion event would remain. The release below reuses the press
            // and changes only its type.
            e = SDL_Event{};
            e.type = SDL_MOUSEBUTTONDOWN;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x, e.button.y = y;
            SDL_PushEvent(&e);
            e.type = SDL_MOUSEBUTTONUP;
            SDL_PushEvent(&e);
        };
        sdl::StageView v = sdl::StageView::fit(c.w, c.h, 1150, 900);
        // The same stage runs once per case and its clock does not start over, so the two clicks
        // and the screenshot are timed from the present moment: 30, 60 and 100 ms on.
        double t0 = stage.now();
        later(t0 + 30, [&] { click(c.barX, c.barY); });
        // The centre of the stage, which is also the centre of the square. For 1920 x 1080 the
        // scale is 1.2 and the left bar 270 wide, so this is pixel (960, 540).
        later(t0 + 60, [&] { click(static_cast<int>(v.x + 575 * v.scale), static_cast<int>(v.y + 450 * v.scale)); });
        opt.screenshotAtMs = t0 + 100;
        ASSERT_EQ(runIt(), 0);
        EXPECT_EQ(clicked, std::vector<std::string>{"target"}) << "the bar's click reached nothing, the square's the square";

        Frame f(opt.screenshotPath);
        ASSERT_TRUE(f.s);
        // The square is as wide as it is high, at the scale that fits the whole stage.
        auto run = [&](int x, int y, int dx, int dy) {
            int n = 0;
            // Walks from the given pixel in one direction and counts until the colour is no longer
            // red or the image ends. The bounds are tested first, because at() does not check
            // them.
            for (; x >= 0 && y >= 0 && x < f.s->w && y < f.s->h && near(f.at(x, y), {255, 0, 0}, 60); x += dx, y += dy) ++n;
            return n;
        };
        int cx = f.wx(575), cy = f.wy(450);
        // The leg that goes back starts one pixel before the centre, so the centre is counted once
        // in each sum.
        int across = run(cx, cy, 1, 0) + run(cx - 1, cy, -1, 0), down = run(cx, cy, 0, 1) + run(cx, cy - 1, 0, -1);
        EXPECT_NEAR(across, down, 1);
        // The smaller of the two ratios is the scale at which the whole stage fits: the 100-unit
        // square should measure 120 pixels at 1920 x 1080, and about 85 and 52 in the other two
        // cases.
        EXPECT_NEAR(across, 100 * std::min(c.w / 1150.0, c.h / 900.0), 2);
        EXPECT_TRUE(near(f.at(c.barX, c.barY), bar, 2)) << "the bar hides what is parked beyond the stage";
        EXPECT_TRUE(near(f.stage(5, 5), {0, 0, 0}, 2)) << "the stage reaches its corner";
        EXPECT_TRUE(near(f.stage(1145, 895), {0, 0, 0}, 2)) << "and its opposite corner";
    }
}

TEST_F(Window, PicturesTurnedMirroredAndShearedAtFullWindowSize) {
    // The window has the size of the stage, so the scale is 1, there are no bars, and stage points
    // are window pixels.
    opt.windowWidth = 1150, opt.windowHeight = 900;
    add(clip("test/full"), 0, 0);  // a whole-stage picture at its own size
    auto mirrored = clip("test/halves");
    // Local x lands at 600 - x, so the red half, 0..100 in the picture, covers 500..600 and the
    // blue half 400..500.
    mirrored->scaleX = -1;  // covers 400..600, red on the right
    add(mirrored, 600, 100);
    auto turned = clip("test/halves");
    // Local (x, y) lands at (900 - y, 100 + x): the red half covers y 100..200 and the blue half y
    // 200..300.
    turned->rotation = 90;  // covers x 800..900, y 100..300, red on top
    add(turned, 900, 100);
    auto flipped = clip("test/halves");
    // Only y is reversed: red stays on the left, at x 100..200, and blue on the right, at
    // 200..300.
    flipped->scaleY = -1;  // covers y 500..600
    add(flipped, 100, 600);
    // A turned child of an unevenly scaled parent is sheared: a diamond around (575, 820).
    auto* wide = add(std::make_shared<DisplayObject>("wide"), 575, 750);
    // The turned 100-unit square has a half diagonal of about 71. Doubled across, the diamond
    // reaches from about x 434 to 716, while its height stays 750 to 891, so the probe at x 420 is
    // just past its left tip.
    wide->scaleX = 2;
    auto diamond = clip("test/green");
    diamond->rotation = 45;
    add(diamond, 0, 0, wide);

    ASSERT_EQ(runIt(), 0);
    Frame f(opt.screenshotPath);
    ASSERT_TRUE(f.s);
    struct Probe {
        const char* what;
        double x, y;
        Rgb want;
    };
    const Probe probes[] = {
        {"whole-stage picture", 50, 50, {64, 64, 64}},
        {"its white band", 50, 450, {255, 255, 255}},
        {"mirrored: red half on the right", 550, 150, {255, 0, 0}},
        {"mirrored: blue half on the left", 450, 150, {0, 0, 255}},
        {"turned: red half on top", 850, 150, {255, 0, 0}},
        {"turned: blue half below", 850, 250, {0, 0, 255}},
        {"flipped: above its origin", 150, 550, {255, 0, 0}},
        {"flipped: blue half", 250, 550, {0, 0, 255}},
        {"sheared diamond's middle", 575, 820, {0, 255, 0}},
        {"left of the diamond", 420, 820, {64, 64, 64}},
    };
    for (auto& p : probes) EXPECT_TRUE(near(f.stage(p.x, p.y), p.want, 40)) << p.what;
}

TEST_F(Window, MissingOrBrokenPictureIsAMarkedBoxAndToldOnce) {
    add(clip("test/absent"), 100, 100);   // registered 200 x 100, no file
    add(clip("test/broken"), 500, 100);   // a file that is not an SVG: 64 x 64
    add(clip("test/absent"), 100, 500);   // the same key again is not told twice
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(runIt(), 0);
    std::string err = ::testing::internal::GetCapturedStderr();
    Frame f(opt.screenshotPath);
    ASSERT_TRUE(f.s);
    Rgb magenta{255, 0, 255};
    // The cross meets in the middle of the registered size; the outline runs along the edge.
    EXPECT_TRUE(near(f.stage(200, 150), magenta, 60));
    // Just inside the top edge at y 100, so this hits the outline. The middle of that edge is far
    // from both lines of the cross.
    EXPECT_TRUE(near(f.stage(200, 101), magenta, 60));
    // Local point (50, 10): inside the box, but off the outline and off the cross, whose lines
    // pass x 50 at y 25 and 75. It shows that the box is not filled.
    EXPECT_TRUE(near(f.stage(150, 110), Rgb{0, 0, 0}, 40));
    EXPECT_TRUE(near(f.stage(532, 132), magenta, 60));
    EXPECT_TRUE(near(f.stage(600, 132), Rgb{0, 0, 0}, 40));  // only 64 wide
    EXPECT_NE(err.find("pictures/test/absent.svg"), std::string::npos) << err;
    EXPECT_NE(err.find("pictures/test/broken.svg"), std::string::npos) << err;
    // The first and the last occurrence are the same, so the name appears once although two clips
    // use the key. The check above has already shown that it appears at all.
    EXPECT_EQ(err.find("absent.svg"), err.rfind("absent.svg")) << err;
}

TEST_F(Window, DrawsChineseTextAndButtonCaptions) {
    auto t = std::make_shared<TextField>("t", 600, 60, 40, 0xFFFFFFFF);
    t->text = "你好世界，这是测试";
    add(t, 100, 600);
    auto right = std::make_shared<TextField>("r", 400, 60, 40, 0xFFFFFFFF);
    right->text = "右";
    // The field spans x 700..1100, so a single 40-unit character ends up near 1060..1100. The
    // checks look for light there and for none in 700..1000.
    right->align = Align::Right;
    add(right, 700, 600);
    auto b = std::make_shared<Button>("b", 200, 100, "test/blue");
    b->caption = "开始";
    b->captionSize = 40;
    add(b, 700, 100);

    ASSERT_EQ(runIt(), 0);
    Frame f(opt.screenshotPath);
    ASSERT_TRUE(f.s);
    EXPECT_GT(f.bright(100, 600, 500, 660), 200) << "the line is drawn";
    EXPECT_EQ(f.bright(100, 670, 700, 740), 0) << "nothing below it";
    EXPECT_EQ(f.bright(700, 600, 1000, 660), 0) << "right-aligned text is not at the left";
    EXPECT_GT(f.bright(1040, 600, 1100, 660), 30) << "it is at the right";
    // The caption sits in the middle of its button, over the blue picture.
    EXPECT_GT(f.bright(760, 120, 840, 180), 50);
    // Two characters of size 40 are about 80 wide, centred on x 800, so the left quarter of the
    // button stays free of them. The blue behind does not count as bright.
    EXPECT_EQ(f.bright(700, 100, 750, 200), 0);
    EXPECT_TRUE(near(f.stage(710, 110), Rgb{0, 0, 255}, 40));
}

TEST_F(Window, TypingALineRendersEachCharacterOnce) {
    const std::string line = "她走进公司大门，前台的小姐抬起头来对我微笑：欢迎光临，请问您找哪位？我是来面试的新人，今天第一天上班，请多关照。好的稍等";
    auto chars = utf8::decode(line);
    ASSERT_EQ(chars.size(), 60u);
    // The line repeats some characters; the number of different ones is the most that may be
    // rasterised.
    std::set<char32_t> distinct(chars.begin(), chars.end());
    auto t = std::make_shared<TextField>("t", 1000, 200, 30, 0xFFFFFFFF);
    auto* field = add(t, 50, 600);
    size_t shown = 0;
    // Each tick replaces the whole text with a prefix one character longer, cut by characters and
    // not bytes. The 60 prefixes hold 1 + 2 + ... + 60 = 1830 characters together, which is what
    // drawing without a cache would have to rasterise.
    auto typer = stage.timer(20, 60, [&](Timer&) { field->text = utf8::prefix(line, ++shown); });
    typer->start();
    // The last tick falls at 60 * 20 = 1200 ms; the extra 100 ms let the full line be drawn before
    // the shot.
    opt.screenshotAtMs = 60 * 20 + 100;

    // The counter runs on for the whole process, so only the difference across this run is
    // meaningful.
    long before = sdl::glyphRasterisations();
    ASSERT_EQ(runIt(), 0);
    long rendered = sdl::glyphRasterisations() - before;
    EXPECT_EQ(shown, 60u);
    EXPECT_LE(rendered, static_cast<long>(distinct.size()));
    EXPECT_GT(rendered, 0);
    Frame f(opt.screenshotPath);
    ASSERT_TRUE(f.s);
    EXPECT_GT(f.bright(50, 600, 1050, 700), 500) << "both lines of it are drawn";
}

TEST_F(Window, InputReachesTheStageInStageCoordinates) {
    // A window twice as wide as tall: the stage fills its height, centred between bars.
    opt.windowWidth = 1000, opt.windowHeight = 500;
    opt.screenshotPath.clear();
    auto b = std::make_shared<Button>("b", 100, 100, "test/blue");
    auto* button = add(b, 575, 450);  // window (499..555, 250..305): scale 500 / 900, 180 to the left
    auto f = std::make_shared<TextField>("name", 300, 50, 30);
    f->input = true;
    auto* field = add(f, 100, 100);
    int clicks = 0;
    std::vector<int> keys;
    button->on(Ev::Click, "c", [&](const Event&) { ++clicks; });
    std::vector<int> wheel;  // notches, up positive, as the button under the pointer has them
    button->on(Ev::Wheel, "w", [&](const Event& e) { wheel.push_back(e.wheel); });
    stage.keys().on(Ev::KeyUp, "k", [&](const Event& e) { keys.push_back(e.key); });
    bool textOnWhileFocused = false, textOffAfter = true, textOffAtStart = true;
    double seenX = 0, seenY = 0;
    std::string composed;

    auto push = [](SDL_Event e) { SDL_PushEvent(&e); };
    // Events pushed here are only queued, and the loop handles them after this callback. Their
    // effects are therefore read in the callbacks at 100 and 150 ms or after the run.
    later(50, [&] {
        textOffAtStart = !SDL_IsTextInputActive();
        SDL_Event m{};
        m.type = SDL_MOUSEMOTION;
        m.motion.x = 540, m.motion.y = 280;
        push(m);
        SDL_Event d{};
        d.type = SDL_MOUSEBUTTONDOWN;
        d.button.button = SDL_BUTTON_LEFT;
        d.button.x = 540, d.button.y = 280;
        push(d);
        d.type = SDL_MOUSEBUTTONUP;
        push(d);
        SDL_Event k{};
        k.type = SDL_KEYUP;
        k.key.keysym.sym = SDLK_SPACE;
        push(k);
        k.key.keysym.sym = SDLK_a;
        push(k);
        k.key.keysym.sym = SDLK_LEFT;  // not one the game knows
        push(k);
        SDL_Event w{};
        w.type = SDL_MOUSEWHEEL;
        w.wheel.mouseX = 540, w.wheel.mouseY = 280;
        w.wheel.y = 2;
        push(w);
        w.wheel.y = 1;
        w.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;  // "natural" scrolling: the same turn, told the other way
        push(w);
    });
    later(100, [&] {
        seenX = stage.pointerX(), seenY = stage.pointerY();
        // The focus hook acts at once, so text input is already on when the next line asks SDL.
        stage.setFocus(field);
        textOnWhileFocused = SDL_IsTextInputActive();
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        SDL_strlcpy(e.text.text, "李", sizeof e.text.text);
        push(e);
        SDL_Event ed{};
        ed.type = SDL_TEXTEDITING;
        SDL_strlcpy(ed.edit.text, "ming", sizeof ed.edit.text);
        push(ed);
    });
    later(150, [&] {
        // Read before the run goes on, while the composition is still in the field. The backspace
        // queued below must then leave the committed character alone, which the final check of
        // field->text shows.
        composed = field->composition;
        SDL_Event bs{};
        bs.type = SDL_KEYDOWN;
        bs.key.keysym.sym = SDLK_BACKSPACE;
        push(bs);  // the composition is not empty: the input method has it, the text keeps its character
    });
    later(200, [&] {
        // Focus is dropped before quitting, so the line below sees text input switched off by the
        // change of focus and not by the window closing.
        stage.setFocus(nullptr);
        textOffAfter = !SDL_IsTextInputActive();
        stage.quit();
    });

    ASSERT_EQ(runIt(), 0);
    // (540 - 180) * 1.8 = 648. The left bar is really about 180.6 pixels wide, and the tolerance
    // of 2 covers that and the rounding to whole pixels.
    EXPECT_NEAR(seenX, (540 - 180) * 900 / 500.0, 2);
    EXPECT_NEAR(seenY, 280 * 900 / 500.0, 2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(keys, (std::vector<int>{32, 'a'}));
    // The first event is two notches up; the second says 1 but is marked flipped, so it arrives as
    // -1.
    EXPECT_EQ(wheel, (std::vector<int>{2, -1}));
    EXPECT_TRUE(textOffAtStart) << "text input is off outside input fields (the space bar must reach the game)";
    EXPECT_TRUE(textOnWhileFocused);
    EXPECT_TRUE(textOffAfter);
    EXPECT_EQ(field->text, "李");
    EXPECT_EQ(composed, "ming");
    EXPECT_EQ(stage.audio, nullptr) << "the sound output does not outlive the window";
    EXPECT_FALSE(stage.onFocusChange) << "the focus hook is taken back";
}

TEST_F(Window, F11AndAltEnterToggleFullscreen) {
    opt.screenshotPath.clear();
    std::vector<bool> full;
    auto push = [](SDL_Keycode sym, Uint16 mod) {
        SDL_Event k{};
        k.type = SDL_KEYDOWN;
        k.key.keysym.sym = sym;
        k.key.keysym.mod = mod;
        SDL_PushEvent(&k);
    };
    auto look = [&] {
        SDL_Window* w = nullptr;  // the game's window, the only one open
        // The test has no handle to the window, so it tries the ids in turn until SDL knows one.
        for (Uint32 id = 1; id < 100 && !w; ++id) w = SDL_GetWindowFromID(id);
        // The desktop fullscreen flag is made of more than one bit and shares one with plain
        // fullscreen, so the masked value is compared with the whole flag and not just with zero.
        full.push_back(w && (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP);
    };
    later(50, [&] { push(SDLK_F11, KMOD_NONE); });
    // Each step looks first and pushes the next key afterwards, so every look shows the effect of
    // the key before it: on after F11, off after the second F11, on after Alt+Enter, and still on
    // after plain Enter.
    later(100, [&] { look(); push(SDLK_F11, KMOD_NONE); });
    later(150, [&] { look(); push(SDLK_RETURN, KMOD_LALT); });
    later(200, [&] { look(); push(SDLK_RETURN, KMOD_NONE); });  // Enter alone is the game's
    later(250, [&] { look(); stage.quit(); });
    ASSERT_EQ(runIt(), 0);
    EXPECT_EQ(full, (std::vector<bool>{true, false, true, true}));
}

// The window makes pictures ready when asked and tells how far it is, except on the fixed clock
// of a screenshot, where waiting for it would let its speed decide what the frame shows.
TEST_F(Window, PicturesAskedForAheadAndTheWaitForThemOnlyOnTheRealClock) {
    opt.screenshotPath.clear();
    // SetUp turns the fixed clock on, so this test has to turn it off; the next one keeps it.
    opt.fixedStep = false;
    EXPECT_EQ(hooksWhileRunning(), std::make_pair(true, true));
}

TEST_F(Window, OnTheFixedClockPicturesAreAskedForButNotWaitedFor) {
    opt.screenshotPath.clear();
    EXPECT_EQ(hooksWhileRunning(), std::make_pair(true, false));
}

TEST_F(Window, BackspaceRemovesTheLastCharacterOfTheFocusedField) {
    opt.screenshotPath.clear();
    auto f = std::make_shared<TextField>("name", 300, 50, 30);
    f->input = true;
    f->text = "张三丰";
    auto* field = add(f, 100, 100);
    int changes = 0;
    field->on(Ev::TextInput, "t", [&](const Event&) { ++changes; });
    later(50, [&] {
        // The key goes to the focused field, so the focus is set before it is queued. With no
        // composition under way, backspace edits the text itself.
        stage.setFocus(field);
        SDL_Event bs{};
        bs.type = SDL_KEYDOWN;
        bs.key.keysym.sym = SDLK_BACKSPACE;
        SDL_PushEvent(&bs);
    });
    later(100, [&] { stage.quit(); });
    ASSERT_EQ(runIt(), 0);
    // One whole character goes, three bytes in UTF-8, and the listener hears of the change once.
    EXPECT_EQ(field->text, "张三");
    EXPECT_EQ(changes, 1);
}

TEST_F(Window, SoundWithMissingFilesStaysSilentAndIsToldOnce) {
    opt.screenshotPath.clear();
    bool hadAudio = false;
    later(50, [&] {
        hadAudio = stage.audio != nullptr;
        if (!stage.audio) return;
        stage.audio->play(0, "开场", 1);
        stage.audio->play(1, "翻页", 0.5);
        // The second play of the same missing effect is what the single-report check below relies
        // on. The channels are 0 for music, 1 for effects and 2 for voices, as the folders in the
        // expected paths show.
        stage.audio->play(1, "翻页", 0.5);
        stage.audio->play(2, "rcpn_啊啦", 1);
        stage.audio->setVolume(1, 0.3);
        stage.audio->stop(1);
        stage.audio->stop(0);
    });
    later(100, [&] { stage.quit(); });
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(runIt(), 0);
    std::string err = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(hadAudio);
    // With the dummy driver the device opens and the files are looked for; without any device the
    // game is silent and says nothing about files.
    if (err.find("no sound") == std::string::npos) {
        EXPECT_NE(err.find("sound/bgm/开场.ogg"), std::string::npos) << err;
        EXPECT_NE(err.find("sound/voice/rcpn_啊啦.ogg"), std::string::npos) << err;
        EXPECT_EQ(err.find("翻页.ogg"), err.rfind("翻页.ogg")) << err;
        EXPECT_NE(err.find("sound/se/翻页.ogg"), std::string::npos) << err;
    }
}

namespace {
// A second of 8-bit mono silence; SDL_mixer tells the format by its content, not by the name.
std::string silentWav() {
    const uint32_t rate = 8000, n = 8000;
    std::string w = "RIFF";
    // WAV numbers are stored lowest byte first, whatever the machine: 8036, or 0x1F64, is written
    // as 64 1F 00 00.
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) w += static_cast<char>((v >> (8 * i)) & 0xFF); };
    auto u16 = [&](uint16_t v) { w += static_cast<char>(v & 0xFF); w += static_cast<char>(v >> 8); };
    // The size counts everything after this field: 4 bytes for WAVE, 24 for the format chunk, 8
    // for the data chunk's header, and then the samples.
    u32(36 + n);
    w += "WAVEfmt ";
    // Chunk length, PCM, one channel, sample rate, bytes per second, bytes per sample frame, bits
    // per sample. With one byte per frame the byte rate equals the sample rate.
    u32(16), u16(1), u16(1), u32(rate), u32(rate), u16(1), u16(8);
    w += "data";
    u32(n);
    // Eight-bit WAV samples are unsigned, so silence is the midpoint 0x80, not zero.
    w += std::string(n, static_cast<char>(0x80));
    return w;
}
}  // namespace

TEST_F(Window, EffectsAndVoicesMixOnTheirOwnMixerChannels) {
    opt.screenshotPath.clear();
    put("sound/se/翻页.ogg", silentWav());
    put("sound/voice/rcpn_啊啦.ogg", silentWav());
    put("sound/bgm/开场.ogg", silentWav());
    bool open = false;
    // No successful query gives -1, so a value that was not measured fails its check.
    int twoEffects = -1, afterStop = -1, effectLeft = -1, effectVolume = -1, musicVolume = -1;
    bool musicOn = false, musicOff = true;
    later(50, [&] {
        open = Mix_QuerySpec(nullptr, nullptr, nullptr) != 0;
        if (!open) return;
        auto* a = stage.audio;
        a->play(1, "翻页", 1);
        a->play(1, "翻页", 1);
        // Counts all mixer channels in use. The sounds last a second and are counted right after
        // starting, so two means that the second play did not replace the first.
        twoEffects = Mix_Playing(-1);
        a->stop(1);
        afterStop = Mix_Playing(-1);
        a->play(1, "翻页", 1);
        a->play(2, "rcpn_啊啦", 1);
        a->stop(2);  // the voice stops, the effect plays on
        effectLeft = Mix_Playing(-1);
        a->setVolume(1, 0.5);
        // Passing -1 only asks, both for the number of channels and for the volume. One effect is
        // playing at this point, so the loop finds its channel without knowing which the mixer
        // chose.
        for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch)
            if (Mix_Playing(ch)) effectVolume = Mix_Volume(ch, -1);
        a->play(0, "开场", 1);
        a->setVolume(0, 0.3);
        musicOn = Mix_PlayingMusic();
        musicVolume = Mix_VolumeMusic(-1);
        a->stop(0);
        musicOff = !Mix_PlayingMusic();
        stage.quit();
    });
    // Ends the run when there is no device and the callback above returned early without quitting.
    later(100, [&] { stage.quit(); });
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(runIt(), 0);
    std::string err = ::testing::internal::GetCapturedStderr();
    if (!open) GTEST_SKIP() << "no sound device here: " << err;
    EXPECT_EQ(err.find(".ogg"), std::string::npos) << err;
    EXPECT_EQ(twoEffects, 2);
    EXPECT_EQ(afterStop, 0);
    EXPECT_EQ(effectLeft, 1);
    EXPECT_EQ(effectVolume, MIX_MAX_VOLUME / 2);
    EXPECT_TRUE(musicOn);
    // 0.3 * 128 = 38.4, which rounds to 38; the effect at half volume above is exactly 64.
    EXPECT_EQ(musicVolume, static_cast<int>(std::lround(0.3 * MIX_MAX_VOLUME)));
    EXPECT_TRUE(musicOff);
}

TEST_F(Window, WithoutTheChineseFontTheGameNamesThePackageAndStops) {
    std::string family = sdl::fontFamily();
    sdl::setFontFamily("Orrowen No Such Font Family");
    ::testing::internal::CaptureStderr();
    int exits = 0;
    // Called directly, because runIt() expects onExit to have run once and here it must not run at
    // all.
    int code = sdl::run(stage, opt, [&] { ++exits; });
    std::string err = ::testing::internal::GetCapturedStderr();
    // The family is a setting of the whole process; it is put back before the checks so that later
    // tests find their font.
    sdl::setFontFamily(family);
    EXPECT_NE(code, 0);
    EXPECT_EQ(exits, 0);
    EXPECT_NE(err.find("fonts-noto-cjk"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(opt.screenshotPath));
}

TEST(Fonts, FindsTheChineseFaceInItsCollection) {
    auto face = sdl::findFont("Noto Sans CJK SC", false);
    if (!face) GTEST_SKIP() << "fonts-noto-cjk is not installed here";
    EXPECT_NE(face->path.find(".tt"), std::string::npos);
    EXPECT_FALSE(face->realBold);
    auto bold = sdl::findFont("Noto Sans CJK SC", true);
    ASSERT_TRUE(bold);
    // The bold face may be a file of its own or another index in the same collection, so a
    // difference in either is enough.
    EXPECT_TRUE(bold->path != face->path || bold->index != face->index);
}
