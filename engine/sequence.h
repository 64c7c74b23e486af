#pragma once
// A running sequence (a chain of tweens, timers and callbacks) as one handle held by what started
// it. Every step of the chain is tied to the handle's token; starting the sequence again or
// cancelling it lets the token go, and every step still pending is dropped, callbacks included.
#include <memory>

namespace eng {

class Sequence {
public:
    // Cancels the run in progress, if any, and returns the token of a new one.
    std::weak_ptr<void> restart() {
        token_ = std::make_shared<char>(0);
        return token_;
    }
    // Also what the last step calls: nothing is left to drop, and the sequence no longer runs.
    void cancel() { token_.reset(); }
    bool running() const { return token_ != nullptr; }

private:
    std::shared_ptr<void> token_;
};

}  // namespace eng
