// The dialogue box: plate, speaker tag, the line's text, the end-of-line mark and the three small
// buttons. It rests at y 706 during play and is parked below the stage elsewhere.
#include <algorithm>

#include "shell/main_stage.h"
#include "shell/screen_objects.h"
#include "shell/stretch_plate.h"
#include "shell/text_width.h"

namespace game {

using namespace eng;

namespace {

// The name tag is as long as the name: the name starts 40 px into it and the right end leaves
// 12 px after it. It is never shorter than the drawn tag.
constexpr double kTagX = 24, kTagY = -24, kTagNameX = 40, kTagAfterName = 12;
constexpr double kTagLeastW = 260;
constexpr int kNameSize = 24;
const StretchPieces kTagPieces{"ui/name_tag_l", "ui/name_tag_m", "ui/name_tag_r", 40, 200, 20};

// Sizes the tag and the name field to the name.
void fitNameTag(DisplayObject& box, const std::string& shown) {
    auto* tag = box.get<Clip>("name_tag");
    auto* field = box.get<TextField>("jsm_txt");
    if (!tag || !field) return;
    double nameW = std::max(textWidthBound(shown, field->size), kTagLeastW - kTagNameX - kTagAfterName);
    field->w = nameW + 4;
    setPlateWidth(*tag, kTagPieces, kTagNameX + nameW + kTagAfterName);
}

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
    auto tag = box->addChild(stretchPlate("name_tag", kTagPieces, kTagLeastW));
    tag->x = kTagX, tag->y = kTagY;
    auto name = box->addChild(textField("jsm_txt", kTagX + kTagNameX, -19, kTagLeastW - kTagNameX, 34, kNameSize, 0x2B2730FF));
    name->wrap = false;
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

void MainStage::setSpeaker(const std::string& shown) {
    auto* box = obj("dhk_mc");
    auto* field = text("dhk_mc.jsm_txt");
    if (!box || !field) return;
    field->text = shown;
    box->child("name_tag")->visible = !shown.empty();
    fitNameTag(*box, shown);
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
