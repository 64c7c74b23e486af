#pragma once
// UTF-8 helpers. Story text is counted in characters (code points); input limits are counted in
// UTF-16 units, the way players' names are checked.
#include <string>
#include <string_view>
#include <vector>

namespace eng::utf8 {

std::vector<char32_t> decode(std::string_view s);
std::string encode(char32_t c);
size_t length(std::string_view s);                    // code points
size_t utf16Length(std::string_view s);               // UTF-16 units
std::string prefix(std::string_view s, size_t chars);  // first `chars` code points
// The longest prefix whose UTF-16 length is at most `units`.
std::string prefixUtf16(std::string_view s, size_t units);

}  // namespace eng::utf8
