#include "utf8.h"

namespace eng::utf8 {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// One character at s[i]: its code point and its length in bytes. A sequence that is not well
// formed (a stray continuation byte, an overlong form, a surrogate, a code point past U+10FFFF,
// a sequence cut short) is U+FFFD over its longest well-formed start, at least one byte, so that
// the next character starts at the first byte that cannot continue it.
struct Step {
    char32_t c;
    size_t n;
    bool ok = true;
};

Step step(std::string_view s, size_t i) {
    auto b = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
    unsigned char lead = b(0);
    if (lead < 0x80) return {lead, 1};
    size_t need;
    unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte
    char32_t c;
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1, c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2, c = lead & 0x0F;
        if (lead == 0xE0) lo = 0xA0;  // no overlong forms
        if (lead == 0xED) hi = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3, c = lead & 0x07;
        if (lead == 0xF0) lo = 0x90;  // no overlong forms
        if (lead == 0xF4) hi = 0x8F;  // nothing past U+10FFFF
    } else {
        return {kReplacement, 1, false};
    }
    for (size_t k = 1; k <= need; ++k) {
        if (i + k >= s.size()) return {kReplacement, k, false};
        unsigned char x = b(k);
        if (x < (k == 1 ? lo : 0x80) || x > (k == 1 ? hi : 0xBF)) return {kReplacement, k, false};
        c = (c << 6) | (x & 0x3F);
    }
    return {c, need + 1};
}

}  // namespace

std::vector<char32_t> decode(std::string_view s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        Step st = step(s, i);
        out.push_back(st.c);
        i += st.n;
    }
    return out;
}

std::string sanitize(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        Step st = step(s, i);
        if (st.ok) out.append(s.substr(i, st.n));
        else out += encode(kReplacement);
        i += st.n;
    }
    return out;
}

std::string encode(char32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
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
    for (size_t i = 0; i < s.size(); ++n) i += step(s, i).n;
    return n;
}

size_t utf16Length(std::string_view s) {
    size_t n = 0;
    for (char32_t c : decode(s)) n += c >= 0x10000 ? 2 : 1;
    return n;
}

std::string prefix(std::string_view s, size_t chars) {
    size_t i = 0;
    for (size_t n = 0; n < chars && i < s.size(); ++n) i += step(s, i).n;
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
