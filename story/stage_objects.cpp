// The objects of the play screen that the stage effects drive: background, portraits, overlay,
// place hint and chapter card.
#include <algorithm>
#include <cmath>

#include "ease.h"

#include "shell/main_stage.h"
#include "shell/screen_objects.h"
#include "story/stage_labels.h"

namespace game {

using namespace eng;

namespace {

// The background clip: one labelled frame per picture; frames 35 and 36 are the name badges,
// which show the protagonist's name each time they are entered.
class BackgroundClip : public Clip {
public:
    explicit BackgroundClip(MainStage& root) : Clip("bg_mc", 1), fj(root) {}
    MainStage& fj;

protected:
    // Only the badge frame's own name field shows.
    void frameChanged(int, int to) override {
        if (auto* t = child("mz_txt")) t->visible = to == 35;
        if (auto* t = child("mz02_txt")) t->visible = to == 36;
    }
};

Made makePortrait(const std::string& key) {
    auto p = std::make_shared<Clip>(key + "_mc", 1);
    int f = 1;
    for (auto& label : portraitLabels(key)) {
        p->setLabel(f, label);
        p->setPicture(f, "portraits/" + key + "/" + label);
        ++f;
    }
    p->setAction(1, [raw = p.get()] { raw->stop(); });
    // x marks the middle of the picture; the six who are not on stage at first stand off it.
    p->picX = -300;
    p->picY = 0;
    p->x = 2000;
    p->y = 40;
    p->mouseEnabled = false;
    return p;
}

// The chapter card plays its entrance over 120 frames: the plate opens, the ribbon drops, the
// title and the money fade in.
class ChapterCard : public Clip {
public:
    ChapterCard() : Clip("gd_mc", 120) {
        // Ribbon top to plate bottom (-188..140) centred on the stage; the coin and the money pill
        // beside it centred together under the title.
        x = 575;
        y = 474;
        mouseChildren = false;
        plate = addChild(pictureClip("plate", "ui/card_plate", 0, 0));
        plate->picX = -350, plate->picY = -150;
        ribbon = addChild(pictureClip("ribbon", "ui/card_ribbon", 0, -150));
        ribbon->picX = -380, ribbon->picY = -48;
        coin = addChild(pictureClip("coin", "ui/card_coin", -110, 68));
        coin->picX = -32, coin->picY = -32;
        bt = addChild(textField("bt_txt", -330, -80, 660, 80, 48, 0xFFF6E8FF, Align::Center));  // cream on the navy plate
        bt->bold = true;
        rmb = addChild(textField("rmb_txt", -60, 50, 200, 44, 30, 0x2B2730FF, Align::Center));
        setAction(1, [this] {
            stop();
            visible = false;
        });
        pose(1);
    }
    Clip *plate, *ribbon, *coin;
    TextField *bt, *rmb;

protected:
    void frameChanged(int, int to) override { pose(to); }

private:
    static double span(int f, int a, int b) { return std::clamp((f - a) / double(b - a), 0.0, 1.0); }
    void pose(int f) {
        double open = applyEase(Ease::BackOut, span(f, 1, 40));
        plate->scaleX = 0.2 + 0.8 * open;
        plate->scaleY = 0.6 + 0.4 * open;
        plate->alpha = span(f, 1, 20);
        double drop = applyEase(Ease::BackOut, span(f, 20, 60));
        ribbon->y = -260 + 110 * drop;
        ribbon->alpha = span(f, 20, 35);
        bt->alpha = span(f, 40, 80);
        double c = span(f, 60, 100);
        coin->alpha = c;
        rmb->alpha = c;
        coin->rotation = 360 * applyEase(Ease::QuadOut, c);
        coin->scaleX = coin->scaleY = 0.5 + 0.5 * applyEase(Ease::BackOut, c);
    }
};

}  // namespace

Made makeBackground(MainStage& fj, const std::string&) {
    auto bg = std::make_shared<BackgroundClip>(fj);
    auto& labels = backgroundLabels();
    bg->setTotalFrames(static_cast<int>(labels.size()) + 1);
    for (size_t k = 0; k < labels.size(); ++k) {
        if (labels[k].empty()) continue;
        int frame = static_cast<int>(k) + 2;
        bg->setLabel(frame, labels[k]);
        bg->setPicture(frame, "bg/" + labels[k]);
    }
    auto badge = [&](const char* field, int frame) {
        auto t = bg->addChild(textField(field, 365, 325, 420, 80, 64, 0x2B2730FF, Align::Center));
        t->bold = true;
        t->visible = false;
        BackgroundClip* raw = bg.get();
        TextField* tf = t;
        bg->setAction(frame, [raw, tf] { tf->text = raw->fj.jsm; });
    };
    badge("mz_txt", 35);
    badge("mz02_txt", 36);
    bg->setAction(1, [raw = bg.get()] { raw->stop(); });
    bg->mouseEnabled = false;
    return bg;
}

Made makeCharacterPortrait(MainStage&, const std::string& name) {
    return makePortrait(name.substr(0, name.size() - 3));  // without "_mc"
}

Made makeOverlay(MainStage&, const std::string&) {
    auto z = pictureClip("zz_mc", "ui/zz_mc");
    z->mouseEnabled = false;
    return z;
}

Made makePlaceHint(MainStage&, const std::string&) {
    auto h = std::make_shared<Clip>("dz_mc", 300);
    h->setPicture(1, "ui/dz_mc");
    for (int f = 2; f <= 300; ++f) h->setPicture(f, "ui/dz_mc");
    h->y = 24;
    h->mouseEnabled = false;
    h->addChild(textField("wb_txt", 68, 13, 220, 34, 24, 0xFFF6E8FF));
    Clip* raw = h.get();
    h->setAction(1, [raw] { raw->stop(); });
    h->setAction(300, [raw] {
        Stage* stage = raw->stage();
        if (!stage) return;
        auto& tw = stage->tweens();
        tw.fromTo(*raw, Prop::X, 151, 0, 2, Ease::BackOut);
        tw.fromTo(*raw, Prop::Alpha, 1, 0, 2, Ease::BackOut);
    });
    return h;
}

Made makeChapterCard(MainStage&, const std::string&) { return std::make_shared<ChapterCard>(); }

}  // namespace game
