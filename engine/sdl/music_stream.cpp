#include "music_stream.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace sdl {

// A file being played. Whoever decodes from it (the thread, or the callback short of frames)
// holds `decoding` from the read until the frames are in the ring, so they go in in order.
struct MusicStream::Source {
    std::mutex decoding;
    OggVorbis_File vf{};
    bool open = false;
    bool loops = false;
    bool soundedSinceStart = false;  // a file without a single frame is not looped for ever
    std::atomic<bool> ended{false};
    ~Source() {
        if (open) ov_clear(&vf);
    }
};

MusicStream::MusicStream(int rate, bool ahead) : rate_(rate), ring_(static_cast<size_t>(kRingFrames) * 2) {
    if (ahead) thread_ = std::thread([this] { run(); });
}

MusicStream::~MusicStream() {
    {
        std::lock_guard<std::mutex> lk(lock_);
        quit_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

bool MusicStream::play(const std::string& path, bool loops) {
    auto s = std::make_shared<Source>();
    if (ov_fopen(path.c_str(), &s->vf) != 0) return false;
    s->open = true;
    const vorbis_info* vi = ov_info(&s->vf, -1);
    if (!vi || vi->rate != rate_ || vi->channels != 2) return false;
    s->loops = loops;
    {
        std::lock_guard<std::mutex> lk(lock_);
        source_.swap(s);  // the old track, in s, is closed outside the lock
        ++generation_;
        head_ = size_ = 0;
    }
    wake_.notify_one();
    return true;
}

void MusicStream::stop() {
    std::shared_ptr<Source> old;  // closed outside the lock
    std::lock_guard<std::mutex> lk(lock_);
    old = std::move(source_);
    ++generation_;
    head_ = size_ = 0;
}

void MusicStream::setVolume(int volume) {
    std::lock_guard<std::mutex> lk(lock_);
    volume_ = std::clamp(volume, 0, SDL_MIX_MAXVOLUME);
}

bool MusicStream::playing() const {
    std::lock_guard<std::mutex> lk(lock_);
    return source_ && (size_ > 0 || !source_->ended);
}

void MusicStream::decodeInto(Source& s, int frames, uint64_t generation) {
    thread_local std::vector<int16_t> pcm;
    if (pcm.size() < static_cast<size_t>(frames) * 2) pcm.resize(static_cast<size_t>(frames) * 2);
    int got = 0;
    while (got < frames && !s.ended) {
        int section = 0;
        long n = ov_read(&s.vf, reinterpret_cast<char*>(pcm.data() + static_cast<size_t>(got) * 2), (frames - got) * 4,
                         SDL_BYTEORDER == SDL_BIG_ENDIAN, 2, 1, &section);
        if (n > 0) {
            got += static_cast<int>(n / 4);
            s.soundedSinceStart = true;
        } else if (n == OV_HOLE) {
            continue;  // a gap in the data: decoding goes on after it
        } else if (n == 0 && s.loops && s.soundedSinceStart && ov_pcm_seek(&s.vf, 0) == 0) {
            s.soundedSinceStart = false;
        } else {
            s.ended = true;  // the end, or a file that cannot be read on
        }
    }
    std::lock_guard<std::mutex> lk(lock_);
    if (generation == generation_) put(pcm.data(), got);  // else stopped, or another track started meanwhile
}

void MusicStream::put(const int16_t* in, int frames) {
    const size_t cap = static_cast<size_t>(kRingFrames);
    const size_t n = std::min(static_cast<size_t>(frames), cap - size_);
    for (size_t k = 0; k < n;) {
        const size_t at = (head_ + size_ + k) % cap;
        const size_t run = std::min(n - k, cap - at);
        std::memcpy(ring_.data() + at * 2, in + k * 2, run * 4);
        k += run;
    }
    size_ += n;
}

int MusicStream::take(int16_t* out, int frames) {
    const size_t cap = static_cast<size_t>(kRingFrames);
    const size_t n = std::min(static_cast<size_t>(frames), size_);
    for (size_t k = 0; k < n;) {
        const size_t run = std::min(n - k, cap - head_);
        std::memcpy(out + k * 2, ring_.data() + head_ * 2, run * 4);
        head_ = (head_ + run) % cap;
        k += run;
    }
    size_ -= n;
    return static_cast<int>(n);
}

bool MusicStream::roomForAChunk() const {
    return source_ && !source_->ended && static_cast<size_t>(kRingFrames) - size_ >= static_cast<size_t>(kChunkFrames);
}

void MusicStream::run() {
    std::unique_lock<std::mutex> lk(lock_);
    for (;;) {
        wake_.wait(lk, [this] { return quit_ || roomForAChunk(); });
        if (quit_) return;
        std::shared_ptr<Source> s = source_;
        const uint64_t generation = generation_;
        lk.unlock();
        {
            std::lock_guard<std::mutex> dl(s->decoding);
            if (!s->ended) decodeInto(*s, kChunkFrames, generation);
        }
        s.reset();
        lk.lock();
    }
}

void MusicStream::mix(void* self, Uint8* out, int len) { static_cast<MusicStream*>(self)->mixInto(out, len); }

void MusicStream::mixInto(Uint8* out, int len) {
    const int frames = len / 4;
    if (frames <= 0) return;
    thread_local std::vector<int16_t> pcm;
    if (pcm.size() < static_cast<size_t>(frames) * 2) pcm.resize(static_cast<size_t>(frames) * 2);
    std::shared_ptr<Source> s;
    uint64_t generation = 0;
    int got = 0, volume = 0;
    bool wake = false;
    {
        std::lock_guard<std::mutex> lk(lock_);
        got = take(pcm.data(), frames);
        s = source_, generation = generation_, volume = volume_;
        wake = roomForAChunk();
    }
    if (got < frames && s && !s->ended) {
        // Short (a track just started, or the thread held up): what the thread is putting in is
        // waited for, and the rest decoded here, in order.
        std::lock_guard<std::mutex> dl(s->decoding);
        {
            std::lock_guard<std::mutex> lk(lock_);
            if (generation == generation_) got += take(pcm.data() + static_cast<size_t>(got) * 2, frames - got);
        }
        if (got < frames && !s->ended) {
            decodeInto(*s, frames - got, generation);
            std::lock_guard<std::mutex> lk(lock_);
            if (generation == generation_) got += take(pcm.data() + static_cast<size_t>(got) * 2, frames - got);
        }
    }
    if (wake) wake_.notify_one();
    if (got > 0) SDL_MixAudioFormat(out, reinterpret_cast<const Uint8*>(pcm.data()), AUDIO_S16SYS, static_cast<Uint32>(got) * 4, volume);
}

}  // namespace sdl
