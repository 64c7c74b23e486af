#include "shell/main_stage.h"

#include "shell/screen_objects.h"
#include "shell/trace.h"

namespace game {

using namespace eng;

MainStage::MainStage(Stage& s, GameConfig c, StoryData st)
    : Clip("root", 6), stage(s), config(std::move(c)), story(std::move(st)), stageRef_(s.ref()) {
    setLabel(2, kLogo);
    setLabel(3, kTitle);
    setLabel(4, kCreation);
    setLabel(5, kPlay);
    setLabel(6, kEnding);
    setAction(2, [this] { enterLogo(); });
    setAction(3, [this] { enterTitle(); });
    setAction(4, [this] { enterCreation(); });
    setAction(5, [this] { enterPlay(); });
    setAction(6, [this] { enterEnding(); });
}

MainStage::~MainStage() {
    // The stage may be gone first (a test's stage on the stack, the root held elsewhere).
    if (auto s = stageRef_.lock()) s->modalLayer = nullptr;
}

void MainStage::boot() {
    // The stage is stretched to the window (the platform layer's job) and the system pointer is
    // hidden for the whole run; the game draws its own.
    stop();
    placeScreenObjects(0, 1);
    sb_mc = pictureClip("sb_mc", "ui/sb_mc");
    sb_mc->mouseEnabled = false;
    sb_mc->mouseChildren = false;
    on(Ev::MouseMove, "鼠标跟随", [this](const Event& e) { 鼠标跟随(e); });
    stage.modalLayer = [this] { return modalLayer(); };
    note("screen", "\"label\":\"\"");
    enterPreload();
}

void MainStage::鼠标跟随(const Event& e) {
    sb_mc->x = e.stageX;
    sb_mc->y = e.stageY;
}

void MainStage::raiseCursor() {
    addChild(sb_mc);
    sb_mc->mouseEnabled = false;
    sb_mc->mouseChildren = false;
}

void MainStage::goScreen(const std::string& label) { gotoAndStop(label); }

void MainStage::frameChanged(int from, int to) {
    if (from != to) {
        // A waiting decision's handlers go with the options of the screen being left.
        decisionHandlers.clear();
        // Leaving play by any path: the story's input goes, and a line still typing stops, so that
        // nothing attaches the space bar again on another screen.
        if (from == frameOf(kPlay)) {
            detachPlayInput();
            stopTypewriter();
        }
        // Nothing of the moment being left runs on or stays open over the new screen.
        cancelSequences();
        closeOverlaysFor(currentLabel());
    }
    placeScreenObjects(from, to);
    note("screen", "\"label\":" + Trace::quote(currentLabel()));
}

void MainStage::placeScreenObjects(int from, int to) {
    auto on = [](const Placement& p, int f) {
        for (int k : p.frames)
            if (k == f) return true;
        return false;
    };
    // Leave first, so that a new object never meets the one it replaces.
    for (auto& p : placements())
        if (on(p, from) && !on(p, to))
            if (auto* o = child(p.name)) removeChild(o);
    // Placed objects sit below everything the code adds (cursor, boxes, tips), in layer order.
    size_t index = 0;
    std::vector<std::shared_ptr<DisplayObject>> made;
    for (auto& p : placements()) {
        if (!on(p, to)) continue;
        if (auto* o = child(p.name)) {
            index = indexOf(o) + 1;
            continue;
        }
        auto o = p.make(*this, p.name);
        o->name = p.name;
        insertChild(o, index++);
        made.push_back(o);
    }
    // Each new clip's first frame runs once it is on the root.
    for (auto& o : made)
        if (auto* c = dynamic_cast<Clip*>(o.get())) c->enterCurrentFrame();
}

void MainStage::note(const std::string& ev, const std::string& json) {
    if (trace) trace->event(ev, json);
}

// ---------------------------------------------------------------- screen entries

void MainStage::enterLogo() {
    stop();
    resetForLogo();
    存档整合();
    startLogo();
    dqyl = 1;
    dqbgm = "";
}

void MainStage::enterTitle() {
    stop();
    raiseCursor();
    sb_mc->visible = true;  // the ending hides it; the title and what follows show it
    resetForTitle();
    BGM切换("love");
    菜单滑入();
}

void MainStage::enterCreation() {
    raiseCursor();
    sb_mc->visible = true;
    stop();
    // The creation screen's own set-up.
    if (auto* q = obj("qr_btn")) q->visible = false;
    if (auto* f = text("sr_txt")) f->maxChars = 4;
    showStoryButtons(false);
    wb01 = "请输入1~4个名字字符。";
    mzsj = loadNamePool(config.assetDir);
    obj("sjxm_btn")->on(Ev::Click, "随机姓名", [this](const Event& e) { 随机姓名(e); });
    obj("qr_btn")->on(Ev::Click, "下一步", [this](const Event& e) { 下一步(e); });
    obj("sgk01_mc")->visible = false;
    obj("sgk02_mc")->visible = false;
    for (const char* f : {"bz_mc", "gz_mc"}) {
        auto* fig = obj(f);
        fig->on(Ev::Over, "角色移入", [this](const Event& e) { 角色移入(e); });
        fig->on(Ev::Out, "角色移出", [this](const Event& e) { 角色移出(e); });
        fig->on(Ev::Click, "角色选择", [this](const Event& e) { 角色选择(e); });
    }
}

void MainStage::enterPlay() {
    stop();
    clip("zz_mc")->alpha = 0;
    for (const char* n : {"dz_mc", "xx01_mc", "xx02_mc", "xx03_mc", "ddxx01_mc", "ddxx02_mc", "ddxx03_mc", "ddxx04_mc", "rcpn_mc"})
        obj(n)->visible = false;
    showStoryButtons(true);
    makeSettingsBox();
    makeSavePanel();
    makeBacklog();
    raiseCursor();
    sb_mc->visible = true;
    if (zs == 1 && i == -1) {
        BGM切换("开场");
        setSpeaker(jsm);
        obj("qr_btn")->visible = false;
        开场章节("早上", "7月16日 面试");
    }
    if (zs == 2 && i == -1) 开场章节("自宅早晨", "7月17日 入职");
    fillVolumeButtons();
    a01.clear();
    a02.clear();
    剧情文本();
    xx01 = story.xx01;
    xx02 = story.xx02;
    format = 36;
}

void MainStage::enterEnding() {
    sb_mc->visible = false;
    for (const char* n : {"dhk_mc", "tg_btn", "qr_btn", "dhk_mc.save_btn", "dhk_mc.load_btn", "dhk_mc.auto_btn"})
        if (auto* o = obj(n)) o->visible = false;
    startEnding();
}

}  // namespace game
