#include "shell/opening.h"

#include <algorithm>
#include <cmath>

#include "ease.h"
#include "shell/main_stage.h"
#include "shell/screen_objects.h"

namespace game {

using namespace eng;

namespace {

struct Scene {
    const char* bg;
    const char* who;   // portrait key, "" for none
    const char* face;  // expression
    const char* caption;
    double zoomFrom, zoomTo, panFrom, panTo;  // camera: scale and horizontal drift in px
};

// Twelve scenes of 289 frames each (about 9.6 s at 30 fps).
const Scene kScenes[] = {
    {"早上", "", "", "七月，一座忙碌的城市", 1.15, 1.0, -60, 40},
    {"公司门前", "", "", "星屑工作室", 1.0, 1.2, 50, -50},
    {"公司前台", "rcpn", "开心A", "前台 · 夏若晴", 1.1, 1.0, -40, 20},
    {"室内早晨", "ldpl", "普通A", "主策划 · 顾行舟", 1.0, 1.12, 30, -30},
    {"工作室", "tstr", "开心B", "测试 · 唐小乐", 1.12, 1.0, -30, 30},
    {"公司走廊", "plnr", "生气A", "策划 · 白芷", 1.0, 1.1, 40, -40},
    {"望月超市", "grcr", "开心A", "超市老板 · 王大福", 1.1, 1.0, -20, 40},
    {"向日葵田", "artr", "害羞A", "原画 · 林雾", 1.0, 1.15, -40, 40},
    {"高级电脑", "boss", "普通A", "总经理 · 陆振声", 1.12, 1.0, 30, -20},
    {"家路黄昏", "", "", "一次面试，一个新的开始", 1.0, 1.18, -50, 50},
    {"自宅深夜", "", "", "明天，会是怎样的一天？", 1.15, 1.0, 40, -40},
    {"黄昏", "", "", "", 1.0, 1.1, 0, 0},
};
constexpr int kSceneFrames = 289;

// The pictures scene n shows.
std::vector<std::string> scenePictures(int n) {
    std::vector<std::string> keys{std::string("bg/") + kScenes[n].bg};
    if (*kScenes[n].who) keys.push_back(std::string("portraits/") + kScenes[n].who + "/" + kScenes[n].face);
    return keys;
}

class OpeningClip : public Clip {
public:
    explicit OpeningClip(MainStage& root) : Clip("op_mc", kOpeningFrames), fj(root) {
        mouseChildren = false;
        addChild(std::make_shared<Shape>("night", 1150, 900, 0x101428FF));
        camera = addChild(std::make_shared<Clip>("camera", 1));
        camera->x = 575, camera->y = 450;
        back = camera->addChild(std::make_shared<Clip>("back", 1));
        back->x = -575, back->y = -450;
        person = addChild(std::make_shared<Clip>("person", 1));
        person->picX = -300, person->y = 40;
        band = addChild(std::make_shared<Shape>("band", 1150, 90, 0x2C3E66D9));
        band->y = 640;
        caption = addChild(textField("caption", 75, 655, 1000, 60, 40, 0xFFF6E8FF, Align::Center));
        title = addChild(textField("title", 75, 330, 1000, 140, 110, 0xFFF6E8FF, Align::Center));
        title->bold = true;
        title->text = "Orrowen";
        fade = addChild(std::make_shared<Shape>("fade", 1150, 900, 0x000000FF));
        setAction(1, [this] {
            stop();
            visible = false;
        });
        setAction(kOpeningFrames, [this] {
            stop();
            fj.goScreen(kTitle);
        });
        pose(1);
    }

protected:
    void frameChanged(int, int to) override { pose(to); }

private:
    void pose(int f) {
        int s = std::min((f - 1) / kSceneFrames, 11);
        const Scene& sc = kScenes[s];
        double k = ((f - 1) - s * kSceneFrames) / double(kSceneFrames);
        if (s != shownScene) ready(s);
        back->setPicture(1, std::string("bg/") + sc.bg);
        double e = applyEase(Ease::QuadOut, k);
        double zoom = sc.zoomFrom + (sc.zoomTo - sc.zoomFrom) * e;
        camera->scaleX = camera->scaleY = zoom;
        // The pan never shows the picture's edge: it stays within what the zoom leaves to spare.
        double spare = 575 * (zoom - 1);
        camera->x = 575 + std::clamp(sc.panFrom + (sc.panTo - sc.panFrom) * e, -spare, spare);
        // Each scene fades up from black and down again.
        double edge = std::min(k, 1 - k) * kSceneFrames;
        fade->alpha = std::clamp(1 - edge / 20.0, 0.0, 1.0);
        bool someone = *sc.who != 0;
        person->visible = someone;
        if (someone) {
            person->setPicture(1, std::string("portraits/") + sc.who + "/" + sc.face);
            double in = applyEase(Ease::BackOut, std::clamp(k * 4, 0.0, 1.0));
            person->x = 1150 * 0.75 - 200 * (1 - in) + 30 * k;
            person->alpha = std::clamp(k * 4, 0.0, 1.0);
        }
        caption->text = sc.caption;
        double c = std::clamp((k - 0.15) * 5, 0.0, 1.0);
        caption->alpha = c;
        band->alpha = *sc.caption ? c : 0;
        band->visible = caption->visible = *sc.caption != 0;
        // The last scene shows the title.
        title->visible = s == 11;
        title->alpha = std::clamp((k - 0.1) * 3, 0.0, 1.0);
        title->scaleX = title->scaleY = 1;
        title->x = 75;
    }

    // Each scene makes the next one's pictures ready while it plays (the first is made during the
    // logo, so it makes its own too); the first and the last also the title's, which a skip can
    // bring at any moment.
    void ready(int s) {
        shownScene = s;
        for (int n = s; n <= s + 1 && n < 12; ++n)
            for (auto& key : scenePictures(n)) fj.stage.prefetch(key);
        if (s == 0 || s == 11)
            for (auto& key : titlePictures()) fj.stage.prefetch(key);
    }

    MainStage& fj;
    int shownScene = -1;
    Clip *camera, *back, *person;
    Shape *band, *fade;
    TextField *caption, *title;
};

}  // namespace

Made makeOpening(MainStage& fj, const std::string&) { return std::make_shared<OpeningClip>(fj); }

std::vector<std::string> openingFirstPictures() {
    auto keys = scenePictures(0);
    for (auto& key : scenePictures(1)) keys.push_back(key);
    return keys;
}

}  // namespace game
