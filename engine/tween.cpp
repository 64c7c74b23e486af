/*
 * Moves object properties along eased curves in step with the scheduler's clock. Starting a tween
 * records it in a shared list and books its end with the clock, plus its start if that is delayed.
 * Between those moments update() sets the in-between values, while finish() takes the tween off
 * the list, sets the end value and runs the callback. Booked calls carry an id, not a pointer, so
 * a call for a tween no longer listed does nothing.
 */
#include "tween.h"

#include <algorithm>

#include "scheduler.h"
#include "stage.h"

namespace eng {

namespace {
// Only motion the player can see asks for a new frame, of the stage it is seen on.
void touchIfShown(const DisplayObject& o) {
    if (Stage* s = o.stage(); s && s->shows(o)) s->markDirty();
}
}  // namespace

// k is the elapsed share of time, eased before use: a track from 10 to 30 at an eased 0.5 sets 20.
void Tweens::apply(DisplayObject& o, const Tween& t, double k) {
    double e = applyEase(t.ease, k);
    for (auto& tr : t.tracks) o.setProp(tr.prop, tr.from + (tr.to - tr.from) * e);
}

void Tweens::fromTo(DisplayObject& o, Prop p, double from, double to, double seconds, Ease ease,
                    std::weak_ptr<void> owner) {
    auto t = std::make_shared<Tween>();
    // Must come before the move below, which empties owner and would make the tween look
    // ownerless.
    t->owned = hasOwner(owner);
    t->owner = std::move(owner);
    t->target = o.weak_from_this();
    t->key = &o;
    t->tracks = {{p, from, to}};
    t->start = clock_.now();
    t->end = t->start + seconds * 1000.0;
    t->ease = ease;
    t->managed = false;
    t->started = true;
    t->autoAlpha = false;
    t->id = ++nextId_;
    o.setProp(p, from);
    touchIfShown(o);
    uint64_t id = t->id;
    t->endEntry = clock_.at(t->end, [this, id] { finish(id); }, t);
    running_.push_back(std::move(t));
}

void Tweens::to(DisplayObject& o, std::vector<std::pair<Prop, double>> targets, double seconds, TweenOptions opt) {
    killManaged(o);
    auto t = std::make_shared<Tween>();
    t->target = o.weak_from_this();
    t->key = &o;
    // The 0 is a placeholder; begin() replaces it with the property's value at that moment.
    for (auto& [p, v] : targets) t->tracks.push_back({p, 0, v});
    if (opt.autoAlpha) {
        bool hasAlpha = std::any_of(targets.begin(), targets.end(), [](auto& pv) { return pv.first == Prop::Alpha; });
        if (!hasAlpha) t->tracks.push_back({Prop::Alpha, 0, 1});
    }
    // Seconds become clock milliseconds: at 1000, a delay of 0.5 and a length of 2 give start 1500
    // and end 3500.
    t->start = clock_.now() + opt.delay * 1000.0;
    t->end = t->start + seconds * 1000.0;
    t->ease = opt.ease;
    t->managed = true;
    t->started = false;
    t->autoAlpha = opt.autoAlpha;
    t->onComplete = std::move(opt.onComplete);
    t->owned = hasOwner(opt.owner);
    t->owner = std::move(opt.owner);
    t->id = ++nextId_;
    uint64_t id = t->id;
    if (opt.delay <= 0) {
        begin(*t);
    } else {
        t->startEntry = clock_.at(t->start, [this, id] {
            for (auto& r : running_)
                if (r->id == id && !r->started && !r->dropped()) begin(*r);
        }, t);
    }
    t->endEntry = clock_.at(t->end, [this, id] { finish(id); }, t);
    running_.push_back(std::move(t));
}

void Tweens::begin(Tween& t) {
    auto o = t.target.lock();
    if (!o) return;
    for (auto& tr : t.tracks) tr.from = o->prop(tr.prop);
    t.started = true;
    if (t.autoAlpha) o->visible = true;
    touchIfShown(*o);
}

void Tweens::killManaged(DisplayObject& o) { kill(o, true); }

void Tweens::killAll(DisplayObject& o) { kill(o, false); }

// Objects are matched by address, and properties stay at whatever value they had reached.
void Tweens::kill(DisplayObject& o, bool managedOnly) {
    auto it = std::remove_if(running_.begin(), running_.end(), [&](const std::shared_ptr<Tween>& t) {
        if (t->key != &o || (managedOnly && !t->managed)) return false;
        t->startEntry.cancel();
        t->endEntry.cancel();
        return true;
    });
    running_.erase(it, running_.end());
}

void Tweens::finish(uint64_t id) {
    auto it = std::find_if(running_.begin(), running_.end(), [&](auto& t) { return t->id == id; });
    if (it == running_.end()) return;
    std::shared_ptr<Tween> t = *it;
    // Removed before anything else runs, since the callback may start or kill tweens and change
    // the list; the local t keeps the tween alive meanwhile.
    running_.erase(it);
    auto o = t->target.lock();
    if (!o || t->dropped()) return;
    if (!t->started) begin(*t);
    apply(*o, *t, 1.0);
    touchIfShown(*o);
    if (t->autoAlpha && o->alpha <= 0) o->visible = false;
    if (t->onComplete) t->onComplete();
}

void Tweens::update() {
    double now = clock_.now();
    running_.erase(std::remove_if(running_.begin(), running_.end(), [](auto& t) {
                       if (!t->dropped()) return false;
                       t->startEntry.cancel();
                       t->endEntry.cancel();
                       return true;
                   }),
                   running_.end());
    // Work on a snapshot: setting a clip's playhead may run frame actions that start tweens.
    auto snapshot = running_;
    for (auto& t : snapshot) {
        if (!t->started || now < t->start || t->dropped()) continue;
        auto o = t->target.lock();
        if (!o) continue;
        double span = t->end - t->start;
        // From 1000 to 3000, a clock at 1500 gives 0.25. A zero span counts as complete, which
        // avoids dividing by zero.
        double k = span > 0 ? (now - t->start) / span : 1.0;
        if (k >= 1) continue;  // the end entry sets the exact final value
        apply(*o, *t, k);
        touchIfShown(*o);
    }
}

// A tween still waiting out its delay does not count, as nothing moves yet.
bool Tweens::movesShown(const Stage& stage) const {
    double now = clock_.now();
    for (auto& t : running_) {
        if (!t->started || now < t->start || t->dropped()) continue;
        if (auto o = t->target.lock(); o && stage.shows(*o)) return true;
    }
    return false;
}

// Includes delayed tweens. The dropped() test also keeps a dead object's tween from counting for a
// new object at the same address.
size_t Tweens::running(const DisplayObject& o) const {
    return std::count_if(running_.begin(), running_.end(), [&](auto& t) { return t->key == &o && !t->dropped(); });
}

// With one tween to 100 ending at 2000 and another to 50 ending at 3000, the answer is 50.
std::optional<double> Tweens::settlesAt(const DisplayObject& o, Prop p) const {
    std::optional<double> value;
    double last = 0;
    for (auto& t : running_) {  // in the order they were started: of two that end together, the later sets last
        if (t->key != &o || t->dropped()) continue;
        for (auto& tr : t->tracks)
            if (tr.prop == p && (!value || t->end >= last)) value = tr.to, last = t->end;
    }
    return value;
}

}  // namespace eng
