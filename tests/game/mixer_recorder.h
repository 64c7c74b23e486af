#pragma once
// What the mixer is asked to do, in order, and what it last heard per channel (0 music, 1 effects,
// 2 voice). Voice cues last `voiceMs`.
#include <string>
#include <vector>

#include "audio.h"

namespace game::testing {

struct MixerRecorder : eng::AudioOut {
    std::vector<std::string> log;
    double volume[3] = {1, 1, 1};
    std::string playing[3];
    double voiceMs = 0;
    void play(int ch, const std::string& cue, double v) override {
        log.push_back(std::to_string(ch) + " play " + cue);
        playing[ch] = cue;
        volume[ch] = v;
    }
    void stop(int ch) override { playing[ch].clear(); }
    void setVolume(int ch, double v) override { volume[ch] = v; }
    double length(int ch, const std::string&) override { return ch == 2 ? voiceMs : 0; }
};

}  // namespace game::testing
