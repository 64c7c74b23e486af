// The load panel of the title screen.
#include "save/title_load_panel.h"

#include "save/save_store.h"
#include "save/slot_restore.h"
#include "shell/main_stage.h"
#include "shell/screen_objects.h"

namespace game {

using namespace eng;

namespace {
constexpr double kPanelX = 75, kPanelY = 70;
constexpr double kCardsX = 26, kCardsY = 150, kStepX = 324, kStepY = 190;
// The heading is centred on the plate (1000 wide), as the in-game panel's is.
constexpr double kHeadingW = 400, kHeadingX = 500 - kHeadingW / 2;

// The heading comes to rest at kHeadingX, where the constructor also places it; the names must
// match the children added there.
PanelEntry loadEntry() {
    return {{{"mz_txt", -400, kHeadingX, 0.2}}, {"fyz_btn", "fyy_btn", "exit_btn"}, {"exit_btn"}};
}
}  // namespace

TitleLoadPanel::TitleLoadPanel(std::string n) : TitlePanel(std::move(n), loadEntry()) {
    x = kPanelX, y = kPanelY;
    // The plate turns about its middle.
    auto plate = pictureClip("zzbg_mc", "ui/zzbg_mc", 500, 380);
    // The offset cancels the clip's own position, so the picture's corner still lies on the
    // panel's origin.
    plate->picX = -500, plate->picY = -380;
    addChild(plate);
    auto heading = textField("mz_txt", kHeadingX, 40, kHeadingW, 64, 40, 0xFFF6E8FF, Align::Center);
    heading->bold = true;
    heading->wrap = false;
    heading->mouseEnabled = false;
    heading->text = "加载进度";
    addChild(heading);
    for (int k = 0; k < kSlotCount; ++k) {
        auto card = std::make_shared<SlotCard>(SlotCard::nameOf(k));
        // Three cards to a row: k = 4 is column 1, row 1, so 26 + 324 across and 150 + 190 down,
        // plus half a card each way.
        card->x = kCardsX + kStepX * (k % 3) + SlotCard::kW / 2;
        card->y = kCardsY + kStepY * (k / 3) + SlotCard::kH / 2;
        addChild(card);
    }
    // Page arrows come with the plate; the nine slots fit on one page, so they stay hidden.
    addChild(button("fyz_btn", "ui/fyz_btn", 20, 380, 56, 56));
    addChild(button("fyy_btn", "ui/fyy_btn", 924, 380, 56, 56));
    addChild(button("exit_btn", "ui/exit_btn", 914, 30, 64, 64));
    setAction(1, [this] { firstFrame(); });
}

// Fills cdsz in slot order, so cdsz[k], cdsj[k] and slot k belong together. The pointers do not
// own the cards; the panel's children do. Clearing first keeps a second run from listing a card
// twice.
void TitleLoadPanel::firstFrame() {
    takeLink();
    cdsz.clear();
    for (int k = 0; k < kSlotCount; ++k) {
        auto* card = get<SlotCard>(SlotCard::nameOf(k));
        card->enterCurrentFrame();
        card->visible = false;
        if (fj && static_cast<int>(fj->cdsj.size()) > k) card->fill(fj->cdsj[k][0].get(), slotDamaged(fj->lso.get(), k));
        card->on(Ev::Click, "点击存档", [this](const Event& e) { 点击存档(e); });
        cdsz.push_back(card);
    }
}

void TitleLoadPanel::加载角色() {
    // The cards show what the store holds now: another copy of the game may have saved since.
    if (fj) {
        fj->存档整合();
        for (int k = 0; k < static_cast<int>(cdsz.size()) && k < static_cast<int>(fj->cdsj.size()); ++k)
            cdsz[k]->fill(fj->cdsj[k][0].get(), slotDamaged(fj->lso.get(), k));
    }
    for (auto* card : cdsz) {
        // An earlier growth still running would overwrite the scale set below, so it is stopped
        // first.
        fj ? fj->stage.tweens().killManaged(*card) : void();
        card->visible = false;
        card->scaleX = card->scaleY = 0.3;
    }
    // Called last, so that the entry starts with the cards already refilled and hidden;
    // slidesDone() later brings them back through 显示存档.
    TitlePanel::加载角色();
}

void TitleLoadPanel::显示存档() {
    if (!fj) return;
    for (auto* card : cdsz) {
        card->visible = true;
        card->scaleX = card->scaleY = 0.3;
        fj->stage.tweens().to(*card, {{Prop::ScaleX, 1}, {Prop::ScaleY, 1}}, 1, {.ease = Ease::BackInOut});
    }
    操作显示();
}

// A click only asks; 开场读档 leads back to 加载信息 once the player confirms.
void TitleLoadPanel::点击存档(const Event& e) {
    if (fj && e.current) fj->开场读档(*e.current, "确认读取这个档案吗？");
}

void TitleLoadPanel::加载信息(DisplayObject& card) {
    if (fj) restoreSlot(*fj, *this, cdsz, card, true);
}

Made makeTitleLoadPanel(MainStage&, const std::string& n) { return std::make_shared<TitleLoadPanel>(n); }

// The card or panel may be gone by the time the player answers, so the callback holds only weak
// references and does nothing if either has expired. Locking both keeps them alive through 加载信息.
// The card must be a direct child of a TitleLoadPanel, or the cast yields null and nothing is
// loaded.
void MainStage::开场读档(DisplayObject& card, const std::string& question) {
    std::weak_ptr<DisplayObject> cardRef = card.weak_from_this();
    std::weak_ptr<DisplayObject> panelRef = card.parent() ? card.parent()->weak_from_this() : std::weak_ptr<DisplayObject>{};
    askConfirm(question, [cardRef, panelRef] {
        auto c = cardRef.lock();
        auto p = std::dynamic_pointer_cast<TitleLoadPanel>(panelRef.lock());
        if (c && p) p->加载信息(*c);
    }, {}, true, false);
}

}  // namespace game
