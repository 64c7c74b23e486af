#pragma once
// A portrait's entrance (角色出现): it slides in from two thirds of the stage's width to the
// middle while its alpha rises from a half to full, both on one easing over the same time, so a
// pose caught on the way lies on one line between the two ends.
namespace game::portrait_entrance {

inline double fromX(double stageWidth) { return stageWidth * 2 / 3; }
inline double toX(double stageWidth) { return stageWidth / 2; }
inline constexpr double kFromAlpha = 0.5, kToAlpha = 1;

}  // namespace game::portrait_entrance
