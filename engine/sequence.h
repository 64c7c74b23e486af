#pragma once
// A running sequence (a chain of tweens, timers and calls) as one handle held by what started it.
// Every sequence belongs to a group made for the moment it plays in (a screen, a stretch of the
// story): cutting the group cuts every sequence in it, so none can be left running by a change of
// moment that forgot it.
//
// `restart()` drops the run in progress and hands out the new run's Chain; every step made through
// the chain is tied to that run, so cutting or restarting the sequence drops every step still
// pending, callbacks included, and no step has to be told whose it is.
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "stage.h"

namespace eng {

class Sequence;

// The sequences of one moment, in the order they were made.
class SequenceGroup {
public:
    explicit SequenceGroup(Stage& stage) : stage_(stage) {}
    SequenceGroup(const SequenceGroup&) = delete;
    SequenceGroup& operator=(const SequenceGroup&) = delete;

    Stage& stage() const { return stage_; }
    // Cuts every sequence of the group that is running (see Sequence::cut).
    inline void cutAll();

private:
    friend class Sequence;
    Stage& stage_;
    std::vector<Sequence*> members_;
};

// The steps of one run of a sequence. Cheap to copy: a step's callback keeps it to make the next.
class Chain {
public:
    // A managed tween (Tweens::to) that is a step of this run.
    void to(DisplayObject& o, std::vector<std::pair<Prop, double>> targets, double seconds, TweenOptions opt = {}) const {
        opt.owner = token_;
        stage_->tweens().to(o, std::move(targets), seconds, std::move(opt));
    }
    // A loose tween (Tweens::fromTo) that is a step of this run.
    void fromTo(DisplayObject& o, Prop p, double from, double to, double seconds, Ease ease) const {
        stage_->tweens().fromTo(o, p, from, to, seconds, ease, token_);
    }
    // A timer that stops once this run is over.
    std::shared_ptr<Timer> timer(double delayMs, int repeat, std::function<void(Timer&)> onTick) const {
        return stage_->timer(delayMs, repeat, std::move(onTick), token_);
    }
    // A one-shot call, dropped if this run is over by then.
    void after(double delayMs, std::function<void()> fn) const { stage_->after(delayMs, std::move(fn), token_); }
    // Whether this run still goes on (not finished, cut or restarted).
    bool live() const { return !token_.expired(); }

private:
    friend class Sequence;
    Chain(Stage& s, std::weak_ptr<void> t) : stage_(&s), token_(std::move(t)) {}
    Stage* stage_;
    std::weak_ptr<void> token_;
};

class Sequence {
public:
    // `onCut` puts back what a run cut short leaves half done (a card half played, an object
    // shaken off its place); it runs only when a running sequence is cut.
    explicit Sequence(SequenceGroup& group, std::function<void()> onCut = {}) : group_(group), onCut_(std::move(onCut)) {
        group_.members_.push_back(this);
    }
    ~Sequence() {
        auto& m = group_.members_;
        m.erase(std::remove(m.begin(), m.end(), this), m.end());
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;

    // Drops the run in progress, if any (without its onCut: the new run takes over), and returns
    // the chain of a new one.
    Chain restart() {
        token_ = std::make_shared<char>(0);
        return Chain(group_.stage(), token_);
    }
    // What the last step calls: the run is over and nothing is left to drop.
    void finish() { token_.reset(); }
    // Stops a running sequence where it stands: its pending steps are dropped and onCut puts
    // back what it left half done. Returns whether it was running.
    bool cut() {
        if (!token_) return false;
        token_.reset();
        if (onCut_) onCut_();
        return true;
    }
    bool running() const { return token_ != nullptr; }

private:
    SequenceGroup& group_;
    std::function<void()> onCut_;
    std::shared_ptr<void> token_;
};

inline void SequenceGroup::cutAll() {
    // A cut may end or start other sequences; walk a copy and skip any that went meanwhile.
    auto members = members_;
    for (Sequence* s : members)
        if (std::find(members_.begin(), members_.end(), s) != members_.end()) s->cut();
}

}  // namespace eng
