// The title screen: six menu rows that slide in one after another beside the title artwork, the
// pointer that follows the hovered row, and the row actions that open the panels.
#include <cmath>

#include "shell/main_stage.h"
#include "shell/panel_entry.h"
#include "shell/screen_objects.h"
#include "shell/trace.h"

namespace game {

using namespace eng;

namespace {
struct Row {
    const char* name;
    const char* caption;
    double y;         // resting y
    double pointerY;  // y of ants_mc beside it
};
const Row kRows[] = {{"start_btn", "开始游戏", 228, 224}, {"jzjd_btn", "加载进度", 328, 324},
                     {"jsjj_btn", "角色简介", 428, 424},  {"zzxg_btn", "制作相关", 528, 524},
                     {"yxcz_btn", "游戏操作", 628, 624},  {"tcyx_btn", "退出游戏", 728, 724}};
constexpr double kRowX = 800, kPointerX = 750, kParkedY = 1000;
constexpr double kArtX = 40, kArtY = 20;

const Row* rowOf(const std::string& name) {
    for (auto& r : kRows)
        if (name == r.name) return &r;
    return nullptr;
}

// The pictures the title shows on its first frame.
const char* const kBackdropPicture = "ui/title_bg";
const char* const kArtPicture = "ui/chuyin_mc";
const char* const kGlowPicture = "ui/chuyin_glow";
const char* const kStarsPicture = "ui/chuyin_stars";
const char* const kRowPicture = "ui/menu_row";
const char* const kPointerPicture = "ui/ants_mc";

// The title artwork: the tower picture with its glow and stars layers. Over frames 1 to 60 the
// whole piece slides left and shrinks a little to make room for a panel, the glow dims and the
// stars drift up and out.
class TitleArt : public Clip {
public:
    explicit TitleArt(std::string n) : Clip(std::move(n), 60) {
        for (int f = 1; f <= 60; ++f) setPicture(f, kArtPicture);
        glow = addChild(pictureClip("chuyin_glow", kGlowPicture));
        stars = addChild(pictureClip("chuyin_stars", kStarsPicture));
        mouseEnabled = false;
        mouseChildren = false;
        setAction(1, [this] { stop(); });
        pose(1);
    }

protected:
    void frameChanged(int, int to) override { pose(to); }

private:
    void pose(int f) {
        double t = (f - 1) / 59.0;
        x = kArtX - 80 * t;
        y = kArtY + 40 * t;
        scaleX = scaleY = 1 - 0.1 * t;
        glow->alpha = 1 - 0.6 * t + 0.15 * std::sin(t * 6 * M_PI);
        stars->x = -30 * t;
        stars->y = -50 * t;
        stars->scaleX = stars->scaleY = 1 + 0.12 * t;
        stars->alpha = 1 - 0.5 * t;
    }
    Clip* glow;
    Clip* stars;
};
}  // namespace

const std::vector<std::string>& titlePictures() {
    static const std::vector<std::string> keys{kBackdropPicture, kArtPicture,  kGlowPicture,
                                               kStarsPicture,    kRowPicture, kPointerPicture};
    return keys;
}

Made makeTitleBackdrop(MainStage&, const std::string& n) {
    auto bg = pictureClip(n, kBackdropPicture);
    bg->mouseEnabled = false;
    return bg;
}

Made makeTitleArt(MainStage&, const std::string& n) { return std::make_shared<TitleArt>(n); }

// Rows are made parked below the stage and deaf to the pointer until the menu has arrived.
Made makeMenuRow(MainStage&, const std::string& n) {
    const Row* r = rowOf(n);
    if (!r) return nullptr;
    auto b = button(n, kRowPicture, kRowX, kParkedY, 260, 64, r->caption);
    b->captionSize = 28;
    b->mouseEnabled = false;
    return b;
}

Made makeMenuPointer(MainStage&, const std::string& n) {
    auto p = pictureClip(n, kPointerPicture, kPointerX, kRows[0].pointerY);
    p->mouseEnabled = false;
    p->visible = false;
    return p;
}

// ---------------------------------------------------------------- slide-in

void MainStage::菜单滑入() {
    for (auto& r : kRows)
        if (auto* b = obj(r.name)) {
            stage.tweens().killManaged(*b);
            b->y = kParkedY;
            b->mouseEnabled = false;
        }
    if (auto* p = obj("ants_mc")) p->visible = false;
    note("menu_arriving");
    if (auto* b = obj("start_btn"))
        stage.tweens().to(*b, {{Prop::Y, kRows[0].y}}, 0.5, {.ease = Ease::BackInOut, .onComplete = [this] { 菜单移动01(); }});
}

namespace {
void slideRow(MainStage& m, int row, std::function<void()> next) {
    auto* b = m.obj(kRows[row].name);
    if (!b) return;
    m.stage.tweens().to(*b, {{Prop::Y, kRows[row].y}}, 0.5, {.ease = Ease::BackInOut, .onComplete = std::move(next)});
}
}  // namespace

void MainStage::菜单移动01() {
    // Called on the title's entry before the first row has come in: bring that row in first.
    auto* first = obj("start_btn");
    if (first && std::abs(first->y - kRows[0].y) > 0.5 && !stage.tweens().running(*first)) return 菜单滑入();
    slideRow(*this, 1, [this] { 菜单移动02(); });
}
void MainStage::菜单移动02() { slideRow(*this, 2, [this] { 菜单移动03(); }); }
void MainStage::菜单移动03() { slideRow(*this, 3, [this] { 菜单移动04(); }); }
void MainStage::菜单移动04() { slideRow(*this, 4, [this] { 菜单移动05(); }); }
void MainStage::菜单移动05() { slideRow(*this, 5, [this] { 加载菜单操作(); }); }

void MainStage::加载菜单操作() {
    if (auto* p = obj("ants_mc")) p->visible = true;
    using Action = void (MainStage::*)(const Event&);
    const Action actions[] = {&MainStage::开始游戏, &MainStage::加载进度, &MainStage::角色简介,
                              &MainStage::制作相关, &MainStage::游戏操作, &MainStage::退出游戏};
    const char* keys[] = {"开始游戏", "加载进度", "角色简介", "制作相关", "游戏操作", "退出游戏"};
    for (int k = 0; k < 6; ++k) {
        auto* b = obj(kRows[k].name);
        if (!b) continue;
        b->mouseEnabled = true;
        b->on(Ev::Over, "按钮移入", [this](const Event& e) { 按钮移入(e); });
        b->on(Ev::Click, keys[k], [this, a = actions[k]](const Event& e) { (this->*a)(e); });
    }
    note("menu_ready");
    tellStoreNotice();
}

void MainStage::按钮移入(const Event& e) {
    const Row* r = e.current ? rowOf(e.current->name) : nullptr;
    auto* p = obj("ants_mc");
    if (!r || !p) return;
    stage.tweens().to(*p, {{Prop::Y, r->pointerY}}, 0.2);
}

void MainStage::隐藏菜单() {
    for (auto& r : kRows)
        if (auto* b = obj(r.name)) b->visible = false;
    if (auto* p = obj("ants_mc")) p->visible = false;
}

void MainStage::显示菜单() {
    for (auto& r : kRows)
        if (auto* b = obj(r.name)) b->visible = true;
    if (auto* p = obj("ants_mc")) p->visible = true;
    note("menu_shown");
}

// ---------------------------------------------------------------- row actions

// Hides the menu, turns the artwork to its frame 60 and then goes on.
void MainStage::openFromTitle(std::function<void()> then) {
    隐藏菜单();
    auto* art = obj("chuyin_mc");
    if (!art) return then();
    stage.tweens().to(*art, {{Prop::Frame, 60}}, 1, {.onComplete = std::move(then)});
}

void MainStage::openPanel(const std::string& name) {
    openFromTitle([this, name] {
        if (auto* p = get<TitlePanel>(name)) return p->加载角色();
        // No panel to open: turn the artwork back and give the menu back rather than leave the
        // title without one.
        if (auto* art = obj("chuyin_mc"))
            stage.tweens().to(*art, {{Prop::Frame, 1}}, 1, {.onComplete = [this] { 显示菜单(); }});
        else
            显示菜单();
    });
}

void MainStage::开始游戏(const Event&) {
    openFromTitle([this] { goScreen(kCreation); });
}
void MainStage::加载进度(const Event&) { openPanel("jzjd_mc"); }
void MainStage::角色简介(const Event&) { openPanel("jsjj_mc"); }
void MainStage::制作相关(const Event&) { openPanel("zzxg_mc"); }
void MainStage::游戏操作(const Event&) { openPanel("yxcz_mc"); }

// Ends the run at once; the platform's exit path writes the store back.
void MainStage::退出游戏(const Event&) { stage.quit(); }

}  // namespace game
