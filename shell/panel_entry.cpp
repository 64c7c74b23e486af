/*
 * Runs the shared opening and closing of the title's panels as a chain of tweens, where the end of
 * one step starts the next. Once takeLink has found the root, 加载角色 puts the children at their
 * start and turns the plate, runSlide walks entry.slides by index, and slidesDone follows the last
 * slide. Children are looked up by name and a missing one is passed over, so the same code serves
 * panels with different fields.
 */
#include "shell/panel_entry.h"

#include "shell/main_stage.h"
#include "shell/trace.h"

namespace game {

using namespace eng;

// Two text fields of 0.2 s and a picture of 1 s give 1 + 0.2 + 0.2 + 1 = 2.4. The plate and the
// slides count even when their child is missing, though the entry then skips that step.
double entrySeconds(const PanelEntry& e) {
    double s = 1;  // the plate
    for (auto& sl : e.slides) s += sl.seconds;
    return s;
}

TitlePanel::TitlePanel(std::string name, PanelEntry e, int frames) : Clip(std::move(name), frames), entry(std::move(e)) {}

// Call it once the panel is a child of the root: the link comes from parent(), and under another
// parent fj stays null, so opening and closing return at once.
void TitlePanel::takeLink() {
    fj = dynamic_cast<MainStage*>(parent());
    visible = false;
    if (auto* back = find("exit_btn")) back->on(Ev::Click, "返回操作", [this](const Event& ev) { 返回操作(ev); });
    if (!fj) return;
    // Every panel of the title is one of its overlays: the story is not there to wait, and leaving
    // the title puts the panel away with its motion. The root is asked for the panel by name, so
    // a panel of a later visit of the title takes this one's place.
    MainStage* root = fj;
    std::string n = name;
    root->overlays.add({n, {kTitle}, Modal::No,
                        [root, n] {
                            auto* p = root->obj(n);
                            return p && p->visible;
                        },
                        [root, n] {
                            if (auto* p = root->obj(n)) {
                                root->stage.tweens().killAll(*p);
                                p->visible = false;
                            }
                        }});
}

void TitlePanel::加载角色() {
    if (!fj) return;
    visible = true;
    entering_ = true;
    for (auto& n : entry.hidden)
        if (auto* o = find(n)) o->visible = false;
    auto* plate = find("zzbg_mc");
    if (plate) {
        plate->rotation = -180;
        plate->alpha = 0;
    }
    for (auto& sl : entry.slides)
        if (auto* o = find(sl.field)) {
            // Ends motion still running on the field before x is set; an unfinished slide could
            // otherwise pull it away from fromX.
            fj->stage.tweens().killManaged(*o);
            o->x = sl.fromX;
            o->visible = false;  // until its slide begins: a wide picture may reach into the stage
        }
    fj->音效("翻页");
    fj->note("panel_open", "\"panel\":" + Trace::quote(name));
    if (!plate) {
        runSlide(0);
        return;
    }
    fj->stage.tweens().to(*plate, {{Prop::Rotation, 0}, {Prop::Alpha, 1}}, 1,
                          {.ease = Ease::BackInOut, .onComplete = [this] { runSlide(0); }, .autoAlpha = true});
}

void TitlePanel::slideField(const std::string& field) {
    for (size_t k = 0; k < entry.slides.size(); ++k)
        if (entry.slides[k].field == field) return runSlide(k);
}

void TitlePanel::runSlide(size_t k) {
    if (k >= entry.slides.size()) {
        // Cleared first, so an override of slidesDone already sees entering() false. Three slides
        // end here at k = 3, an empty list at k = 0.
        entering_ = false;
        slidesDone();
        return;
    }
    auto& sl = entry.slides[k];
    auto* o = find(sl.field);
    if (!o) return runSlide(k + 1);
    o->visible = true;
    fj->stage.tweens().to(*o, {{Prop::X, sl.toX}}, sl.seconds,
                          {.ease = Ease::BackInOut, .onComplete = [this, k] { runSlide(k + 1); }});
}

void TitlePanel::操作显示() {
    for (auto& n : entry.controls)
        if (auto* o = find(n)) o->visible = true;
    if (fj) fj->note("panel_ready", "\"panel\":" + Trace::quote(name));
}

void TitlePanel::返回操作(const Event&) {
    if (!fj) return;
    visible = false;
    entering_ = false;
    fj->note("panel_close", "\"panel\":" + Trace::quote(name));
    MainStage* root = fj;
    if (auto* art = root->obj("chuyin_mc"))
        root->stage.tweens().to(*art, {{Prop::Frame, 1}}, 1, {.onComplete = [root] { root->显示菜单(); }});
    else
        root->显示菜单();
}

// Each leg starts the next with dx negated: from x = 100 with dx = -10 the arrow goes to 90, then
// back to 100.
void TitlePanel::bob(DisplayObject& arrow, double dx) {
    if (!fj) return;
    std::weak_ptr<DisplayObject> w = arrow.weak_from_this();
    MainStage* root = fj;
    root->stage.tweens().to(arrow, {{Prop::X, arrow.x + dx}}, 1, {.onComplete = [this, w, dx] {
                                if (auto a = w.lock()) bob(*a, -dx);
                            }});
}

void TitlePanel::bobArrows(const std::vector<std::string>& left, const std::vector<std::string>& right) {
    for (auto& n : left)
        if (auto* o = find(n)) 左动态按钮(*o);
    for (auto& n : right)
        if (auto* o = find(n)) 右动态按钮(*o);
}

}  // namespace game
