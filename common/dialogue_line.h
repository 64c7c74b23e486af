#pragma once
// One line of a chapter as the dialogue box shows it, and one answer of a choice.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display.h"

namespace game {

struct DialogueLine {
    int index = 0;
    std::string speaker;                 // "" for narration
    std::string portrait;                // instance name such as "rcpn_mc", or "" for none
    std::weak_ptr<eng::Clip> portraitRef;  // the portrait object when the table was built
    std::string expression;              // frame label, "" when no portrait
    int size = 36;                       // font size of the whole text
    int interval = 30;                   // typing delay per character, ms
    std::string text;
    std::optional<std::string> female;   // wording for a female protagonist, where it differs
};

struct ChoiceRow {
    int index = 0;
    std::string code;     // option letter + decision number, e.g. "A1"
    std::string text;     // the answer or the place name; "无" where a decision has fewer options
    std::string picture;  // a place option's background label, "" for none
};

// A line's text as the box shows it, and a speaker as its name tag shows it ("" for narration).
inline std::string shownText(const std::string& text) { return "『" + text + "』"; }
inline std::string nameTagText(const std::string& speaker) { return speaker.empty() ? "" : "【" + speaker + "】"; }

using DialogueTable = std::vector<DialogueLine>;
using ChoiceTable = std::vector<ChoiceRow>;

}  // namespace game
