#pragma once
// The game's three sound channels on SDL_mixer: 0 music (assets/sound/bgm, streamed, looping
// except the opening song and the closing one), 1 effects (assets/sound/se) and 2 voice
// (assets/sound/voice). Every effect or voice cue plays on a mixer channel of its own, so all of
// them mix together. Files are loaded the first time they are played and kept.
// Without a sound device everything here is silent and nothing else changes; a missing or
// unreadable file is told once and its cue stays silent.
#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "audio.h"

namespace sdl {

class MixerAudio : public eng::AudioOut {
public:
    // Opens the sound device; on failure stays silent.
    explicit MixerAudio(std::string assetDir);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    bool available() const { return open_; }

    void play(int channel, const std::string& cue, double volume) override;
    void stop(int channel) override;
    void setVolume(int channel, double volume) override;

    // Whether the music of this label loops.
    static bool musicLoops(const std::string& label);
    // The file of a cue on a channel, below the asset folder.
    static std::string fileOf(int channel, const std::string& cue);

private:
    Mix_Chunk* chunk(const std::string& file);
    Mix_Music* music(const std::string& file);
    void tell(const std::string& file, const char* what);

    std::string assetDir_;
    bool open_ = false;
    bool ownsAudioSubsystem_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<std::string, Mix_Music*> music_;
    std::set<std::string> told_;
    std::vector<int> owner_;  // per mixer channel: the game channel that last started a sound on it
};

}  // namespace sdl
