/*
 * Plays sound cues as labelled frames of a clip: a frame change stops the channel and starts the
 * cue named by the new label. A clip that has another in ducks_ also asks it to duck for the cue's
 * length, and that one then sends its changing volume to the mixer by steps on the stage's clock.
 */
#include "audio.h"

#include <algorithm>

#include "stage.h"

namespace eng {

namespace {
constexpr double kFollowMs = 1000.0 / 60;  // how often a moving ducking gain reaches the mixer
}  // namespace

SoundClip::SoundClip(std::string n, int ch, std::string silence) : Clip(std::move(n), 1), channel_(ch), silence_(std::move(silence)) {
    setLabel(1, silence_);
    mouseEnabled = false;
}

Stage* SoundClip::where() const {
    if (Stage* s = stage()) {
        lastStage_ = s->ref();
        return s;
    }
    // Off the display list the clip falls back on the last stage it knew, so its channel can still
    // be stopped. The reference is weak and gives null once that stage is gone.
    return lastStage_.lock().get();
}

AudioOut* SoundClip::out() const {
    Stage* s = where();
    return s ? s->audio : nullptr;
}

void SoundClip::joinedStage(Stage& s) {
    lastStage_ = s.ref();
    Clip::joinedStage(s);
}

SoundClip::~SoundClip() {
    stopSpeaking();
    if (auto* o = out()) o->stop(channel_);
}

void SoundClip::addCue(const std::string& label) {
    if (frameOf(label)) return;
    setLabel(totalFrames() + 1, label);
}

double SoundClip::heardVolume() const {
    Stage* s = where();
    return s ? volume_ * ducking_.gain(s->now()) : volume_;
}

void SoundClip::setVolume(double v) {
    volume_ = v;
    if (auto* o = out()) o->setVolume(channel_, heardVolume());
}

// Reads back the volume as set, without the ducking; otherwise a tween starting during a voice
// would take the lowered level for the real one.
double SoundClip::prop(Prop p) const { return p == Prop::Volume ? volume_ : Clip::prop(p); }

void SoundClip::setProp(Prop p, double v) {
    if (p == Prop::Volume)
        setVolume(v);
    else
        Clip::setProp(p, v);
}

// The flag lets only a clip that asked for ducking end it, so stopping a silent one does not raise
// the music under another voice.
void SoundClip::stopSpeaking() {
    if (!speaking_) return;
    speaking_ = false;
    if (auto m = ducks_.lock()) m->duckFor(0);
}

void SoundClip::duckFor(double lengthMs) {
    Stage* s = where();
    if (!s) return;
    double now = s->now();
    if (lengthMs > 0)
        ducking_.voiceStarts(now, lengthMs);
    else
        ducking_.voiceStops(now);
    followDucking();
}

void SoundClip::followDucking() {
    Stage* s = where();
    if (!s) return;
    auto& stage = *s;
    // A new voice or a stop changes the curve: the step already waiting for the old one is dropped.
    int mine = ++followGeneration_;
    // While the music rests fully down under a voice nothing changes: the next step is the release.
    double next = std::max(stage.now() + kFollowMs, ducking_.stillUntil(stage.now()));
    stage.clock().at(next, [this, mine] {
        if (mine != followGeneration_) return;
        // Sent before the test for movement, so the last step, where the gain has settled, still
        // reaches the mixer.
        if (auto* o = out()) o->setVolume(channel_, heardVolume());
        Stage* now = where();
        if (now && ducking_.moving(now->now())) followDucking();
    }, weak_from_this());
}

void SoundClip::frameChanged(int, int) {
    auto* o = out();
    if (!o) return;
    o->stop(channel_);
    stopSpeaking();
    std::string label = currentLabel();
    if (label.empty() || label == silence_) return;
    o->play(channel_, label, heardVolume());
    // A voice at volume 0, or a cue without a positive length, leaves the music at its level.
    if (auto m = ducks_.lock(); m && volume_ > 0) {
        double ms = o->length(channel_, label);
        if (ms > 0) {
            speaking_ = true;
            m->duckFor(ms);
        }
    }
}

}  // namespace eng
