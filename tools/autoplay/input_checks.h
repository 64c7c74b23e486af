#pragma once
// The headless player's numbers are read strictly: every test and benchmark stands on it, so a
// typo ("wait 1,5", "--seed abc") or a value no play needs ("wait 1e308", which would never end)
// is refused rather than read as 0 or run for ever.
#include <cerrno>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

namespace autoplay {

// A whole number from `lo` to `hi`, written out in full (no spaces, no trailing text).
inline std::optional<long long> wholeNumber(const std::string& s, long long lo, long long hi) {
    if (s.empty() || std::isspace(static_cast<unsigned char>(s[0]))) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (errno || *end || v < lo || v > hi) return std::nullopt;
    return v;
}

// A seed: any unsigned 64-bit number.
inline std::optional<unsigned long long> seedNumber(const std::string& s) {
    if (s.empty() || !std::isdigit(static_cast<unsigned char>(s[0]))) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    unsigned long long v = std::strtoull(s.c_str(), &end, 10);
    if (errno || *end) return std::nullopt;
    return v;
}

// Seconds of game time to wait: finite, from 0 to a day (the game's own limit for a screenshot).
inline std::optional<double> waitSeconds(const std::string& s) {
    if (s.empty() || std::isspace(static_cast<unsigned char>(s[0]))) return std::nullopt;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (*end || !std::isfinite(v) || v < 0 || v > 86400) return std::nullopt;
    return v;
}

}  // namespace autoplay
