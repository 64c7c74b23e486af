// Text choices (two or three answer buttons) and place choices (two to four pictures of places).
#include <algorithm>

#include "shell/main_stage.h"
#include "shell/screen_objects.h"
#include "shell/trace.h"
#include "story/stage_labels.h"

namespace game {

using namespace eng;

namespace {

// Three looks: normal, hover, pressed.
Made makeTextOption(const std::string& name, double y) {
    auto o = std::make_shared<Clip>(name, 3);
    o->setPicture(1, "ui/option_normal");
    o->setPicture(2, "ui/option_hover");
    o->setPicture(3, "ui/option_pressed");
    o->picX = -310;
    o->picY = -34;
    o->x = 575;
    o->y = y;
    o->addChild(textField("wb_txt", -250, -18, 500, 40, 26, 0xFFF6E8FF, Align::Center));
    Clip* raw = o.get();
    o->setAction(1, [raw] {
        raw->stop();
        raw->on(Ev::Over, "鼠标移入", [raw](const Event&) { raw->gotoAndStop(2); });
        raw->on(Ev::Out, "鼠标移出", [raw](const Event&) { raw->gotoAndStop(1); });
        raw->on(Ev::Down, "鼠标按下", [raw](const Event&) { raw->gotoAndStop(3); });
        raw->on(Ev::Up, "鼠标抬起", [raw](const Event&) { raw->gotoAndStop(1); });
    });
    return o;
}

// A place card: its frame, with the place's picture in its window, and the name plate below.
constexpr double kCardW = 216, kCardH = 170;
constexpr double kWindowX = 9, kWindowY = 9, kWindowW = 198, kWindowH = 152;
// A pointed card grows to 1.2 with an ease that overshoots by a tenth of the way (back out).
constexpr double kGrownPeak = 1.22;
constexpr double kCardGap = 24;  // between a grown card and its neighbour at rest

// One frame per place picture; the name shows while the pointer is over it. The picture is
// registered at its centre so that it grows in place.
class PlaceOption : public Clip {
public:
    explicit PlaceOption(const std::string& name) : Clip(name, 1) {
        auto& labels = backgroundLabels();
        for (size_t k = 0; k < labels.size(); ++k) {
            if (labels[k].empty()) continue;
            setLabel(static_cast<int>(k) + 2, labels[k]);
        }
        picX = -kCardW / 2, picY = -kCardH / 2;
        thumb = addChild(std::make_shared<Clip>("thumb", 1));
        thumb->x = picX + kWindowX, thumb->y = picY + kWindowY;
        thumb->scaleX = kWindowW / 1150.0, thumb->scaleY = kWindowH / 900.0;
        thumb->mouseEnabled = false;
        setPicture(1, "ui/place_frame");
        for (int f = 2; f <= totalFrames(); ++f) setPicture(f, "ui/place_frame");
        plate = addChild(pictureClip("plate", "ui/place_nameplate", -100, kCardH / 2 + 8));
        plate->mouseEnabled = false;
        wb = addChild(textField("wb_txt", -60, kCardH / 2 + 12, 150, 32, 22, 0xFFF6E8FF, Align::Center));
        setAction(1, [this] {
            stop();
            alpha = 0.8;
            on(Ev::Over, "移入地点选择", [this](const Event&) {
                wb->visible = plate->visible = true;
                Stage* stage = this->stage();
                if (!stage) return;
                auto& tw = stage->tweens();
                tw.fromTo(*this, Prop::Alpha, 0.8, 1, 0.5, Ease::BackOut);
                tw.fromTo(*this, Prop::ScaleX, 1, 1.2, 0.5, Ease::BackOut);
                tw.fromTo(*this, Prop::ScaleY, 1, 1.2, 0.5, Ease::BackOut);
            });
            on(Ev::Out, "移出地点选择", [this](const Event&) {
                wb->visible = plate->visible = false;
                Stage* stage = this->stage();
                if (!stage) return;
                auto& tw = stage->tweens();
                tw.fromTo(*this, Prop::Alpha, 1, 0.8, 0.5, Ease::BackOut);
                tw.fromTo(*this, Prop::ScaleX, 1.2, 1, 0.5, Ease::BackOut);
                tw.fromTo(*this, Prop::ScaleY, 1.2, 1, 0.5, Ease::BackOut);
            });
        });
        // Until the pointer has been over it, the place's name is not shown.
        wb->visible = plate->visible = false;
    }
    Clip* thumb;
    Clip* plate;
    TextField* wb;

protected:
    void frameChanged(int, int) override {
        std::string label = currentLabel();
        thumb->setPicture(1, label.empty() ? "" : "bg/" + label);
    }
};

// Evenly spread across the stage, but never so close that a pointed card, at the top of its
// growth, reaches its neighbour: four places stand closer to the middle than a fifth apart.
double placeCardX(int k, int count, double stageW) {
    double spacing = std::max(stageW / (count + 1), kCardW * (1 + kGrownPeak) / 2 + kCardGap);
    return stageW / 2 + (k - (count - 1) / 2.0) * spacing;
}

Made makePlaceOption(const std::string& name, int k) {
    auto o = std::make_shared<PlaceOption>(name);
    o->x = placeCardX(k, 4, 1150);
    o->y = 330;
    return o;
}

}  // namespace

Made makeTextOption1(MainStage&, const std::string& n) { return makeTextOption(n, 270); }
Made makeTextOption2(MainStage&, const std::string& n) { return makeTextOption(n, 370); }
Made makeTextOption3(MainStage&, const std::string& n) { return makeTextOption(n, 470); }
Made makePlaceOption1(MainStage&, const std::string& n) { return makePlaceOption(n, 0); }
Made makePlaceOption2(MainStage&, const std::string& n) { return makePlaceOption(n, 1); }
Made makePlaceOption3(MainStage&, const std::string& n) { return makePlaceOption(n, 2); }
Made makePlaceOption4(MainStage&, const std::string& n) { return makePlaceOption(n, 3); }

void MainStage::选项显示(int count, const std::string& t1, const std::string& t2, const std::string& t3) {
    stage.keys().off(Ev::KeyUp, "空格按下01");
    obj("qr_btn")->x = W() + 100;
    const std::string* texts[3] = {&t1, &t2, &t3};
    const char* names[3] = {"xx01_mc", "xx02_mc", "xx03_mc"};
    for (int k = 0; k < 3; ++k) text(std::string(names[k]) + ".wb_txt")->text = *texts[k];
    obj("xx01_mc")->visible = true;
    obj("xx02_mc")->visible = true;
    if (count != 2) obj("xx03_mc")->visible = true;
}

void MainStage::选项关闭() {
    attachSpace();
    obj("qr_btn")->x = W() - 100;
    for (const char* n : {"xx01_mc", "xx02_mc", "xx03_mc"}) obj(n)->visible = false;
}

void MainStage::地点选项显示(int count, const std::vector<std::string>& texts, const std::vector<std::string>& pictures) {
    stage.keys().off(Ev::KeyUp, "空格按下01");
    obj("qr_btn")->x = W() + 100;
    const char* names[4] = {"ddxx01_mc", "ddxx02_mc", "ddxx03_mc", "ddxx04_mc"};
    for (int k = 0; k < 4; ++k) {
        auto* o = clip(names[k]);
        o->get<TextField>("wb_txt")->text = k < static_cast<int>(texts.size()) ? texts[k] : "";
        stage.tweens().fromTo(*o, Prop::ScaleX, 1.5, 1, 1, Ease::BackInOut);
        stage.tweens().fromTo(*o, Prop::ScaleY, 1.5, 1, 1, Ease::BackInOut);
    }
    for (int k = 0; k < count && k < 4; ++k) {
        auto* o = clip(names[k]);
        o->gotoAndStop(pictures[k]);
        o->x = placeCardX(k, count, W());
        o->visible = true;
    }
}

void MainStage::地点选项关闭() {
    attachSpace();
    obj("qr_btn")->x = W() - 100;
    for (const char* n : {"ddxx01_mc", "ddxx02_mc", "ddxx03_mc", "ddxx04_mc"}) obj(n)->visible = false;
}

void MainStage::选项读取隐藏() {
    attachSpace();
    obj("qr_btn")->x = W() - 100;
    for (const char* n : {"xx01_mc", "xx02_mc", "xx03_mc", "ddxx01_mc", "ddxx02_mc", "ddxx03_mc", "ddxx04_mc"})
        obj(n)->visible = false;
    detachDecision();
}

void MainStage::detachDecision() {
    for (auto& [path, key] : decisionHandlers)
        if (auto* o = obj(path)) o->off(Ev::Click, key);
    decisionHandlers.clear();
}

}  // namespace game
