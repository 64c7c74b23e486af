#pragma once
// Draws the display tree into the window: composes each object's transform down the tree, keeps
// the pictures rasterised from their SVG files at the window's scale, and lays out and draws text
// from the glyph cache. Every picture and glyph goes to the canvas with its whole transform, so
// rotation and scaling at any depth of the tree come out exact.
#include <SDL.h>

#include <memory>

#include <deque>
#include <list>
#include <map>
#include <string>
#include <unordered_map>

#include "canvas.h"
#include "display.h"
#include "picture_loader.h"
#include "stage_view.h"
#include "stage.h"
#include "text.h"

namespace sdl {

// Position, rotation and scale of one object.
Affine affineOf(const eng::DisplayObject& o);

class Painter {
public:
    Painter(Canvas& canvas, std::string assetDir, GlyphCache& glyphs);
    // Where rasterisations are kept between runs ("": nowhere); set before the first draw.
    void keepPicturesIn(const std::string& dir) {
        cacheDir_ = dir;
        loader_.keepPicturesIn(dir);
    }
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Clears the window and draws the stage's tree, as large as the renderer's output holds it with
    // its proportions kept, centred between bars. `nowMs` is the wall clock, for settling on a
    // new window size.
    void draw(eng::Stage& stage, double nowMs = 0);
    // A window size change is followed by new rasterisations only once the size has held still
    // this long (0: at once). Until then the old ones are drawn stretched.
    void setSettleTime(double ms) { settleMs_ = ms; }
    // Wall time at which the frame should be drawn again: pictures and text to be rasterised anew
    // for the current size, or a picture the last frame lacked made ready (then it is due at
    // once). Negative when nothing waits.
    double refreshDue();
    // Where the stage lay in the window at the last draw (its proportions kept, bars around).
    const StageView& view() const { return view_; }
    // Window pixels per stage pixel at the last draw.
    double scaleX() const { return sx_; }
    double scaleY() const { return sy_; }

    // A picture that is not ready when drawn is rasterised in the background and the frame goes
    // on without it: until it comes, its object shows what the last frame showed there (nothing
    // for a picture new to the stage; after a size change, the rasterisation at the old size,
    // stretched). With `wait` the drawing thread rasterises it at once instead (screenshots on
    // a fixed clock, where what a frame shows must not depend on the loader's speed).
    void setWaitForPictures(bool wait) { waitForPictures_ = wait; }
    // Whether the last frame lacked a picture it should have shown.
    bool lacking() const { return lacking_; }

    // The pictures kept besides those on the stage and those asked for ahead, in full-window
    // frames (the window's width x height x 4 bytes each): a larger window keeps as many at its size.
    void setBudgetFrames(double frames) { budgetFrames_ = frames; }
    size_t budgetBytes() const { return budget_; }
    size_t keptBytes() const { return bytes_; }
    bool kept(const std::string& key) const { return pictures_.count(key) > 0; }

    // Starts rasterising a picture in the background, to be drawn without waiting later. Until it
    // is drawn, it is never let go for the budget (the latest 16 asks are held so).
    void prefetch(const std::string& key);
    bool prefetching() { return loader_.busy(); }
    // Before the first draw nothing can be rasterised yet (the scale is not known): what was
    // asked for counts as waiting.
    int prefetchPending() { return loader_.pending() + (rsx_ <= 0 ? static_cast<int>(asked_.size()) : 0); }

private:
    struct Picture {
        std::unique_ptr<CanvasImage> image;  // null: missing or unreadable, drawn as a marked box
        double w = 64, h = 64;           // stage size
        size_t bytes = 0;
        bool opaque = false;  // every pixel fully covered: drawn without blending at full alpha
        // The texture holds only the part of the picture that has any ink: where it starts and
        // how big it is, in stage pixels (a portrait is mostly empty canvas).
        double inkX = 0, inkY = 0, inkW = 64, inkH = 64;
        uint64_t drawnIn = 0;  // the last draw that showed it
        std::list<std::string>::iterator lru;
    };
    void setRasterScale(double sx, double sy);
    void followScale(double sx, double sy, double nowMs);
    // The picture ready to draw now, or null when it is not (it is then asked of the loader).
    Picture* picture(const std::string& key);
    Picture& keep(const std::string& key, RasterPicture r);  // into the cache, ready to draw
    void adoptPrefetched();
    // Makes ready, in the background, the pictures of what is hidden now (panels, the next
    // faces) and of buttons' other looks, so that showing them never waits. Only after a draw
    // in which nothing moves.
    void readyTheRest(const eng::DisplayObject& root);
    // Lets go of the least recently drawn pictures beyond the budget, never one on the stage
    // (drawn in this draw or the last) nor one asked for ahead and not drawn yet.
    void trim();
    bool held(const std::string& key, const Picture& p) const;
    void release(Picture& p);

    void drawBars();
    void drawContent(const eng::DisplayObject& o, const Affine& parent, double alpha, eng::Stage& stage);
    void drawObject(const eng::DisplayObject& o, const Affine& parent, double alpha, eng::Stage& stage);
    void drawPicture(const std::string& key, double x, double y, const Affine& m, double alpha);
    void drawText(const eng::TextField& t, const Affine& m, double alpha, bool focused);
    void drawCaption(const eng::Button& b, const Affine& m, double alpha);
    struct LaidText;
    void drawGlyphRun(LaidText& laid, const std::vector<double>& lineX, double firstBaseline, double pitch,
                      int size, bool bold, uint32_t rgba, const Affine& m, double alpha);
    // The layout of a field's or caption's text, kept from the last draw while its text, width and
    // type are the same: a line waiting or fading in is not laid out again at every frame.
    LaidText& laidOut(const void* owner, const std::string& text, const std::string& composition, double width, bool wrap,
                          int px, bool bold);

    // Primitives, in local coordinates under m.
    // An image (or, with none, a filled rectangle) stretched over x, y, w, h.
    void quad(CanvasImage* img, double x, double y, double w, double h, const Affine& m, SDL_Color col,
              bool blend = true);
    void roundRect(double w, double h, double radius, const Affine& m, SDL_Color col);
    void lineWin(SDL_FPoint p, SDL_FPoint q, float width, SDL_Color col);  // in window pixels
    void markedBox(double x, double y, double w, double h, const Affine& m, double alpha);

    Canvas& canvas_;
    std::string assetDir_;
    std::string cacheDir_;
    GlyphCache& glyphs_;
    StageView view_;
    double sx_ = 0, sy_ = 0;    // window pixels per stage pixel now
    double rsx_ = 0, rsy_ = 0;  // the scale pictures and glyphs are rasterised at
    double settleMs_ = 0;
    double settledSince_ = -1;
    double budgetFrames_;
    size_t budget_ = 0;
    uint64_t drawCount_ = 1;
    bool waitForPictures_ = false;
    bool lacking_ = false;
    std::unordered_map<std::string, Picture> pictures_;
    // Rasterised at the last scale, drawn stretched until the ones at the new scale are ready.
    std::unordered_map<std::string, Picture> stale_;
    struct LaidText {
        std::string text, composition;
        double width = 0, scale = 0;
        bool wrap = false, bold = false;
        int px = 0;
        Layout layout;
        uint64_t drawnIn = 0;
        // The layout's glyphs as last found in the cache, while its epoch lasts.
        std::vector<const GlyphCache::Glyph*> glyphs;
        uint64_t glyphEpoch = 0;
    };
    std::unordered_map<const void*, LaidText> laid_;  // by the field or button, drawn in this draw or the last
    std::list<std::string> lru_;  // most recently used first
    std::deque<std::string> asked_;  // asked for ahead and not drawn since, oldest first
    size_t bytes_ = 0;
    size_t peakBytes_ = 0;  // kept, old rasterisations included
    PictureLoader loader_;  // last: its thread stops before the rest goes
};

// The colour of 0xRRGGBBAA with its alpha multiplied by `alpha`.
SDL_Color colourOf(uint32_t rgba, double alpha);

}  // namespace sdl
