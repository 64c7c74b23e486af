#pragma once
// The three information panels that open over the title: the character roster, the production
// information and the how-to-play pages. Each opens with the shared entry of TitlePanel.
#include <string>
#include <vector>

#include "shell/panel_entry.h"

namespace game {

struct RosterEntry {
    int index = 0;
    std::string name, sex, job;
    std::string portrait;  // sub-clip of lh_mc, as in "rcpn_mc"
    std::string description;
};

struct HelpPage {
    int index = 0;
    std::string heading;
    std::string picture;  // frame label of lh_mc
    std::string text;
};

// The help pages' picture labels in page order.
inline const char* const kHelpLabels[6] = {"角色性别", "游戏模式", "对话选项", "路线选择", "商店模式", "读档存档"};

// Seven entries from text/roster.tsv; entries missing from the file stay blank.
std::vector<RosterEntry> loadRoster(const std::string& assetDir);
// Six pages from text/help.tsv; pages missing from the file keep their picture label only.
std::vector<HelpPage> loadHelp(const std::string& assetDir);

class RosterPanel : public TitlePanel {
public:
    explicit RosterPanel(std::string name);
    std::vector<RosterEntry> kcsz;
    int dqy = 0;
    void 更换角色(const eng::Event& e);
    void 角色赋值();
    void 立绘前页(const eng::Event& e);
    void 立绘后页(const eng::Event& e);
    eng::Clip* shownPortrait() const;

private:
    void firstFrame();
    void showPose();  // the pose label between the portrait's arrows
};

class HelpPanel : public TitlePanel {
public:
    explicit HelpPanel(std::string name);
    std::vector<HelpPage> kcsz;
    int dqy = 0;
    void 更换角色(const eng::Event& e);
    void 角色赋值();
    void 操作显示() override;

private:
    void firstFrame();
};

class ProductionPanel : public TitlePanel {
public:
    explicit ProductionPanel(std::string name);
    void 加载角色() override;  // also puts kb_mc away: a pointer left on the picture moves no more
    void 苦逼显示(const eng::Event& e);
    void 苦逼隐藏(const eng::Event& e);

private:
    void firstFrame();
};

}  // namespace game
