#include "mixer_audio.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform.h"

namespace sdl {

namespace {
int mixVolume(double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * MIX_MAX_VOLUME)); }
}  // namespace

MixerAudio::MixerAudio(std::string assetDir) : assetDir_(std::move(assetDir)) {
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            std::fprintf(stderr, "orrowen: no sound (%s); playing silently\n", SDL_GetError());
            return;
        }
        ownsAudioSubsystem_ = true;
    }
    Mix_Init(MIX_INIT_OGG);
    // The mixer always runs at the files' own rate, 44.1 kHz stereo; SDL converts the finished mix
    // to whatever the device wants. (SDL_mixer's own resampling of a stream that starts with a run
    // of short Vorbis blocks can yield nothing at some rates.) Blocks of 1024 frames (23 ms): a
    // volume takes effect per block, so a gliding volume moves in steps of about 1 dB at most.
    if (Mix_OpenAudioDevice(44100, MIX_DEFAULT_FORMAT, 2, 1024, nullptr, 0) != 0) {
        std::fprintf(stderr, "orrowen: no sound (%s); playing silently\n", Mix_GetError());
        Mix_Quit();
        return;
    }
    open_ = true;
    owner_.assign(static_cast<size_t>(Mix_AllocateChannels(16)), -1);
    Uint16 format = 0;
    int channels = 2;
    Mix_QuerySpec(&rate_, &format, &channels);
    frameBytes_ = std::max(1, channels * static_cast<int>(SDL_AUDIO_BITSIZE(format)) / 8);
    if (format == AUDIO_S16SYS && channels == 2) stream_ = std::make_unique<MusicStream>(rate_);
    if (const char* path = std::getenv("ORROWEN_SOUND_LOG"); path && *path) {
        log_ = std::fopen(path, "w");
        Mix_SetPostMix(&MixerAudio::countFrames, this);
    }
}

void MixerAudio::countFrames(void* self, Uint8*, int len) {
    auto* a = static_cast<MixerAudio*>(self);
    a->framesMixed_ += static_cast<unsigned long long>(len / a->frameBytes_);
}

// One line: frames mixed before and after the call, what, game channel, cue, volume. A cue sounds
// from the start of a mixed block: the first count when no block was mixed during the call,
// otherwise one of the two.
void MixerAudio::log(unsigned long long before, const char* what, int channel, const std::string& cue, double volume) {
    if (!log_) return;
    unsigned long long after = framesMixed_;
    std::fprintf(log_, "%llu %llu %s %d %s %.4f\n", before, after, what, channel, cue.empty() ? "-" : cue.c_str(), volume);
    std::fflush(log_);
}

MixerAudio::~MixerAudio() {
    if (open_) {
        if (log_) Mix_SetPostMix(nullptr, nullptr);
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        Mix_HookMusic(nullptr, nullptr);
        stream_.reset();
        for (auto& [k, c] : chunks_)
            if (c) Mix_FreeChunk(c);
        for (auto& [k, m] : music_)
            if (m) Mix_FreeMusic(m);
        Mix_CloseAudio();
        Mix_Quit();
    }
    if (ownsAudioSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (log_) std::fclose(log_);
}

bool MixerAudio::musicLoops(const std::string& label) { return label != "OP曲" && label != "结束"; }

std::string MixerAudio::fileOf(int channel, const std::string& cue) {
    const char* folder = channel == 0 ? "bgm" : channel == 2 ? "voice" : "se";
    return std::string("sound/") + folder + "/" + cue + ".ogg";
}

void MixerAudio::tell(const std::string& file, const char* what) {
    if (told_.insert(file).second) std::fprintf(stderr, "orrowen: sound %s: %s; the cue stays silent\n", file.c_str(), what);
}

Mix_Chunk* MixerAudio::chunk(const std::string& file) {
    auto it = chunks_.find(file);
    if (it != chunks_.end()) return it->second;
    std::string path = assetDir_ + "/" + file;
    Mix_Chunk* c = nullptr;
    if (!std::filesystem::exists(path))
        tell(path, "missing");
    else if (!(c = Mix_LoadWAV(path.c_str())))
        tell(path, Mix_GetError());
    chunks_[file] = c;
    return c;
}

Mix_Music* MixerAudio::music(const std::string& file) {
    auto it = music_.find(file);
    if (it != music_.end()) return it->second;
    std::string path = assetDir_ + "/" + file;
    Mix_Music* m = nullptr;
    if (!std::filesystem::exists(path))
        tell(path, "missing");
    else if (SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb"); !rw || !(m = Mix_LoadMUS_RW(rw, 1)))
        tell(path, Mix_GetError());  // the kind of file is told by its content
    music_[file] = m;
    return m;
}

double MixerAudio::length(int channel, const std::string& cue) {
    if (!open_ || cue.empty() || channel == 0) return 0;
    Mix_Chunk* c = chunk(fileOf(channel, cue));
    return c ? 1000.0 * c->alen / frameBytes_ / rate_ : 0;
}

void MixerAudio::play(int channel, const std::string& cue, double volume) {
    if (!open_ || cue.empty()) return;
    std::string file = fileOf(channel, cue);
    if (channel == 0) {
        const std::string path = assetDir_ + "/" + file;
        if (!std::filesystem::exists(path)) {
            tell(path, "missing");
            return;
        }
        unsigned long long before = framesMixed_;
        Mix_HaltMusic();
        if (stream_) stream_->setVolume(mixVolume(volume));
        if (stream_ && stream_->play(path, musicLoops(cue))) {
            Mix_HookMusic(&MusicStream::mix, stream_.get());
        } else {
            // Not Vorbis at the mixer's rate: SDL_mixer plays it, which it cannot while hooked.
            if (stream_) stream_->stop();
            Mix_HookMusic(nullptr, nullptr);
            Mix_Music* m = music(file);
            if (!m) return;
            Mix_VolumeMusic(mixVolume(volume));
            if (Mix_PlayMusic(m, musicLoops(cue) ? -1 : 1) != 0) tell(path, Mix_GetError());
        }
        log(before, "play", channel, cue, volume);
        return;
    }
    // Before the page may sound, an effect would wait and burst out with every other one at the
    // first click; music waits and starts then (see platform.h).
    if (!soundAllowed()) return;
    Mix_Chunk* c = chunk(file);
    if (!c) return;
    unsigned long long before = framesMixed_;
    int ch = Mix_PlayChannel(-1, c, 0);
    if (ch < 0) {
        // Every mixer channel is busy: make room and try once more.
        owner_.resize(static_cast<size_t>(Mix_AllocateChannels(static_cast<int>(owner_.size()) * 2)), -1);
        ch = Mix_PlayChannel(-1, c, 0);
    }
    if (ch < 0) return;
    if (static_cast<size_t>(ch) >= owner_.size()) owner_.resize(static_cast<size_t>(ch) + 1, -1);
    owner_[static_cast<size_t>(ch)] = channel;
    Mix_Volume(ch, mixVolume(volume));
    log(before, "play", channel, cue, volume);
}

void MixerAudio::stop(int channel) {
    if (!open_) return;
    log(framesMixed_, "stop", channel, "", 0);
    if (channel == 0) {
        Mix_HaltMusic();
        if (stream_) stream_->stop();
        return;
    }
    for (size_t i = 0; i < owner_.size(); ++i) {
        if (owner_[i] != channel) continue;
        Mix_HaltChannel(static_cast<int>(i));
        owner_[i] = -1;
    }
}

void MixerAudio::setVolume(int channel, double volume) {
    if (!open_) return;
    log(framesMixed_, "volume", channel, "", volume);
    if (channel == 0) {
        Mix_VolumeMusic(mixVolume(volume));
        if (stream_) stream_->setVolume(mixVolume(volume));
        return;
    }
    for (size_t i = 0; i < owner_.size(); ++i)
        if (owner_[i] == channel) Mix_Volume(static_cast<int>(i), mixVolume(volume));
}

}  // namespace sdl
