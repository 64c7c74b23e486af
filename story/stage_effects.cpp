// Stage effects: place hint, background cross-fade, portrait moves, shake, night and day, the
// chapter card and the passage from chapter one into chapter two.
#include <algorithm>
#include <cmath>

#include "shell/main_stage.h"
#include "shell/trace.h"
#include "story/portrait_entrance.h"

namespace game {

using namespace eng;

void MainStage::地点提示(const std::string& t) {
    didian = t;
    auto* dz = clip("dz_mc");
    dz->visible = true;
    dz->get<TextField>("wb_txt")->text = t;
    // The hint before it may still be sliding out: that motion must not take the new one with it.
    stage.tweens().killAll(*dz);
    dz->gotoAndPlay(2);
    stage.tweens().fromTo(*dz, Prop::X, 0, 150, 1, Ease::BackOut);
    stage.tweens().fromTo(*dz, Prop::Alpha, 0, 1, 1, Ease::BackOut);
    note("place", "\"text\":" + Trace::quote(t));
}

void MainStage::背景CG(const std::string& label) {
    bgcg = label;
    auto* bg = clip("bg_mc");
    std::weak_ptr<DisplayObject> ref = bg->weak_from_this();
    note("bg", "\"label\":" + Trace::quote(label));
    stage.prefetch(bg->pictureAt(bg->frameOf(label)));  // ready by the end of the fade-out
    stage.tweens().to(*bg, {{Prop::Alpha, 0}}, 0.5, {.onComplete = [this, ref, label] {
        auto b = std::static_pointer_cast<Clip>(ref.lock());
        if (!b) return;
        b->gotoAndStop(label);
        stage.tweens().to(*b, {{Prop::Alpha, 1}}, 0.5);
    }});
}

void MainStage::角色缩小(DisplayObject& p) {
    p.alpha = 0.9;
    stage.tweens().fromTo(p, Prop::ScaleX, 1, 0.9, 1, Ease::BackInOut);
    stage.tweens().fromTo(p, Prop::ScaleY, 1, 0.9, 1, Ease::BackInOut);
}

void MainStage::角色还原(DisplayObject& p) {
    p.alpha = 1;
    stage.tweens().fromTo(p, Prop::ScaleX, 0.9, 1, 1, Ease::BackInOut);
    stage.tweens().fromTo(p, Prop::ScaleY, 0.9, 1, 1, Ease::BackInOut);
}

void MainStage::角色移动(DisplayObject& p, double x, double d) {
    p.visible = true;
    stage.tweens().fromTo(p, Prop::X, p.x, x, d, Ease::BackInOut);
}

void MainStage::角色出现(DisplayObject& p, double d) {
    p.visible = true;
    using namespace portrait_entrance;
    stage.tweens().fromTo(p, Prop::X, fromX(W()), toX(W()), d, Ease::BackInOut);
    stage.tweens().fromTo(p, Prop::Alpha, kFromAlpha, kToAlpha, d, Ease::BackInOut);
}

void MainStage::角色离开(DisplayObject& p) { p.visible = false; }

void MainStage::角色显现(DisplayObject& p) {
    p.x = W() / 2;
    p.visible = true;
}

void MainStage::定位显现(DisplayObject& p, int x) {
    p.x = x;
    p.visible = true;
}

void MainStage::抖动效果(DisplayObject& o, int n) {
    // Home is where the object stands; a shake that starts while another runs on the same object
    // takes over that shake's home, so overlapping shakes never move it for good.
    double hx = o.x, hy = o.y;
    shakes.erase(std::remove_if(shakes.begin(), shakes.end(),
                                [](const std::unique_ptr<Shake>& s) { return s->object.expired() || !s->run.running(); }),
                 shakes.end());
    for (auto it = shakes.begin(); it != shakes.end(); ++it)
        if ((*it)->object.lock().get() == &o) {
            hx = (*it)->homeX, hy = (*it)->homeY;
            (*it)->timer->stop();
            shakes.erase(it);
            break;
        }
    auto shake = std::make_unique<Shake>(moment);
    shake->object = o.weak_from_this();
    shake->homeX = hx, shake->homeY = hy;
    Shake* self = shake.get();
    auto count = std::make_shared<int>(0);
    shake->timer = shake->run.restart().timer(50, 0, [this, self, n, count](Timer& timer) {
        auto p = self->object.lock();
        if (!p) return timer.stop();
        p->x = self->homeX + 6 * stage.random() - 3;
        p->y = self->homeY + 6 * stage.random() - 3;
        if (++*count >= n) {
            timer.stop();
            p->x = self->homeX;
            p->y = self->homeY;
            self->run.finish();
        }
    });
    shakes.push_back(std::move(shake));
    self->timer->start();
}

void MainStage::天黑(double d) {
    auto* zz = obj("zz_mc");
    zz->alpha = 0;
    stage.tweens().to(*zz, {{Prop::Alpha, 1}}, d, {.autoAlpha = true});
}

void MainStage::天亮(double d) {
    auto* zz = obj("zz_mc");
    zz->alpha = 1;
    stage.tweens().to(*zz, {{Prop::Alpha, 0}}, d, {.autoAlpha = true});
}

void MainStage::开场章节(const std::string& background, const std::string& title) {
    // One chain of steps, held as one sequence: a restore or a screen change drops what is left.
    auto run = chapterSeq.restart();
    backlog.clear();  // the backlog begins with the chapter
    auto* card = get<Clip>("gd_mc");
    card->gotoAndStop(1);
    背景CG(background);
    card->get<TextField>("rmb_txt")->text = std::to_string(rmb);
    card->get<TextField>("bt_txt")->text = title;
    card->visible = true;
    card->alpha = 1;
    note("card", "\"title\":" + Trace::quote(title) + ",\"rmb\":" + std::to_string(rmb));
    run.to(*card, {{Prop::Frame, 120}}, 2, {.onComplete = [this, run] {
        obj("bg_mc")->visible = true;
        auto* c = obj("gd_mc");
        run.to(*c, {{Prop::Alpha, 0}}, 3, {.onComplete = [this, run] {
            第一流程();
            auto* box = obj("dhk_mc");
            run.to(*box, {{Prop::Y, 706}}, 1, {.ease = Ease::BackInOut, .onComplete = [this] { 返回原帧(); }});
        }});
    }});
}

void MainStage::章节过渡() {
    auto run = chapterSeq.restart();
    auto* zz = obj("zz_mc");
    run.to(*zz, {{Prop::Alpha, 1}}, 1, {.onComplete = [this, run] {
        auto* card = obj("gd_mc");
        card->visible = true;
        card->alpha = 1;
        auto* z = obj("zz_mc");
        run.to(*z, {{Prop::Alpha, 0}}, 3, {.delay = 3, .onComplete = [this] { 显示过渡(); }, .autoAlpha = true});
    }, .autoAlpha = true});
}

void MainStage::显示过渡() {
    obj("bg_mc")->visible = false;
    stage.keys().off(Ev::KeyUp, "空格按下01");
    obj("qr_btn")->x = W() + 100;
    开场章节("自宅早晨", "7月17日  入职");
}

}  // namespace game
