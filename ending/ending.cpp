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
constexpr uint32_t kShade = 0x0E1226C0;
constexpr uint32_t kBand = 0xFFF6E81A;       // a faint lighter pill under each row's words
constexpr uint32_t kBackdrop = 0x1B2442FF;   // the night navy around the picture and behind the roll
constexpr uint32_t kFrame = 0xFFF6E8FF;
constexpr double kRowStartY = 1060, kRowEndY = -100;
constexpr double kRowSeconds = 10;
constexpr double kRowIntervalMs = 1400;
constexpr int kSlides = 13;
constexpr double kReadoutLift = -270;

// The readout's six counters in the order of its slots: the characters with an affinity.
constexpr const char* kReadout[6] = {"rcpn", "ldpl", "plnr", "tstr", "artr", "boss"};

// The slideshow is framed on the left and the staff roll rises in its own column on the right, so
// that no row ever passes over the people in the pictures, and every row reads on the same dark
// ground whatever the picture. Rows keep the sizes of the staff table in proportion.
constexpr double kShowScale = 0.62;
constexpr double kShowX = 30, kShowY = (900 - 900 * kShowScale) / 2;
constexpr double kFrameBorder = 8;
constexpr double kRollLeft = kShowX + 1150 * kShowScale + kFrameBorder + 22, kRollRight = 1150 - 16;
constexpr double kRollMiddle = (kRollLeft + kRollRight) / 2;
constexpr double kGutter = 12;         // between a role and its name, each side of the middle
constexpr double kSizeScale = 0.42;    // staff-table size to the size drawn in the column
// Rows fade out near the top instead of being cut by the edge: over the last second before y 40.
constexpr double kFadeSeconds = 1.0, kFadeEndY = 40;

// The size a row's words are drawn at: the table's size in proportion, made smaller when the
// words would not fit the width they have.
int rollSize(const std::string& text, int size, double width) {
    int s = std::max(8, static_cast<int>(size * kSizeScale + 0.5));
    while (s > 8 && textWidthBound(text, s) + s * 0.9 > width) --s;
    return s;
}

// A staff-roll row or the closing caption: the tip class without its plate, one line of text
// anchored on the object's position (centred, or ending at it for a role, starting at it for a
// name), on a faint band as long as its words.
std::shared_ptr<Clip> creditLine(const std::string& text, int size, double width, Align align = Align::Center) {
    auto line = std::make_shared<Clip>("提示信息", 1);
    line->mouseEnabled = false;
    line->mouseChildren = false;
    double h = size * 1.5;
    double bandW = std::min(width, textWidthBound(text, size) + size * 0.9), bandH = size * 1.35;
    // Where the band and the words start, left of the anchor.
    double left = align == Align::Center ? -width / 2 : align == Align::Right ? -width : 0;
    double bandLeft = align == Align::Center ? -bandW / 2 : align == Align::Right ? -bandW : 0;
    auto band = line->addChild(std::make_shared<Shape>("band", bandW, bandH, kBand, bandH * 0.3));
    band->x = bandLeft, band->y = -bandH / 2 + size * 0.04;
    band->visible = !text.empty();
    // The words keep half of the band's margin from its ends.
    double inset = align == Align::Center ? 0 : align == Align::Right ? -size * 0.45 : size * 0.45;
    double off = std::max(1, size / 30);
    auto shade = line->addChild(textField("ts_shadow", left + inset + off, -h / 2 + off, width, h, size, kShade, align));
    auto t = line->addChild(textField("ts_txt", left + inset, -h / 2, width, h, 22, kCream, align));
    for (auto* f : {shade, t}) {
        f->wrap = false;
        f->bold = true;
        f->text = text;
    }
    t->size = size;
    return line;
}

}  // namespace

// The night-blue ground of the ending and the cream frame of the slideshow's picture.
Made makeEndingBackdrop(MainStage&, const std::string& n) {
    auto c = std::make_shared<Clip>(n, 1);
    c->mouseEnabled = false;
    c->mouseChildren = false;
    c->addChild(std::make_shared<Shape>("ground", 1150, 900, kBackdrop));
    double w = 1150 * kShowScale + 2 * kFrameBorder, h = 900 * kShowScale + 2 * kFrameBorder;
    auto frame = c->addChild(std::make_shared<Shape>("frame", w, h, kFrame, 10));
    frame->x = kShowX - kFrameBorder, frame->y = kShowY - kFrameBorder;
    return c;
}

namespace {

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
    c->x = kShowX, c->y = kShowY;
    c->scaleX = c->scaleY = kShowScale;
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
            // Each row rises at one steady speed, so rows stay as far apart as they were issued.
            auto rise = [this](const std::string& text, int size, double x, double width, Align align) {
                auto line = creditLine(text, size, width, align);
                addChild(line);
                line->x = x;
                line->y = kRowStartY;
                // Once above the top edge a row is of no more use.
                std::weak_ptr<DisplayObject> ref = line;
                stage.tweens().to(*line, {{Prop::Y, kRowEndY}}, kRowSeconds, {.ease = Ease::Linear, .onComplete = [ref] {
                    if (auto l = ref.lock()) l->removeFromParent();
                }});
                double fadeAt = kRowSeconds * (kRowStartY - kFadeEndY) / (kRowStartY - kRowEndY) - kFadeSeconds;
                stage.timer(fadeAt * 1000, 1, [this, ref](Timer&) {
                    if (auto l = ref.lock()) stage.tweens().fromTo(*l, Prop::Alpha, 1, 0, kFadeSeconds, Ease::Linear);
                }, ref)->start();
            };
            format = r.size;  // the shared text format, sized for this row
            double column = kRollRight - kRollLeft;
            if (r.kind == 1) {
                // A role and its name share one size, the role ending and the name starting at the
                // column's middle; a role left empty continues the one above: only the name shows.
                double half = column / 2 - kGutter;
                int size = std::min(rollSize(r.text, format, half), rollSize(r.right, format, half));
                if (!r.text.empty()) rise(r.text, size, kRollMiddle - kGutter, half, Align::Right);
                rise(r.right, size, kRollMiddle + kGutter, half, Align::Left);
            } else {
                rise(r.text, rollSize(r.text, format, column), kRollMiddle, column, Align::Center);
            }
        }
        ++zi;
        // The row just issued is the one before last: the caption waits below for the last.
        if (zi + 1 == count) 放出谢幕();
    }, show ? show->weak_from_this() : std::weak_ptr<DisplayObject>{});
    roll->start();
}

void MainStage::放出谢幕() {
    double column = kRollRight - kRollLeft;
    auto caption = creditLine("THANK YOU!", rollSize("THANK YOU!", 110, column), column);
    addChild(caption);
    caption->x = kRollMiddle;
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
