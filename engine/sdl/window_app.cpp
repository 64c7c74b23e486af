#include "window_app.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "full_screen.h"
#include "mixer_audio.h"
#include "painter.h"
#include "picture_sizes.h"
#include "platform.h"
#include "stage_view.h"
#include "text.h"
#include "utf8.h"

namespace sdl {

void registerPictureSizes(const std::string& assetDir) { eng::pictures::registerFolder(assetDir); }

long glyphRasterisations() { return GlyphCache::rasterisations(); }

int keyCode(int k) {
    if (k >= 32 && k <= 126) return k;
    if (k == SDLK_RETURN || k == SDLK_ESCAPE || k == SDLK_BACKSPACE || k == SDLK_TAB) return k;
    if (k == SDLK_KP_ENTER) return 13;
    return 0;
}

namespace {

constexpr double kFrameMs = 1000.0 / 60.0;

double wallMs() {
    static const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    return static_cast<double>(SDL_GetPerformanceCounter()) * 1000.0 / freq;
}

// Initial window size: the stage's shape, as large as fits comfortably on the display.
void chooseWindowSize(const eng::Stage& stage, const AppOptions& opt, int& w, int& h) {
    w = opt.windowWidth, h = opt.windowHeight;
    if (w > 0 && h > 0) return;
    SDL_Rect usable{0, 0, 1280, 960};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) usable = SDL_Rect{0, 0, 1280, 960};
    double k = std::min(usable.w * 0.92 / stage.width, usable.h * 0.92 / stage.height);
    k = std::max(k, 0.25);
    if (w > 0) k = w / stage.width;
    if (h > 0) k = h / stage.height;
    w = static_cast<int>(std::lround(stage.width * k));
    h = static_cast<int>(std::lround(stage.height * k));
}

bool savePng(Canvas& canvas, const std::string& path) {
    int w = 0, h = 0;
    canvas.outputSize(w, h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    bool ok = canvas.read(s) && IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) std::fprintf(stderr, "orrowen: cannot save screenshot %s: %s\n", path.c_str(), SDL_GetError());
    SDL_FreeSurface(s);
    return ok;
}

// Everything one run owns, torn down in reverse order however the run ends.
struct Session {
    eng::Stage& stage;
    const AppOptions& opt;
    SDL_Window* window = nullptr;
    std::unique_ptr<FullScreen> fullScreen;
    std::unique_ptr<Canvas> canvas;
    bool vsync = false;
    double frameMs = 1000.0 / 60.0;  // the display's refresh period
    std::unique_ptr<GlyphCache> glyphs;
    std::unique_ptr<Painter> painter;
    std::unique_ptr<MixerAudio> audio;
    eng::AudioOut* oldAudio = nullptr;
    std::function<void(eng::TextField*)> oldFocusHook;
    std::function<void(const std::string&)> oldPrefetchHook;
    std::function<int()> oldBacklogHook;
    bool hooked = false;
    bool closeRequested = false;

    Session(eng::Stage& s, const AppOptions& o) : stage(s), opt(o) {}
    ~Session() {
        if (hooked) {
            stage.onFocusChange = oldFocusHook;
            stage.onPrefetch = oldPrefetchHook;
            stage.prefetchBacklog = oldBacklogHook;
            stage.audio = oldAudio;
        }
        if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
        painter.reset();
        glyphs.reset();
        audio.reset();
        canvas.reset();
        if (window) SDL_DestroyWindow(window);
        if (TTF_WasInit()) TTF_Quit();
        IMG_Quit();
        SDL_Quit();
    }

    // Where the stage lies in the window, in the window's own units (the pointer's).
    StageView view() const {
        int w = 1, h = 1;
        SDL_GetWindowSize(window, &w, &h);
        return StageView::fit(w, h, stage.width, stage.height);
    }

    // Stage point of a window point. In the bars it lies outside the stage, where the pointer is
    // over nothing (the stage's hit test takes only points on it).
    void toStage(int wx, int wy, double& x, double& y) const { view().toStage(wx + 0.5, wy + 0.5, x, y); }

    // Where the input method should put its candidate window: under the focused field.
    SDL_Rect textInputRect(eng::TextField* f) {
        StageView v = view();
        double xs[4] = {0, f->w, 0, f->w}, ys[4] = {0, 0, f->h, f->h};
        double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
        for (int i = 0; i < 4; ++i) {
            double px = xs[i], py = ys[i];
            f->localToGlobal(px, py);
            x0 = std::min(x0, px), x1 = std::max(x1, px), y0 = std::min(y0, py), y1 = std::max(y1, py);
        }
        SDL_Rect r{static_cast<int>(v.x + x0 * v.scale), static_cast<int>(v.y + y0 * v.scale),
                   static_cast<int>((x1 - x0) * v.scale), static_cast<int>((y1 - y0) * v.scale)};
        return r;
    }

    void focusChanged(eng::TextField* f) {
        if (f && f->input)
            textInputOn(textInputRect(f));
        else
            textInputOff();
    }

    // Feeds one SDL event to the stage; true when it may have changed what is shown.
    bool handle(const SDL_Event& e) {
        double x, y;
        switch (e.type) {
        case SDL_QUIT:
            closeRequested = true;
            return false;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE:
                closeRequested = true;
                return false;
            case SDL_WINDOWEVENT_LEAVE:
                // The pointer left the window: nothing is under it any more.
                stage.pointerMove(-1, -1);
                return true;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                if (auto* f = stage.focus()) textInputAt(textInputRect(f));
                canvas->redrawAll();
                return true;
            default:
                // Exposed, shown, restored…: what the window showed may be gone, so all of it is
                // drawn and shown again, not only what changed.
                canvas->redrawAll();
                return true;
            }
        case SDL_MOUSEMOTION:
            toStage(e.motion.x, e.motion.y, x, y);
            stage.pointerMove(x, y);
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT) return false;
            toStage(e.button.x, e.button.y, x, y);
            stage.pointerMove(x, y);
            if (e.type == SDL_MOUSEBUTTONDOWN)
                stage.pointerDown();
            else
                stage.pointerUp();
            return true;
        case SDL_MOUSEWHEEL: {
            // Turned over a bar it is turned over nothing of the stage (SDL tells the pointer's
            // place with the wheel since 2.26; before, the last move's place stands).
#if SDL_VERSION_ATLEAST(2, 26, 0)
            if (!view().toStage(e.wheel.mouseX + 0.5, e.wheel.mouseY + 0.5, x, y)) return false;
#endif
            int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            stage.wheel(notches);
            return notches != 0;
        }
        case SDL_KEYDOWN:
            // F11 or Alt+Enter: fullscreen on the desktop's own mode, and back.
            if ((e.key.keysym.sym == SDLK_F11 || (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))) &&
                !e.key.repeat) {
                fullScreen->toggle();
                return true;
            }
            // Backspace removes the last character of the focused input field.
            if (e.key.keysym.sym == SDLK_BACKSPACE) {
                eng::TextField* f = stage.focus();
                if (f && f->input && f->composition.empty() && !f->text.empty()) {
                    size_t n = eng::utf8::length(f->text);
                    f->text = eng::utf8::prefix(f->text, n - 1);
                    eng::Event ev{eng::Ev::TextInput, f, nullptr, stage.pointerX(), stage.pointerY(), 0};
                    f->dispatch(ev);
                    stage.markDirty();
                    return true;
                }
            }
            return false;
        case SDL_KEYUP: {
            int code = keyCode(e.key.keysym.sym);
            if (code) stage.keyUp(code);
            return true;
        }
        case SDL_TEXTINPUT:
            stage.textInput(e.text.text);
            return true;
        case SDL_TEXTEDITING:
            stage.setComposition(e.edit.text);
            return true;
        case SDL_TEXTEDITING_EXT:
            stage.setComposition(e.editExt.text ? e.editExt.text : "");
            SDL_free(e.editExt.text);
            return true;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            return true;
        default:
            return false;
        }
    }
};

// With ORROWEN_TIMING set, the first frame presented and the first frame of each screen are told
// on stderr with the wall clock (ms since the epoch) and the stage clock, for the benchmarks.
void reportFrame(const eng::Stage& stage) {
    static std::string last = "\x01";
    auto* root = dynamic_cast<const eng::Clip*>(stage.root());
    std::string label = root ? root->currentLabel() : "";
    if (label == last) return;
    last = label;
    double epoch = std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::fprintf(stderr, "orrowen-timing: frame screen=%s stage_ms=%.1f epoch_ms=%.3f\n", label.empty() ? "-" : label.c_str(),
                 stage.now(), epoch);
}

}  // namespace

int run(eng::Stage& stage, const AppOptions& opt, std::function<void()> onExit) {
    const bool timing = std::getenv("ORROWEN_TIMING") != nullptr;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
#ifdef SDL_HINT_MOUSE_AUTO_CAPTURE
    // Nothing in the game is dragged: a click is a press and a release on the same thing. SDL's
    // capture of the pointer from a press to its release cost three round trips to the X server
    // at every click (which, on X11, holds the pointer for the window meanwhile by itself).
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
#endif
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "orrowen: cannot start the display: %s\n", SDL_GetError());
        return 1;
    }
    Session s(stage, opt);
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "orrowen: cannot start the font engine: %s\n", TTF_GetError());
        return 1;
    }
    IMG_Init(IMG_INIT_PNG);

    auto regular = findFont(fontFamily(), false);
    if (!regular) {
        std::fprintf(stderr,
                     "orrowen: the Chinese font \"%s\" is not installed. Install the package fonts-noto-cjk "
                     "(sudo apt install fonts-noto-cjk) and start the game again.\n",
                     fontFamily().c_str());
        return 1;
    }
    auto bold = findFont(fontFamily(), true);
    if (bold && !bold->realBold) bold.reset();

    int w, h;
    chooseWindowSize(stage, opt, w, h);
    s.window = SDL_CreateWindow("Orrowen", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (!s.window) {
        std::fprintf(stderr, "orrowen: cannot open a window: %s\n", SDL_GetError());
        return 1;
    }
    windowOpened(s.window);
    s.fullScreen = std::make_unique<FullScreen>(s.window);
    std::string why;
    s.canvas = openCanvas(s.window, why);
    if (!s.canvas) {
        std::fprintf(stderr, "orrowen: cannot draw into the window: %s\n", why.c_str());
        return 1;
    }
    s.vsync = s.canvas->vsync();
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(s.window, &mode) == 0 && mode.refresh_rate >= 30) s.frameMs = 1000.0 / mode.refresh_rate;
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StopTextInput();  // on only while an input field has focus

    s.glyphs = std::make_unique<GlyphCache>(*s.canvas, *regular, bold);
    s.painter = std::make_unique<Painter>(*s.canvas, opt.assetDir, *s.glyphs);
    s.painter->keepPicturesIn(opt.pictureCacheDir);
    if (!opt.fixedStep) s.painter->setSettleTime(150);
    s.painter->setWaitForPictures(opt.fixedStep);
    s.audio = std::make_unique<MixerAudio>(opt.assetDir);

    s.oldAudio = stage.audio;
    s.oldFocusHook = stage.onFocusChange;
    s.oldPrefetchHook = stage.onPrefetch;
    s.hooked = true;
    s.oldBacklogHook = stage.prefetchBacklog;
    stage.onPrefetch = [&s](const std::string& key) { s.painter->prefetch(key); };
    // On the fixed clock of a screenshot the game must not wait for the loader: its speed would
    // decide what the frame at a given time shows.
    if (!opt.fixedStep) stage.prefetchBacklog = [&s] { return s.painter->prefetchPending(); };
    stage.audio = s.audio.get();
    stage.onFocusChange = [&s](eng::TextField* f) {
        if (s.oldFocusHook) s.oldFocusHook(f);
        s.focusChanged(f);
    };
    if (eng::TextField* f = stage.focus()) s.focusChanged(f);

    const bool wantShot = !opt.screenshotPath.empty();
    const double base = stage.now();
    const double wall0 = wallMs();
    double stepT = base;
    bool needDraw = true;
    bool wasAnimating = false;
    double lastFrame = -1e9;
    int code = 0;
    bool drewSinceIdle = true;
    double idleWake = -2;

    // One pass: input, time, draw; then what the loop should do until the next one.
    auto pass = [&]() -> PassResult {
        PassResult r;
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (s.handle(e)) needDraw = true;
        r.quit = true;
        if (s.closeRequested || stage.quitRequested()) return r;

        double t = opt.fixedStep ? stepT : base + (wallMs() - wall0);
        // What the stage runs marks the frame dirty when it changes something the player can see.
        if (t > stage.now()) stage.advanceTo(t);
        if (stage.quitRequested()) return r;

        bool animating = stage.animating();
        if (stage.takeDirty()) needDraw = true;
        if (animating || wasAnimating) needDraw = true;  // one more frame after the last movement
        wasAnimating = animating;
        bool shotNow = wantShot && stage.now() >= opt.screenshotAtMs;

        if (double due = s.painter->refreshDue(); due >= 0 && due <= wallMs()) needDraw = true;
        bool hidden = SDL_GetWindowFlags(s.window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN);
        bool drew = false;
        if ((needDraw && !hidden) || shotNow) {
            s.painter->draw(stage, wallMs());
            if (shotNow) {
                if (!savePng(*s.canvas, opt.screenshotPath)) code = 1;
                s.canvas->present();
                return r;
            }
            s.canvas->present();
            if (timing) reportFrame(stage);
            if (opt.onFrame) {
                int ow = 0, oh = 0;
                s.canvas->outputSize(ow, oh);
                opt.onFrame(ow, oh, s.painter->lacking());
            }
            needDraw = false;
            drew = true;
            drewSinceIdle = true;
        }
        r.quit = false;
        if (!opt.fixedStep && (drew || (animating && hidden))) {
            // Vertical sync holds the pace where it works; where it does not (software renderer,
            // a hidden window) the loop keeps to the display's rate by itself.
            double minGap = s.vsync && !hidden ? s.frameMs / 2 : s.frameMs;
            r.pauseMs = minGap - (wallMs() - lastFrame);
            lastFrame = wallMs() + (r.pauseMs > 1 ? std::floor(r.pauseMs) : 0);  // when the rest ends
        }
        if (opt.fixedStep) {
            stepT += kFrameMs;
            return r;
        }
        if (!drew && opt.onLull) opt.onLull(-1);
        if (animating) return r;

        // Nothing moves: sleep until input arrives, the stage has something due, or the pictures
        // are to be rasterised for a new window size.
        double next = stage.nextWake();
        if (wantShot) next = next < 0 ? opt.screenshotAtMs : std::min(next, opt.screenshotAtMs);
        bool timed = false;
        double wait = 0;
        auto consider = [&](double w) {
            wait = timed ? std::min(wait, w) : w;
            timed = true;
        };
        if (next >= 0) consider(next - (base + (wallMs() - wall0)));
        if (double due = s.painter->refreshDue(); due >= 0) consider(due - wallMs());
        if (timed && wait <= 0) return r;
        if (opt.onIdle && !s.painter->lacking() && s.painter->refreshDue() < 0 && (drewSinceIdle || next != idleWake)) {
            opt.onIdle(next);
            drewSinceIdle = false;
            idleWake = next;
        }
        r.sleep = true;
        r.waitMs = timed ? wait : -1;
        if (opt.onLull) opt.onLull(r.waitMs);
        return r;
    };
    auto take = [&](const SDL_Event& e) {
        if (s.handle(e)) needDraw = true;
    };
    runFrames(pass, take, onExit);
    return code;
}

}  // namespace sdl
