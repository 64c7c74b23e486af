#include "save/slot_restore.h"

#include <cmath>
#include <map>

#include "save/slot_card.h"
#include "save/slot_records.h"
#include "shell/main_stage.h"
#include "shell/trace.h"
#include "story/portrait_entrance.h"
#include "story/script.h"

namespace game {

using namespace eng;

namespace {

// Earlier versions saved a portrait that was still entering half-way (x 624.7 and alpha 0.87 for
// the receptionist 1.1 s into her entrance), and the load left it there for good. Such a pose lies
// on the entrance's line, which no portrait at rest does: it loads where the entrance ends.
PortraitPose settledEntrance(PortraitPose p, double stageWidth) {
    using namespace portrait_entrance;
    if (!p.visible || p.alpha == kToAlpha) return p;
    double e = (p.alpha - kFromAlpha) / (kToAlpha - kFromAlpha);
    double onTheWay = fromX(stageWidth) + (toX(stageWidth) - fromX(stageWidth)) * e;
    if (std::abs(p.x - onTheWay) > 0.5) return p;
    p.x = toX(stageWidth);
    p.alpha = kToAlpha;
    return p;
}

// What the flow step after a restore will do again of the saved line's events, found by walking
// the chapter's rules the way the flow driver does (jumps move on to the target's rules, and a
// strength change can decide a later condition):
//  - the money, affinity and strength changes it will make. The restored values already hold
//    them: a save is taken after its line's changes, and a line reached by an answer never ran its
//    rules. Strength is not in a slot: the run keeps its own, which must not grow by one purchase
//    per load;
//  - whether it shows a place hint itself, which is then the one the load shows.
struct Replay {
    std::map<std::string, int> changes;
    bool place = false;
};

Replay replayOfStep(const MainStage& m) {
    Replay out;
    const Script* script = m.zs == 1 ? m.script01.get() : m.zs == 2 ? m.script02.get() : nullptr;
    if (!script) return out;
    int line = m.i + 1, hp = m.hp;
    for (auto& rule : script->rules) {
        if (rule.line != line || !rule.cond.holds(m.sex, hp)) continue;
        for (auto& a : rule.actions) {
            if (!a.cond.holds(m.sex, hp)) continue;
            if (a.verb == Verb::Stat) {
                auto& c = a.get<act::Change>();
                if (c.field == "hp") hp += c.delta;
                out.changes[c.field] += c.delta;
            } else if (a.verb == Verb::Place) {
                out.place = true;
            } else if (a.verb == Verb::Jump) {
                line = a.get<act::Line>().line;
            } else if (a.verb == Verb::ChapterEnd) {
                line = -1;
            }
        }
    }
    return out;
}

// Takes them back beforehand, so that the step adds them to what was saved and not twice.
void withholdReplayedChanges(MainStage& m) {
    for (auto& [field, delta] : replayOfStep(m).changes) {
        if (int* f = m.stat(field)) *f -= delta;
    }
}

}  // namespace

void restoreSlot(MainStage& fj, DisplayObject& panel, const std::vector<SlotCard*>& cards, const DisplayObject& card,
                 bool fromTitle) {
    int n = -1;
    for (int k = 0; k < static_cast<int>(cards.size()); ++k)
        if (cards[k] && cards[k]->name == card.name) n = k;
    if (n < 0) return;
    fj.存档整合();  // what the store holds now, though another copy of the game saved since the card showed it
    if (n >= static_cast<int>(fj.cdsj.size())) return;
    auto records = fj.cdsj[n];  // the records themselves, so that nothing below can change them
    records.resize(8);
    if (slotDamaged(fj.lso.get(), n)) {
        fj.上浮提示("此栏存档已损坏，无法读取。");
        fj.note("load", "\"slot\":" + std::to_string(n) + ",\"ok\":false");
        return;
    }
    if (slotEmpty(records[0].get())) {
        fj.上浮提示("此栏暂无数据！！");
        fj.note("load", "\"slot\":" + std::to_string(n) + ",\"ok\":false");
        return;
    }
    SlotProgress p = readSlot(records[0].get());
    // A slot whose chapter and line lead nowhere would leave the game on a screen with no line
    // and no way on: it is refused, and the game stays as it was.
    if (!fj.resumable(p.zs, p.line)) {
        fj.上浮提示("这个档案的进度无法继续，读取已取消。");
        fj.note("load", "\"slot\":" + std::to_string(n) + ",\"ok\":false,\"reason\":\"not resumable\"");
        return;
    }
    // From the title the panel leaves the stage with the title screen; it lives until we are done.
    auto keep = panel.shared_from_this();
    panel.visible = false;
    // What was open or running for the moment being left goes: the shop, a question, the chapter
    // card's chain, a shake.
    fj.closeModalOverlays();
    bool cardCut = fj.cancelSequences();
    fj.backlog.clear();  // it begins again with the loaded line

    fj.zs = p.zs;
    fj.i = p.line;
    fj.BGM切换(p.bgm);
    fj.rmb = p.rmb;
    fj.rcpn = p.rcpn, fj.ldpl = p.ldpl, fj.tstr = p.tstr, fj.plnr = p.plnr;
    fj.artr = p.artr, fj.boss = p.boss;
    fj.jsm = p.name;
    fj.sex = p.sex;

    if (fromTitle) {
        // A slot saved on a chapter's first line holds -1, which the play screen's entry takes for
        // a chapter start and would open the chapter (title card, then a step of its own, skipping
        // the saved line). The restore shows that line itself, so the entry must not see -1.
        if (fj.i == -1) fj.i = -2;
        fj.goScreen(kPlay);
        fj.i = p.line;
    }

    if (auto* zz = fj.obj("zz_mc")) {
        fj.stage.tweens().killManaged(*zz);
        zz->alpha = p.overlay;
    }
    // The saved line's own place hint comes with the step below: shown here as well, the hint
    // would start twice in the same moment.
    if (replayOfStep(fj).place)
        fj.didian = p.place;
    else
        fj.地点提示(p.place);
    fj.背景CG(p.background);
    for (int k = 0; k < 7; ++k) {
        auto* c = fj.clip(portraitClip(*slotOrder()[k]));
        if (!c) continue;
        PortraitPose pose = settledEntrance(readPortrait(records[1 + k].get()), fj.W());
        fj.stage.tweens().killManaged(*c);
        c->visible = pose.visible;
        c->gotoAndStop(pose.frame);
        c->x = pose.x;
        c->scaleX = pose.scaleX;
        c->scaleY = pose.scaleY;
        c->alpha = pose.alpha;
    }

    // From the title the box slides in from below. The saved line's own rule may shake the box,
    // and a shake returns to where the box stood when it began: so the box takes its resting
    // place before the line's rule runs, and the slide is drawn after it.
    // In game, a chapter card cut short had the box parked and the play input off: both come back.
    auto* box = fromTitle || cardCut ? fj.obj("dhk_mc") : nullptr;
    if (box) {
        fj.stage.tweens().killManaged(*box);
        box->y = 706;
        fj.返回原帧();
    }
    if (!fromTitle) fj.showStoryButtons(true);
    fj.剧情文本();
    fj.选项读取隐藏();
    withholdReplayedChanges(fj);
    fj.第一流程();
    if (box && fromTitle) fj.stage.tweens().fromTo(*box, Prop::Y, 1000, 706, 1, Ease::BackInOut);
    fj.note("load", "\"slot\":" + std::to_string(n) + ",\"ok\":true," + fj.stateJson());
}

}  // namespace game
