// The ending: slideshow, staff roll, closing words, the final affinities and the way back.
#include "shell/main_stage.h"
#include "shell/screen_objects.h"

namespace game {

using namespace eng;

Made makeSlideshow(MainStage&, const std::string& n) {
    auto c = std::make_shared<Clip>(n, 13);
    for (int f = 1; f <= 13; ++f) c->setPicture(f, "ending/" + std::string(f < 10 ? "0" : "") + std::to_string(f));
    c->setAction(1, [raw = c.get()] { raw->stop(); });
    return c;
}

Made makeAffinityReadout(MainStage&, const std::string& n) {
    auto c = std::make_shared<Clip>(n, 1);
    c->y = 1000;
    return c;
}

void MainStage::startEnding() {
    auto* qr = obj("qr_btn");
    qr->visible = true;
    qr->on(Ev::Click, "ED章", [this](const Event& e) { ED章(e); });
}

void MainStage::ED章(const Event&) {
    obj("qr_btn")->off(Ev::Click, "ED章");
    goScreen(kLogo);
}

}  // namespace game
