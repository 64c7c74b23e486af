// The music as the sound device's callback gets it: the file's samples in order, whatever the
// lengths of the blocks asked for and however far the decoding thread has got.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "music_stream.h"

namespace {

const std::string kMusic = std::string(ORROWEN_SOURCE_ASSETS) + "/sound/bgm/plnr曲.ogg";  // the shortest
const std::string kOther = std::string(ORROWEN_SOURCE_ASSETS) + "/sound/bgm/商店.ogg";

std::vector<int16_t> decodeAll(const std::string& path, size_t most = SIZE_MAX) {
    OggVorbis_File vf;
    std::vector<int16_t> pcm;
    if (ov_fopen(path.c_str(), &vf) != 0) return pcm;
    char buf[65536];
    int section = 0;
    for (long n; pcm.size() < most && (n = ov_read(&vf, buf, sizeof buf, SDL_BYTEORDER == SDL_BIG_ENDIAN, 2, 1, &section)) != 0;)
        if (n > 0) pcm.insert(pcm.end(), reinterpret_cast<int16_t*>(buf), reinterpret_cast<int16_t*>(buf + n));
    ov_clear(&vf);
    if (pcm.size() > most) pcm.resize(most);
    return pcm;
}

// What the callback mixes into `frames` frames of silence.
std::vector<int16_t> heard(sdl::MusicStream& m, int frames) {
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2, 0);
    sdl::MusicStream::mix(&m, reinterpret_cast<Uint8*>(out.data()), frames * 4);
    return out;
}

// The first frame at which two runs of samples differ, or -1.
long firstDifference(const std::vector<int16_t>& a, const std::vector<int16_t>& b) {
    if (a.size() != b.size()) return static_cast<long>(std::min(a.size(), b.size()) / 2);
    for (size_t k = 0; k < a.size(); ++k)
        if (a[k] != b[k]) return static_cast<long>(k / 2);
    return -1;
}

TEST(MusicStream, PlaysTheFileInOrderInBlocksOfAnyLengthThenLoopsOrEnds) {
    const std::vector<int16_t> file = decodeAll(kMusic);
    ASSERT_GT(file.size(), 44100u * 2) << kMusic;
    const long frames = static_cast<long>(file.size() / 2);
    const int blocks[] = {1024, 1000, 4096, 17, 3072, 1, 20000};
    // With the thread, and as the browser plays it, decoded in the callback (where the frames go
    // into the ring at any offset, across its end).
    for (auto [loops, ahead] : {std::pair{true, true}, {false, true}, {true, false}}) {
        SCOPED_TRACE(std::string(loops ? "looping" : "once") + (ahead ? ", decoded ahead" : ", decoded in the callback"));
        sdl::MusicStream m(44100, ahead);
        ASSERT_TRUE(m.play(kMusic, loops));
        std::vector<int16_t> got;
        const long until = frames + 30000;  // over the end
        for (size_t k = 0; static_cast<long>(got.size() / 2) < until; ++k) {
            auto b = heard(m, blocks[k % std::size(blocks)]);
            got.insert(got.end(), b.begin(), b.end());
        }
        got.resize(static_cast<size_t>(until) * 2);
        std::vector<int16_t> want = file;
        for (long f = frames; f < until; ++f)
            for (int c = 0; c < 2; ++c) want.push_back(loops ? file[static_cast<size_t>(f - frames) * 2 + c] : 0);
        EXPECT_EQ(firstDifference(got, want), -1);
        EXPECT_EQ(m.playing(), loops);
    }
}

TEST(MusicStream, AnotherTrackStartsAtItsBeginningAndStopOrVolumeTakeEffectAtTheNextBlock) {
    const std::vector<int16_t> first = decodeAll(kMusic, 40000 * 2), other = decodeAll(kOther, 8192 * 2);
    sdl::MusicStream m(44100);
    ASSERT_TRUE(m.play(kMusic, true));
    heard(m, 4096);
    m.setVolume(SDL_MIX_MAXVOLUME / 2);
    auto half = heard(m, 4096);
    std::vector<int16_t> want(4096 * 2, 0);
    SDL_MixAudioFormat(reinterpret_cast<Uint8*>(want.data()), reinterpret_cast<const Uint8*>(first.data() + 4096 * 2), AUDIO_S16SYS,
                       4096 * 4, SDL_MIX_MAXVOLUME / 2);
    EXPECT_EQ(firstDifference(half, want), -1) << "at half volume";

    // A file that is not Vorbis is left to SDL_mixer: what plays goes on.
    const std::string notVorbis = testing::TempDir() + "/not_vorbis.ogg";
    std::ofstream(notVorbis) << "RIFF....WAVEfmt ";
    EXPECT_FALSE(m.play(notVorbis, true));
    EXPECT_FALSE(m.play(testing::TempDir() + "/none.ogg", true));
    m.setVolume(SDL_MIX_MAXVOLUME);
    auto on = heard(m, 4096);
    EXPECT_EQ(firstDifference(on, std::vector<int16_t>(first.begin() + 8192 * 2, first.begin() + 12288 * 2)), -1);

    ASSERT_TRUE(m.play(kOther, true));
    EXPECT_EQ(firstDifference(heard(m, 8192), other), -1) << "another track from its beginning";
    m.stop();
    EXPECT_FALSE(m.playing());
    EXPECT_EQ(firstDifference(heard(m, 4096), std::vector<int16_t>(4096 * 2, 0)), -1) << "silence once stopped";
}

}  // namespace
