/*
 * Estimates a line's width by adding up a fixed share of an em per decoded character.
 */
#include "shell/text_width.h"

#include <string_view>

#include "utf8.h"

namespace game {

namespace {
constexpr std::string_view kNarrow = " !\"'()*+,-./0123456789:;<=>?[\\]^_{|}~$#acefgijlrstvxyz";
}

double textWidthBound(const std::string& line, int size) {
    double em = 0;
    // The ASCII test must precede the cast, which could cut a wider code point down to a matching
    // byte.
    for (char32_t c : eng::utf8::decode(line))
        em += c < 0x80 && kNarrow.find(static_cast<char>(c)) != std::string_view::npos ? 0.62 : 1.05;
    return em * size;
}

}  // namespace game
