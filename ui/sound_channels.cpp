// The three sound channels: music, effects and voice. Each rests on one cue label (or "无") and
// plays that cue; the music cross-fades on every switch and makes room (ducks) while a voice
// speaks.
#include "audio.h"
#include "common/cue_labels.h"
#include "shell/main_stage.h"
#include "shell/screen_objects.h"
#include "shell/trace.h"

namespace game {

using namespace eng;

namespace {

Made makeChannel(const std::string& name, int channel, const std::vector<std::string>& labels) {
    auto c = std::make_shared<SoundClip>(name, channel);
    for (auto& l : labels) c->addCue(l);
    c->setAction(1, [raw = c.get()] { raw->stop(); });
    return c;
}

// Goes to "无", then to the cue: the cue starts from its beginning even when it was the last one.
void cue(Clip* channel, const std::string& label) {
    if (!channel) return;
    channel->gotoAndStop("无");
    channel->gotoAndStop(label);
}

}  // namespace

Made makeMusicChannel(MainStage&, const std::string& n) { return makeChannel(n, 0, musicLabels()); }
Made makeEffectChannel(MainStage&, const std::string& n) { return makeChannel(n, 1, effectLabels()); }
// The music channel is made before the voice channel on every screen that has both.
Made makeVoiceChannel(MainStage& root, const std::string& n) {
    auto voice = std::static_pointer_cast<SoundClip>(makeChannel(n, 2, voiceLabels()));
    if (auto* music = dynamic_cast<SoundClip*>(root.clip("bgm_mc")))
        voice->duckWhileSpeaking(std::static_pointer_cast<SoundClip>(music->shared_from_this()));
    return voice;
}

void MainStage::音效(const std::string& label) {
    note("sfx", "\"label\":" + Trace::quote(label));
    cue(clip("ae_mc"), label);
}

void MainStage::配音(const std::string& label) {
    backlog.heardVoice(label, stage.now());
    sayVoice(label);
}

void MainStage::voiceWithLine(const std::string& label) {
    backlog.heardVoice(label, stage.now());
    lineVoice_ = label;
}

void MainStage::sayVoice(const std::string& label) {
    note("voice", "\"label\":" + Trace::quote(label));
    cue(clip("se_mc"), label);
}

void MainStage::BGM切换(const std::string& label) {
    dqbgm = label;
    auto* music = clip("bgm_mc");
    if (!music) return;
    note("bgm", "\"label\":" + Trace::quote(label));
    std::weak_ptr<DisplayObject> ref = music->weak_from_this();
    stage.tweens().to(*music, {{Prop::Volume, 0}}, 0.5, {.onComplete = [this, ref, label] {
        auto m = std::static_pointer_cast<Clip>(ref.lock());
        if (!m) return;
        cue(m.get(), label);
        note("bgm", "\"label\":" + Trace::quote(label) + ",\"audible\":true");
        stage.tweens().to(*m, {{Prop::Volume, dqyl}}, 0.5);
    }});
}

}  // namespace game
