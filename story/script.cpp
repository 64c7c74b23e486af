#include "story/script.h"

#include <charconv>
#include <cmath>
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
    std::vector<std::string> out;
    std::string cur;
    bool dq = false, bq = false;
    for (size_t k = 0; k < s.size(); ++k) {
        char c = s[k];
        if (c == '"' && !bq) dq = !dq;
        if (c == '`' && !dq) bq = !bq;
        if (!dq && !bq && s.compare(k, sep.size(), sep) == 0) {
            out.push_back(cur);
            cur.clear();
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

bool toInt(const std::string& s, int& v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc{} && p == s.data() + s.size();
}

bool toDouble(const std::string& s, double& v) {
    std::istringstream in(s);
    in >> v;
    return !in.fail() && in.eof();
}

// Pulls a trailing "[if field op value]" off a piece of text.
bool takeCondition(std::string& s, Condition& c, std::string& why) {
    size_t at = s.find("[if ");
    if (at == std::string::npos) return true;
    size_t end = s.find(']', at);
    if (end == std::string::npos) {
        why = "unclosed [if …]";
        return false;
    }
    auto w = words(s.substr(at + 4, end - at - 4));
    if (w.size() != 3 || (w[0] != "sex" && w[0] != "hp")) {
        why = "a condition reads [if sex == \"♀\"] or [if hp >= 900]";
        return false;
    }
    static const std::set<std::string> ops{"==", "!=", ">=", "<=", ">", "<"};
    if (!ops.count(w[1])) {
        why = "unknown comparison " + w[1];
        return false;
    }
    c = {w[0], w[1], w[2]};
    s = trim(s.substr(0, at) + s.substr(end + 1));
    return true;
}

bool isPortrait(const std::string& k) { return character(k) != nullptr; }

// Reads one action in the script's words into `a`.
bool parseAction(const std::string& text, double W, Action& a, std::string& why) {
    std::string s = trim(text);
    if (!takeCondition(s, a.cond, why)) return false;
    auto w = words(s);
    if (w.empty()) {
        why = "empty action";
        return false;
    }
    auto need = [&](size_t n) {
        if (w.size() == n) return true;
        why = "'" + s + "': expected " + std::to_string(n) + " words";
        return false;
    };
    auto position = [&](const std::string& p, std::string& out) {
        double v;
        if (!parsePosition(p, W, v)) {
            why = "not a position: " + p;
            return false;
        }
        std::ostringstream o;
        o << v;
        out = o.str();
        return true;
    };
    const std::string& v = w[0];
    a.args.clear();
    if (v == "place" || v == "bg" || v == "sfx" || v == "music" || v == "tip") {
        if (!need(2)) return false;
        a.verb = v;
        a.args = {w[1]};
    } else if (v == "voice") {
        a.verb = "voice";
        if (w.size() == 3) {
            a.args = {w[1] + "_" + w[2]};
        } else if (need(2)) {
            a.args = {w[1]};
        } else {
            return false;
        }
    } else if (v == "enter") {  // enter p in d s
        if (!need(5) || w[2] != "in" || w[4] != "s") return why.empty() ? (why = "enter p in d s", false) : false;
        a.verb = "enter";
        a.args = {w[1], w[3]};
    } else if (v == "move") {  // move p to X in d s
        if (!need(7) || w[2] != "to" || w[4] != "in" || w[6] != "s") return why.empty() ? (why = "move p to X in d s", false) : false;
        std::string x;
        if (!position(w[3], x)) return false;
        a.verb = "move";
        a.args = {w[1], x, w[5]};
    } else if (v == "leave" || v == "back" || v == "fwd" || v == "hide" || v == "centre") {
        if (!need(2)) return false;
        a.verb = v;
        a.args = {w[1]};
    } else if (v == "show") {  // show p | show p at X
        a.verb = "show";
        if (w.size() == 4 && w[2] == "at") {
            std::string x;
            if (!position(w[3], x)) return false;
            a.verb = "showat";
            a.args = {w[1], x};
        } else if (need(2)) {
            a.args = {w[1]};
        } else {
            return false;
        }
    } else if (v == "shake") {
        if (!need(3)) return false;
        a.verb = "shake";
        a.args = {w[1], w[2]};
    } else if (v == "night" || v == "day") {  // night d s
        if (!need(3) || w[2] != "s") return why.empty() ? (why = v + " d s", false) : false;
        a.verb = v;
        a.args = {w[1]};
    } else if (v == "jump") {
        if (!need(3) || w[1] != "to") return why.empty() ? (why = "jump to N", false) : false;
        a.verb = "jump";
        a.args = {w[2]};
    } else if (v == "decision") {
        if (!need(2)) return false;
        a.verb = "decision";
        a.args = {w[1]};
    } else if (v == "shop") {
        a.verb = "shop";
    } else if (v == "chapter" && w.size() == 2 && w[1] == "end") {
        a.verb = "chapterend";
    } else if (v == "story" && w.size() == 2 && w[1] == "end") {
        a.verb = "storyend";
    } else if (isPortrait(v) && w.size() == 4 && w[1] == "x" && w[2] == ":=") {  // tstr x := -300
        std::string x;
        if (!position(w[3], x)) return false;
        a.verb = "setx";
        a.args = {v, x};
    } else if (isPortrait(v) && w.size() == 3 && w[1] == "expression") {
        a.verb = "expression";
        a.args = {v, w[2]};
    } else if (PlayState::isStat(v)) {  // rmb +300
        if (!need(2)) return false;
        std::string n = w[1];
        if (n.rfind("−", 0) == 0) n = "-" + n.substr(std::string("−").size());
        if (!n.empty() && n[0] == '+') n = n.substr(1);
        int d;
        if (!toInt(n, d)) {
            why = "not a change: " + w[1];
            return false;
        }
        a.verb = "stat";
        a.args = {v, std::to_string(d)};
    } else {
        why = "unknown action: " + s;
        return false;
    }
    return true;
}

bool fail(LoadError& err, const std::string& file, int line, const std::string& msg) {
    err = {file, line, msg};
    return false;
}

}  // namespace

bool Condition::holds(const std::string& sexValue, int hp) const {
    if (field.empty()) return true;
    if (field == "sex") return (op == "==") == (sexValue == value);
    int v = std::atoi(value.c_str());
    if (op == "==") return hp == v;
    if (op == "!=") return hp != v;
    if (op == ">=") return hp >= v;
    if (op == "<=") return hp <= v;
    if (op == ">") return hp > v;
    return hp < v;
}

const Decision* Script::decision(int number) const {
    auto it = decisions.find(number);
    return it == decisions.end() ? nullptr : &it->second;
}

bool parsePosition(const std::string& s, double W, double& out) {
    size_t slash = s.find("W/");
    if (slash == std::string::npos) return toDouble(s, out);
    double k = 1, n;
    if (slash > 0 && !toDouble(s.substr(0, slash), k)) return false;
    if (!toDouble(s.substr(slash + 2), n) || n == 0) return false;
    out = k * W / n;
    return true;
}

bool parseScript(const std::string& file, const std::string& text, double W, Script& out, LoadError& err) {
    out = Script{};
    out.file = file;
    std::istringstream in(text);
    std::string raw;
    int n = 0, nextRow = 0;
    while (std::getline(in, raw)) {
        ++n;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::string line = trim(raw);
        if (line.empty() || line[0] == '#') continue;
        auto parts = splitOutside(line, "|");
        for (auto& p : parts) p = trim(p);
        std::string why;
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
                size_t colon = parts[k].find(':');
                size_t arrow = parts[k].rfind("->");
                if (colon == std::string::npos || arrow == std::string::npos || arrow < colon)
                    return fail(err, file, n, "an option reads CODE: actions -> target");
                o.code = trim(parts[k].substr(0, colon));
                std::string target = trim(parts[k].substr(arrow + 2));
                if (target == "next") {
                    o.target = -1;
                } else if (!toInt(target, o.target)) {
                    return fail(err, file, n, "target is next or a line: " + target);
                }
                std::string acts = trim(parts[k].substr(colon + 1, arrow - colon - 1));
                if (!acts.empty() && acts != "none") {
                    for (auto& piece : splitOutside(acts, ",")) {
                        Action a;
                        a.fileLine = n;
                        if (!parseAction(piece, W, a, why)) return fail(err, file, n, why);
                        if (a.verb == "jump" || a.verb == "decision" || a.verb == "shop" || a.verb == "chapterend")
                            return fail(err, file, n, "an option's own actions cannot " + a.verb);
                        o.actions.push_back(std::move(a));
                    }
                }
                d.options.push_back(std::move(o));
            }
            if (d.options.size() < 2 || d.options.size() > 4) return fail(err, file, n, "a decision has 2 to 4 options");
            if (!d.place && d.options.size() > 3) return fail(err, file, n, "a text decision has 2 or 3 options");
            if (out.decisions.count(d.number)) return fail(err, file, n, "decision " + head[1] + " defined twice");
            d.firstRow = nextRow;
            nextRow += std::max<int>(3, static_cast<int>(d.options.size()));
            out.decisions[d.number] = std::move(d);
            continue;
        }
        if (parts.size() != 2) return fail(err, file, n, "a rule reads LINE | actions");
        Rule r{};
        r.fileLine = n;
        std::string lhs = parts[0];
        if (!takeCondition(lhs, r.cond, why)) return fail(err, file, n, why);
        if (!toInt(lhs, r.line)) return fail(err, file, n, "not a line index: " + lhs);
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
    const int last = static_cast<int>(lines.size()) - 1;
    std::set<int> opened;
    auto checkAction = [&](const Action& a, int at, int fileLine) -> bool {
        auto bad = [&](const std::string& m) { return fail(err, s.file, fileLine, m); };
        const auto& g = a.args;
        if (a.verb == "bg" && !isBackground(g[0])) return bad("unknown background: " + g[0]);
        if (a.verb == "sfx" && !isEffect(g[0])) return bad("unknown sound effect: " + g[0]);
        if (a.verb == "voice" && !isVoice(g[0])) return bad("unknown voice cue: " + g[0]);
        if (a.verb == "music" && !isMusic(g[0])) return bad("unknown music: " + g[0]);
        if ((a.verb == "enter" || a.verb == "move" || a.verb == "leave" || a.verb == "back" || a.verb == "fwd" ||
             a.verb == "show" || a.verb == "hide" || a.verb == "centre" || a.verb == "showat" || a.verb == "setx" ||
             a.verb == "expression") &&
            !isPortrait(g[0]))
            return bad("unknown portrait: " + g[0]);
        if (a.verb == "shake" && g[0] != "box" && g[0] != "background" && !isPortrait(g[0]))
            return bad("shake box, background or a portrait");
        if (a.verb == "expression" && !isExpression(g[0], g[1])) return bad("unknown expression of " + g[0] + ": " + g[1]);
        if (a.verb == "jump") {
            int t = std::atoi(g[0].c_str());
            if (t <= at || t > last) return bad("a jump goes forward within the chapter: " + g[0]);
        }
        if (a.verb == "decision") {
            int d = std::atoi(g[0].c_str());
            if (!s.decision(d)) return bad("no such decision: " + g[0]);
            if (!opened.insert(d).second) return bad("decision " + g[0] + " opened twice");
        }
        return true;
    };
    for (auto& r : s.rules) {
        if (r.line < 0 || r.line > last) return fail(err, s.file, r.fileLine, "line outside the chapter");
        for (auto& a : r.actions)
            if (!checkAction(a, r.line, r.fileLine)) return false;
    }
    size_t rows = 0;
    for (auto& [num, d] : s.decisions) {
        if (!opened.count(num)) return fail(err, s.file, d.fileLine, "decision " + std::to_string(num) + " is never opened");
        int line = -1;
        for (auto& r : s.rules)
            for (auto& a : r.actions)
                if (a.verb == "decision" && std::atoi(a.args[0].c_str()) == num) line = r.line;
        for (size_t k = 0; k < d.options.size(); ++k) {
            auto& o = d.options[k];
            size_t row = d.firstRow + k;
            if (row >= choices.size() || choices[row].code != o.code)
                return fail(err, s.file, d.fileLine, "option " + o.code + " does not match choice row " + std::to_string(row));
            int t = o.target < 0 ? line + 1 : o.target;
            if (t <= line || t > last) return fail(err, s.file, d.fileLine, "option " + o.code + " must go forward");
            for (auto& a : o.actions)
                if (!checkAction(a, line, d.fileLine)) return false;
            if (d.place) {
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
