// The dialogue box: plate, speaker tag, the line's text, the end-of-line mark and the three small
// buttons. It rests at y 706 during play and is parked below the stage elsewhere.
#include "shell/main_stage.h"
#include "shell/screen_objects.h"

namespace game {

using namespace eng;

namespace {

std::shared_ptr<Button> smallButton(const char* name, const char* pic, double x, const char* word) {
    auto b = button(name, pic, x, -40, 80, 32);
    auto label = b->addChild(textField("label", 30, 5, 46, 22, 16, 0xFFF6E8FF, Align::Center));
    label->text = word;
    return b;
}

}  // namespace

Made makeDialogueBox(MainStage&, const std::string&) {
    auto box = std::make_shared<Clip>("dhk_mc", 1);
    box->x = 10;
    box->y = 1000;
    auto plate = box->addChild(pictureClip("dsk_mc", "ui/dsk_mc", 0, 95));
    plate->picY = -68;  // grows from its middle
    plate->scaleY = 1.4;
    plate->mouseEnabled = false;
    box->addChild(pictureClip("name_tag", "ui/name_tag", 24, -24))->mouseEnabled = false;
    box->addChild(textField("jsm_txt", 64, -19, 186, 34, 24, 0x2B2730FF));
    auto wb = box->addChild(textField("wb_txt", 40, 32, 1050, 150, 36, 0xFFF6E8FF));
    wb->lineSpacing = 1.2;
    auto mark = box->addChild(pictureClip("dhjs_mc", "ui/dhjs_mc", 1096, 158));
    mark->mouseEnabled = false;
    box->addChild(smallButton("save_btn", "ui/save_btn", 850, "存档"));
    box->addChild(smallButton("load_btn", "ui/load_btn", 940, "读档"));
    box->addChild(smallButton("auto_btn", "ui/auto_btn", 1030, "自动"));
    box->setAction(1, [raw = box.get()] { raw->child("dhjs_mc")->visible = false; });
    return box;
}

Made makeConfirmButton(MainStage& fj, const std::string&) {
    auto b = std::make_shared<Button>("qr_btn", 90, 60, "ui/qr_btn", "ui/qr_btn_hover", "ui/qr_btn_pressed");
    b->x = fj.W() - 100;
    b->y = 826;
    return b;
}

Made makeSettingsButton(MainStage& fj, const std::string&) {
    auto b = button("tg_btn", "ui/tg_btn", fj.W() - 70, 14, 56, 56);
    return b;
}

}  // namespace game
