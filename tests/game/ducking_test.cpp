// The music makes room for a voice: lowered while a voice cue sounds, back once it has ended,
// under the levels the player chose, and never left lowered by a load or a change of screen.
#include <cmath>
#include <functional>

#include "audio.h"
#include "game_fixture.h"
#include "mixer_recorder.h"

namespace game::testing {
namespace {

const eng::Ducking::Shape kShape;
const double kDucked = std::pow(10.0, kShape.depthDb / 20);
const double kBackAfter = (kShape.holdMs + kShape.releaseMs) / 1000 + 0.05;  // s after a voice ends

class MusicUnderVoice : public GameFixture {
protected:
    MixerRecorder mixer;
    void SetUp() override {
        stage.audio = &mixer;
        mixer.voiceMs = 3000;
        GameFixture::SetUp();
        startNewGame();
    }
    void TearDown() override { stage.audio = nullptr; }
    double heard() const { return mixer.volume[0]; }
    const eng::SoundClip& music() { return *root->get<eng::SoundClip>("bgm_mc"); }
    // Sets the music and voice levels (0..3) in the settings box and closes it.
    void chooseLevels(int musicLevel, int voiceLevel) {
        ASSERT_TRUE(click("tg_btn"));
        wait(1);
        ASSERT_TRUE(click("tsk_mc.yl0" + std::to_string(musicLevel) + "_btn"));
        ASSERT_TRUE(click("tsk_mc.se0" + std::to_string(voiceLevel) + "_btn"));
        ASSERT_TRUE(click("tsk_mc.qx_btn"));
        wait(1.1);
    }
    // The dialogue box's save or load button, the first slot card, and yes.
    void slot0(const std::string& button) {
        ASSERT_TRUE(click("dhk_mc." + button));
        wait(1);
        ASSERT_TRUE(click("cd_mc.cd00_mc"));
        wait(1);
        ASSERT_TRUE(click("qrk_mc.qr_btn"));
    }
    void saveInSlot0() {
        slot0("save_btn");
        wait(1);
        ASSERT_TRUE(click("cd_mc.lk_btn"));
        wait(1.5);
    }
};

TEST_F(MusicUnderVoice, TheChosenLevelsAndTheDuckingMultiply) {
    struct Case {
        int musicLevel, voiceLevel;
        double music;  // the level heard before and after the voice
        bool ducks;
    };
    const Case cases[] = {{3, 3, 1, true}, {2, 1, 0.6, true}, {1, 3, 0.3, true}, {0, 3, 0, true},
                          {3, 0, 1, false}};  // a silenced voice makes no room
    ASSERT_TRUE(advanceTo(11));
    saveInSlot0();
    for (auto c : cases) {
        SCOPED_TRACE(::testing::Message() << "music level " << c.musicLevel << ", voice level " << c.voiceLevel);
        chooseLevels(c.musicLevel, c.voiceLevel);
        EXPECT_NEAR(heard(), c.music, 1e-9);
        ASSERT_TRUE(advance());  // line 12 speaks
        ASSERT_EQ(mixer.playing[2], "rcpn_啊啦");
        wait(0.5);
        EXPECT_NEAR(heard(), c.music * (c.ducks ? kDucked : 1), 1e-9);
        EXPECT_NEAR(music().volume(), c.music, 1e-9) << "the channel's own volume stays the chosen level";
        wait(3 - 0.5 + kBackAfter);
        EXPECT_NEAR(heard(), c.music, 1e-9) << "back once the voice has ended";
        slot0("load_btn");  // back to line 11 for the next case
        wait(3);
    }
}

TEST_F(MusicUnderVoice, AVoiceReplacedByTheNextKeepsTheMusicDownUntilTheLastEnds) {
    ASSERT_TRUE(advanceTo(12));
    double first = stage.now();
    wait(1.5);
    ASSERT_TRUE(advance());  // line 13 speaks while line 12's voice still sounds
    ASSERT_EQ(mixer.playing[2], "rcpn_第一次见");
    double second = stage.now();
    ASSERT_LT(second - first, 3000);
    stage.advanceTo(first + 3000 + kBackAfter * 1000);
    EXPECT_NEAR(heard(), kDucked, 1e-9) << "the first voice's end does not bring the music back";
    stage.advanceTo(second + 3000 + kBackAfter * 1000);
    EXPECT_NEAR(heard(), 1, 1e-9);
}

TEST_F(MusicUnderVoice, AVoiceCutShortWhileTheMusicRestsDownBringsItBackFromTheCut) {
    ASSERT_TRUE(advanceTo(12));  // a 3 s voice
    wait(1);
    ASSERT_NEAR(heard(), kDucked, 1e-9);
    root->clip("se_mc")->gotoAndStop("无");  // as the backlog's close stops a voice it played again
    wait(kBackAfter);
    EXPECT_NEAR(heard(), 1, 1e-9) << "back by hold and release after the cut, not after the voice's full length";
}

TEST_F(MusicUnderVoice, ALoadOrAChangeOfScreenWhileAVoiceSoundsDoesNotLeaveTheMusicDown) {
    mixer.voiceMs = 12000;  // long enough to sound across each seam
    ASSERT_TRUE(advanceTo(11));
    saveInSlot0();
    struct Seam {
        const char* what;
        std::function<void()> cross;
    };
    auto toTitle = [&] {
        ASSERT_TRUE(click("tg_btn"));
        wait(1);
        ASSERT_TRUE(click("tsk_mc.fh_btn"));
        wait(1);
        ASSERT_EQ(root->currentLabel(), kTitle);
    };
    auto loadFromTitle = [&] {
        wait(2.5);
        ASSERT_TRUE(click("jzjd_btn"));
        wait(3.5);
        ASSERT_TRUE(click("jzjd_mc.cd00_mc"));
        wait(1);
        ASSERT_TRUE(click("qrk_mc.qr_btn"));
        wait(1);
        ASSERT_EQ(root->currentLabel(), kPlay);
    };
    const Seam seams[] = {
        {"a load in play", [&] { slot0("load_btn"); }},
        {"back to the title", toTitle},
        {"back to the title and a load from there", [&] {
             toTitle();
             loadFromTitle();
         }},
    };
    for (auto& seam : seams) {
        SCOPED_TRACE(seam.what);
        if (root->currentLabel() == kTitle) loadFromTitle();
        ASSERT_EQ(root->i, 11);
        ASSERT_TRUE(advance());  // line 12 speaks
        double spoke = stage.now();
        wait(0.5);
        ASSERT_NEAR(heard(), kDucked, 1e-9);
        seam.cross();
        wait(1.5);  // any music switch of the seam has faded in
        if (stage.now() < spoke + 12000) {
            EXPECT_LT(heard(), root->dqyl) << "the voice still sounds, so the music is still lowered";
        }
        stage.advanceTo(spoke + 12000 + kBackAfter * 1000 + 1000);
        EXPECT_NEAR(heard(), root->dqyl, 1e-9);
        EXPECT_NEAR(heard(), music().volume(), 1e-9);
        EXPECT_FALSE(music().ducking().moving(stage.now()));
    }
}

}  // namespace
}  // namespace game::testing
