#pragma once
// The game's clock and its queue of timed calls. Time is in milliseconds; in the game it follows
// the wall clock, in tests and the headless player it is advanced by hand. Everything runs on one
// thread: each due call runs to its end before the next.
#include <cstdint>
#include <functional>
#include <memory>
#include <queue>
#include <vector>

namespace eng {

class Scheduler {
public:
    using Fn = std::function<void()>;

    double now() const { return now_; }

    // Runs fn at `due` (never before now). `alive` guards the call: once it has expired the call
    // is dropped, so nothing fires for an object that is gone.
    uint64_t at(double due, Fn fn);
    uint64_t at(double due, Fn fn, std::weak_ptr<void> alive);
    void cancel(uint64_t id);

    // Runs every due call up to and including time t, in time order (ties in the order they were
    // asked for), then sets now to t. `beforeEach` runs before each call with the clock at its time.
    void advanceTo(double t, const Fn& beforeEach = {});
    // Time of the earliest pending call, or a negative number when nothing is pending.
    double nextDue() const;
    bool empty() const;

private:
    struct Entry {
        double due;
        uint64_t seq;
        Fn fn;
        std::weak_ptr<void> alive;
        bool guarded;
    };
    struct Later {
        bool operator()(const Entry* a, const Entry* b) const {
            return a->due != b->due ? a->due > b->due : a->seq > b->seq;
        }
    };
    void dropCancelled() const;

    double now_ = 0;
    uint64_t seq_ = 0;
    mutable std::priority_queue<Entry*, std::vector<Entry*>, Later> queue_;
    std::vector<uint64_t> cancelled_;  // sorted
public:
    ~Scheduler();
};

}  // namespace eng
