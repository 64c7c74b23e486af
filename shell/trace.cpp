#include "shell/trace.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "utf8.h"

namespace game {

namespace {

// Plain ASCII with nothing to escape, as every event's name is: quoted as it stands.
bool plain(const std::string& s) {
    for (unsigned char c : s)
        if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\') return false;
    return true;
}

}  // namespace

std::string Trace::quote(const std::string& raw) {
    if (plain(raw)) return '"' + raw + '"';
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
    // Written at every frame the window draws: one string and one write, and the time in whole
    // milliseconds without the cost of formatting a double.
    long long ms = std::llround(std::max(0.0, clock_()));
    char t[32];
    std::snprintf(t, sizeof t, "%lld.%03lld", ms / 1000, ms % 1000);
    std::string line;
    line.reserve(32 + ev.size() + fields.size());
    line.append("{\"t\":").append(t).append(",\"ev\":").append(quote(ev));
    if (!fields.empty()) line.append(",").append(fields);
    line.append("}\n");
    out_.write(line.data(), static_cast<std::streamsize>(line.size()));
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

void Trace::settle(double comingWaitMs) {
    if (!holding_) return;
    if (comingWaitMs >= 0 && comingWaitMs < kHoldMs && clock_() - heldSince_ < kHoldMs) return;
    holding_ = false;
    out_.flush();
}

}  // namespace game
