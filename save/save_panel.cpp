// The in-game save and load panel: opening in either mode, the card question, the save itself.
#include "save/save_panel.h"

#include <ctime>

#include "save/save_store.h"
#include "save/slot_restore.h"
#include "shell/main_stage.h"
#include "shell/screen_objects.h"
#include "shell/trace.h"

namespace game {

using namespace eng;

namespace {
constexpr double kPanelX = 75, kPanelY = 100;
constexpr double kCardsX = 26, kCardsY = 100, kStepX = 324, kStepY = 188;
// A portrait is saved as it will stand once what moves it now has ended: an entrance, a move, a
// shrink or a shake caught half-way would otherwise be loaded, and stay, where no player saw it
// at rest.
PortraitPose restingPose(MainStage& m, Clip& c) {
    auto& tweens = m.stage.tweens();
    auto settled = [&](Prop p, double now) { return tweens.settlesAt(c, p).value_or(now); };
    // A running shake moves x off its place, so homeX stands in for it. This is only the fallback:
    // when settlesAt has a value for X, that value is saved.
    double x = c.x;
    for (auto& s : m.shakes)
        if (s && s->object.lock().get() == &c && s->run.running()) x = s->homeX;
    PortraitPose pose;
    pose.visible = c.visible;
    pose.frame = c.currentFrame();
    pose.x = settled(Prop::X, x);
    pose.scaleX = settled(Prop::ScaleX, c.scaleX);
    pose.scaleY = settled(Prop::ScaleY, c.scaleY);
    pose.alpha = settled(Prop::Alpha, c.alpha);
    return pose;
}
}  // namespace

存档面板::存档面板() : Clip("cd_mc", 1) {
    x = kPanelX, y = kPanelY;
    auto plate = pictureClip("zzbg_mc", "ui/cd_panel");
    plate->mouseEnabled = false;
    setHitArea(0, 0, 1000, 700);  // the panel takes the clicks that miss its cards
    addChild(plate);
    auto heading = addChild(textField("wb_txt", 300, 14, 400, 66, 34, 0xFFF6E8FF, Align::Center));
    heading->bold = true;
    heading->mouseEnabled = false;
    auto badge = addChild(pictureClip("ms_mc", "ui/mode_badge", 26, 20));
    badge->mouseEnabled = false;
    badge->addChild(textField("ms_txt", 44, 8, 126, 30, 20, 0x2B2730FF))->mouseEnabled = false;
    addChild(button("lk_btn", "ui/btn_close", 935, 14, 48, 48));
    for (int n = 0; n < kSlotCount; ++n) {
        auto card = std::make_shared<SlotCard>(SlotCard::nameOf(n));
        // Column is n % 3 and row is n / 3, with half a card added. Card 5 is column 2, row 1: x =
        // 26 + 648 + kW / 2, y = 100 + 188 + kH / 2.
        card->x = kCardsX + kStepX * (n % 3) + SlotCard::kW / 2;
        card->y = kCardsY + kStepY * (n / 3) + SlotCard::kH / 2;
        addChild(card);
    }
    setAction(1, [this] { firstFrame(); });
}

// Finds the root and collects the cards in slot order, so that cdsz[n] belongs to slot n. Under a
// parent that is not a MainStage fj is null, and open then returns at once.
void 存档面板::firstFrame() {
    visible = false;
    ccdq = kSavingMode;
    fj = dynamic_cast<MainStage*>(parent());
    cdsz.clear();
    for (int n = 0; n < kSlotCount; ++n) {
        auto* card = get<SlotCard>(SlotCard::nameOf(n));
        card->enterCurrentFrame();
        cdsz.push_back(card);
    }
    child("lk_btn")->on(Ev::Click, "离开存档", [this](const Event& e) { 离开存档(e); });
}

void 存档面板::open(bool saving) {
    if (!fj) return;
    visible = true;
    get<TextField>("wb_txt")->text = saving ? "存储进度" : "加载档案";
    ccdq = saving ? kSavingMode : kLoadingMode;
    get<TextField>("ms_mc.ms_txt")->text = ccdq;
    // Has to come before the loop: it opens and refreshes the store and fills cdsj, and show reads
    // both.
    fj->存档整合();
    for (int n = 0; n < kSlotCount; ++n) {
        cdsz[n]->on(Ev::Click, "点击存档", [this](const Event& e) { 点击存档(e); });
        show(n);
    }
    fj->note("panel_open", "\"panel\":\"cd_mc\",\"mode\":" + Trace::quote(ccdq));
}

void 存档面板::show(int n) {
    shown_.resize(kSlotCount);
    shown_[n].clear();
    // textOf gives nullopt for a key that is not stored, so absence is remembered too: a save is
    // also stopped when another game has filled an empty place since.
    for (auto& key : slotKeys(n)) shown_[n].push_back({key, fj->lso->textOf(key)});
    cdsz[n]->fill(fj->cdsj[n][0].get(), slotDamaged(fj->lso.get(), n));
}

void 存档面板::点击存档(const Event& e) {
    if (!fj || !e.current) return;
    // Only the play screen has a state to save or a story to restore into.
    if (fj->currentLabel() != kPlay) {
        visible = false;
        return;
    }
    fj->档案提示(*e.current, ccdq == kSavingMode ? "确认保存并覆盖这个档案吗？" : "确认读取这个档案吗？");
}

// Finds the slot by the card's name, gathers the play state and seven portraits, and hands them to
// put in one call with the texts the card last showed. Each outcome of put becomes its own tip;
// only after a save or a detected change are cdsj and the card brought up to date.
std::string 存档面板::存储信息(DisplayObject& card, bool* onDisk) {
    if (!fj) return "保存失败：无法写入存档。";
    int n = -1;
    for (int k = 0; k < static_cast<int>(cdsz.size()); ++k)
        if (cdsz[k]->name == card.name) n = k;
    if (n < 0) return "保存失败：无法写入存档。";
    MainStage& m = *fj;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    SlotProgress p;
    p.zs = m.zs;
    p.line = m.i - 1;
    p.bgm = m.dqbgm;
    p.rmb = m.rmb;
    p.rcpn = m.rcpn, p.ldpl = m.ldpl, p.tstr = m.tstr, p.plnr = m.plnr;
    p.place = m.didian;
    p.time = saveTimeText(local);
    p.name = m.jsm;
    p.background = m.bgcg;
    p.sex = m.sex;
    auto* zz = m.obj("zz_mc");
    p.overlay = zz ? zz->alpha : 0;
    p.artr = m.artr, p.boss = m.boss;
    std::vector<std::pair<std::string, StoreValue>> records{{slotKey("sj", n), slotRecord(p)}};
    for (int k = 0; k < 7; ++k) {
        // A portrait with no clip is still written, with the default pose; skipping it would leave
        // the pose of an earlier save under that key. kSlotPortraits and slotOrder must run in the
        // same order, since k picks from both.
        PortraitPose pose;
        if (auto* c = m.clip(portraitClip(*slotOrder()[k]))) pose = restingPose(m, *c);
        records.push_back({slotKey(kSlotPortraits[k], n), portraitState(pose)});
    }
    // One transaction, durable before the player is told.
    shown_.resize(kSlotCount);
    auto saved = m.lso ? m.lso->put(records, shown_[n]) : SaveStore::Saved::Failed;
    auto keys = slotKeys(n);
    // put wrote nothing and has refreshed the store from disk. cdsj is copied before show, which
    // fills the card from it and remembers the new texts, so a second confirmed save goes through
    // unless the slot has changed again.
    if (saved == SaveStore::Saved::Changed) {
        if (static_cast<int>(m.cdsj.size()) > n)
            for (size_t k = 0; k < keys.size(); ++k) m.cdsj[n][k] = m.lso->get(keys[k]);
        show(n);
        m.note("save", "\"slot\":" + std::to_string(n) + ",\"ok\":false,\"reason\":\"changed\"");
        return "未保存：这一栏刚被另一个游戏窗口存过。\n卡片已换成新的内容，仍要覆盖请再存一次。";
    }
    if (saved == SaveStore::Saved::Failed) {
        m.note("save", "\"slot\":" + std::to_string(n) + ",\"ok\":false");
        auto why = m.lso ? m.lso->problem() : SaveStore::Problem::CannotWrite;
        return why == SaveStore::Problem::InUse      ? "保存失败：存档正被另一个程序使用。"
               : why == SaveStore::Problem::DiskFull ? "保存失败：磁盘已满。"
                                                     : "保存失败：无法写入存档。";
    }
    if (static_cast<int>(m.cdsj.size()) > n)
        for (size_t k = 0; k < keys.size(); ++k) m.cdsj[n][k] = m.lso->get(keys[k]);
    // Also remembers the texts just written; otherwise the next save to this slot would take them
    // for another game's.
    show(n);
    m.note("save", "\"slot\":" + std::to_string(n) + ",\"ok\":true," + m.stateJson());
    // The earlier returns leave onDisk untouched, so a caller must start it at false, as 档案提示
    // does.
    if (onDisk) *onDisk = saved == SaveStore::Saved::OnDisk;
    return saved == SaveStore::Saved::OnDisk ? "保存成功！" : "已保存在内存中，退出游戏后不会保留。";
}

void 存档面板::加载信息(DisplayObject& card) {
    if (fj) restoreSlot(*fj, *this, cdsz, card, false);
}

void 存档面板::离开存档(const Event&) {
    visible = false;
    if (fj) fj->note("panel_close", "\"panel\":\"cd_mc\"");
}

// ---------------------------------------------------------------- the root's side

void MainStage::makeSavePanel() {
    // Each entry of the play screen replaces the panel.
    if (auto* old = child("cd_mc")) removeChild(old);
    auto panel = std::make_shared<存档面板>();
    addChild(panel);
    // Needs addChild first: firstFrame takes parent() as the root, and fj would otherwise be null.
    panel->enterCurrentFrame();
    raiseCursor();
    // Both callbacks look cd_mc up by name when called, so they hold no pointer to a panel that
    // has since been replaced.
    overlays.add({"cd_mc", {kPlay}, Modal::TakesPointer, [this] { return savePanelOpen(); }, [this] { closeSavePanel(); }});
}

bool MainStage::savePanelOpen() const {
    auto* p = obj("cd_mc");
    return p && p->visible;
}

void MainStage::closeSavePanel() {
    auto* p = get<存档面板>("cd_mc");
    if (!p) return;
    p->visible = false;
    for (auto* card : p->cdsz) card->off(Ev::Click, "点击存档");  // opening attaches them again
}

void MainStage::showStoryButtons(bool shown) {
    for (const char* b : {"dhk_mc.save_btn", "dhk_mc.load_btn", "dhk_mc.auto_btn"})
        if (auto* o = obj(b)) o->visible = shown;
}

void MainStage::显示存档(const Event&) {
    if (auto* p = get<存档面板>("cd_mc")) {
        p->open(true);
        overlayOpened("cd_mc");
    }
}

void MainStage::显示加载(const Event&) {
    if (auto* p = get<存档面板>("cd_mc")) {
        p->open(false);
        overlayOpened("cd_mc");
    }
}

// Card and panel are held weakly because makeSavePanel may replace the panel while the question is
// open; once they are gone, confirming does nothing.
void MainStage::档案提示(DisplayObject& card, const std::string& question) {
    auto* panel = get<存档面板>("cd_mc");
    if (!panel) return;
    std::weak_ptr<DisplayObject> cardRef = card.weak_from_this();
    std::weak_ptr<DisplayObject> panelRef = panel->weak_from_this();
    askConfirm(question, [this, cardRef, panelRef] {
        auto c = cardRef.lock();
        auto p = std::dynamic_pointer_cast<存档面板>(panelRef.lock());
        if (!c || !p) return;
        // The mode as it is now, when the player confirms.
        if (p->ccdq == kSavingMode) {
            bool onDisk = false;
            std::string tip = p->存储信息(*c, &onDisk);
            // A failed or memory-only save has nothing to keep, and without keepStore there is no
            // further step to wait for, so the tip is shown at once.
            if (!onDisk || !config.keepStore) return 上浮提示(tip);
            // "Saved" is told only once the save lasts where the platform keeps it.
            std::weak_ptr<DisplayObject> self = weak_from_this();
            // The answer may come after this callback has returned, so tip is captured by value,
            // and self is checked before the stage is used.
            config.keepStore([this, self, tip](bool ok, bool full) {
                if (self.expired()) return;
                上浮提示(ok ? tip : full ? "保存失败：磁盘已满。" : "保存失败：无法写入存档。");
            });
        } else
            p->加载信息(*c);
    }, {}, true, false);
}

}  // namespace game
