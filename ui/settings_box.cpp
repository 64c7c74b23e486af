// The settings box: music, effect and voice levels, return to the title, close, quit. A new box is
// made at every entry of the play screen; it shows the levels in force at that moment.
#include <cmath>
#include <cstdio>

#include "audio.h"
#include "shell/main_stage.h"
#include "shell/screen_objects.h"
#include "shell/trace.h"

namespace game {

using namespace eng;

namespace {

constexpr uint32_t kCream = 0xFFF6E8FF;
constexpr double kLevels[4] = {0, 0.3, 0.6, 1};
// The plate is drawn from its top-left corner; the box is placed by its middle.
constexpr double kLeft = -300, kTop = -210;

struct Row {
    const char* prefix;  // button names: prefix + "00_btn" .. "03_btn"
    const char* word;
    double y;            // on the plate
};
constexpr Row kRows[3] = {{"yl", "音乐", 86}, {"ae", "音效", 162}, {"se", "语音", 238}};

std::string levelName(const char* prefix, int n) { return std::string(prefix) + "0" + std::to_string(n) + "_btn"; }

// The level of a button, from the two digits of its name (yl02_btn: 0.6).
int levelIndex(const std::string& name) {
    if (name.size() < 4) return -1;
    int n = (name[2] - '0') * 10 + (name[3] - '0');
    return n >= 0 && n <= 3 ? n : -1;
}

int nearestLevel(double volume) {
    int best = 3;
    for (int n = 0; n < 4; ++n)
        if (std::fabs(kLevels[n] - volume) < std::fabs(kLevels[best] - volume)) best = n;
    return best;
}

std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

class 提示框 : public Clip {
public:
    提示框() : Clip("tsk_mc", 1) {
        setPicture(1, "ui/tsk_mc");
        picX = kLeft;
        picY = kTop;
        auto title = addChild(textField("bt_txt", kLeft + 70, kTop + 22, 200, 40, 28, kCream));
        title->text = "设置";
        title->mouseEnabled = false;
        static const char* const percent[4] = {"0%", "30%", "60%", "100%"};
        for (auto& r : kRows) {
            auto word = addChild(textField(std::string(r.prefix) + "_txt", kLeft + 84, kTop + r.y + 12, 86, 36, 24, kCream));
            word->text = r.word;
            word->mouseEnabled = false;
            for (int n = 0; n < 4; ++n) {
                auto b = std::make_shared<Clip>(levelName(r.prefix, n), 3);
                b->setPicture(1, "ui/level_plain");
                b->setPicture(2, "ui/level_plain");
                b->setPicture(3, "ui/level_selected");
                b->x = kLeft + 176 + 102 * n;
                b->y = kTop + r.y + 8;
                auto label = b->addChild(textField("label", 0, 9, 90, 28, 20, kCream, Align::Center));
                label->text = percent[n];
                label->mouseEnabled = false;
                addChild(b);
            }
        }
        addChild(button("qx_btn", "ui/btn_close", kLeft + 542, kTop + 10, 48, 48));
        auto home = addChild(button("fh_btn", "ui/btn_title", kLeft + 70, kTop + 342, 180, 56));
        auto quit = addChild(button("close_btn", "ui/btn_quit", kLeft + 280, kTop + 342, 180, 56));
        for (auto [b, w] : {std::pair{home, "返回标题"}, std::pair{quit, "退出游戏"}}) {
            auto t = b->addChild(textField("label", 60, 14, 110, 30, 22, kCream, Align::Center));
            t->text = w;
            t->mouseEnabled = false;
        }
    }
    int openings = 0;  // a close that ends after a new opening leaves the box alone
};

// One row's looks: the chosen button selected at alpha 1, the other three plain at alpha 0.8.
void showLevel(DisplayObject& box, const char* prefix, int chosen) {
    for (int n = 0; n < 4; ++n) {
        auto* b = box.get<Clip>(levelName(prefix, n));
        if (!b) continue;
        b->gotoAndStop(n == chosen ? 3 : 1);
        b->alpha = n == chosen ? 1 : 0.8;
    }
}

const char* const kBoxHandlers[3][2] = {{"fh_btn", "返回标题"}, {"qx_btn", "关闭提示框"}, {"close_btn", "退出"}};
const char* const kRowHandlers[3] = {"BGM控制", "音效控制", "声效控制"};

void deadButtons(DisplayObject& box) {
    for (auto& h : kBoxHandlers) box.child(h[0])->off(Ev::Click, h[1]);
    for (int r = 0; r < 3; ++r)
        for (int n = 0; n < 4; ++n) box.child(levelName(kRows[r].prefix, n))->off(Ev::Click, kRowHandlers[r]);
}

}  // namespace

void MainStage::makeSettingsBox() {
    // A box made at an earlier visit of the play screen is not reused.
    if (tsk_mc) tsk_mc->removeFromParent();
    auto box = std::make_shared<提示框>();
    box->visible = false;
    box->x = W() / 2;
    box->y = 1000;
    addChild(box);
    tsk_mc = box;
    // Only volume: the story goes on behind it.
    overlays.add({"tsk_mc", {kPlay}, Modal::No, [this] { return settingsOpen(); }, [this] { closeSettingsBox(); }});
    // The rows show what is playing: the music level chosen, and the effect and voice channels'
    // own volumes (the four levels are the only values they are ever given).
    auto volume = [this](const char* channel) {
        auto* c = get<SoundClip>(channel);
        return c ? c->volume() : 1.0;
    };
    showLevel(*box, "yl", nearestLevel(dqyl));
    showLevel(*box, "ae", nearestLevel(volume("ae_mc")));
    showLevel(*box, "se", nearestLevel(volume("se_mc")));
}

bool MainStage::settingsOpen() const { return tsk_mc && tsk_mc->visible; }

void MainStage::closeSettingsBox() {
    auto* box = static_cast<提示框*>(tsk_mc.get());
    if (!box) return;
    ++box->openings;  // a slide-out still under way leaves it alone
    stage.tweens().killAll(*box);
    box->visible = false;
    box->y = 1000;
    box->alpha = 1;
    deadButtons(*box);
}

void MainStage::fillVolumeButtons() {
    ylsz.clear();
    aesz.clear();
    sesz.clear();
    for (int n = 0; n < 4; ++n) {
        ylsz.push_back("tsk_mc." + levelName("yl", n));
        aesz.push_back("tsk_mc." + levelName("ae", n));
        sesz.push_back("tsk_mc." + levelName("se", n));
    }
}

void MainStage::显示提示框(const Event&) {
    auto* box = static_cast<提示框*>(tsk_mc.get());
    if (!box) return;
    ++box->openings;
    box->visible = true;
    box->x = W() / 2;
    stage.tweens().fromTo(*box, Prop::Y, 1000, 400, 1, Ease::BackInOut);
    stage.tweens().fromTo(*box, Prop::Alpha, 0.1, 1, 1, Ease::BackInOut);
    note("settings", "\"state\":\"opened\"");

    box->child("fh_btn")->on(Ev::Click, kBoxHandlers[0][1], [this](const Event&) {
        note("settings", "\"state\":\"title\"");
        stage.keys().off(Ev::KeyUp, "空格按下01");
        stopTypewriter();
        closeSettingsBox();
        goScreen(kTitle);
    });
    box->child("qx_btn")->on(Ev::Click, kBoxHandlers[1][1], [this, box](const Event&) {
        note("settings", "\"state\":\"closed\"");
        stage.tweens().fromTo(*box, Prop::Y, 400, 1000, 1, Ease::BackInOut);
        stage.tweens().fromTo(*box, Prop::Alpha, 1, 0, 1, Ease::BackInOut);
        int opening = box->openings;
        stage.after(1000, [box, opening] {
            if (box->openings != opening) return;  // opened again while it slid out
            box->visible = false;
            deadButtons(*box);
        }, box->weak_from_this());
    });
    box->child("close_btn")->on(Ev::Click, kBoxHandlers[2][1], [this](const Event&) {
        note("settings", "\"state\":\"quit\"");
        stage.quit();
    });
    for (auto& path : ylsz) obj(path)->on(Ev::Click, kRowHandlers[0], [this](const Event& e) { BGM控制(e); });
    for (auto& path : aesz) obj(path)->on(Ev::Click, kRowHandlers[1], [this](const Event& e) { 音效控制(e); });
    for (auto& path : sesz) obj(path)->on(Ev::Click, kRowHandlers[2], [this](const Event& e) { 声效控制(e); });
}

namespace {

// Shows the clicked button as chosen in its row and moves the row's channel to its level over 1 s.
// Returns the level, or a negative number when the click came from no level button.
double chooseLevel(MainStage& root, const Event& e, const std::vector<std::string>& row, const char* channel, const char* what) {
    auto* clicked = e.current;
    int n = clicked ? levelIndex(clicked->name) : -1;
    if (n < 0) return -1;
    for (auto& path : row)
        if (auto* b = root.clip(path)) {
            b->gotoAndStop(1);
            b->alpha = 0.8;
        }
    if (auto* b = dynamic_cast<Clip*>(clicked)) {
        b->gotoAndStop(3);
        b->alpha = 1;
    }
    if (auto* c = root.obj(channel)) root.stage.tweens().to(*c, {{Prop::Volume, kLevels[n]}}, 1);
    root.note("volume", std::string("\"channel\":\"") + what + "\",\"level\":" + number(kLevels[n]));
    return kLevels[n];
}

}  // namespace

void MainStage::BGM控制(const Event& e) {
    auto* music = clip("bgm_mc");
    // The channel still rests on an older track while a music switch fades it out.
    bool switching = music && !dqbgm.empty() && music->frameOf(dqbgm) != 0 && music->currentLabel() != dqbgm;
    double level = chooseLevel(*this, e, ylsz, "bgm_mc", "music");
    if (level < 0) return;
    dqyl = level;
    // The level's fade would cancel that switch and leave the old track playing: finish the
    // switch instead, fading the new track in to the level just chosen.
    if (switching) BGM切换(dqbgm);
}

void MainStage::音效控制(const Event& e) { chooseLevel(*this, e, aesz, "ae_mc", "effects"); }

void MainStage::声效控制(const Event& e) { chooseLevel(*this, e, sesz, "se_mc", "voice"); }

}  // namespace game
