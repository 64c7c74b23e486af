#include "scheduler.h"

#include <algorithm>

namespace eng {

Scheduler::~Scheduler() {
    while (!queue_.empty()) {
        delete queue_.top();
        queue_.pop();
    }
}

uint64_t Scheduler::at(double due, Fn fn) {
    auto* e = new Entry{std::max(due, now_), ++seq_, std::move(fn), {}, false};
    queue_.push(e);
    return e->seq;
}

uint64_t Scheduler::at(double due, Fn fn, std::weak_ptr<void> alive) {
    auto* e = new Entry{std::max(due, now_), ++seq_, std::move(fn), std::move(alive), true};
    queue_.push(e);
    return e->seq;
}

void Scheduler::cancel(uint64_t id) {
    auto it = std::lower_bound(cancelled_.begin(), cancelled_.end(), id);
    if (it == cancelled_.end() || *it != id) cancelled_.insert(it, id);
}

void Scheduler::dropCancelled() const {
    auto* self = const_cast<Scheduler*>(this);
    while (!queue_.empty()) {
        Entry* e = queue_.top();
        auto it = std::lower_bound(self->cancelled_.begin(), self->cancelled_.end(), e->seq);
        bool isCancelled = it != self->cancelled_.end() && *it == e->seq;
        bool dead = e->guarded && e->alive.expired();
        if (!isCancelled && !dead) return;
        if (isCancelled) self->cancelled_.erase(it);
        queue_.pop();
        delete e;
    }
}

void Scheduler::advanceTo(double t, const Fn& beforeEach) {
    for (;;) {
        dropCancelled();
        if (queue_.empty() || queue_.top()->due > t) break;
        Entry* e = queue_.top();
        queue_.pop();
        now_ = std::max(now_, e->due);
        std::unique_ptr<Entry> owned(e);
        if (beforeEach) beforeEach();
        // Re-check: beforeEach may have released the guarded object.
        if (e->guarded && e->alive.expired()) continue;
        auto keep = e->alive.lock();
        e->fn();
    }
    if (t > now_) now_ = t;
}

double Scheduler::nextDue() const {
    dropCancelled();
    return queue_.empty() ? -1 : queue_.top()->due;
}

bool Scheduler::empty() const {
    dropCancelled();
    return queue_.empty();
}

}  // namespace eng
