#include "ducking.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// Moves `from` towards `to` at `rate` dB per ms for `dt` ms.
double glide(double from, double to, double rate, double dt) {
    if (dt <= 0) return from;
    return from > to ? std::max(to, from - rate * dt) : std::min(to, from + rate * dt);
}
}  // namespace

double Ducking::levelDb(double t) const {
    const double down = -shape_.depthDb / shape_.attackMs, up = -shape_.depthDb / shape_.releaseMs;
    double releaseAt = endT_ + shape_.holdMs;
    if (t <= releaseAt) return glide(fromDb_, shape_.depthDb, down, std::min(t, endT_) - fromT_);
    double atRelease = releaseAt <= fromT_ ? fromDb_ : glide(fromDb_, shape_.depthDb, down, endT_ - fromT_);
    return glide(atRelease, 0, up, t - std::max(releaseAt, fromT_));
}

void Ducking::voiceStarts(double now, double lengthMs) {
    fromDb_ = levelDb(now);
    fromT_ = now;
    endT_ = now + std::max(0.0, lengthMs);
}

void Ducking::voiceStops(double now) {
    if (now >= endT_) return;
    fromDb_ = levelDb(now);
    fromT_ = now;
    endT_ = now;
}

double Ducking::gain(double t) const {
    // A linear glide in dB, its corners rounded by a smoothstep of the level within the depth.
    double x = levelDb(t) / shape_.depthDb;  // 0 at full level, 1 fully down
    double eased = x * x * (3 - 2 * x);
    return std::pow(10.0, eased * shape_.depthDb / 20);
}

bool Ducking::moving(double t) const { return levelDb(t) < 0 || t < endT_ + shape_.holdMs; }

double Ducking::stillUntil(double t) const {
    double releaseAt = endT_ + shape_.holdMs;
    return t < releaseAt && levelDb(t) <= shape_.depthDb ? releaseAt : t;
}

}  // namespace eng
