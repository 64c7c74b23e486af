#include "utf8.h"

namespace eng::utf8 {

namespace {
// Length of the sequence starting with byte b; malformed bytes count as one character.
size_t seqLen(unsigned char b) {
    if (b < 0x80) return 1;
    if ((b >> 5) == 0x6) return 2;
    if ((b >> 4) == 0xE) return 3;
    if ((b >> 3) == 0x1E) return 4;
    return 1;
}
}  // namespace

std::vector<char32_t> decode(std::string_view s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char b = s[i];
        size_t n = seqLen(b);
        if (i + n > s.size()) n = 1;
        char32_t c = n == 1 ? b : (b & (0xFF >> (n + 1)));
        for (size_t k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(c);
        i += n;
    }
    return out;
}

std::string encode(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

size_t length(std::string_view s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); ++n) {
        size_t k = seqLen(static_cast<unsigned char>(s[i]));
        i += (i + k > s.size()) ? 1 : k;
    }
    return n;
}

size_t utf16Length(std::string_view s) {
    size_t n = 0;
    for (char32_t c : decode(s)) n += c >= 0x10000 ? 2 : 1;
    return n;
}

std::string prefix(std::string_view s, size_t chars) {
    size_t i = 0;
    for (size_t n = 0; n < chars && i < s.size(); ++n) {
        size_t k = seqLen(static_cast<unsigned char>(s[i]));
        i += (i + k > s.size()) ? 1 : k;
    }
    return std::string(s.substr(0, i));
}

std::string prefixUtf16(std::string_view s, size_t units) {
    std::string out;
    size_t used = 0;
    for (char32_t c : decode(s)) {
        size_t w = c >= 0x10000 ? 2 : 1;
        if (used + w > units) break;
        used += w;
        out += encode(c);
    }
    return out;
}

}  // namespace eng::utf8
