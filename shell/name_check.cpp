#include "shell/name_check.h"

#include <vector>

#include "utf8.h"

namespace game {

namespace {

struct Range {
    char32_t lo, hi;
};

bool in(char32_t c, const std::vector<Range>& ranges) {
    for (auto& r : ranges)
        if (c >= r.lo && c <= r.hi) return true;
    return false;
}

// Control characters, the line and paragraph separators and the format characters of Unicode 15.
const std::vector<Range> kControlOrFormat = {
    {0x0000, 0x001F}, {0x007F, 0x009F}, {0x00AD, 0x00AD}, {0x0600, 0x0605}, {0x061C, 0x061C},
    {0x06DD, 0x06DD}, {0x070F, 0x070F}, {0x0890, 0x0891}, {0x08E2, 0x08E2}, {0x180E, 0x180E},
    {0x200B, 0x200F}, {0x2028, 0x202E}, {0x2060, 0x2064}, {0x2066, 0x206F}, {0xFEFF, 0xFEFF},
    {0xFFF9, 0xFFFB}, {0x110BD, 0x110BD}, {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3},
    {0x1D173, 0x1D17A}, {0xE0001, 0xE0001}, {0xE0020, 0xE007F},
};

// Characters that are not format characters but take no room either: fillers, variation
// selectors and the combining grapheme joiner.
const std::vector<Range> kNoRoom = {
    {0x034F, 0x034F}, {0x115F, 0x1160}, {0x17B4, 0x17B5}, {0x180B, 0x180D}, {0x180F, 0x180F},
    {0x3164, 0x3164}, {0xFE00, 0xFE0F}, {0xFFA0, 0xFFA0}, {0xE0100, 0xE01EF},
};

bool joiner(char32_t c) { return c == 0x200C || c == 0x200D; }
bool takesRoom(char32_t c) { return !in(c, kControlOrFormat) && !in(c, kNoRoom); }

}  // namespace

NameProblem nameProblem(std::string_view name) {
    size_t units = eng::utf8::utf16Length(name);
    if (units < 1 || units > 4) return NameProblem::Length;
    if (eng::utf8::sanitize(name) != name) return NameProblem::Invisible;  // not well-formed text
    auto cs = eng::utf8::decode(name);
    bool visible = false;
    for (size_t k = 0; k < cs.size(); ++k) {
        char32_t c = cs[k];
        if (joiner(c)) {
            // Kept inside a joined emoji or a word that needs it, between two characters that
            // show (a variation selector may stand between).
            size_t before = k;
            while (before > 0 && in(cs[before - 1], kNoRoom)) --before;
            bool joins = before > 0 && takesRoom(cs[before - 1]) && k + 1 < cs.size() && takesRoom(cs[k + 1]);
            if (!joins) return NameProblem::Invisible;
            continue;
        }
        if (in(c, kControlOrFormat)) return NameProblem::Invisible;
        if (takesRoom(c)) visible = true;
    }
    return visible ? NameProblem::None : NameProblem::Invisible;
}

}  // namespace game
