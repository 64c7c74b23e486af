#include "scheduler.h"

#include <algorithm>

namespace eng {

bool Scheduler::Handle::pending() const {
    auto e = entry_.lock();
    return e && !e->gone();
}

void Scheduler::Handle::cancel() {
    // What the call holds is let go when the queue reaches it, never from inside this call: it
    // may hold the very object that is cancelling it.
    if (auto e = entry_.lock()) e->cancelled = true;
    entry_.reset();
}

Scheduler::Handle Scheduler::push(double due, Fn fn, std::weak_ptr<void> alive, bool guarded) {
    auto e = std::make_shared<Entry>(Entry{std::max(due, now_), ++seq_, std::move(fn), std::move(alive), guarded});
    Handle h(e);
    queue_.push(std::move(e));
    return h;
}

Scheduler::Handle Scheduler::at(double due, Fn fn) { return push(due, std::move(fn), {}, false); }

Scheduler::Handle Scheduler::at(double due, Fn fn, std::weak_ptr<void> alive) {
    return push(due, std::move(fn), std::move(alive), true);
}

void Scheduler::dropGone() const {
    while (!queue_.empty() && queue_.top()->gone()) queue_.pop();
}

void Scheduler::advanceTo(double t, const Fn& beforeEach) {
    for (;;) {
        dropGone();
        if (queue_.empty() || queue_.top()->due > t) break;
        // Out of the queue before it runs: its handle is no longer pending while it runs.
        std::shared_ptr<Entry> e = queue_.top();
        queue_.pop();
        now_ = std::max(now_, e->due);
        if (beforeEach) beforeEach();
        // Re-check: beforeEach may have released the guarded object, or cancelled the call.
        if (e->gone()) continue;
        auto keep = e->alive.lock();
        Fn fn = std::move(e->fn);
        e.reset();
        fn();
    }
    if (t > now_) now_ = t;
}

double Scheduler::nextDue() const {
    dropGone();
    return queue_.empty() ? -1 : queue_.top()->due;
}

bool Scheduler::empty() const {
    dropGone();
    return queue_.empty();
}

}  // namespace eng
