// The ending: thirteen pictures cross-fading every 5 s beside a rising staff roll; then "THANK YOU!"
// rises into the middle, the dialogue box brings the closing words, the final affinities show,
// and the confirm button fades the screen out to the logo, where a new run begins.
#include <algorithm>
#include <cstdlib>

#include "common/characters.h"
#include "common/story_data.h"
#include "shell/game_version.h"
#include "shell/main_stage.h"
#include "shell/screen_objects.h"
#include "shell/text_width.h"
#include "shell/trace.h"

namespace game {

using namespace eng;

namespace {

constexpr uint32_t kInk = 0x2B2730FF;
constexpr uint32_t kCream = 0xFFF6E8FF;
constexpr uint32_t kShade = 0x1A1830B0;
constexpr uint32_t kBand = 0x1A18309E;
constexpr double kRowStartY = 1060, kRowEndY = -100;
constexpr double kRowSeconds = 10;
constexpr double kRowIntervalMs = 1400;
constexpr int kSlides = 13;
constexpr double kReadoutLift = -270;

// The readout's six counters in the order of its slots: the characters with an affinity.
constexpr const char* kReadout[6] = {"rcpn", "ldpl", "plnr", "tstr", "artr", "boss"};

// A staff-roll row or the closing caption: the tip class without its plate, one line of text
// centred on the object's position, on a dark band as long as its words, so that it reads over
// the brightest picture of the slideshow.
std::shared_ptr<Clip> creditLine(const std::string& text, int size, double width) {
    auto line = std::make_shared<Clip>("提示信息", 1);
    line->mouseEnabled = false;
    line->mouseChildren = false;
    double h = size * 1.5;
    double bandW = std::min(width, textWidthBound(text, size) + size * 0.9), bandH = size * 1.35;
    auto band = line->addChild(std::make_shared<Shape>("band", bandW, bandH, kBand, bandH * 0.3));
    band->x = -bandW / 2, band->y = -bandH / 2 + size * 0.04;
    band->visible = !text.empty();
    // A soft dark copy underneath lifts the words off the band's edges too.
    double off = std::max(2, size / 30);
    auto shade = line->addChild(textField("ts_shadow", -width / 2 + off, -h / 2 + off, width, h, size, kShade, Align::Center));
    auto t = line->addChild(textField("ts_txt", -width / 2, -h / 2, width, h, 22, kCream, Align::Center));
    for (auto* f : {shade, t}) {
        f->wrap = false;
        f->bold = true;
        f->text = text;
    }
    t->size = size;
    return line;
}

std::vector<MainStage::CreditRow> loadCredits(const std::string& assetDir) {
    std::vector<MainStage::CreditRow> rows;
    std::string text;
    if (!readFile(assetDir + "/text/credits.tsv", text)) return rows;
    for (auto& r : readTsv(text)) {
        auto& f = r.fields;
        if (f.size() < 4) continue;
        MainStage::CreditRow row;
        row.kind = std::atoi(f[1].c_str());
        row.size = std::atoi(f[2].c_str());
        row.text = withVersion(f[3]);
        if (f.size() > 4) row.right = withVersion(f[4]);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<std::string> rosterNames(const std::string& assetDir) {
    std::vector<std::string> names(7);
    std::string text;
    if (!readFile(assetDir + "/text/roster.tsv", text)) return names;
    for (auto& r : readTsv(text)) {
        if (r.fields.size() < 2) continue;
        int k = std::atoi(r.fields[0].c_str());
        if (k >= 0 && k < 7) names[k] = r.fields[1];
    }
    return names;
}

}  // namespace

Made makeSlideshow(MainStage&, const std::string& n) {
    auto c = std::make_shared<Clip>(n, kSlides);
    for (int f = 1; f <= kSlides; ++f) c->setPicture(f, "ending/" + std::string(f < 10 ? "0" : "") + std::to_string(f));
    c->mouseEnabled = false;
    c->mouseChildren = false;
    auto cover = c->addChild(pictureClip("bg_mc", "ending/cover"));
    cover->alpha = 0;
    cover->visible = false;
    c->setAction(1, [raw = c.get()] { raw->stop(); });
    return c;
}

// The numbers are taken once, as the screen is entered; they do not follow later changes.
// It comes to rest at y 400 and is drawn kReadoutLift above that, over the building and clear of
// the faces of the group in the last picture.
Made makeAffinityReadout(MainStage& fj, const std::string& n) {
    auto c = std::make_shared<Clip>(n, 1);
    c->setPicture(1, "ui/hgd_mc");
    c->picY = kReadoutLift;
    c->x = 125;
    c->y = 1000;
    c->visible = false;  // drawn above its y, it would show while parked: it appears with the closing words
    c->mouseEnabled = false;
    c->mouseChildren = false;
    auto names = rosterNames(fj.config.assetDir);
    for (int k = 0; k < 6; ++k) {
        double x = 18 + 146 * k;
        const Character& who = *character(kReadout[k]);
        const std::string key = who.key;
        auto name = c->addChild(textField(key + "_name", x, kReadoutLift + 22, 134, 36, 22, kCream, Align::Center));
        name->text = names[&who - kCharacters.data()];  // her roster row
        auto value = c->addChild(textField(key + "_txt", x + 44, kReadoutLift + 76, 76, 44, 30, kInk, Align::Center));
        value->text = std::to_string(fj.*who.favour);
    }
    return c;
}

void MainStage::startEnding() {
    ti = 0;
    zi = 0;
    // Nothing to click and no key to press until the closing words.
    detachPlayInput();
    stopTypewriter();
    sb_mc->visible = false;
    auto* show = clip("pmd_mc");
    show->alpha = 0;
    stage.tweens().to(*show, {{Prop::Alpha, 1}}, 2);
    if (edsj) edsj->stop();
    edsj = stage.timer(5000, 0, [this](Timer&) { 结束执行(); }, show->weak_from_this());
    edsj->start();
    edsz = loadCredits(config.assetDir);
    上浮字幕(edsz, static_cast<int>(edsz.size()));
}

void MainStage::结束执行() {
    ++ti;
    auto* show = clip("pmd_mc");
    auto* cover = show->child("bg_mc");
    int step = ti;
    note("slideshow", "\"step\":" + std::to_string(step));
    std::weak_ptr<DisplayObject> ref = cover->weak_from_this();
    stage.tweens().to(*cover, {{Prop::Alpha, 1}}, 2, {.onComplete = [this, show, ref, step] {
        show->gotoAndStop(step);
        if (auto c = ref.lock()) stage.tweens().to(*c, {{Prop::Alpha, 0}}, 2, {.autoAlpha = true});
    }, .autoAlpha = true});
    if (ti > kSlides - 1) edsj->stop();
}

void MainStage::上浮字幕(const std::vector<CreditRow>& table, int count) {
    auto* show = obj("pmd_mc");
    // A roll too short to reach its last-but-one row goes straight to the caption.
    if (count < 2) return 放出谢幕();
    auto rows = std::make_shared<std::vector<CreditRow>>(table);
    auto roll = stage.timer(kRowIntervalMs, count, [this, rows, count](Timer&) {
        if (zi >= 0 && zi < static_cast<int>(rows->size())) {
            const CreditRow& r = (*rows)[zi];
            note("credits", "\"row\":" + std::to_string(zi + 1) + ",\"kind\":" + std::to_string(r.kind) + ",\"size\":" +
                                std::to_string(r.size) + ",\"text\":" + Trace::quote(r.text) +
                                (r.kind == 1 ? ",\"right\":" + Trace::quote(r.right) : std::string()));
            auto rise = [this](const std::string& text, int size, double x, double width) {
                auto line = creditLine(text, size, width);
                addChild(line);
                line->x = x;
                line->y = kRowStartY;
                // Once above the top edge a row is of no more use.
                std::weak_ptr<DisplayObject> ref = line;
                stage.tweens().to(*line, {{Prop::Y, kRowEndY}}, kRowSeconds, {.onComplete = [ref] {
                    if (auto l = ref.lock()) l->removeFromParent();
                }});
            };
            format = r.size;  // the shared text format, sized for this row
            if (r.kind == 1) {
                // A role left empty continues the one above: only the name shows.
                if (!r.text.empty()) rise(r.text, format, W() / 3, W() / 2);
                rise(r.right, format, W() * 2 / 3, W() / 2);
            } else {
                rise(r.text, format, W() / 2, W());
            }
        }
        ++zi;
        // The row just issued is the one before last: the caption waits below for the last.
        if (zi + 1 == count) 放出谢幕();
    }, show ? show->weak_from_this() : std::weak_ptr<DisplayObject>{});
    roll->start();
}

void MainStage::放出谢幕() {
    auto caption = creditLine("THANK YOU!", 110, W());
    addChild(caption);
    caption->x = W() / 2;
    caption->y = kRowStartY;
    note("credits", "\"caption\":\"THANK YOU!\"");
    std::weak_ptr<DisplayObject> ref = caption;
    stage.tweens().to(*caption, {{Prop::Y, H() / 2}}, 10, {.delay = 3, .onComplete = [this, ref] {
        if (auto c = ref.lock()) c->removeFromParent();
        谢幕();
    }});
}

// The caption has reached the middle: the closing words, the final affinities and the way back.
void MainStage::谢幕() {
    sb_mc->visible = true;
    auto* box = obj("dhk_mc");
    auto* qr = obj("qr_btn");
    auto* readout = obj("hgd_mc");
    if (!box || !qr || !readout) return;
    box->visible = true;
    qr->x = W() - 100;
    qr->visible = true;
    if (auto* wb = text("dhk_mc.wb_txt")) wb->text = "请继续关注后续更新版本！谢谢支持！";
    qr->on(Ev::Click, "ED章", [this](const Event& e) { ED章(e); });
    auto& tw = stage.tweens();
    tw.fromTo(*box, Prop::Y, 1000, 706, 2, Ease::BackInOut);
    readout->visible = true;
    tw.fromTo(*readout, Prop::Y, 1000, 400, 1, Ease::BackInOut);
    tw.fromTo(*readout, Prop::Alpha, 0.1, 1, 1, Ease::BackInOut);
    note("ending", "\"state\":\"closing\"");
}

void MainStage::ED章(const Event&) {
    auto* qr = obj("qr_btn");
    qr->off(Ev::Click, "ED章");
    qr->visible = false;
    obj("dhk_mc")->visible = false;
    auto* cover = obj("pmd_mc.bg_mc");
    note("ending", "\"state\":\"fading\"");
    stage.tweens().to(*cover, {{Prop::Alpha, 1}}, 3, {.onComplete = [this] { goScreen(kLogo); }, .autoAlpha = true});
}

}  // namespace game
