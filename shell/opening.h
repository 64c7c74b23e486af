#pragma once
// The opening movie: 3468 frames of camera moves over the game's places, the cast introduced one
// by one, and the title. Frame 3468 sends the root to the title screen.
#include "display.h"

namespace game {
class MainStage;
constexpr int kOpeningFrames = 3468;
}  // namespace game
