#pragma once
// Sound that follows the timeline: a SoundClip has one labelled frame per cue and plays the cue of
// the frame it rests on. Leaving the frame stops the cue; arriving at it again starts it from the
// beginning. The clip's volume scales what it plays. The actual mixing is done by an AudioOut
// (SDL_mixer in the game, a recorder in tests, nothing at all without a sound card).
#include <string>

#include "display.h"

namespace eng {

class AudioOut {
public:
    virtual ~AudioOut() = default;
    virtual void play(int channel, const std::string& cue, double volume) = 0;
    virtual void stop(int channel) = 0;
    virtual void setVolume(int channel, double volume) = 0;
};

class SoundClip : public Clip {
public:
    // `silence` names the frame that carries no sound.
    SoundClip(std::string name, int channel, std::string silence = "无");
    ~SoundClip() override;
    int channel() const { return channel_; }
    double volume() const { return volume_; }
    void setVolume(double v);
    // Adds a cue frame with this label.
    void addCue(const std::string& label);

    double prop(Prop p) const override;
    void setProp(Prop p, double v) override;

protected:
    void frameChanged(int from, int to) override;

private:
    int channel_;
    std::string silence_;
    double volume_ = 1;
};

}  // namespace eng
