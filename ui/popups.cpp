// The floating tip and the one shared confirm box.
#include <algorithm>

#include "shell/main_stage.h"
#include "shell/screen_objects.h"
#include "shell/stretch_plate.h"
#include "shell/trace.h"
#include "ui/tip_fit.h"

namespace game {

using namespace eng;

namespace {

const StretchPieces kTipPieces{"ui/tip_l", "ui/tip_m", "ui/tip_r", 70, 200, 70};

// A tip: a plate with its words, registered at its centre.
std::shared_ptr<Clip> makeTipMessage() {
    auto tip = std::make_shared<Clip>("提示信息", 1);
    tip->mouseEnabled = false;
    tip->mouseChildren = false;
    tip->addChild(stretchPlate("plate", kTipPieces, kTipLeastTextWidth + 2 * kTipEndRoom));
    tip->addChild(textField("ts_txt", -kTipLeastTextWidth / 2, -17, kTipLeastTextWidth, 36, kTipSize, 0xFFF6E8FF, Align::Center));
    return tip;
}

// Where a tip rests, so that it hides nothing the player is looking at: in the middle of the
// stage as a rule, rising from the dialogue box and leaving by the top edge; while the shop is
// open, over its awning between the place hint and the gear, clear of the rows' names and buy
// buttons (a long tip takes two lines there), coming down a little from the top edge and going
// back up; while a save or load panel is open, below its nine cards, coming up a little from the
// bottom edge and drifting a little up as it fades. Away from the middle a tip never crosses what
// it keeps clear of.
struct TipLane {
    double x, from, y, leave;
    double mostWidth = kTipMostTextWidth;
};

TipLane tipLane(const MainStage& m) {
    constexpr double drift = 50;
    if (m.shopOpen()) return {762, 48 - drift, 48, 48 - drift, 480};
    auto* title = m.obj("jzjd_mc");
    if (m.savePanelOpen() || (title && title->visibleOnStage())) return {m.W() / 2, 862 + drift, 862, 862 - drift};
    return {m.W() / 2, 707, m.H() / 2 - 100, 0};
}

}  // namespace

void MainStage::上浮提示(const std::string& cs) {
    auto tip = makeTipMessage();
    // The plate is as long as the words, and taller when a line must wrap; both stay centred.
    auto* field = tip->get<TextField>("ts_txt");
    field->text = cs;
    const TipLane lane = tipLane(*this);
    TipFit fit = fitTip(cs, field->lineSpacing, lane.mostWidth);
    field->w = fit.width + 4;
    field->x = -field->w / 2;
    field->h = fit.height + 4;
    field->y = 1 - field->h / 2;
    auto* plate = tip->get<Clip>("plate");
    double plateW = field->w + 2 * kTipEndRoom, plateH = std::max(kTipPlateHeight, fit.height + 20);
    setPlateWidth(*plate, kTipPieces, plateW);
    plate->scaleY = plateH / kTipPlateHeight;
    plate->x = -plateW / 2;
    plate->y = -plateH / 2;
    addChild(tip);
    tip->x = lane.x;
    note("tip", "\"text\":" + Trace::quote(cs));
    auto& tw = stage.tweens();
    tw.fromTo(*tip, Prop::Y, lane.from, lane.y, 1, Ease::BackInOut);
    tw.fromTo(*tip, Prop::Alpha, 0.1, 1, 1, Ease::BackInOut);
    tip->visible = true;
    std::weak_ptr<Clip> ref = tip;
    auto leave = stage.timer(3000, 1, [this, ref, lane](Timer&) {
        auto t = ref.lock();
        if (!t) return;
        stage.tweens().fromTo(*t, Prop::Y, t->y, lane.leave, 1, Ease::BackInOut);
        stage.tweens().fromTo(*t, Prop::Alpha, 1, 0, 1, Ease::BackInOut);
        // Once it has faded out the tip is hidden and let go.
        stage.after(1000, [ref] {
            if (auto gone = ref.lock()) {
                gone->visible = false;
                gone->removeFromParent();
            }
        }, ref);
    }, ref);
    leave->start();
}

Made makeConfirmBox(MainStage& fj, const std::string&) {
    auto box = std::make_shared<Clip>("qrk_mc", 1);
    box->setPicture(1, "ui/qrk_mc");
    box->picX = -280;
    box->picY = -130;
    box->x = fj.W() / 2;
    box->y = 1000;
    box->visible = false;
    box->addChild(textField("wb_txt", -256, -106, 512, 136, 24, 0x2B2730FF, Align::Center));
    box->addChild(button("qr_btn", "ui/btn_confirm", -180, 44, 160, 56, "确认"));
    box->addChild(button("qx_btn", "ui/btn_cancel", 20, 44, 160, 56, "取消"));
    // One question at a time, asked by the screen on show; it alone takes the pointer until answered.
    MainStage* m = &fj;
    fj.overlays.add({"qrk_mc", {}, Modal::TakesPointer, [m] { return m->confirmPending(); }, [m] { m->closeConfirm(); }});
    return box;
}

void MainStage::askConfirm(const std::string& question, std::function<void()> onConfirm, std::function<void()> onCancel,
                           bool overPanels, bool vanishOnConfirm) {
    auto* box = clip("qrk_mc");
    if (!box) return;
    auto* yes = box->child("qr_btn");
    auto* no = box->child("qx_btn");
    // A new question replaces one still waiting: the box holds one pair of handlers at most.
    yes->off(Ev::Click, "确认框确认");
    no->off(Ev::Click, "确认框取消");
    confirmScreen = currentLabel();
    if (overPanels) {
        addChild(box->shared_from_this());
        raiseCursor();
    }
    box->get<TextField>("wb_txt")->text = question;
    box->visible = true;
    box->x = W() / 2;
    stage.tweens().fromTo(*box, Prop::Y, 1000, 400, 1, Ease::BackInOut);
    stage.tweens().fromTo(*box, Prop::Alpha, 0.1, 1, 1, Ease::BackInOut);
    note("confirm", "\"question\":" + Trace::quote(question));
    overlayOpened("qrk_mc");
    auto answer = [this, box](bool confirmed, bool vanish, const std::function<void()>& action) {
        box->child("qr_btn")->off(Ev::Click, "确认框确认");
        box->child("qx_btn")->off(Ev::Click, "确认框取消");
        if (vanish) box->visible = false;
        stage.tweens().fromTo(*box, Prop::Y, 400, 1000, 1, Ease::BackInOut);
        stage.tweens().fromTo(*box, Prop::Alpha, 1, 0, 1, Ease::BackInOut);
        note("confirm", std::string("\"answer\":") + (confirmed ? "\"confirm\"" : "\"cancel\""));
        if (action) action();
    };
    yes->on(Ev::Click, "确认框确认", [answer, onConfirm, vanishOnConfirm](const Event&) { answer(true, vanishOnConfirm, onConfirm); });
    no->on(Ev::Click, "确认框取消", [answer, onCancel](const Event&) { answer(false, false, onCancel); });
}

bool MainStage::confirmPending() const {
    auto* box = obj("qrk_mc");
    auto* yes = box ? box->child("qr_btn") : nullptr;
    return yes && box->visible && yes->has(Ev::Click, "确认框确认");
}

void MainStage::closeConfirm() {
    auto* box = obj("qrk_mc");
    if (!box) return;
    bool pending = confirmPending();
    box->child("qr_btn")->off(Ev::Click, "确认框确认");
    box->child("qx_btn")->off(Ev::Click, "确认框取消");
    stage.tweens().killAll(*box);
    box->visible = false;
    box->y = 1000;
    if (pending) note("confirm", "\"answer\":\"dropped\"");
}

void MainStage::显示确认框(const std::string& question, std::function<void()> onConfirm, std::function<void()> onCancel) {
    askConfirm(question, std::move(onConfirm), std::move(onCancel), false, true);
}

}  // namespace game
