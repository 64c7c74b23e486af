/*
 * Builds a slot's card out of named children and fills it from a record. The constructor adds the
 * children once; fill and the hover handlers find them again by those names, so a name must change
 * in both places. fill can run repeatedly, as it overwrites texts, picture, scale and position
 * each time. It learns of damage from its argument and does not ask the store.
 */
#include "save/slot_card.h"

#include <algorithm>
#include <cstdio>

#include "pictures.h"
#include "save/save_store.h"
#include "shell/screen_objects.h"

namespace game {

using namespace eng;

namespace {
// Local coordinates start at the card's middle, so its top left corner is (-150, -85).
constexpr double kOx = -SlotCard::kW / 2, kOy = -SlotCard::kH / 2;
constexpr int kHighlightFrames = 8;
constexpr uint32_t kInk = 0x2B2730FF;
constexpr double kThumbX = 12, kThumbY = 14, kThumbW = 104, kThumbH = 138;

// The field is size + 6 high and ends on the rule: for rule 44 and size 22 it runs from y -69 to
// -41, which is kOy + 44.
std::shared_ptr<TextField> line(const std::string& n, double x, double rule, double w, int size) {
    auto t = textField(n, kOx + x, kOy + rule - size - 6, w, size + 6, size, kInk);
    t->wrap = false;
    t->mouseEnabled = false;
    return t;
}
}  // namespace

CardHighlight::CardHighlight() : Clip("dc_mc", kHighlightFrames) {
    for (int f = 2; f <= kHighlightFrames; ++f) setPicture(f, "ui/slot_card_hover");
    picX = kOx, picY = kOy;
    mouseEnabled = false;
    setAction(kHighlightFrames, [this] { stop(); });
}

// Frame 2 gives 1/7 and frame 8 gives 1. Frame 1 can keep alpha 1 because it has no picture.
void CardHighlight::frameChanged(int, int to) { alpha = to <= 1 ? 1 : double(to - 1) / (kHighlightFrames - 1); }

SlotCard::SlotCard(const std::string& n) : Clip(n, 1) {
    setPicture(1, "ui/slot_card");
    picX = kOx, picY = kOy;
    auto lh = std::make_shared<Clip>("lh_mc", 1);
    lh->mouseEnabled = false;
    addChild(lh);
    addChild(line("jsm_txt", 130, 44, 118, 22));
    addChild(line("xb_txt", 254, 44, 36, 22));
    addChild(line("zs_txt", 130, 75, 160, 20));
    addChild(line("dd_txt", 130, 106, 160, 18));
    addChild(line("time_txt", 130, 137, 160, 15));
    addChild(std::make_shared<CardHighlight>());
    auto area = std::make_shared<Clip>("xy_mc", 1);
    area->setHitArea(kOx, kOy, kW, kH);
    addChild(area);
    setHitArea(kOx, kOy, kW, kH);
    // The card's first frame: the hover highlight follows the pointer over the hover area.
    setAction(1, [this] {
        auto* a = child("xy_mc");
        a->on(Ev::Over, "鼠标移入", [this](const Event& e) { 鼠标移入(e); });
        a->on(Ev::Out, "鼠标移出", [this](const Event& e) { 鼠标移出(e); });
    });
}

std::string SlotCard::nameOf(int slot) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "cd%02d_mc", slot);
    return buf;
}

// Compares whole names, so "cd3_mc" and "cd09_mc" both give -1.
int SlotCard::slotOf(const std::string& n) {
    for (int k = 0; k < kSlotCount; ++k)
        if (n == nameOf(k)) return k;
    return -1;
}

// Without a store no slot counts as damaged.
bool slotDamaged(const SaveStore* store, int slot) {
    if (!store) return false;
    for (auto& key : slotKeys(slot))
        if (store->unreadable(key)) return true;
    return false;
}

// Damage replaces only the texts; the picture still follows the record, and a null record gives
// the default background.
void SlotCard::fill(const StoreValue* record, bool damaged) {
    SlotTexts t = damaged ? damagedSlotTexts() : slotTexts(record);
    get<TextField>("jsm_txt")->text = t.name;
    get<TextField>("xb_txt")->text = t.sex;
    get<TextField>("zs_txt")->text = t.chapter;
    get<TextField>("dd_txt")->text = t.place;
    get<TextField>("time_txt")->text = t.time;
    // The slot's background, fitted to the picture well.
    auto* lh = get<Clip>("lh_mc");
    std::string key = "bg/" + readSlot(record).background;
    lh->setPicture(1, key);
    auto size = pictures::size(key);
    // The smaller ratio keeps the whole picture inside the well: 800 x 600 gives min(0.13, 0.23) =
    // 0.13, so 104 x 78, centred with 30 above and below. An empty size skips the division.
    double k = size.w > 0 && size.h > 0 ? std::min(kThumbW / size.w, kThumbH / size.h) : 1;
    lh->scaleX = lh->scaleY = k;
    lh->x = kOx + kThumbX + (kThumbW - size.w * k) / 2;
    lh->y = kOy + kThumbY + (kThumbH - size.h * k) / 2;
}

void SlotCard::鼠标移入(const Event&) { get<Clip>("dc_mc")->gotoAndPlay(2); }
void SlotCard::鼠标移出(const Event&) { get<Clip>("dc_mc")->gotoAndStop(1); }

}  // namespace game
