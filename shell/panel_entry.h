#pragma once
// The way every information panel of the title opens and closes: the plate turns in from upside
// down and fades in, the texts and the picture slide in one after another, then the controls show.
// The back button hides the panel, turns the title artwork back and brings the menu back. The
// roster, production and help panels and the title load panel derive from TitlePanel.
//
// A panel is laid out by a PanelEntry: which fields slide from where to where, in order, and which
// controls show once they have arrived. A derived panel may change what happens after the last
// slide (`slidesDone`) or which controls show (`操作显示`).
#include <string>
#include <vector>

#include "display.h"

namespace game {

class MainStage;

struct PanelSlide {
    std::string field;  // instance name of a child of the panel
    double fromX, toX;
    double seconds;  // 0.2 for a text field, 1 for the picture
};

struct PanelEntry {
    std::vector<PanelSlide> slides;     // one after another, easing back in-out
    std::vector<std::string> hidden;    // hidden when the entry starts: arrows and the back button
    std::vector<std::string> controls;  // shown by 操作显示 once the last slide has arrived
};

// Seconds from 加载角色 until the controls show.
double entrySeconds(const PanelEntry& e);

class TitlePanel : public eng::Clip {
public:
    TitlePanel(std::string name, PanelEntry entry, int frames = 1);

    MainStage* fj = nullptr;  // the root, taken on the first frame
    PanelEntry entry;

    // The first-frame duties every panel shares: take the link, hide, attach 返回操作 to exit_btn.
    void takeLink();

    // Open: show the panel, hide its controls, put the plate and the slides at their start, play
    // "翻页", turn the plate in (1 s) and slide the fields in; then slidesDone(). Each sliding field
    // is hidden until its own slide begins.
    virtual void 加载角色();
    // Back: hide the panel, turn the title artwork back to frame 1 (1 s), then show the menu.
    virtual void 返回操作(const eng::Event& e);
    // Shows the controls of `entry.controls`.
    virtual void 操作显示();

    // The entry's slide steps by field; each goes on with the slide after it.
    void 移入名字() { slideField("mz_txt"); }
    void 移入性别() { slideField("xb_txt"); }
    void 移入职业() { slideField("zy_txt"); }
    void 移入说明() { slideField("wb_txt"); }
    void 移入立绘() { slideField("lh_mc"); }

    // Arrow bobbing: 10 px out and back, 1 s each way, without end.
    void 左动态按钮(eng::DisplayObject& arrow) { bob(arrow, -10); }
    void 右动态按钮(eng::DisplayObject& arrow) { bob(arrow, +10); }
    void bobArrows(const std::vector<std::string>& left, const std::vector<std::string>& right);

    // True while the entry animation runs (from 加载角色 until the controls show).
    bool entering() const { return entering_; }

protected:
    // After the last slide: by default 操作显示.
    virtual void slidesDone() { 操作显示(); }
    void slideField(const std::string& field);
    void runSlide(size_t k);
    void bob(eng::DisplayObject& arrow, double dx);

private:
    bool entering_ = false;
};

}  // namespace game
