#pragma once
// What the game's main program does differently in the browser (platform_main_web.cpp): keeping
// the save store in the browser's storage, and what the page's own tests read of the game. On the
// desktop (platform_main.cpp) nothing changes.
#include "shell/main_stage.h"
#include "stage.h"

namespace game {

// Adds the platform's part to the configuration before the game starts.
void adaptToPlatform(GameConfig& config, eng::Stage& stage);

}  // namespace game
