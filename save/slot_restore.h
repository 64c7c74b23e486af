#pragma once
// The restore: turns one save slot back into a running game. Shared by the in-game panel and the
// title load panel; from the title it first brings up the play screen.
#include <vector>

#include "display.h"

namespace game {

class MainStage;
class SlotCard;

// `cards` is the calling panel's card list; `card` the card the player confirmed. An empty slot
// only shows "此栏暂无数据！！".
void restoreSlot(MainStage& fj, eng::DisplayObject& panel, const std::vector<SlotCard*>& cards, const eng::DisplayObject& card,
                 bool fromTitle);

}  // namespace game
