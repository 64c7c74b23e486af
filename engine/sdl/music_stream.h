#pragma once
// The music, decoded ahead on a thread of its own a third of a second at a time, and played from
// what is decoded. Decoded a block at a time in the sound device's callback, as SDL_mixer does,
// it costs twice the processor: at every 23 ms block the decoder's tables come back into caches
// the compositor has filled with pixels since.
//
// Plays Ogg Vorbis at the device's rate and in stereo (all of the game's music); anything else is
// left to SDL_mixer. Without threads (the browser) the callback decodes what it needs itself.
#include <SDL.h>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sdl {

class MusicStream {
public:
    // Whether a thread decodes ahead: not in the browser, whose sound callback decodes as it goes.
#ifdef __EMSCRIPTEN__
    static constexpr bool kAhead = false;
#else
    static constexpr bool kAhead = true;
#endif
    // Mixes into a device of this rate, 16-bit stereo in the machine's byte order.
    explicit MusicStream(int rate, bool ahead = kAhead);
    ~MusicStream();
    MusicStream(const MusicStream&) = delete;
    MusicStream& operator=(const MusicStream&) = delete;

    // Starts the file from its beginning, in place of what played; false, and nothing changed,
    // when it is not Vorbis this stream can play.
    bool play(const std::string& path, bool loops);
    void stop();
    void setVolume(int volume);  // 0 .. SDL_MIX_MAXVOLUME
    // Whether anything is left to be heard.
    bool playing() const;

    // The sound device's callback (SDL_mixer's music hook): mixes the next len bytes over `out`.
    static void mix(void* self, Uint8* out, int len);

    // Frames decoded at a time by the thread, and held at most.
    static constexpr int kChunkFrames = 16384;
    static constexpr int kRingFrames = 4 * kChunkFrames;

private:
    struct Source;
    // Appends up to `frames` frames of the source to the ring; holds the source's own lock.
    void decodeInto(Source& s, int frames, uint64_t generation);
    void run();
    // Under lock_: frames into the ring's free end, out of its head, and whether the thread has a
    // chunk to decode.
    void put(const int16_t* in, int frames);
    int take(int16_t* out, int frames);
    bool roomForAChunk() const;
    void mixInto(Uint8* out, int len);

    const int rate_;
    mutable std::mutex lock_;  // everything below
    std::condition_variable wake_;
    std::shared_ptr<Source> source_;
    uint64_t generation_ = 0;  // counts the tracks started and stopped
    std::vector<int16_t> ring_;
    size_t head_ = 0, size_ = 0;  // in frames
    int volume_ = SDL_MIX_MAXVOLUME;
    bool quit_ = false;
    std::thread thread_;
};

}  // namespace sdl
