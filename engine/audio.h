#pragma once
// Sound that follows the timeline: a SoundClip has one labelled frame per cue and plays the cue of
// the frame it rests on. Leaving the frame stops the cue; arriving at it again starts it from the
// beginning. The clip's volume scales what it plays. The actual mixing is done by an AudioOut
// (SDL_mixer in the game, a recorder in tests, nothing at all without a sound card).
// A voice clip can duck a music clip: while one of its cues plays, the music goes down a little
// (engine/ducking.h); the music's volume as the game sets it is left alone, and the mixer is
// given that volume times the ducking gain.
#include <memory>
#include <string>

#include "display.h"
#include "ducking.h"

namespace eng {

class AudioOut {
public:
    virtual ~AudioOut() = default;
    virtual void play(int channel, const std::string& cue, double volume) = 0;
    virtual void stop(int channel) = 0;
    virtual void setVolume(int channel, double volume) = 0;
    // How long a cue lasts in ms, or 0 when it is not known (or the cue cannot play).
    virtual double length(int /*channel*/, const std::string& /*cue*/) { return 0; }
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
    // While a cue of this clip plays (at a volume above 0), `music` is ducked.
    void duckWhileSpeaking(const std::shared_ptr<SoundClip>& music) { ducks_ = music; }
    // The volume the mixer is given: the volume times the ducking gain.
    double heardVolume() const;
    const Ducking& ducking() const { return ducking_; }

    double prop(Prop p) const override;
    void setProp(Prop p, double v) override;

protected:
    void frameChanged(int from, int to) override;
    void joinedStage(Stage& s) override;

private:
    // The stage whose sound this clip plays: the one it is on, else the last it was on while that
    // stage lasts (a clip taken off the tree, or going with it, still stops what it plays).
    Stage* where() const;
    AudioOut* out() const;
    void duckFor(double lengthMs);  // on the ducked clip: a voice starts (0: it stops)
    void followDucking();           // keeps the mixer's volume on the ducking curve while it moves
    void stopSpeaking();

    int channel_;
    std::string silence_;
    mutable std::weak_ptr<Stage> lastStage_;
    double volume_ = 1;
    std::weak_ptr<SoundClip> ducks_;
    Ducking ducking_;
    int followGeneration_ = 0;  // the pending follow step that is still current
    bool speaking_ = false;
};

}  // namespace eng
