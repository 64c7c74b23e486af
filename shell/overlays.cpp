// Who owns what is laid over a screen. Every overlay belongs to the screens listed here; entering
// any other screen closes it at once, handlers and motion included. The modal ones make the story
// wait and take the pointer (and typing) for themselves while they are up. A restore closes the
// modal ones that are open and cancels the sequences of the moment it replaces.
#include <algorithm>

#include "common/story_data.h"
#include "shell/main_stage.h"
#include "shell/trace.h"

namespace game {

using namespace eng;

namespace {

struct OverlayRule {
    const char* name;
    // The screens it may stay open on; empty: only the screen that opened it (the confirm box
    // holds one question at a time, asked by the screen on show).
    std::vector<std::string> screens;
    bool modal;  // the story waits while it is open
    bool (*open)(const MainStage&);
    void (*close)(MainStage&);
};

bool panelShown(const MainStage& m, const char* name) {
    auto* p = m.obj(name);
    return p && p->visible;
}

void hidePanel(MainStage& m, const char* name) {
    if (auto* p = m.obj(name)) {
        m.stage.tweens().killAll(*p);
        p->visible = false;
    }
}

const std::vector<OverlayRule>& overlayRules() {
    static const std::vector<OverlayRule> rules{
        {"tsk_mc", {kPlay}, false, [](const MainStage& m) { return m.settingsOpen(); }, [](MainStage& m) { m.closeSettingsBox(); }},
        {"cd_mc", {kPlay}, true, [](const MainStage& m) { return m.savePanelOpen(); }, [](MainStage& m) { m.closeSavePanel(); }},
        {"qrk_mc", {}, true, [](const MainStage& m) { return m.confirmPending(); }, [](MainStage& m) { m.closeConfirm(); }},
        {"hg_mc", {kPlay}, true, [](const MainStage& m) { return m.backlogOpen(); }, [](MainStage& m) { m.closeBacklog("owner"); }},
        {"gmk_mc", {kPlay}, true, [](const MainStage& m) { return m.shopOpen(); }, [](MainStage& m) { m.closeShop(); }},
        {"jzjd_mc", {kTitle}, false, [](const MainStage& m) { return panelShown(m, "jzjd_mc"); }, [](MainStage& m) { hidePanel(m, "jzjd_mc"); }},
        {"jsjj_mc", {kTitle}, false, [](const MainStage& m) { return panelShown(m, "jsjj_mc"); }, [](MainStage& m) { hidePanel(m, "jsjj_mc"); }},
        {"zzxg_mc", {kTitle}, false, [](const MainStage& m) { return panelShown(m, "zzxg_mc"); }, [](MainStage& m) { hidePanel(m, "zzxg_mc"); }},
        {"yxcz_mc", {kTitle}, false, [](const MainStage& m) { return panelShown(m, "yxcz_mc"); }, [](MainStage& m) { hidePanel(m, "yxcz_mc"); }},
    };
    return rules;
}

}  // namespace

void MainStage::closeOverlaysFor(const std::string& screen) {
    for (auto& r : overlayRules()) {
        bool belongs = r.screens.empty() ? screen == confirmScreen
                                         : std::find(r.screens.begin(), r.screens.end(), screen) != r.screens.end();
        if (belongs) continue;
        if (r.open(*this)) note("overlay_closed", "\"name\":" + Trace::quote(r.name) + ",\"screen\":" + Trace::quote(screen));
        r.close(*this);
    }
}

void MainStage::closeModalOverlays() {
    for (auto& r : overlayRules())
        if (r.modal && r.open(*this)) {
            note("overlay_closed", "\"name\":" + Trace::quote(r.name));
            r.close(*this);
        }
}

bool MainStage::storyWaits() const {
    for (auto& r : overlayRules())
        if (r.modal && r.open(*this)) return true;
    return false;
}

bool MainStage::overlayOpen() const {
    for (auto& r : overlayRules())
        if (r.open(*this)) return true;
    return false;
}

DisplayObject* MainStage::modalLayer() const {
    // A question is answered before anything else; then a panel the story waits behind. The shop
    // leaves the settings button in use, as the story's own buttons are hidden while it is open.
    if (confirmPending()) return obj("qrk_mc");
    if (savePanelOpen()) return obj("cd_mc");
    if (backlogOpen()) return obj("hg_mc");
    return nullptr;
}

bool MainStage::cancelSequences() {
    stopShakes();
    endSeq.cancel();
    if (!chapterSeq.running()) return false;
    chapterSeq.cancel();
    // The card and the black-out stop where they are: the card goes back to its first frame (and
    // hides), the background shows again.
    if (auto* card = clip("gd_mc")) {
        stage.tweens().killAll(*card);
        card->gotoAndStop(1);
        card->alpha = 1;
    }
    if (auto* bg = obj("bg_mc")) bg->visible = true;
    return true;
}

void MainStage::stopShakes() {
    for (auto& s : shakes) {
        if (s.timer) s.timer->stop();
        if (auto o = s.object.lock()) {
            o->x = s.homeX;
            o->y = s.homeY;
        }
    }
    shakes.clear();
}

bool MainStage::resumable(int chapter, int storedLine) const {
    // The restore shows the line after the stored one: it must be a line of the chapter's table.
    size_t lines = chapter == 1 ? story.a01.size() : chapter == 2 ? story.a02.size() : 0;
    return storedLine >= -1 && storedLine + 1 < static_cast<int>(lines);
}

}  // namespace game
