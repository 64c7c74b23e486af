#pragma once
// Making room for a voice: while a voice cue plays, the music glides down by a few dB, holds, and
// glides back once the voice has ended (or was cut or stopped). The gain is a function of the
// clock alone — no state advances per frame — so the window, the headless player and the tests
// hear the same curve. Glides are linear in dB with eased ends, so the music never steps.
#include <limits>

namespace eng {

class Ducking {
public:
    struct Shape {
        double depthDb = -8;    // how far the music goes down under a voice
        double attackMs = 250;  // glide down when a voice starts
        double holdMs = 250;    // stay down this long after the voice, so close cues join
        double releaseMs = 600; // glide back up
    };
    Ducking() = default;
    explicit Ducking(Shape s) : shape_(s) {}
    const Shape& shape() const { return shape_; }

    // A voice starts at `now` and lasts `lengthMs`; a voice already speaking is replaced.
    void voiceStarts(double now, double lengthMs);
    // The voice was cut off at `now` (stopped, or its channel went away).
    void voiceStops(double now);
    // Music gain (0..1] at time t (t not before the last call above).
    double gain(double t) const;
    // Whether the gain still changes after t (false once the music is back at full level).
    bool moving(double t) const;
    // When the gain next changes after t: the end of the hold while the music rests fully down
    // under a voice, else t itself.
    double stillUntil(double t) const;

private:
    double levelDb(double t) const;
    Shape shape_;
    double fromT_ = 0, fromDb_ = 0;                                   // level at the last event
    double endT_ = -std::numeric_limits<double>::infinity();          // when the voice ends
};

}  // namespace eng
