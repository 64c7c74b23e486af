// The shipped content against the real libraries: every sound cue decodes, and every story line
// fits the dialogue box at its own font size with the longest name a player can give (the other
// texts and their plates: text_fit_test.cpp).
#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "mixer_audio.h"
#include "story/game_data.h"
#include "text.h"
#include "common/cue_labels.h"
#include "utf8.h"

namespace {

const std::string kAssets = ORROWEN_SOURCE_ASSETS;

TEST(Content, EveryCueOfTheThreeChannelsDecodes) {
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    // Opened as the game opens it: 44.1 kHz stereo, whatever the device.
    ASSERT_EQ(Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr, 0), 0) << Mix_GetError();
    struct Channel {
        int number;
        const std::vector<std::string>& labels;
    } channels[] = {{0, game::musicLabels()}, {1, game::effectLabels()}, {2, game::voiceLabels()}};
    for (auto& ch : channels) {
        for (auto& label : ch.labels) {
            std::string file = kAssets + "/" + sdl::MixerAudio::fileOf(ch.number, label);
            ASSERT_TRUE(std::filesystem::exists(file)) << label << ": no " << file;
            Mix_Chunk* sound = Mix_LoadWAV(file.c_str());
            EXPECT_NE(sound, nullptr) << file << ": " << Mix_GetError();
            if (sound) {
                EXPECT_GT(sound->alen, 1000u) << file << " is nearly empty";
                Mix_FreeChunk(sound);
            }
        }
    }
    Mix_CloseAudio();
    SDL_Quit();
}

TEST(Content, EveryLineFitsTheDialogueBox) {
    game::GameData data;
    game::LoadError err;
    ASSERT_TRUE(game::loadGameData(kAssets, 1150, data, err)) << err.describe();
    ASSERT_EQ(TTF_Init(), 0);
    auto face = sdl::findFont(sdl::fontFamily(), false);
    ASSERT_TRUE(face) << "no Chinese font";
    // The text field of the box: 1050 wide, 150 high, lines 1.2 times the font size apart.
    const double width = 1050, height = 150, spacing = 1.2;
    const std::string name = "鑫鑫鑫鑫";  // four of the widest characters a name can have
    std::map<int, TTF_Font*> fonts;
    auto font = [&](int size) {
        auto& f = fonts[size];
        if (!f) f = TTF_OpenFontIndex(face->path.c_str(), size, face->index);
        return f;
    };
    int checked = 0;
    for (auto* table : {&data.story.a01, &data.story.a02}) {
        for (auto& row : *table) {
            TTF_Font* f = font(row.size);
            ASSERT_NE(f, nullptr);
            for (const std::string* text : {&row.text, row.hasFemale ? &row.female : nullptr}) {
                if (!text) continue;
                std::string shown = "『" + game::spliceName(*text, name) + "』";
                auto chars = eng::utf8::decode(shown);
                std::u32string s(chars.begin(), chars.end());
                auto layout = sdl::layoutText(s, width, true, [&](char32_t c) {
                    int minx, maxx, miny, maxy, advance = row.size;
                    TTF_GlyphMetrics32(f, c, &minx, &maxx, &miny, &maxy, &advance);
                    return double(advance);
                });
                int lines = static_cast<int>(layout.lineWidth.size());
                EXPECT_LE(lines * row.size * spacing, height + 0.5)
                    << "row " << row.index << " at size " << row.size << " takes " << lines << " lines: " << shown;
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 651);
    for (auto& [size, f] : fonts) TTF_CloseFont(f);
    TTF_Quit();
}

}  // namespace
