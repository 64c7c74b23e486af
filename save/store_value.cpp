/*
 * Turns a StoreValue into text and back. Writing recurses through lists and appends to one output
 * string; reading walks the text once, with a single position shared by all of Reader's methods. A
 * failure anywhere ends the whole read with nothing, not a partial value. Only the spelling
 * carries the kind, so the writer's real branch and the number reader must agree on what marks a
 * real.
 */
#include "save/store_value.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "utf8.h"

namespace game {

namespace {

void encodeString(const std::string& text, std::string& out) {
    // Only well-formed UTF-8 reaches the file.
    const std::string s = eng::utf8::sanitize(text);
    out += '"';
    // The bytes are taken as unsigned so that UTF-8 bytes from 0x80 up pass through as they are;
    // as signed chars they would be negative and fall under the c < 0x20 test.
    for (unsigned char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}

void encode(const StoreValue& value, std::string& out) {
    if (value.isInt()) {
        out += std::to_string(value.asInt());
    } else if (value.isReal()) {
        double d = value.asReal();
        // JSON has no spelling for infinity or NaN. The reader does not accept null, so a list
        // that holds such a real is refused whole when read back.
        if (!std::isfinite(d)) {
            out += "null";
            return;
        }
        char buf[40];
        // Seventeen significant digits are enough to bring any finite double back exactly. 5.0
        // prints as 5 and so gains .0 below, while 1e20 prints as 1e+20 and already counts as a
        // real.
        std::snprintf(buf, sizeof buf, "%.17g", d);
        std::string s = buf;
        if (s.find_first_of(".eE") == std::string::npos) s += ".0";
        out += s;
    } else if (value.isString()) {
        encodeString(value.asString(), out);
    } else if (value.isBool()) {
        out += value.asBool() ? "true" : "false";
    } else {
        out += '[';
        bool first = true;
        for (auto& item : value.asList()) {
            if (!first) out += ',';
            first = false;
            encode(item, out);
        }
        out += ']';
    }
}

// Expects a code point up to 0x10FFFF that is no surrogate, which string() makes sure of. The lead
// byte tells the length and each following byte carries six bits: 0x52A0 becomes E5 8A A0.
void appendUtf8(uint32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// A small strict reader for the text form. Lists nest at most kMaxDepth deep, so a hostile file
// cannot exhaust the stack.
class Reader {
public:
    // Keeps a reference, so the text must outlive the reader; p_ is not reset, so a reader serves
    // one whole() call.
    explicit Reader(const std::string& t) : t_(t) {}

    std::optional<StoreValue> whole() {
        auto v = value(0);
        skipSpace();
        // Trailing text makes the read fail, so "1 2" gives nothing rather than 1.
        if (!v || p_ != t_.size()) return std::nullopt;
        return v;
    }

private:
    static constexpr int kMaxDepth = 16;

    void skipSpace() {
        while (p_ < t_.size() && (t_[p_] == ' ' || t_[p_] == '\n' || t_[p_] == '\t' || t_[p_] == '\r')) ++p_;
    }
    bool word(const char* w) {
        size_t n = std::char_traits<char>::length(w);
        // Near the end of the text compare sees fewer than n characters and finds them unequal, so
        // nothing is read past the end; p_ moves only on a match.
        if (t_.compare(p_, n, w) != 0) return false;
        p_ += n;
        return true;
    }

    std::optional<StoreValue> value(int depth) {
        skipSpace();
        if (p_ >= t_.size()) return std::nullopt;
        char c = t_[p_];
        if (c == '[') return list(depth);
        if (c == '"') {
            std::string s;
            if (!string(s)) return std::nullopt;
            return StoreValue(std::move(s));
        }
        if (word("true")) return StoreValue(true);
        if (word("false")) return StoreValue(false);
        if (c == '-' || (c >= '0' && c <= '9')) return number();
        return std::nullopt;
    }

    std::optional<StoreValue> list(int depth) {
        // The outermost list has depth 0, so sixteen nested lists are read and a seventeenth is
        // refused.
        if (depth >= kMaxDepth) return std::nullopt;
        ++p_;  // [
        StoreList items;
        skipSpace();
        if (p_ < t_.size() && t_[p_] == ']') {
            ++p_;
            return StoreValue(std::move(items));
        }
        for (;;) {
            auto v = value(depth + 1);
            if (!v) return std::nullopt;
            items.push_back(std::move(*v));
            skipSpace();
            if (p_ >= t_.size()) return std::nullopt;
            if (t_[p_] == ',') {
                ++p_;
                continue;
            }
            if (t_[p_] == ']') {
                ++p_;
                return StoreValue(std::move(items));
            }
            return std::nullopt;
        }
    }

    // Called by value() only on a minus or a digit. A fraction or an exponent makes the number
    // real: 5 is whole, 5.0 and 5e0 are real. Digits must follow the minus, the point and the
    // exponent mark, so "-", "1." and "1e" fail.
    std::optional<StoreValue> number() {
        size_t start = p_;
        if (t_[p_] == '-') ++p_;
        bool digits = false, real = false;
        auto run = [&] {
            bool any = false;
            while (p_ < t_.size() && t_[p_] >= '0' && t_[p_] <= '9') ++p_, any = true;
            return any;
        };
        digits = run();
        if (!digits) return std::nullopt;
        if (p_ < t_.size() && t_[p_] == '.') {
            ++p_;
            real = true;
            if (!run()) return std::nullopt;
        }
        if (p_ < t_.size() && (t_[p_] == 'e' || t_[p_] == 'E')) {
            ++p_;
            real = true;
            if (p_ < t_.size() && (t_[p_] == '+' || t_[p_] == '-')) ++p_;
            if (!run()) return std::nullopt;
        }
        std::string s = t_.substr(start, p_ - start);
        // The conversions set errno on a range error but do not clear it, so an old ERANGE would
        // refuse a good number. A whole number beyond 64 bits is refused, not clamped.
        errno = 0;
        char* end = nullptr;
        if (real) {
            double d = std::strtod(s.c_str(), &end);
            if (errno == ERANGE || !std::isfinite(d)) return std::nullopt;
            return StoreValue(d);
        }
        long long n = std::strtoll(s.c_str(), &end, 10);
        if (errno == ERANGE) return std::nullopt;
        return StoreValue(static_cast<int64_t>(n));
    }

    bool hex4(uint32_t& out) {
        if (p_ + 4 > t_.size()) return false;
        out = 0;
        for (int k = 0; k < 4; ++k) {
            char c = t_[p_++];
            out <<= 4;
            if (c >= '0' && c <= '9') out |= c - '0';
            else if (c >= 'a' && c <= 'f') out |= c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') out |= c - 'A' + 10;
            else return false;
        }
        return true;
    }

    bool string(std::string& out) {
        ++p_;  // "
        while (p_ < t_.size()) {
            unsigned char c = t_[p_++];
            if (c == '"') {
                out = eng::utf8::sanitize(out);  // a hand edit's stray bytes read as U+FFFD
                return true;
            }
            if (c < 0x20) return false;
            if (c != '\\') {
                out += static_cast<char>(c);
                continue;
            }
            if (p_ >= t_.size()) return false;
            char e = t_[p_++];
            switch (e) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    uint32_t cp;
                    if (!hex4(cp)) return false;
                    // Code points above 0xFFFF come as two escapes, a high half then a low half:
                    // D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A half on its
                    // own fails.
                    if (cp >= 0xD800 && cp < 0xDC00) {
                        uint32_t lo;
                        if (!word("\\u") || !hex4(lo) || lo < 0xDC00 || lo >= 0xE000) return false;
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
                    } else if (cp >= 0xDC00 && cp < 0xE000) {
                        return false;
                    }
                    appendUtf8(cp, out);
                    break;
                }
                default: return false;
            }
        }
        return false;
    }

    const std::string& t_;
    size_t p_ = 0;
};

}  // namespace

std::string encodeValue(const StoreValue& value) {
    std::string out;
    encode(value, out);
    return out;
}

std::optional<StoreValue> decodeValue(const std::string& text) { return Reader(text).whole(); }

}  // namespace game
