// Line layout of text fields: where lines break for Chinese and for Latin text.
#include <gtest/gtest.h>

#include "text.h"

using sdl::layoutText;

namespace {

// Latin letters and spaces are 10 wide, everything else 20.
double fakeAdvance(char32_t c) { return c < 0x80 ? 10 : 20; }

// Puts each glyph's character back on the line it was given. The result is sized by lineWidth, not
// by the glyphs, so a line without glyphs stays in as an empty string: "一\r\n二\n\n三" gives four
// entries, the third empty.
std::vector<std::u32string> lines(const sdl::Layout& l) {
    std::vector<std::u32string> out(l.lineWidth.size());
    for (auto& g : l.glyphs) out[static_cast<size_t>(g.line)] += g.ch;
    return out;
}

// Widths are in fakeAdvance's units: 50 holds two Chinese characters (40) but not three (60). The
// expected lines hold only characters that got a glyph, so newlines and swallowed spaces are
// absent from them.
struct Case {
    const char* what;
    std::u32string text;
    double width;
    bool wrap;
    std::vector<std::u32string> expected;
};

}  // namespace

TEST(Layout, BreaksLines) {
    const Case cases[] = {
        {"Chinese breaks between any two characters", U"一二三四五", 50, true, {U"一二", U"三四", U"五"}},
        {"closing punctuation takes the character before it along", U"一二，三", 40, true, {U"一", U"二，", U"三"}},
        {"opening quote stays with what follows", U"一二『三』", 60, true, {U"一二", U"『三』"}},
        {"Latin breaks at spaces, and the space at the break is dropped", U"hello world foo", 80, true,
         {U"hello ", U"world ", U"foo"}},
        {"a space exactly at the overflow point is swallowed", U"abcd efgh", 40, true, {U"abcd", U"efgh"}},
        {"a word longer than the line is cut", U"abcdefghij", 50, true, {U"abcde", U"fghij"}},
        {"Latin may break next to Chinese", U"abc中文", 45, true, {U"abc", U"中文"}},
        {"newlines always break, CRLF counts once", U"一\r\n二\n\n三", 500, true, {U"一", U"二", U"", U"三"}},
        {"without wrap only newlines break", U"一二三四五\n六", 30, false, {U"一二三四五", U"六"}},
        {"empty text is one empty line", U"", 100, true, {U""}},
        {"a line a little too long is set tighter at its closing marks", U"一，二，三四", 110, true, {U"一，二，三四"}},
        {"but no tighter than the marks allow", U"一，二，三四", 99, true, {U"一，二，三", U"四"}},
        {"a closing mark whose first half fits hangs past the edge", U"一二三四！五", 90, true, {U"一二三四！", U"五"}},
        {"one whose first half does not fit takes the character before it along", U"一二三四！五", 85, true,
         {U"一二三", U"四！五"}},
        {"only one mark hangs: a second one takes both and the character before them along", U"一二三四！』", 90, true,
         {U"一二三", U"四！』"}},
    };
    for (const auto& c : cases) {
        auto l = layoutText(c.text, c.width, c.wrap, fakeAdvance);
        EXPECT_EQ(lines(l), c.expected) << c.what;
        for (auto& g : l.glyphs) {
            // Without wrap the width is no limit: 一二三四五 runs to 100 in a field of 30.
            if (!c.wrap) break;
            const bool mark = std::u32string(U"！？").find(g.ch) != std::u32string::npos;  // the ones that may hang
            // A space may pass the edge by its own 10, a hanging mark by half its advance: 一二三四！
            // ends at 100 in a width of 90. The line set tighter gets no such allowance: its six
            // characters would reach 120, so their positions must give up 10.
            EXPECT_LE(g.x + g.advance, c.width + (g.ch == U' ' ? 10 : 0) + (mark ? g.advance / 2 : 0)) << c.what;
        }
    }
}

TEST(Layout, WidthsAndCaretPosition) {
    auto l = layoutText(U"hello world", 80, true, fakeAdvance);
    ASSERT_EQ(l.lineWidth.size(), 2u);
    EXPECT_EQ(l.lineWidth[0], 50);  // the trailing space is not part of the width (centring, right align)
    EXPECT_EQ(l.lineWidth[1], 50);
    // The caret stands after the last character: on the second line, counted from 0, behind five
    // letters of 10.
    EXPECT_EQ(l.endLine, 1);
    EXPECT_EQ(l.endX, 50);

    // A newline at the end opens an empty line, and the caret goes to its start.
    auto nl = layoutText(U"一二\n", 100, true, fakeAdvance);
    EXPECT_EQ(nl.endLine, 1);
    EXPECT_EQ(nl.endX, 0);

    // Every glyph remembers which character of the text it is, so the composition can be told apart.
    auto src = layoutText(U"a\nb c", 100, true, fakeAdvance);
    // The newline at index 1 has no glyph, so its index is skipped, while the space at 3 keeps its
    // own.
    std::vector<size_t> idx;
    for (auto& g : src.glyphs) idx.push_back(g.src);
    EXPECT_EQ(idx, (std::vector<size_t>{0, 2, 3, 4}));
}
