// The ducking curve: how the music makes room for a voice and comes back.
#include <gtest/gtest.h>

#include <cmath>

#include "ducking.h"

namespace {

using eng::Ducking;

double db(double gain) { return 20 * std::log10(gain); }

TEST(Ducking, GlidesDownHoldsForTheVoiceAndComesBackWithoutAStep) {
    Ducking d;
    const auto& s = d.shape();
    d.voiceStarts(1000, 2000);
    double last = d.gain(1000), biggestStep = 0;
    for (double t = 1000; t <= 5000; t += 1) {
        double g = d.gain(t);
        biggestStep = std::max(biggestStep, std::abs(g - last));
        last = g;
    }
    EXPECT_NEAR(d.gain(1000), 1, 1e-12) << "nothing jumps when the voice starts";
    EXPECT_NEAR(db(d.gain(1000 + s.attackMs)), s.depthDb, 1e-9);
    EXPECT_NEAR(db(d.gain(3000 + s.holdMs)), s.depthDb, 1e-9) << "down for the whole voice and the hold";
    EXPECT_LT(d.gain(3000 + s.holdMs + s.releaseMs / 2), 1);
    EXPECT_NEAR(d.gain(3000 + s.holdMs + s.releaseMs), 1, 1e-12);
    EXPECT_FALSE(d.moving(3000 + s.holdMs + s.releaseMs));
    EXPECT_LT(biggestStep, 0.01) << "no step of more than 1 % in any millisecond";
}

TEST(Ducking, AVoiceThatReplacesAnotherOrIsCutOffMovesOnFromWhereTheMusicIs) {
    struct Case {
        const char* what;
        bool replace;      // a second voice at 1050 ms, else the first is cut off there
        double downUntil;  // the music is still lowered here
        double fullAgain;  // and back at full level here
    };
    Ducking probe;
    const auto& s = probe.shape();
    for (auto c : {Case{"cut off", false, 1050 + s.holdMs, 1050 + s.holdMs + s.releaseMs},
                   Case{"replaced", true, 1850 + s.holdMs, 1850 + s.holdMs + s.releaseMs}}) {
        Ducking d;
        d.voiceStarts(1000, 1500);
        double before = d.gain(1050);
        if (c.replace)
            d.voiceStarts(1050, 800);
        else
            d.voiceStops(1050);
        EXPECT_NEAR(d.gain(1050), before, 1e-12) << c.what << ": no jump";
        EXPECT_LT(d.gain(c.downUntil), 1) << c.what;
        EXPECT_NEAR(d.gain(c.fullAgain), 1, 1e-12) << c.what;
        EXPECT_FALSE(d.moving(c.fullAgain)) << c.what;
    }
    // Stopping after the voice has ended changes nothing.
    Ducking d;
    d.voiceStarts(0, 500);
    d.voiceStops(600);
    EXPECT_NEAR(db(d.gain(600)), s.depthDb, 1e-9);
    EXPECT_NEAR(d.gain(500 + s.holdMs + s.releaseMs), 1, 1e-12);
}

}  // namespace
