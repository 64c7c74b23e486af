/*
 * Reads a chapter script from text into rules and decisions, and checks the result against the
 * chapter's tables. parseScript cuts the text into lines, parts and pieces, and parseAction turns
 * each piece into a verb with typed arguments, using one table of verb words for both reading and
 * messages. checkScript runs afterwards, because labels, jump targets and choice rows can only be
 * judged with the whole script and the tables at hand. Both stop at the first error and report it
 * through LoadError. The flow driver relies on these checks and looks up decisions and rows
 * without repeating them.
 */
#include "story/script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>
#include <sstream>

#include "common/characters.h"
#include "common/cue_labels.h"
#include "common/play_state.h"
#include "story/stage_labels.h"

namespace game {

namespace {

// Splits at `sep` outside quotes ("…", `…`).
std::vector<std::string> splitOutside(const std::string& s, const std::string& sep) {
    // Quotes stay in the pieces, so that words() can still see them later. Empty pieces are kept,
    // and there is always at least one piece: "a;;b" gives "a", "" and "b".
    std::vector<std::string> out;
    std::string cur;
    bool dq = false, bq = false;
    for (size_t k = 0; k < s.size(); ++k) {
        char c = s[k];
        // Each kind of quote is plain text inside the other, so a backquoted text may hold a
        // double quote and the other way round.
        if (c == '"' && !bq) dq = !dq;
        if (c == '`' && !dq) bq = !bq;
        if (!dq && !bq && s.compare(k, sep.size(), sep) == 0) {
            out.push_back(cur);
            cur.clear();
            // Skips the rest of the separator; the loop's own step covers its last character.
            k += sep.size() - 1;
            continue;
        }
        cur += c;
    }
    out.push_back(cur);
    return out;
}

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// Words separated by blanks; a quoted word keeps its blanks and loses its quotes.
std::vector<std::string> words(const std::string& s) {
    std::vector<std::string> out;
    size_t k = 0;
    while (k < s.size()) {
        while (k < s.size() && s[k] == ' ') ++k;
        if (k >= s.size()) break;
        // A quote counts only at the start of a word. One that is never closed runs to the end of
        // the text.
        if (s[k] == '"' || s[k] == '`') {
            char q = s[k];
            size_t e = s.find(q, k + 1);
            if (e == std::string::npos) e = s.size();
            out.push_back(s.substr(k + 1, e - k - 1));
            k = e + 1;
        } else {
            size_t e = s.find(' ', k);
            if (e == std::string::npos) e = s.size();
            out.push_back(s.substr(k, e - k));
            k = e;
        }
    }
    return out;
}

// from_chars accepts a minus but no plus and no leading blank, and reports overflow. The pointer
// test refuses leftovers such as "12x", though v may already hold 12 then, so v counts only when
// the result is true.
bool toInt(const std::string& s, int& v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc{} && p == s.data() + s.size();
}

// A number of a script: the whole word, and finite.
bool toDouble(const std::string& s, double& v) {
    std::istringstream in(s);
    in >> v;
    // eof() is what refuses leftovers: reading "3s" stops at the s, before the end.
    return !in.fail() && in.eof() && std::isfinite(v);
}

// Pulls a trailing "[if field op value]" off a piece of text.
bool takeCondition(std::string& s, Condition& c, std::string& why) {
    // Without a condition, the call succeeds and leaves s and c as they were.
    size_t at = s.find("[if ");
    if (at == std::string::npos) return true;
    size_t end = s.find(']', at);
    if (end == std::string::npos) {
        why = "unclosed [if …]";
        return false;
    }
    // The 4 skips "[if ". In "12 [if hp >= 900]", at is 3 and end is 16, so nine characters from 7
    // are read: "hp >= 900". What remains in s is "12".
    auto w = words(s.substr(at + 4, end - at - 4));
    if (w.size() != 3 || (w[0] != "sex" && w[0] != "hp")) {
        why = "a condition reads [if sex == \"♀\"] or [if hp >= 900]";
        return false;
    }
    using Op = Condition::Op;
    static const std::map<std::string, Op> ops{{"==", Op::Eq}, {"!=", Op::Ne}, {">=", Op::Ge},
                                               {"<=", Op::Le}, {">", Op::Gt},  {"<", Op::Lt}};
    auto op = ops.find(w[1]);
    if (op == ops.end()) {
        why = "unknown comparison " + w[1];
        return false;
    }
    c = {};
    c.op = op->second;
    if (w[0] == "sex") {
        if (c.op != Op::Eq && c.op != Op::Ne) {
            why = "a condition on sex is == or !=";
            return false;
        }
        c.on = Condition::On::Sex;
        c.sex = w[2];
    } else {
        c.on = Condition::On::Strength;
        if (!toInt(w[2], c.hp)) {
            why = "not a strength: " + w[2];
            return false;
        }
    }
    s = trim(s.substr(0, at) + s.substr(end + 1));
    return true;
}

bool isPortrait(const std::string& k) { return character(k) != nullptr; }

// Positions keep six significant digits: the precision portraits have always been placed at, and
// that their saved x values hold.
double sixDigits(double v) {
    // A stream writes six significant digits by default, so 1280 / 3 becomes 426.667.
    std::ostringstream o;
    o << v;
    return std::strtod(o.str().c_str(), nullptr);
}

// Where a verb's words stand: first ("enter p in d s"), after the portrait ("p x := X"), or a stat
// field stands for them ("rmb +300").
enum class Lead { First, AfterPortrait, Field };
struct VerbWords {
    const char* words;
    Lead lead;
};

// verbName and the messages use the same words as the matching in verbsFor, so a changed word
// changes the script's language too. Show and ShowAt share "show" on purpose of the syntax;
// verbsFor tells them apart.
VerbWords wordsOf(Verb v) {
    switch (v) {
    case Verb::Place: return {"place", Lead::First};
    case Verb::Background: return {"bg", Lead::First};
    case Verb::Enter: return {"enter", Lead::First};
    case Verb::Leave: return {"leave", Lead::First};
    case Verb::Move: return {"move", Lead::First};
    case Verb::StepBack: return {"back", Lead::First};
    case Verb::StepForward: return {"fwd", Lead::First};
    case Verb::Show: return {"show", Lead::First};
    case Verb::Hide: return {"hide", Lead::First};
    case Verb::Centre: return {"centre", Lead::First};
    case Verb::ShowAt: return {"show", Lead::First};
    case Verb::SetX: return {"x", Lead::AfterPortrait};
    case Verb::Expression: return {"expression", Lead::AfterPortrait};
    case Verb::Shake: return {"shake", Lead::First};
    case Verb::Night: return {"night", Lead::First};
    case Verb::Day: return {"day", Lead::First};
    case Verb::Effect: return {"sfx", Lead::First};
    case Verb::Voice: return {"voice", Lead::First};
    case Verb::Music: return {"music", Lead::First};
    case Verb::Tip: return {"tip", Lead::First};
    case Verb::Jump: return {"jump", Lead::First};
    case Verb::Stat: return {"a stat change", Lead::Field};
    case Verb::Decision: return {"decision", Lead::First};
    case Verb::Shop: return {"shop", Lead::First};
    case Verb::ChapterEnd: return {"chapter end", Lead::First};
    case Verb::StoryEnd: return {"story end", Lead::First};
    }
    return {"", Lead::First};
}

// The verbs an action's words can be: those whose words lead it.
std::vector<Verb> verbsFor(const std::vector<std::string>& w) {
    // w must not be empty, as its first word is read at once. The loop relies on the verbs being
    // numbered from 0 to kVerbCount - 1 without gaps.
    std::vector<Verb> out;
    for (int k = 0; k < kVerbCount; ++k) {
        auto v = static_cast<Verb>(k);
        auto [words, lead] = wordsOf(v);
        bool leads = false;
        if (lead == Lead::Field) {
            leads = PlayState::isStat(w[0]);
        } else if (lead == Lead::First || isPortrait(w[0])) {
            auto own = splitOutside(words, " ");
            size_t from = lead == Lead::AfterPortrait ? 1 : 0;
            // The length is tested first, so that equal never reads past the end of w. For "rcpn x
            // := W/2" the verb's word is looked for at index 1, after the portrait; "chapter end"
            // needs two words from index 0.
            leads = w.size() >= from + own.size() && std::equal(own.begin(), own.end(), w.begin() + from);
        }
        if (leads) out.push_back(v);
    }
    // A portrait's key is also her affinity's field: "rcpn x := …" is no stat change.
    if (out.size() > 1) std::erase(out, Verb::Stat);
    // "show p" and "show p at X" share their word.
    if (out.size() > 1) out = {w.size() == 4 && w[2] == "at" ? Verb::ShowAt : Verb::Show};
    // At most one verb is left here. A new verb whose words also match another's needs a rule of
    // its own above, since a remaining tie is read as one of the two forms of show.
    return out;
}

// Reads one action in the script's words into `a`: its verb, and its arguments by their kinds.
bool parseAction(const std::string& text, double W, Action& a, std::string& why) {
    std::string s = trim(text);
    // The condition goes first, so its words do not count in the lengths tested below.
    if (!takeCondition(s, a.cond, why)) return false;
    auto w = words(s);
    if (w.empty()) {
        why = "empty action";
        return false;
    }
    // The count must be exact. This test stands first in the chains below because literal and the
    // argument readers index w without looking at its size, and || stops at the first failure.
    auto need = [&](size_t n, const char* form) {
        if (w.size() == n) return true;
        why = "'" + s + "': expected " + std::to_string(n) + " words (" + form + ")";
        return false;
    };
    auto literal = [&](size_t k, const char* word, const char* form) {
        if (w[k] == word) return true;
        why = "'" + s + "': " + form;
        return false;
    };
    auto position = [&](const std::string& p, double& out) {
        if (parsePosition(p, W, out)) {
            // Rounded here, so both moves and fixed positions get the same six digits whether
            // written as a number or as a share of W.
            out = sixDigits(out);
            return true;
        }
        why = "not a position: " + p;
        return false;
    };
    auto seconds = [&](const std::string& d, double& out) {
        if (toDouble(d, out) && out >= 0) return true;
        why = "not a duration in seconds: " + d;
        return false;
    };
    auto whole = [&](const std::string& n, int& out, const char* what) {
        if (toInt(n, out)) return true;
        why = std::string("not ") + what + ": " + n;
        return false;
    };
    auto candidates = verbsFor(w);
    if (candidates.empty()) {
        why = "unknown action: " + s;
        return false;
    }
    a.verb = candidates[0];
    switch (a.verb) {
    case Verb::Place:
    case Verb::Background:
    case Verb::Effect:
    case Verb::Music:
    case Verb::Tip:
        if (!need(2, "a word or a quoted text")) return false;
        a.args = act::Text{w[1]};
        return true;
    case Verb::Voice:
        if (w.size() == 3) {
            // Two arguments are joined into one label: voice 2 "word" gives "2_word", the same
            // form that the single-argument variant spells out.
            a.args = act::Text{w[1] + "_" + w[2]};
            return true;
        }
        if (!need(2, "voice k \"word\" or voice \"label\"")) return false;
        a.args = act::Text{w[1]};
        return true;
    case Verb::Enter: {
        // The arguments are built before the word count is tested, hence the guard on w[1].
        act::Entrance e{w.size() > 1 ? w[1] : "", 0};
        if (!need(5, "enter p in d s") || !literal(2, "in", "enter p in d s") || !literal(4, "s", "enter p in d s") ||
            !seconds(w[3], e.seconds))
            return false;
        a.args = e;
        return true;
    }
    case Verb::Move: {
        const char* form = "move p to X in d s";
        act::Move m{w.size() > 1 ? w[1] : "", 0, 0};
        if (!need(7, form) || !literal(2, "to", form) || !literal(4, "in", form) || !literal(6, "s", form) ||
            !position(w[3], m.x) || !seconds(w[5], m.seconds))
            return false;
        a.args = m;
        return true;
    }
    case Verb::Leave:
    case Verb::StepBack:
    case Verb::StepForward:
    case Verb::Show:
    case Verb::Hide:
    case Verb::Centre:
        if (!need(2, "a portrait")) return false;
        a.args = act::Portrait{w[1]};
        return true;
    case Verb::ShowAt: {
        // No count is needed: verbsFor chooses ShowAt only for four words with "at" as the third.
        act::Position p{w[1], 0};
        if (!literal(2, "at", "show p at X") || !position(w[3], p.x)) return false;
        if (std::abs(p.x) > std::numeric_limits<int>::max()) {  // placed at a whole x
            why = "not a position: " + w[3];
            return false;
        }
        a.args = p;
        return true;
    }
    case Verb::SetX: {
        act::Position p{w[0], 0};
        if (!need(4, "p x := X") || !literal(2, ":=", "p x := X") || !position(w[3], p.x)) return false;
        a.args = p;
        return true;
    }
    case Verb::Expression:
        if (!need(3, "p expression L")) return false;
        a.args = act::Face{w[0], w[2]};
        return true;
    case Verb::Shake: {
        act::Shake k{w.size() > 1 ? w[1] : "", 0};
        if (!need(3, "shake o n") || !whole(w[2], k.ticks, "a number of ticks")) return false;
        a.args = k;
        return true;
    }
    case Verb::Night:
    case Verb::Day: {
        act::Fade f{0};
        const char* form = a.verb == Verb::Night ? "night d s" : "day d s";
        if (!need(3, form) || !literal(2, "s", form) || !seconds(w[1], f.seconds)) return false;
        a.args = f;
        return true;
    }
    case Verb::Jump: {
        act::Line l{0};
        if (!need(3, "jump to N") || !literal(1, "to", "jump to N") || !whole(w[2], l.line, "a line")) return false;
        a.args = l;
        return true;
    }
    case Verb::Stat: {
        if (!need(2, "field +n or field −n")) return false;
        std::string n = w[1];
        // A script may write the typographic minus, which takes several bytes and which from_chars
        // does not know, so "−300" is turned into "-300". A leading plus is dropped below for the
        // same reason: "+300" is read as "300".
        if (n.rfind("−", 0) == 0) n = "-" + n.substr(std::string("−").size());
        if (!n.empty() && n[0] == '+') n = n.substr(1);
        act::Change c{w[0], 0};
        if (!toInt(n, c.delta)) {
            why = "not a change: " + w[1];
            return false;
        }
        a.args = c;
        return true;
    }
    case Verb::Decision: {
        act::Choice c{0};
        if (!need(2, "decision N") || !whole(w[1], c.number, "a decision number")) return false;
        a.args = c;
        return true;
    }
    case Verb::Shop:
        if (!need(1, "shop")) return false;
        a.args = act::None{};
        return true;
    case Verb::ChapterEnd:
    case Verb::StoryEnd:
        if (!need(2, verbName(a.verb))) return false;
        a.args = act::None{};
        return true;
    }
    why = "unknown action: " + s;
    return false;
}

// The portrait an action moves, when it names one.
const std::string* portraitOf(const Action& a) {
    // Picks by shape, not by verb: any argument type with a member `key` counts as naming a
    // portrait. Shake has a `target` instead, as it may also be the box or the background, and
    // checkScript tests that separately. The pointer is into `a` and lives no longer than it.
    return std::visit(
        [](const auto& g) -> const std::string* {
            if constexpr (requires { g.key; })
                return &g.key;
            else
                return nullptr;
        },
        a.args);
}

// Returns false in every case, so that a caller can report and leave in one statement.
bool fail(LoadError& err, const std::string& file, int line, const std::string& msg) {
    err = {file, line, msg};
    return false;
}

}  // namespace

bool Condition::holds(const std::string& sexValue, int strength) const {
    switch (on) {
    case On::Always:
        return true;
    case On::Sex:
        // One comparison serves both operators. With !=, the left side is false, so the condition
        // holds just when the two values differ.
        return (op == Op::Eq) == (sexValue == sex);
    case On::Strength:
        switch (op) {
        case Op::Eq: return strength == hp;
        case Op::Ne: return strength != hp;
        case Op::Ge: return strength >= hp;
        case Op::Le: return strength <= hp;
        case Op::Gt: return strength > hp;
        case Op::Lt: return strength < hp;
        }
    }
    return false;
}

const char* verbName(Verb v) { return wordsOf(v).words; }

// Returns null for an unknown number. The result points into the script and is not a copy.
const Decision* Script::decision(int number) const {
    auto it = decisions.find(number);
    return it == decisions.end() ? nullptr : &it->second;
}

bool parsePosition(const std::string& s, double W, double& out) {
    size_t slash = s.find("W/");
    if (slash == std::string::npos) return toDouble(s, out);
    // The factor before W is 1 when left out. For "2W/3" and a stage 1200 wide, k is 2 and n is 3,
    // which gives 800.
    double k = 1, n;
    if (slash > 0 && !toDouble(s.substr(0, slash), k)) return false;
    if (!toDouble(s.substr(slash + 2), n) || n == 0) return false;
    out = k * W / n;
    // A very small divisor can still overflow, so the quotient is tested as well as its parts.
    return std::isfinite(out);
}

// `out` is cleared first and filled as lines are read, so after a failure it holds only part of
// the script and must not be used.
bool parseScript(const std::string& file, const std::string& text, double W, Script& out, LoadError& err) {
    out = Script{};
    out.file = file;
    std::istringstream in(text);
    std::string raw;
    int n = 0, nextRow = 0;
    while (std::getline(in, raw)) {
        ++n;
        // getline leaves the carriage return of a file with Windows line ends, and trim does not
        // remove it.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::string line = trim(raw);
        if (line.empty() || line[0] == '#') continue;
        auto parts = splitOutside(line, "|");
        for (auto& p : parts) p = trim(p);
        std::string why;
        // Only a line that starts with the word defines a decision; a rule that opens one starts
        // with its line index.
        if (line.rfind("decision ", 0) == 0) {
            // decision N | text|place [pictures…] | A1: actions -> target | …
            if (parts.size() < 4) return fail(err, file, n, "a decision needs its kind and at least two options");
            Decision d{};
            d.fileLine = n;
            auto head = words(parts[0]);
            if (head.size() != 2 || !toInt(head[1], d.number)) return fail(err, file, n, "decision N");
            auto kind = words(parts[1]);
            if (kind.empty() || (kind[0] != "text" && kind[0] != "place")) return fail(err, file, n, "kind is text or place");
            d.place = kind[0] == "place";
            d.pictures.assign(kind.begin() + 1, kind.end());
            for (size_t k = 2; k < parts.size(); ++k) {
                Option o{};
                // The first colon ends the code, since the actions may hold ":=". The last arrow
                // starts the target, so an earlier one stays part of the actions.
                size_t colon = parts[k].find(':');
                size_t arrow = parts[k].rfind("->");
                if (colon == std::string::npos || arrow == std::string::npos || arrow < colon)
                    return fail(err, file, n, "an option reads CODE: actions -> target");
                o.code = trim(parts[k].substr(0, colon));
                std::string target = trim(parts[k].substr(arrow + 2));
                if (target == "next") {
                    // The line that opens the decision is not known yet, so -1 stands for "next"
                    // until checkScript and openDecision work it out from that line.
                    o.target = -1;
                } else if (!toInt(target, o.target)) {
                    return fail(err, file, n, "target is next or a line: " + target);
                }
                std::string acts = trim(parts[k].substr(colon + 1, arrow - colon - 1));
                if (!acts.empty() && acts != "none") {
                    // Commas separate an option's actions, while semicolons separate a rule's. A
                    // text that holds one must be quoted.
                    for (auto& piece : splitOutside(acts, ",")) {
                        Action a;
                        a.fileLine = n;
                        if (!parseAction(piece, W, a, why)) return fail(err, file, n, why);
                        // The option's handler sets i and detaches the decision after its actions,
                        // which would override a jump or drop the clicks of a question opened by
                        // them. A story end is allowed.
                        if (a.verb == Verb::Jump || a.verb == Verb::Decision || a.verb == Verb::Shop || a.verb == Verb::ChapterEnd)
                            return fail(err, file, n, std::string("an option's own actions cannot ") + verbName(a.verb));
                        o.actions.push_back(std::move(a));
                    }
                }
                d.options.push_back(std::move(o));
            }
            if (d.options.size() < 2 || d.options.size() > 4) return fail(err, file, n, "a decision has 2 to 4 options");
            if (!d.place && d.options.size() > 3) return fail(err, file, n, "a text decision has 2 or 3 options");
            if (out.decisions.count(d.number)) return fail(err, file, n, "decision " + head[1] + " defined twice");
            // Rows are handed out in file order, at least three to a decision: with 2, 4 and 3
            // options the first rows are 0, 3 and 7. Reordering decisions in the script therefore
            // means reordering the choice table.
            d.firstRow = nextRow;
            nextRow += std::max<int>(3, static_cast<int>(d.options.size()));
            out.decisions[d.number] = std::move(d);
            continue;
        }
        if (parts.size() != 2) return fail(err, file, n, "a rule reads LINE | actions");
        Rule r{};
        r.fileLine = n;
        std::string lhs = parts[0];
        // A condition on the left governs the whole rule; those inside the actions are tested one
        // by one.
        if (!takeCondition(lhs, r.cond, why)) return fail(err, file, n, why);
        if (!toInt(lhs, r.line)) return fail(err, file, n, "not a line index: " + lhs);
        // 第一流程 goes through the rules once, so this order is what lets it reach the rule of a
        // jump's target in the same step.
        if (!out.rules.empty() && r.line <= out.rules.back().line)
            return fail(err, file, n, "rules must be in ascending order of line, each line once");
        for (auto& piece : splitOutside(parts[1], ";")) {
            Action a;
            a.fileLine = n;
            if (!parseAction(piece, W, a, why)) return fail(err, file, n, why);
            r.actions.push_back(std::move(a));
        }
        out.rules.push_back(std::move(r));
    }
    return true;
}

bool checkScript(const Script& s, const std::vector<RawLine>& lines, const ChoiceTable& choices, LoadError& err) {
    // An empty table gives -1, and then any rule at all is refused.
    const int last = static_cast<int>(lines.size()) - 1;
    std::set<int> opened;
    // What the tables decide: labels, portraits and expressions known, jumps forward, decisions
    // that exist and are opened once.
    auto checkAction = [&](const Action& a, int at, int fileLine) -> bool {
        // Records the error and yields false, so "known || bad(…)" is true for a known label and
        // otherwise fails with a message.
        auto bad = [&](const std::string& m) { return fail(err, s.file, fileLine, m); };
        if (const std::string* key = portraitOf(a); key && !isPortrait(*key)) return bad("unknown portrait: " + *key);
        switch (a.verb) {
        case Verb::Background:
            return isBackground(a.get<act::Text>().text) || bad("unknown background: " + a.get<act::Text>().text);
        case Verb::Effect:
            return isEffect(a.get<act::Text>().text) || bad("unknown sound effect: " + a.get<act::Text>().text);
        case Verb::Voice:
            return isVoice(a.get<act::Text>().text) || bad("unknown voice cue: " + a.get<act::Text>().text);
        case Verb::Music:
            return isMusic(a.get<act::Text>().text) || bad("unknown music: " + a.get<act::Text>().text);
        case Verb::Expression: {
            auto& f = a.get<act::Face>();
            return isExpression(f.key, f.label) || bad("unknown expression of " + f.key + ": " + f.label);
        }
        case Verb::Shake: {
            auto& t = a.get<act::Shake>().target;
            return t == "box" || t == "background" || isPortrait(t) || bad("shake box, background or a portrait");
        }
        case Verb::Jump: {
            int t = a.get<act::Line>().line;
            // Staying strictly forward rules out loops. A jump to the last line is still allowed.
            return (t > at && t <= last) || bad("a jump goes forward within the chapter: " + std::to_string(t));
        }
        case Verb::Decision: {
            int d = a.get<act::Choice>().number;
            if (!s.decision(d)) return bad("no such decision: " + std::to_string(d));
            // insert reports false in `second` when the number is already there, which is how a
            // second opening is noticed.
            return opened.insert(d).second || bad("decision " + std::to_string(d) + " opened twice");
        }
        case Verb::Place:
        case Verb::Tip:
        case Verb::Enter:
        case Verb::Leave:
        case Verb::Move:
        case Verb::StepBack:
        case Verb::StepForward:
        case Verb::Show:
        case Verb::Hide:
        case Verb::Centre:
        case Verb::ShowAt:
        case Verb::SetX:
        case Verb::Night:
        case Verb::Day:
        case Verb::Stat:
        case Verb::Shop:
        case Verb::ChapterEnd:
        case Verb::StoryEnd:
            return true;
        }
        return true;
    };
    // The rules come before the decisions, as this pass fills `opened`, which the loop below
    // reads.
    for (auto& r : s.rules) {
        if (r.line < 0 || r.line > last) return fail(err, s.file, r.fileLine, "line outside the chapter");
        for (auto& a : r.actions)
            if (!checkAction(a, r.line, r.fileLine)) return false;
    }
    size_t rows = 0;
    for (auto& [num, d] : s.decisions) {
        if (!opened.count(num)) return fail(err, s.file, d.fileLine, "decision " + std::to_string(num) + " is never opened");
        // Finds the one rule that opens this decision. It is there, because the number is in
        // `opened` and parseScript lets no option open a decision.
        int line = -1;
        for (auto& r : s.rules)
            for (auto& a : r.actions)
                if (a.verb == Verb::Decision && a.get<act::Choice>().number == num) line = r.line;
        for (size_t k = 0; k < d.options.size(); ++k) {
            auto& o = d.options[k];
            // The code in the script must equal the code in its row, which catches a table and a
            // script that have slipped against each other.
            size_t row = d.firstRow + k;
            if (row >= choices.size() || choices[row].code != o.code)
                return fail(err, s.file, d.fileLine, "option " + o.code + " does not match choice row " + std::to_string(row));
            // The same sum as in openDecision. With "next" from the chapter's last line, t is last
            // + 1 and is refused.
            int t = o.target < 0 ? line + 1 : o.target;
            if (t <= line || t > last) return fail(err, s.file, d.fileLine, "option " + o.code + " must go forward");
            for (auto& a : o.actions)
                if (!checkAction(a, line, d.fileLine)) return false;
            if (d.place) {
                // The same fallback as in openDecision: the script's picture for this option if it
                // gives one, else the one in the choice row.
                std::string pic = k < d.pictures.size() ? d.pictures[k] : choices[row].picture;
                if (!isBackground(pic)) return fail(err, s.file, d.fileLine, "place option " + o.code + " has no known picture");
            }
        }
        rows += std::max<size_t>(3, d.options.size());
    }
    if (rows != choices.size())
        return fail(err, s.file, 0, "the decisions use " + std::to_string(rows) + " choice rows, the table has " +
                                        std::to_string(choices.size()));
    return true;
}

}  // namespace game
