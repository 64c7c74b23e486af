#include "shell/trace.h"

#include <cstdio>

#include "utf8.h"

namespace game {

std::string Trace::quote(const std::string& raw) {
    // A trace line is read as JSON, which is UTF-8: bytes that are not become U+FFFD.
    std::string s = eng::utf8::sanitize(raw);
    std::string o = "\"";
    for (unsigned char c : s) {
        switch (c) {
            case '"': o += "\\\""; break;
            case '\\': o += "\\\\"; break;
            case '\n': o += "\\n"; break;
            case '\r': o += "\\r"; break;
            case '\t': o += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    o += buf;
                } else {
                    o += static_cast<char>(c);
                }
        }
    }
    return o + "\"";
}

void Trace::write(const std::string& ev, const std::string& fields) {
    char t[32];
    std::snprintf(t, sizeof t, "%.3f", clock_() / 1000.0);
    out_ << "{\"t\":" << t << ",\"ev\":" << quote(ev);
    if (!fields.empty()) out_ << "," << fields;
    out_ << "}\n";
}

void Trace::event(const std::string& ev, const std::string& fields) {
    write(ev, fields);
    holding_ = false;
    out_.flush();
}

void Trace::frequentEvent(const std::string& ev, const std::string& fields) {
    write(ev, fields);
    double now = clock_();
    if (!holding_) {
        holding_ = true;
        heldSince_ = now;
    } else if (now - heldSince_ >= kHoldMs) {
        settle();
    }
}

void Trace::settle() {
    if (!holding_) return;
    holding_ = false;
    out_.flush();
}

}  // namespace game
