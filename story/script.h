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
#include <vector>

#include "common/dialogue_line.h"
#include "common/story_data.h"

namespace game {

struct Condition {
    std::string field;  // "" for none; "sex" or "hp"
    std::string op;     // "==", "!=", ">=", "<", ...
    std::string value;
    bool holds(const std::string& sex, int hp) const;
};

struct Action {
    std::string verb;               // place, bg, enter, leave, move, back, fwd, show, hide, centre, showat,
                                    // setx, shake, night, day, sfx, voice, music, tip, jump, stat,
                                    // decision, shop, expression, chapterend, storyend
    std::vector<std::string> args;  // already unquoted
    Condition cond;
    int fileLine = 0;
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
// Evaluates a position: a number, W/n, kW/n.
bool parsePosition(const std::string& s, double stageWidth, double& out);

}  // namespace game
