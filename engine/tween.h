#pragma once
// Animations of one numeric property of an object over time. Two kinds:
//  - loose tweens (`fromTo`): jump to a start value and move to an end value; several may run on
//    one object and never cancel each other;
//  - managed tweens (`to`): move from the current value to a target, after an optional delay, and
//    call back when done; starting one on an object cancels every managed tween still running on
//    it, and their callbacks never run.
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "display.h"
#include "ease.h"
#include "scheduler.h"

namespace eng {

struct TweenOptions {
    double delay = 0;  // seconds
    Ease ease = Ease::QuadOut;
    std::function<void()> onComplete;
    // Tweens alpha and shows the object when it starts, hides it when it ends at alpha 0.
    bool autoAlpha = false;
    // The sequence the tween is a step of (eng::Sequence::token): once it has expired the tween
    // is dropped where it stands and its callback never runs.
    std::weak_ptr<void> owner;
};

class Tweens {
public:
    explicit Tweens(Scheduler& clock) : clock_(clock) {}

    void fromTo(DisplayObject& o, Prop p, double from, double to, double seconds, Ease ease,
                std::weak_ptr<void> owner = {});
    void to(DisplayObject& o, std::vector<std::pair<Prop, double>> targets, double seconds, TweenOptions opt = {});
    void killManaged(DisplayObject& o);
    // Stops every tween on the object, of both kinds, without their callbacks.
    void killAll(DisplayObject& o);

    // Moves every running tween to the clock's time.
    void update();
    bool active() const { return !running_.empty(); }
    // Whether a running tween is moving an object the stage shows.
    bool movesShown(const class Stage& stage) const;
    size_t running(const DisplayObject& o) const;
    // The value the property will stand at once the tweens running on the object have ended
    // (the last of them to end sets it), or nullopt when none moves it.
    std::optional<double> settlesAt(const DisplayObject& o, Prop p) const;

private:
    struct Track {
        Prop prop;
        double from, to;
    };
    struct Tween {
        std::weak_ptr<DisplayObject> target;
        const DisplayObject* key;
        std::vector<Track> tracks;
        double start, end;  // ms
        Ease ease;
        bool managed;
        bool started;  // from-values taken
        bool autoAlpha;
        std::function<void()> onComplete;
        std::weak_ptr<void> owner;
        bool owned = false;
        bool dropped() const { return target.expired() || (owned && owner.expired()); }
        Scheduler::Handle startEntry, endEntry;
        uint64_t id;
    };
    void begin(Tween& t);
    void finish(uint64_t id);
    static void apply(DisplayObject& o, const Tween& t, double k);
    void kill(DisplayObject& o, bool managedOnly);
    static bool hasOwner(const std::weak_ptr<void>& w) {
        return w.owner_before(std::weak_ptr<void>{}) || std::weak_ptr<void>{}.owner_before(w);
    }

    Scheduler& clock_;
    std::vector<std::shared_ptr<Tween>> running_;
    uint64_t nextId_ = 0;
};

}  // namespace eng
