// Strict UTF-8: every ill-formed part of a text reads as U+FFFD, one for each longest start of a
// sequence, and well-formed text is left as it is.
#include <gtest/gtest.h>

#include "utf8.h"

namespace eng {
namespace {

const std::string R = "\xEF\xBF\xBD";  // U+FFFD

TEST(Utf8, IllFormedPartsReadAsReplacementCharacters) {
    struct Case {
        const char* what;
        std::string in, out;
        size_t chars;
    };
    const Case cases[] = {
        {"well formed", "小明♀😀a", "小明♀😀a", 5},
        {"U+FFFD itself", R, R, 1},
        {"stray continuation bytes", "a\x80\xBF" "b", "a" + R + R + "b", 4},
        {"overlong slash, 2 bytes", "\xC0\xAF", R + R, 2},
        {"overlong slash, 3 bytes", "\xE0\x80\xAF", R + R + R, 3},
        {"overlong 4 bytes", "\xF0\x8F\xBF\xBF", R + R + R + R, 4},
        {"a high surrogate", "\xED\xA0\x80", R + R + R, 3},
        {"a low surrogate", "\xED\xBF\xBF", R + R + R, 3},
        {"past U+10FFFF", "\xF4\x90\x80\x80", R + R + R + R, 4},
        {"F5 and above", "\xF5\x80\xFF", R + R + R, 3},
        {"a cut sequence before text", "\xE5\xB0" "x", R + "x", 2},
        {"a cut sequence at the end", "x\xF0\x9F\x98", "x" + R, 2},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(utf8::sanitize(c.in), c.out);
        EXPECT_EQ(utf8::length(c.in), c.chars);
        EXPECT_EQ(utf8::decode(c.in).size(), c.chars);
        EXPECT_EQ(utf8::prefix(c.in, c.chars), c.in);
    }
    EXPECT_EQ(utf8::encode(0xD800), R);
    EXPECT_EQ(utf8::encode(0x110000), R);
}

}  // namespace
}  // namespace eng
