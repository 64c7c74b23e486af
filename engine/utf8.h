#pragma once
// UTF-8 helpers. Story text is counted in characters (code points); input limits are counted in
// UTF-16 units, the way players' names are checked. Decoding is strict: whatever is not well-formed
// UTF-8 (stray bytes, overlong forms, surrogates, code points past U+10FFFF, cut sequences) reads
// as U+FFFD, one for each longest start of a sequence.
#include <string>
#include <string_view>
#include <vector>

namespace eng::utf8 {

std::vector<char32_t> decode(std::string_view s);
// The text with each ill-formed part replaced by U+FFFD; well-formed text comes back unchanged.
// For text from outside the game (typed, read from a file, read from the store).
std::string sanitize(std::string_view s);
std::string encode(char32_t c);  // a surrogate or a value past U+10FFFF gives U+FFFD
size_t length(std::string_view s);                    // code points
size_t utf16Length(std::string_view s);               // UTF-16 units
std::string prefix(std::string_view s, size_t chars);  // first `chars` code points
// The longest prefix whose UTF-16 length is at most `units`.
std::string prefixUtf16(std::string_view s, size_t units);

}  // namespace eng::utf8
