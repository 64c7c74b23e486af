#pragma once
// A chapter's script: the rules that fire by line index, and the decisions they open. Kept as a
// text file per chapter under assets/story/, one rule per line, in the words the writers use:
//
//   24 | leave rcpn; place "面试区域"; bg 公司走廊
//   85 [if sex == "♀"] | enter tstr in 0.5 s; day 1 s
//   decision 1 | text | A1: rcpn +2 -> next | B1: rcpn -4 -> 19
//
// The file is checked when the game starts; a broken script stops the game with file and line.
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "common/dialogue_line.h"
#include "common/story_data.h"

namespace game {

// A condition on the play state, after a rule's line or an action: [if sex == "♀"], [if hp >= 900].
struct Condition {
    enum class On { Always, Sex, Strength };
    enum class Op { Eq, Ne, Ge, Le, Gt, Lt };
    On on = On::Always;
    Op op = Op::Eq;
    std::string sex;  // On::Sex: the sex compared with
    int hp = 0;       // On::Strength: the strength compared with
    bool holds(const std::string& sex, int hp) const;
};

// What a chapter script can make happen, one verb per kind of action, with the words it is written
// in. A new verb is added here; the compiler then asks for it in wordsOf, parseAction and
// checkAction (script.cpp) and in MainStage::runAction (flow.cpp), whose switches have no default.
enum class Verb {
    Place,        // place T          the place hint
    Background,   // bg L             cross-fades the background
    Enter,        // enter p in d s   a portrait slides in to the centre
    Leave,        // leave p
    Move,         // move p to X in d s
    StepBack,     // back p           dimmed and smaller
    StepForward,  // fwd p
    Show,         // show p           made visible where it stands
    Hide,         // hide p
    Centre,       // centre p         shown at the centre
    ShowAt,       // show p at X
    SetX,         // p x := X
    Expression,   // p expression L
    Shake,        // shake o n        o: a portrait, box or background; n ticks
    Night,        // night d s
    Day,          // day d s
    Effect,       // sfx L
    Voice,        // voice k "word" (the cue k_word), or voice "label"
    Music,        // music L
    Tip,          // tip T            a floating tip
    Jump,         // jump to N        the rules after it see line N
    Stat,         // field ±n         rmb, hp or an affinity
    Decision,     // decision N       opens decision N of this script
    Shop,         // shop             the story goes on when the player leaves it
    ChapterEnd,   // chapter end
    StoryEnd,     // story end
};
inline constexpr int kVerbCount = static_cast<int>(Verb::StoryEnd) + 1;  // StoryEnd stays last
const char* verbName(Verb v);  // the verb's first words in a script: "enter", "chapter end"

// The arguments of each verb, read and checked once when the script is loaded.
namespace act {
struct None {};                                   // Shop, ChapterEnd, StoryEnd
struct Text { std::string text; };                // Place, Background, Effect, Voice, Music, Tip: a text or a label
struct Portrait { std::string key; };             // Leave, StepBack, StepForward, Show, Hide, Centre
struct Entrance { std::string key; double seconds; };
struct Move { std::string key; double x, seconds; };
struct Position { std::string key; double x; };   // ShowAt, SetX
struct Face { std::string key, label; };          // Expression
struct Shake { std::string target; int ticks; };  // target: a portrait key, "box" or "background"
struct Fade { double seconds; };                  // Night, Day
struct Line { int line; };                        // Jump
struct Change { std::string field; int delta; };  // Stat
struct Choice { int number; };                    // Decision
}  // namespace act
using ActionArgs = std::variant<act::None, act::Text, act::Portrait, act::Entrance, act::Move, act::Position,
                                act::Face, act::Shake, act::Fade, act::Line, act::Change, act::Choice>;

struct Action {
    Verb verb = Verb::Shop;
    ActionArgs args;
    Condition cond;
    int fileLine = 0;
    // The verb's arguments: each verb has one kind, set when the action is read.
    template <class T>
    const T& get() const { return std::get<T>(args); }
};

struct Rule {
    int line;
    Condition cond;
    std::vector<Action> actions;
    int fileLine;
};

struct Option {
    std::string code;             // A1, B1, …
    std::vector<Action> actions;  // run by the handler before it closes the choices
    int target;                   // -1 means the question's line + 1
};

struct Decision {
    int number;
    bool place;
    int line = -1;  // the line whose rule opens it
    int firstRow;   // its first row in the chapter's choice table
    std::vector<Option> options;
    std::vector<std::string> pictures;  // place pictures passed by the script, when the rows carry none
    int fileLine;
};

class Script {
public:
    std::string file;
    std::vector<Rule> rules;
    std::map<int, Decision> decisions;

    const Decision* decision(int number) const;
};

// Stage width used to read positions such as W/3 and 2W/3.
bool parseScript(const std::string& file, const std::string& text, double stageWidth, Script& out, LoadError& err);
// Checks a parsed script against its tables: jumps forward, labels and portraits known, every
// decision opened once and matching its rows.
bool checkScript(const Script& s, const std::vector<RawLine>& lines, const ChoiceTable& choices, LoadError& err);
// Evaluates a position: a number, W/n, kW/n; it is finite.
bool parsePosition(const std::string& s, double stageWidth, double& out);

}  // namespace game
