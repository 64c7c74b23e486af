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
    struct Entry;

public:
    using Fn = std::function<void()>;

    // A call asked for. It knows whether the call is still to come; cancelling it is nothing once
    // it has run, been cancelled or been dropped, and leaves nothing behind in the scheduler.
    class Handle {
    public:
        Handle() = default;
        // Asked for, and not yet run, cancelled or dropped for an owner that is gone.
        bool pending() const;
        void cancel();

    private:
        friend class Scheduler;
        explicit Handle(std::weak_ptr<Entry> e) : entry_(std::move(e)) {}
        std::weak_ptr<Entry> entry_;  // the queue owns the entry until it runs or is let go
    };

    double now() const { return now_; }

    // Runs fn at `due` (never before now). `alive` guards the call: once it has expired the call
    // is dropped, so nothing fires for an object that is gone.
    Handle at(double due, Fn fn);
    Handle at(double due, Fn fn, std::weak_ptr<void> alive);

    // Runs every due call up to and including time t, in time order (ties in the order they were
    // asked for), then sets now to t. `beforeEach` runs before each call with the clock at its time.
    void advanceTo(double t, const Fn& beforeEach = {});
    // Time of the earliest pending call, or a negative number when nothing is pending.
    double nextDue() const;
    bool empty() const;
    // Calls held in the queue, cancelled ones not yet let go included (for tests).
    size_t held() const { return queue_.size(); }

private:
    struct Entry {
        double due;
        uint64_t seq;
        Fn fn;
        std::weak_ptr<void> alive;
        bool guarded;
        bool cancelled = false;
        bool gone() const { return cancelled || (guarded && alive.expired()); }
    };
    struct Later {
        bool operator()(const std::shared_ptr<Entry>& a, const std::shared_ptr<Entry>& b) const {
            return a->due != b->due ? a->due > b->due : a->seq > b->seq;
        }
    };
    Handle push(double due, Fn fn, std::weak_ptr<void> alive, bool guarded);
    // Lets go of cancelled and dropped calls at the front, so that the front is the next to run.
    // Nothing a caller can see changes, hence const.
    void dropGone() const;

    double now_ = 0;
    uint64_t seq_ = 0;
    mutable std::priority_queue<std::shared_ptr<Entry>, std::vector<std::shared_ptr<Entry>>, Later> queue_;
};

}  // namespace eng
