#pragma once
// The backlog: every line the dialogue box has shown since the chapter began or the last load, as
// it was shown, with the answers the player chose among them. It lives in memory only; the panel
// that reads it back (hg_mc, ui/backlog.cpp) opens with the mouse wheel on the play screen.
#include <deque>
#include <string>

namespace game {

struct BacklogEntry {
    std::string speaker;  // as the name tag showed it ("" for narration)
    std::string text;     // as the box showed it, corner brackets included
    std::string voice;    // the voice cue that came with the line, "" for none
    bool answer = false;  // the player's chosen answer, shown as the player's line
};

class BacklogRecord {
public:
    static constexpr size_t kLimit = 200;  // the oldest entries go first

    void clear();
    // A line the box starts to show; it takes the voice cue heard at the same moment.
    void addLine(const std::string& speaker, const std::string& text, double now);
    void addAnswer(const std::string& speaker, const std::string& text);
    // A voice cue the story plays: the line shown in the same step is the one it belongs to.
    void heardVoice(const std::string& label, double now);
    const std::deque<BacklogEntry>& entries() const { return entries_; }

private:
    void add(BacklogEntry e);
    std::deque<BacklogEntry> entries_;
    std::string voice_;
    double voiceAt_ = -1;
};

}  // namespace game
