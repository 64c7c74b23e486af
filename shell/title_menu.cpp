// The title screen: six menu rows beside the title artwork.
#include "shell/main_stage.h"
#include "shell/screen_objects.h"

namespace game {

using namespace eng;

namespace {
struct Row {
    const char* name;
    const char* caption;
    double y;
};
const Row kRows[] = {{"start_btn", "开始游戏", 228}, {"jzjd_btn", "加载进度", 328}, {"jsjj_btn", "角色简介", 428},
                     {"zzxg_btn", "制作相关", 528}, {"yxcz_btn", "游戏操作", 628}, {"tcyx_btn", "退出游戏", 728}};
}  // namespace

Made makeTitleBackdrop(MainStage&, const std::string& n) { return pictureClip(n, "ui/title_bg"); }

Made makeTitleArt(MainStage&, const std::string& n) {
    auto art = std::make_shared<Clip>(n, 60);
    for (int f = 1; f <= 60; ++f) art->setPicture(f, "ui/chuyin_mc");
    art->x = 40, art->y = 20;
    art->mouseEnabled = false;
    art->setAction(1, [raw = art.get()] { raw->stop(); });
    return art;
}

Made makeMenuRow(MainStage&, const std::string& n) {
    for (auto& r : kRows)
        if (n == r.name) {
            auto b = button(n, "ui/menu_row", 800, r.y, 260, 64, r.caption);
            b->captionSize = 28;
            return b;
        }
    return nullptr;
}

Made makeMenuPointer(MainStage&, const std::string& n) {
    auto p = pictureClip(n, "ui/ants_mc", 750, 224);
    p->mouseEnabled = false;
    return p;
}

void MainStage::菜单移动01() { 加载菜单操作(); }

void MainStage::加载菜单操作() {
    obj("start_btn")->on(Ev::Click, "开始游戏", [this](const Event& e) { 开始游戏(e); });
    obj("tcyx_btn")->on(Ev::Click, "退出游戏", [this](const Event& e) { 退出游戏(e); });
}

void MainStage::开始游戏(const Event&) {
    stage.tweens().to(*obj("chuyin_mc"), {{Prop::Frame, 60}}, 1, {.onComplete = [this] { goScreen(kCreation); }});
}

void MainStage::退出游戏(const Event&) { stage.quit(); }

}  // namespace game
