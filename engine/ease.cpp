/*
 * Turns animation progress into an eased value, pinning both ends so that each curve starts at
 * exactly 0 and ends at exactly 1.
 */
#include "ease.h"

namespace eng {

namespace {
constexpr double kOvershoot = 1.70158;
}

double applyEase(Ease e, double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (e) {
        case Ease::Linear:
            return t;
        case Ease::QuadOut:
            return -t * (t - 2);
        case Ease::BackOut: {
            double u = t - 1;
            return u * u * ((kOvershoot + 1) * u + kOvershoot) + 1;
        }
        case Ease::BackInOut: {
            double s = kOvershoot * 1.525;
            double u = t * 2;
            if (u < 1) return 0.5 * (u * u * ((s + 1) * u - s));
            // The halves meet in the middle: t = 0.5 makes u -1, giving 0.5 * (-1 + 2) = 0.5.
            u -= 2;
            return 0.5 * (u * u * ((s + 1) * u + s) + 2);
        }
    }
    return t;
}

}  // namespace eng
