/*
 * Keeps the backlog and a memory of one voice cue: a cue heard waits with its time until the next
 * shown line, which takes it only if its own time is the same.
 */
#include "common/backlog_record.h"

namespace game {

void BacklogRecord::clear() {
    entries_.clear();
    voice_.clear();
    voiceAt_ = -1;
}

void BacklogRecord::add(BacklogEntry e) {
    entries_.push_back(std::move(e));
    while (entries_.size() > kLimit) entries_.pop_front();
}

void BacklogRecord::addLine(const std::string& speaker, const std::string& text, double now) {
    BacklogEntry e{speaker, text, "", false};
    if (voiceAt_ == now) e.voice = voice_;
    // Emptied even when the times differ, so an old cue cannot reach a later line.
    voice_.clear();
    voiceAt_ = -1;
    add(std::move(e));
}

void BacklogRecord::addAnswer(const std::string& speaker, const std::string& text) { add({speaker, text, "", true}); }

void BacklogRecord::heardVoice(const std::string& label, double now) {
    voice_ = label;
    voiceAt_ = now;
}

}  // namespace game
