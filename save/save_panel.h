#pragma once
// 存档面板: the in-game save and load panel over the play screen, held by the root as cd_mc.
// Nine slot cards; in saving mode ("存储中") a confirmed card takes the play state, in loading
// mode ("加载中") a confirmed card is restored.
#include <string>
#include <vector>

#include "display.h"
#include "save/save_store.h"
#include "save/slot_card.h"

namespace game {

class MainStage;

inline const std::string kSavingMode = "存储中";
inline const std::string kLoadingMode = "加载中";

class 存档面板 : public eng::Clip {
public:
    存档面板();

    MainStage* fj = nullptr;
    std::vector<SlotCard*> cdsz;
    std::string ccdq = kSavingMode;

    // The shared body of the root's 显示存档 and 显示加载.
    void open(bool saving);
    void 点击存档(const eng::Event& e);
    // Captures the play state into the card's slot and returns the tip that tells the player how
    // it went: "保存成功！" only once the slot is durably on disk; when it failed, the slot, the
    // cache and the card are as they were; when another copy of the game wrote the slot after
    // the card showed it, nothing is written and the card shows what is there now. `onDisk`:
    // whether the save went to the store's file (where a platform may still have to keep it).
    std::string 存储信息(eng::DisplayObject& card, bool* onDisk = nullptr);
    void 加载信息(eng::DisplayObject& card);
    void 离开存档(const eng::Event& e);

private:
    void firstFrame();
    // Fills card n from the cache and remembers what it showed: a save over a slot that another
    // copy of the game has written since is stopped and the player told.
    void show(int n);
    std::vector<SaveStore::Expected> shown_;
};

}  // namespace game
