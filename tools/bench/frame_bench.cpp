// Frame cost of the busiest moment of play: a line typing at 10 ms per character while the
// dialogue box shakes, a place hint slides in, the background cross-fades and four portraits
// enter and move, all restarted every 1.5 s. The game runs on a virtual clock at 60 frames per
// second; each frame is timed from the start of the draw to the end of the present, in a window of
// the chosen size with the renderer SDL picks (SDL_RENDER_DRIVER=software for the software one).
//
//   orrowen-bench-frame [--size W H] [--frames N] [--all-pictures] [--typing] [--play SECONDS]
//
// With --play the story is played instead, as window_play.py's impatient player does (the space
// bar four times a second, and a click where the first answer, the first place, the shop's exit
// and the confirm box's yes stand), for SECONDS of the virtual clock paced at the wall's; a frame
// is drawn only when the window would draw one. Prints the process's CPU over that time, in per
// cent of a core, and the frames drawn: play without the music and the window's events, the same
// from run to run.
//
// With --typing only a line is typed (10 ms a character, so that every frame adds one), over a
// still scene: the frame of ordinary play, in which only the text changes.
// Prints one line: renderer, median, p99, max. With --all-pictures every picture of the game is
// drawn once first (as a play through both chapters and every screen would), and the peak memory
// of the process is printed with it. BENCH_HIDE=name,name hides top-level objects, to see what
// each costs; BENCH_LIST=1 lists them. BENCH_SHOT=FILE saves the frame BENCH_SHOT_FRAME (default
// 200: portraits half-way into their entrance) as a PNG, to look at.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "first_line.h"
#include "painter.h"
#include "picture_sizes.h"
#include "shell/asset_dir.h"
#include "shell/main_stage.h"
#include "story/game_data.h"
#include "text.h"
#include "window_app.h"

using namespace game;
using Clock = std::chrono::steady_clock;

namespace {
double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

// The impatient player of window_play.py, on the virtual clock.
void play(eng::Stage& stage, sdl::Painter& painter, sdl::Canvas& canvas, double seconds) {
    const double points[][2] = {{575, 270}, {300, 330}, {1062, 640}, {475, 472}};
    const int frames = static_cast<int>(seconds * 60);
    int drawn = 0;
    bool wasAnimating = true;
    const double cpu0 = cpuSeconds();
    const long glyphs0 = sdl::GlyphCache::rasterisations();
    auto next = Clock::now();
    for (int f = 0; f < frames; ++f) {
        if (f % 15 == 0) {
            for (auto& p : points) {
                stage.pointerMove(p[0], p[1]);
                stage.pointerDown();
                stage.pointerUp();
            }
            stage.keyUp(' ');
        }
        stage.advance(1000.0 / 60);
        bool animating = stage.animating();
        bool dirty = stage.takeDirty();
        if (animating || wasAnimating || dirty) {
            painter.draw(stage, 0);
            canvas.present();
            ++drawn;
        }
        wasAnimating = animating;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {}
        next += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next);
    }
    std::printf("play_cpu_pct=%.2f seconds=%.0f frames_drawn=%d glyphs_rendered=%ld\n", 100 * (cpuSeconds() - cpu0) / seconds,
                seconds, drawn, sdl::GlyphCache::rasterisations() - glyphs0);
}

double pct(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    size_t k = std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5));
    return v[k];
}
}  // namespace

int main(int argc, char** argv) {
    int w = 1920, h = 1080, frames = 600;
    bool allPictures = false, typingOnly = false;
    double playSeconds = 0;
    for (int k = 1; k < argc; ++k) {
        std::string a = argv[k];
        if (a == "--size" && k + 2 < argc) w = std::atoi(argv[++k]), h = std::atoi(argv[++k]);
        else if (a == "--frames" && k + 1 < argc) frames = std::atoi(argv[++k]);
        else if (a == "--all-pictures") allPictures = true;
        else if (a == "--typing") typingOnly = true;
        else if (a == "--play" && k + 1 < argc) playSeconds = std::atof(argv[++k]);
    }
    std::string assets = findAssetDir(argv[0]);
    GameData data;
    LoadError err;
    if (!loadGameData(assets, 1150, data, err)) {
        std::fprintf(stderr, "bench: %s\n", err.describe().c_str());
        return 1;
    }
    eng::Stage stage(1150, 900, 30);
    sdl::registerPictureSizes(assets);
    GameConfig config{assets, std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/orrowen-bench-data"};
    auto root = bench::atFirstLine(stage, config, data);
    if (!root) {
        std::fprintf(stderr, "bench: the story did not start\n");
        return 1;
    }

    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "bench: %s\n", SDL_GetError());
        return 1;
    }
    IMG_Init(IMG_INIT_PNG);
    auto face = sdl::findFont(sdl::fontFamily(), false);
    if (!face) {
        std::fprintf(stderr, "bench: no Chinese font\n");
        return 1;
    }
    auto bold = sdl::findFont(sdl::fontFamily(), true);
    if (bold && !bold->realBold) bold.reset();
    SDL_Window* win = SDL_CreateWindow("Orrowen bench", 0, 0, w, h, SDL_WINDOW_SHOWN);
    // BENCH_SDL_SOFTWARE=1: SDL's own software renderer, to compare with ours.
    SDL_Renderer* sdlSoft = win && std::getenv("BENCH_SDL_SOFTWARE") ? SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    std::string why = SDL_GetError();
    auto canvas = sdlSoft ? sdl::rendererCanvas(sdlSoft) : win ? sdl::openCanvas(win, why) : nullptr;
    if (!canvas) {
        std::fprintf(stderr, "bench: %s\n", why.c_str());
        return 1;
    }
    int ow = 0, oh = 0;
    canvas->outputSize(ow, oh);
    {
        sdl::GlyphCache glyphs(*canvas, *face, bold);
        sdl::Painter painter(*canvas, assets, glyphs);
        if (const char* b = std::getenv("BENCH_BUDGET_FRAMES")) painter.setBudgetFrames(std::atof(b));
        // As in the window: what the game will show soon is made ready in the background.
        stage.onPrefetch = [&painter](const std::string& key) { painter.prefetch(key); };

        if (allPictures) {
            // Every picture once, on a clip of its own over the stage, a few at a time.
            namespace fs = std::filesystem;
            std::vector<std::string> keys;
            fs::path dir = fs::path(assets) / "pictures";
            for (auto& e : fs::recursive_directory_iterator(dir))
                if (e.path().extension() == ".svg") keys.push_back(fs::relative(e.path(), dir).replace_extension().string());
            painter.setWaitForPictures(true);
            for (size_t k = 0; k < keys.size(); k += 8) {
                std::vector<eng::DisplayObject*> shown;
                for (size_t j = k; j < std::min(keys.size(), k + 8); ++j) {
                    auto c = std::make_shared<eng::Clip>("bench_pic", 1);
                    c->setPicture(1, keys[j]);
                    shown.push_back(root->addChild(c));
                }
                painter.draw(stage, 0);
                canvas->present();
                for (auto* o : shown) root->removeChild(o);
            }
            painter.setWaitForPictures(false);
            std::printf("pictures=%zu ", keys.size());
        }
        if (playSeconds > 0) {
            // Pictures kept between runs where the game keeps them, as a player's second run has them.
            if (const char* dir = std::getenv("ORROWEN_CACHE_DIR")) painter.keepPicturesIn(std::string(dir) + "/pictures");
            play(stage, painter, *canvas, playSeconds);
            root->stopTypewriter();
            stage.onPrefetch = nullptr;
            return 0;
        }
        // The busy moment, started again every 90 frames.
        const char* backgrounds[] = {"公司前台", "公司走廊", "公司门前", "室内早晨"};
        const char* actors[] = {"rcpn_mc", "ldpl_mc", "tstr_mc", "plnr_mc"};
        int cycle = 0;
        auto busy = [&] {
            if (typingOnly) {
                root->i = 5 + cycle % 20;
                auto& row = root->a01[root->i];
                row.interval = 10;
                root->文本读出接口(root->a01);
                ++cycle;
                return;
            }
            root->背景CG(backgrounds[cycle % 4]);
            root->地点提示(cycle % 2 ? "公司前台" : "面试区域");
            root->抖动效果(*root->obj("dhk_mc"), 6);
            for (int a = 0; a < 4; ++a) {
                auto* p = root->obj(actors[a]);
                if (!p) continue;
                root->角色出现(*p, 0.5);
                root->角色移动(*p, 200 + 250 * ((a + cycle) % 4), 1);
            }
            root->i = 5 + cycle % 20;
            auto& row = root->a01[root->i];
            row.interval = 10;
            row.text = std::string(row.text.size() < 60 ? "然后，我们来谈谈你对这家公司的看法吧。你为什么想来这里工作？" : "") + row.text;
            root->文本读出接口(root->a01);
            ++cycle;
        };
        if (const char* list = std::getenv("BENCH_LIST")) {
            (void)list;
            for (auto& c : root->children()) std::fprintf(stderr, "child %s vis=%d alpha=%.2f\n", c->name.c_str(), c->visible, c->alpha);
        }
        std::vector<std::string> hide;
        if (const char* hs = std::getenv("BENCH_HIDE")) {
            std::string all = hs;
            for (size_t p = 0; p < all.size();) {
                size_t q = all.find(',', p);
                if (q == std::string::npos) q = all.size();
                hide.push_back(all.substr(p, q - p));
                p = q + 1;
            }
        }
        std::vector<double> drawMs, frameMs;
        const int warm = 180;
        long rasterisedBefore = 0;
        int lacking = 0;  // timed frames drawn without a picture they should show (not ready yet)
        for (int f = 0; f < warm + frames; ++f) {
            if (f % 90 == 0) busy();
            stage.advance(1000.0 / 60);
            for (auto& n : hide)
                if (auto* o = root->obj(n)) o->visible = false;
            auto t0 = Clock::now();
            painter.draw(stage, 0);
            canvas->flush();
            auto t1 = Clock::now();
            canvas->present();
            auto t2 = Clock::now();
            if (const char* shot = std::getenv("BENCH_SHOT")) {
                const char* at = std::getenv("BENCH_SHOT_FRAME");
                if (f == (at ? std::atoi(at) : 200)) {
                    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, ow, oh, 32, SDL_PIXELFORMAT_RGBA32);
                    if (s && canvas->read(s)) IMG_SavePNG(s, shot);
                    if (s) SDL_FreeSurface(s);
                }
            }
            if (f == warm) rasterisedBefore = sdl::pictureRasterisations();
            if (f >= warm) drawMs.push_back(ms(t1 - t0)), frameMs.push_back(ms(t2 - t0)), lacking += painter.lacking();
            SDL_Event e;
            while (SDL_PollEvent(&e)) {}
            // Paced like the window at 60 frames a second, so that the loader has the wall time
            // the game would give it.
            std::this_thread::sleep_until(t0 + std::chrono::microseconds(16667));
        }
        std::printf("rasterised_while_timed=%ld frames_lacking=%d pictures_kept_mb=%.1f budget_mb=%.1f ",
                    sdl::pictureRasterisations() - rasterisedBefore, lacking,
                    painter.keptBytes() / 1048576.0, painter.budgetBytes() / 1048576.0);
        std::printf("renderer=%s output=%dx%d frames=%d draw_median_ms=%.2f draw_p99_ms=%.2f frame_median_ms=%.2f frame_p99_ms=%.2f frame_max_ms=%.2f\n",
                    canvas->name(), ow, oh, frames, pct(drawMs, 0.5), pct(drawMs, 0.99), pct(frameMs, 0.5), pct(frameMs, 0.99),
                    pct(frameMs, 1.0));
        root->stopTypewriter();
        stage.onPrefetch = nullptr;
        std::ifstream status("/proc/self/status");
        for (std::string ln; std::getline(status, ln);)
            if (ln.rfind("VmHWM:", 0) == 0) std::printf("peak_rss_mb=%.1f\n", std::atof(ln.c_str() + 6) / 1024);
    }
    canvas.reset();
    if (sdlSoft) SDL_DestroyRenderer(sdlSoft);
    SDL_DestroyWindow(win);
    TTF_Quit();
    SDL_Quit();
    return 0;
}
