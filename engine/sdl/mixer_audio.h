#pragma once
// The game's three sound channels on SDL_mixer: 0 music (assets/sound/bgm, streamed (music_stream.h), looping
// except the opening song and the closing one), 1 effects (assets/sound/se) and 2 voice
// (assets/sound/voice). Every effect or voice cue plays on a mixer channel of its own, so all of
// them mix together. Files are loaded the first time they are played and kept.
// Without a sound device everything here is silent and nothing else changes; a missing or
// unreadable file is told once and its cue stays silent.
// Ducking and levels are worked out by the engine; this layer only applies the volumes it gets.
// With ORROWEN_SOUND_LOG=FILE every play, stop and volume is written there with the number of
// sample frames mixed so far, so a recording of the output can be lined up with the cues.
#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "audio.h"
#include "music_stream.h"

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
    double length(int channel, const std::string& cue) override;

    // Whether the music of this label loops.
    static bool musicLoops(const std::string& label);
    // The file of a cue on a channel, below the asset folder.
    static std::string fileOf(int channel, const std::string& cue);

private:
    Mix_Chunk* chunk(const std::string& file);
    Mix_Music* music(const std::string& file);
    void tell(const std::string& file, const char* what);
    void log(unsigned long long before, const char* what, int channel, const std::string& cue, double volume);
    static void countFrames(void* self, Uint8* stream, int len);

    std::string assetDir_;
    bool open_ = false;
    bool ownsAudioSubsystem_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<std::string, Mix_Music*> music_;  // music that is not Vorbis, played by SDL_mixer
    std::unique_ptr<MusicStream> stream_;       // the rest, decoded ahead
    std::set<std::string> told_;
    std::vector<int> owner_;  // per mixer channel: the game channel that last started a sound on it
    int rate_ = 44100, frameBytes_ = 4;
    std::FILE* log_ = nullptr;
    std::atomic<unsigned long long> framesMixed_{0};
};

}  // namespace sdl
