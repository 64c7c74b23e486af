#pragma once
// The headless player's log: one JSON object per line, each with the virtual time `t` (seconds)
// and the kind of event `ev`.
#include <functional>
#include <ostream>
#include <string>

namespace game {

class Trace {
public:
    Trace(std::ostream& out, std::function<double()> clockMs) : out_(out), clock_(std::move(clockMs)) {}
    // `fields` is the rest of the object, already JSON, without braces (may be empty). An event
    // is written out at once, with anything held before it.
    void event(const std::string& ev, const std::string& fields);
    // An event of which many come each second (a frame drawn, a rest between two letters): held,
    // and written out with the next event, at `settle`, or once it has waited kHoldMs, so a reader
    // sees it soon but the game does not pay for a write at every frame.
    void frequentEvent(const std::string& ev, const std::string& fields);
    // The game is about to wait this long (negative: until input comes): what is held is written
    // out, unless the wait is shorter than the hold and nothing has been held that long (a line
    // typing rests between its letters; the next frame or rest writes it out in time).
    void settle(double comingWaitMs = -1);
    static std::string quote(const std::string& s);
    static constexpr double kHoldMs = 50;

private:
    void write(const std::string& ev, const std::string& fields);
    std::ostream& out_;
    std::function<double()> clock_;
    bool holding_ = false;
    double heldSince_ = 0;
};

}  // namespace game
