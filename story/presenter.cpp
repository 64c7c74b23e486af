// The presenter: shows one row of a chapter table in the dialogue box and types it out, one
// character per step. While it types, the story cannot be advanced.
#include <utility>

#include "shell/main_stage.h"
#include "shell/trace.h"
#include "story/voice_word.h"
#include "utf8.h"

namespace game {

using namespace eng;

bool MainStage::typing() const { return typewriter_ && typewriter_->running(); }

void MainStage::stopTypewriter() {
    if (typewriter_) typewriter_->stop();
    typewriter_.reset();
}

void MainStage::文本读出接口(const DialogueTable& table) {
    stopTypewriter();
    // The voice cue of this step: a line left behind takes its pending cue with it.
    std::string voice = std::exchange(lineVoice_, {});
    if (i < 0 || i >= static_cast<int>(table.size()) || !get<Clip>("dhk_mc")) {
        if (!voice.empty()) sayVoice(voice);
        return;
    }
    const DialogueLine& row = table[i];
    auto* box = get<Clip>("dhk_mc");
    box->child("dhjs_mc")->visible = false;

    std::string shown = row.female && sex == "♀" ? *row.female : row.text;
    std::string display = shownText(shown);
    setSpeaker(nameTagText(row.speaker));
    auto* name = box->get<TextField>("jsm_txt");

    if (auto p = row.portraitRef.lock()) p->gotoAndStop(row.expression);
    // The faces of the next two lines are made ready while this one is read.
    for (int k = i + 1; k <= i + 2 && k < static_cast<int>(table.size()); ++k)
        if (auto p = table[k].portraitRef.lock()) stage.prefetch(p->pictureAt(p->frameOf(table[k].expression)));

    auto& tw = stage.tweens();
    tw.fromTo(*box->child("dsk_mc"), Prop::ScaleY, 0.1, 1.4, 1, Ease::BackInOut);
    auto* wb = box->get<TextField>("wb_txt");
    tw.fromTo(*wb, Prop::Alpha, 0, 1, 1, Ease::BackInOut);

    note("line", "\"zs\":" + std::to_string(zs) + ",\"i\":" + std::to_string(i) + ",\"speaker\":" + Trace::quote(name->text) +
                     ",\"text\":" + Trace::quote(display));
    backlog.addLine(name->text, display, stage.now());

    const size_t n = utf8::length(display);
    const int size = row.size;
    // The voice says its word when the typing shows the word's first character (after 『 and the
    // text before it); a word that opens the line, or is not in it, is said with the line.
    const size_t before = voice.empty() ? 0 : voiceWordStart(shown, voice);
    const size_t voiceAt = before == 0 ? 0 : before + 2;
    if (!voice.empty() && voiceAt == 0) sayVoice(voice);
    auto counter = std::make_shared<size_t>(0);
    std::weak_ptr<DisplayObject> boxRef = box->weak_from_this();
    typewriter_ = stage.timer(row.interval, static_cast<int>(n) + 1,
                              [this, display, n, size, counter, boxRef, voice, voiceAt](Timer&) {
        auto b = boxRef.lock();
        if (!b) return;
        auto* field = b->get<TextField>("wb_txt");
        field->text = utf8::prefix(display, *counter);
        if (voiceAt != 0 && *counter == voiceAt) sayVoice(voice);
        ++*counter;
        auto* qr = obj("qr_btn");
        if (*counter <= n) {
            stage.keys().off(Ev::KeyUp, "空格按下01");
            if (qr) qr->visible = false;
        } else {
            auto* t1 = obj("xx01_mc");
            auto* p1 = obj("ddxx01_mc");
            if ((!t1 || !t1->visible) && (!p1 || !p1->visible)) {
                attachSpace();
                b->child("dhjs_mc")->visible = true;
            }
            if (qr) qr->visible = true;
        }
        format = size;
        field->size = format;
    }, box->weak_from_this());
    typewriter_->start();
}

}  // namespace game
