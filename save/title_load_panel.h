#pragma once
// TitleLoadPanel: the title screen's load panel (jzjd_mc). It opens with the title panels' entry
// (the plate turns in, the heading slides in), then the nine cards grow in; a confirmed card is
// restored straight into the play screen.
#include <string>
#include <vector>

#include "save/slot_card.h"
#include "shell/panel_entry.h"

namespace game {

class TitleLoadPanel : public TitlePanel {
public:
    explicit TitleLoadPanel(std::string name);

    std::vector<SlotCard*> cdsz;

    void 加载角色() override;
    void 移入标题() { slideField("mz_txt"); }
    void 显示存档();
    void 点击存档(const eng::Event& e);
    void 加载信息(eng::DisplayObject& card);

protected:
    void slidesDone() override { 显示存档(); }

private:
    void firstFrame();
};

}  // namespace game
