#pragma once
// Easing curves used by the game's animations. Each maps progress 0..1 to 0..1 (back curves
// overshoot on the way).
namespace eng {

enum class Ease { Linear, QuadOut, BackInOut, BackOut };

double applyEase(Ease e, double t);

}  // namespace eng
