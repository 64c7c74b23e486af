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
    // `fields` is the rest of the object, already JSON, without braces (may be empty).
    void event(const std::string& ev, const std::string& fields);
    static std::string quote(const std::string& s);

private:
    std::ostream& out_;
    std::function<double()> clock_;
};

}  // namespace game
