#include "audio.h"

#include "stage.h"

namespace eng {

namespace {
AudioOut* out() { return Stage::exists() ? Stage::current().audio : nullptr; }
}  // namespace

SoundClip::SoundClip(std::string n, int ch, std::string silence) : Clip(std::move(n), 1), channel_(ch), silence_(std::move(silence)) {
    setLabel(1, silence_);
    mouseEnabled = false;
}

SoundClip::~SoundClip() {
    if (auto* o = out()) o->stop(channel_);
}

void SoundClip::addCue(const std::string& label) {
    if (frameOf(label)) return;
    setLabel(totalFrames() + 1, label);
}

void SoundClip::setVolume(double v) {
    volume_ = v;
    if (auto* o = out()) o->setVolume(channel_, v);
}

double SoundClip::prop(Prop p) const { return p == Prop::Volume ? volume_ : Clip::prop(p); }

void SoundClip::setProp(Prop p, double v) {
    if (p == Prop::Volume)
        setVolume(v);
    else
        Clip::setProp(p, v);
}

void SoundClip::frameChanged(int, int) {
    auto* o = out();
    if (!o) return;
    o->stop(channel_);
    std::string label = currentLabel();
    if (!label.empty() && label != silence_) o->play(channel_, label, volume_);
}

}  // namespace eng
