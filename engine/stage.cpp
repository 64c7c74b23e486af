/*
 * Runs everything on the stage from one clock: timers and delayed calls are entries in it, and
 * playing clips share a single frame tick that schedules itself again while a clip still plays.
 * Tweens are updated as the clock advances. Pointer input is hit-tested from the root down, then
 * sent as events from the object hit up through its parents, with hover, press and focus
 * remembered between calls. Handlers may remove objects, so paths and remembered objects are
 * mostly held as weak pointers. Changes mark the stage dirty, and takeDirty hands that on once.
 */
#include "stage.h"

#include <algorithm>
#include <cmath>

#include "pictures.h"
#include "utf8.h"

namespace eng {

// ---------------------------------------------------------------- Timer

void Timer::start() {
    if (running_) return;
    // count_ is not reset here, so a timer that has used up its repeats stays finished; repeat 0
    // sets no limit.
    if (repeat > 0 && count_ >= repeat) return;
    running_ = true;
    auto self = shared_from_this();
    auto& list = stage_.timers_;
    // The list owns a running timer, so it goes on even if its creator drops the pointer.
    if (std::find(list.begin(), list.end(), self) == list.end()) list.push_back(self);
    schedule();
}

void Timer::stop() {
    if (!running_) return;
    running_ = false;
    entry_.cancel();
    auto& list = stage_.timers_;
    // Erasing may drop the last other owner, so this pointer keeps the timer alive until the
    // function ends.
    auto self = shared_from_this();
    list.erase(std::remove(list.begin(), list.end(), self), list.end());
}

void Timer::schedule() {
    std::weak_ptr<Timer> weak = shared_from_this();
    // A delay under 1 ms counts as 1, so a repeating timer is never due again at the very moment
    // it ran.
    entry_ = stage_.clock_.at(stage_.now() + std::max(1.0, delay), [weak] {
        auto t = weak.lock();
        if (!t || !t->running_) return;
        // Once its owner is gone the timer stops without counting this tick or calling onTick.
        if (t->hasOwner_ && t->owner_.expired()) {
            t->stop();
            return;
        }
        ++t->count_;
        // The timer is stopped or scheduled again before onTick runs, so a stop() inside the
        // callback cancels the entry just made. With repeat 3, the third tick finds count_ at 3
        // and stops first, then still calls onTick.
        bool last = t->repeat > 0 && t->count_ >= t->repeat;
        if (last) {
            t->stop();
        } else {
            t->schedule();
        }
        t->stage_.markDirty();
        if (t->onTick) t->onTick(*t);
    }, weak);
}

// ---------------------------------------------------------------- Stage

Stage::Stage(double w, double h, double f)
    : width(w), height(h), fps(f), tweens_(clock_), keys_(std::make_shared<DisplayObject>("stage")),
      self_(this, [](Stage*) {}) {
    keys_->stage_ = this;
}

Stage::~Stage() {
    // Timers and tweens may hold callbacks into the tree; drop them before the tree goes.
    for (auto& t : timers_) t->running_ = false;
    // With running_ already false, a stop() reached while these go returns at once and leaves the
    // list alone.
    timers_.clear();
    // The tree goes while the stage is still whole: what it holds may stop its sound on the way.
    std::weak_ptr<DisplayObject> root = root_;
    root_.reset();
    if (auto kept = root.lock()) kept->stage_ = nullptr;  // held elsewhere: on no stage now
    keys_->stage_ = nullptr;
    // The deleter does nothing, so this frees no stage; it only makes weak pointers to it expire.
    self_.reset();
}

void Stage::setRoot(std::shared_ptr<DisplayObject> root) {
    if (root_) root_->stage_ = nullptr;
    root_ = std::move(root);
    if (root_) {
        // The stage pointer is set before joined() runs, so what joins can already reach the
        // stage.
        root_->stage_ = this;
        root_->joined(*this);
    }
    markDirty();
}

std::shared_ptr<Timer> Stage::timer(double delayMs, int repeat, std::function<void(Timer&)> onTick) {
    auto t = std::shared_ptr<Timer>(new Timer(*this, delayMs, repeat, {}));
    t->onTick = std::move(onTick);
    return t;
}

std::shared_ptr<Timer> Stage::timer(double delayMs, int repeat, std::function<void(Timer&)> onTick,
                                    std::weak_ptr<void> owner) {
    auto t = std::shared_ptr<Timer>(new Timer(*this, delayMs, repeat, std::move(owner)));
    // An owner that has expired and one never given are both empty weak pointers; this flag tells
    // them apart.
    t->hasOwner_ = true;
    t->onTick = std::move(onTick);
    return t;
}

// A timed call may change anything on the stage, so it asks for a new frame.
void Stage::after(double delayMs, std::function<void()> fn) {
    clock_.at(now() + delayMs, [this, fn = std::move(fn)] {
        fn();
        markDirty();
    });
}

void Stage::after(double delayMs, std::function<void()> fn, std::weak_ptr<void> owner) {
    clock_.at(now() + delayMs, [this, fn = std::move(fn)] {
        fn();
        markDirty();
    }, std::move(owner));
}

double Stage::random() { return std::uniform_real_distribution<double>(0.0, 1.0)(rng_); }

void Stage::watchPlaying(std::shared_ptr<Clip> c) {
    playing_.push_back(c);
    ensureTicking();
}

void Stage::ensureTicking() {
    if (ticking_) return;
    ticking_ = true;
    double period = 1000.0 / fps;
    // Ticks fall on whole multiples of the frame period, so timing does not drift with when a
    // clip was started.
    // (The small allowance keeps a tick that falls exactly on `now` from being scheduled again
    // for the same moment through rounding.)
    double k = std::floor(now() / period + 1e-6) + 1;
    // At 25 fps the period is 40 ms: at 100 ms, 2.5 periods have passed, so k is 3 and the tick
    // falls at 120 ms. At exactly 120 ms it falls at 160.
    nextTick_ = k * period;
    clock_.at(nextTick_, [this] { frameTick(); });
}

void Stage::frameTick() {
    // Cleared first, so a clip started during this tick can schedule the next one; the call at the
    // end then does nothing.
    ticking_ = false;
    // Clips that start playing during this tick move from the next one on.
    auto list = playing_;
    playing_.clear();
    for (auto& w : list) {
        auto c = w.lock();
        if (!c || !c->playing()) continue;
        bool inTree = root_ && root_->contains(c.get());
        if (!inTree) {
            // A clip taken off the stage while playing is stopped here, not merely skipped.
            c->stop();
            continue;
        }
        // watchPlaying may have added the same clip twice; keeping one entry makes it move one
        // frame per tick.
        if (std::find_if(playing_.begin(), playing_.end(), [&](auto& p) { return p.lock() == c; }) == playing_.end())
            playing_.push_back(c);
    }
    // A tick may add to playing_ through watchPlaying, which would invalidate iterators, so a copy
    // is walked.
    auto moving = playing_;
    for (auto& w : moving)
        if (auto c = w.lock()) c->tick();
    playing_.erase(std::remove_if(playing_.begin(), playing_.end(), [](auto& w) {
        auto c = w.lock();
        return !c || !c->playing();
    }), playing_.end());
    if (!playing_.empty()) ensureTicking();
}

void Stage::advance(double ms) { advanceTo(now() + ms); }

void Stage::advanceTo(double t) {
    clock_.advanceTo(t, [this] { tweens_.update(); });
    // Runs whether or not the clock used the callback, so tweens are updated after the last due
    // call too.
    tweens_.update();
}

double Stage::nextWake() const { return clock_.nextDue(); }

bool Stage::shows(const DisplayObject& o) const {
    return root_ && const_cast<DisplayObject&>(o).top() == root_.get() && o.visibleOnStage();
}

bool Stage::animating() const {
    if (tweens_.movesShown(*this)) return true;
    for (auto& w : playing_)
        if (auto c = w.lock(); c && c->playing() && c->nextTickShowsChange() && shows(*c)) return true;
    return false;
}

bool Stage::takeDirty() {
    bool d = dirty_;
    // Reading clears the flag, so a second call gives false until something marks the stage again.
    dirty_ = false;
    return d;
}

// ---------------------------------------------------------------- pointer and keys

DisplayObject* Stage::hitIn(DisplayObject& o, double x, double y) const {
    if (!o.visible) return nullptr;
    // With mouseChildren off, the children are not asked, and only the object's own area can take
    // the pointer.
    if (o.mouseChildren) {
        auto& kids = o.children();
        // Later children are asked first, so the last one wins where siblings overlap. The
        // coordinates stay the stage's all the way down; each object converts them for itself.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            if (DisplayObject* h = hitIn(**it, x, y)) return h;
    }
    if (!o.mouseEnabled) return nullptr;
    double lx = x, ly = y;
    o.globalToLocal(lx, ly);
    double hx = o.hitX, hy = o.hitY, hw = o.hitW, hh = o.hitH;
    // Without a hit area of its own, a clip uses its picture and a text field its box. Anything
    // else keeps an empty area and can be hit only through its children.
    if (hw <= 0 || hh <= 0) {
        if (auto* c = dynamic_cast<Clip*>(&o); c && !c->picture().empty()) {
            auto sz = pictures::size(c->picture());
            hx = c->picX, hy = c->picY, hw = sz.w, hh = sz.h;
        } else if (auto* t = dynamic_cast<TextField*>(&o)) {
            hx = 0, hy = 0, hw = t->w, hh = t->h;
        }
    }
    // The far edges are excluded: an area from 0 with width 10 takes 0 up to, but not including,
    // 10, so two areas side by side never share a point.
    if (hw > 0 && hh > 0 && lx >= hx && lx < hx + hw && ly >= hy && ly < hy + hh) return &o;
    return nullptr;
}

DisplayObject* Stage::hitTest(double x, double y) const {
    // Written as a negated test so that a NaN coordinate is turned away as well.
    if (!root_ || !(x >= 0 && x < width && y >= 0 && y < height)) return nullptr;
    DisplayObject* h = hitIn(*root_, x, y);
    if (h == root_.get()) return nullptr;
    // While a modal layer is up, a hit outside it counts as no hit at all.
    if (DisplayObject* modal = modalLayer ? modalLayer() : nullptr; h && modal && !modal->contains(h)) return nullptr;
    return h;
}

std::vector<DisplayObject*> Stage::chain(DisplayObject* o) {
    std::vector<DisplayObject*> out;
    for (; o; o = o->parent()) out.push_back(o);
    return out;
}

void Stage::bubble(Ev type, DisplayObject* target) {
    if (!target) return;
    // The path is fixed before the first handler runs, so moving an object in a handler does not
    // change who hears the event.
    std::vector<std::weak_ptr<DisplayObject>> path;
    for (DisplayObject* o : chain(target)) path.push_back(o->weak_from_this());
    Event e{type, target, nullptr, px_, py_, 0};
    for (auto& w : path) {
        auto o = w.lock();
        // An object destroyed by an earlier handler ends the bubbling there; its former parents
        // are not told.
        if (!o) break;
        if (auto* b = dynamic_cast<Button*>(o.get())) {
            if (type == Ev::Down) b->state = Button::State::Down;
            if (type == Ev::Up) b->state = Button::State::Over;
        }
        o->dispatch(e);
    }
}

void Stage::hover(DisplayObject* target) {
    std::vector<DisplayObject*> now = chain(target);
    // Strong pointers, so no Out handler can destroy an object still waiting for its own.
    std::vector<std::shared_ptr<DisplayObject>> before;
    for (auto& w : hovered_)
        if (auto o = w.lock()) before.push_back(o);
    // Out and Over both carry the new target, which is null when the pointer is over nothing.
    Event e{Ev::Out, target, nullptr, px_, py_, 0};
    // Leaving: innermost first. Entering: outermost first.
    for (auto& o : before) {
        if (std::find(now.begin(), now.end(), o.get()) != now.end()) continue;
        if (auto* b = dynamic_cast<Button*>(o.get())) b->state = Button::State::Up;
        e.type = Ev::Out;
        o->dispatch(e);
    }
    hovered_.clear();
    std::vector<std::shared_ptr<DisplayObject>> entering;
    for (DisplayObject* o : now) {
        hovered_.push_back(o->weak_from_this());
        bool was = std::any_of(before.begin(), before.end(), [&](auto& b) { return b.get() == o; });
        if (!was) entering.push_back(o->shared_from_this());
    }
    // Objects in both chains hear nothing: moving from one button to another in the same panel
    // sends Out to the first and Over to the second, but neither to the panel.
    for (auto it = entering.rbegin(); it != entering.rend(); ++it) {
        if (auto* b = dynamic_cast<Button*>(it->get())) b->state = Button::State::Over;
        e.type = Ev::Over;
        (*it)->dispatch(e);
    }
}

void Stage::pointerMove(double x, double y) {
    px_ = x, py_ = y;
    if (root_) {
        // The root hears each move whatever lies under the pointer, even outside a modal layer.
        Event e{Ev::MouseMove, root_.get(), nullptr, x, y, 0};
        root_->dispatch(e);
    }
    hover(hitTest(x, y));
    markDirty();
}

void Stage::pointerDown() {
    DisplayObject* t = hitTest(px_, py_);
    // Hover is brought up to date first, so a press without a move before it still sends Over
    // ahead of Down.
    hover(t);
    pressed_ = t ? t->weak_from_this() : std::weak_ptr<DisplayObject>{};
    auto* field = dynamic_cast<TextField*>(t);
    // Pressing anything but an input field takes the focus away.
    setFocus(field && field->input ? field : nullptr);
    bubble(Ev::Down, t);
}

void Stage::pointerUp() {
    DisplayObject* t = hitTest(px_, py_);
    auto pressed = pressed_.lock();
    pressed_.reset();
    // An Up handler may remove the target, which is still needed to find the click.
    auto keep = t ? t->shared_from_this() : nullptr;
    bubble(Ev::Up, t);
    if (!pressed || !t) return;
    // The click goes to the deepest object under both the press and the release.
    auto down = chain(pressed.get());
    for (DisplayObject* o : chain(t)) {
        if (std::find(down.begin(), down.end(), o) != down.end()) {
            // Pressing one label of a button and releasing on another clicks the button. If the
            // two share only the root, there is no click.
            if (o != root_.get() || o == t) bubble(Ev::Click, o);
            break;
        }
    }
}

void Stage::keyUp(int code) {
    Event e{Ev::KeyUp, keys_.get(), nullptr, px_, py_, code};
    keys_->dispatch(e);
}

void Stage::wheel(int notches) {
    if (!root_ || notches == 0) return;
    DisplayObject* target = hitTest(px_, py_);
    if (!target) target = root_.get();
    std::vector<std::weak_ptr<DisplayObject>> path;
    for (DisplayObject* o : chain(target)) path.push_back(o->weak_from_this());
    Event e{Ev::Wheel, target, nullptr, px_, py_, 0, notches};
    // Unlike bubble, this skips a destroyed object and goes on to its parents.
    for (auto& w : path)
        if (auto o = w.lock()) o->dispatch(e);
}

void Stage::setFocus(TextField* f) {
    TextField* old = focus();
    if (old == f) return;
    if (old) old->composition.clear();
    focus_ = f ? std::static_pointer_cast<TextField>(f->shared_from_this()) : std::weak_ptr<TextField>{};
    // Called after focus_ has changed, so the callback sees the new focus; null means no field has
    // it.
    if (onFocusChange) onFocusChange(f);
    markDirty();
}

void Stage::textInput(const std::string& s) {
    TextField* f = focus();
    if (!f || !f->visibleOnStage()) return;
    if (DisplayObject* modal = modalLayer ? modalLayer() : nullptr; modal && !modal->contains(f)) return;
    // The text now arriving replaces what was being composed, so the unfinished part goes before
    // it is typed.
    f->composition.clear();
    f->type(s);
    Event e{Ev::TextInput, f, nullptr, px_, py_, 0};
    f->dispatch(e);
}

void Stage::setComposition(const std::string& s) {
    if (TextField* f = focus()) {
        f->composition = utf8::sanitize(s);
        markDirty();
    }
}

namespace {
// The area an object takes the pointer in, in its own coordinates: its hit area, its picture or
// text box, or else the union of its visible children's areas.
bool ownArea(const DisplayObject& o, double& x0, double& y0, double& x1, double& y1) {
    if (o.hitW > 0 && o.hitH > 0) {
        x0 = o.hitX, y0 = o.hitY, x1 = o.hitX + o.hitW, y1 = o.hitY + o.hitH;
        return true;
    }
    if (auto* c = dynamic_cast<const Clip*>(&o); c && !c->picture().empty()) {
        auto sz = pictures::size(c->picture());
        x0 = c->picX, y0 = c->picY, x1 = c->picX + sz.w, y1 = c->picY + sz.h;
        return sz.w > 0;
    }
    if (auto* t = dynamic_cast<const TextField*>(&o)) {
        x0 = 0, y0 = 0, x1 = t->w, y1 = t->h;
        return true;
    }
    bool any = false;
    for (auto& ch : o.children()) {
        if (!ch->visible) continue;
        double a, b, c, d;
        if (!ownArea(*ch, a, b, c, d)) continue;
        // Child corners into this object's space (rotation ignored: a bounding box is enough).
        double ax = ch->x + a * ch->scaleX, bx = ch->x + c * ch->scaleX;
        double ay = ch->y + b * ch->scaleY, by = ch->y + d * ch->scaleY;
        // A negative scale swaps the edges: a child at x 100 with scaleX -1 and an area from 0 to
        // 20 gives 100 and 80, put back in order as 80 to 100.
        if (ax > bx) std::swap(ax, bx);
        if (ay > by) std::swap(ay, by);
        if (!any) x0 = ax, y0 = ay, x1 = bx, y1 = by;
        else x0 = std::min(x0, ax), y0 = std::min(y0, ay), x1 = std::max(x1, bx), y1 = std::max(y1, by);
        any = true;
    }
    return any;
}
}  // namespace

bool Stage::clickPoint(const DisplayObject& o, double& cx, double& cy) const {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // If no area is found the corners stay 0, and the object's own origin is tried.
    ownArea(o, x0, y0, x1, y1);
    cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    o.localToGlobal(cx, cy);
    DisplayObject* hit = hitTest(cx, cy);
    // False when something else covers the middle or a modal layer shuts it off; cx and cy are set
    // even then.
    return hit && o.contains(hit);
}

bool Stage::clickObject(DisplayObject& o) {
    double cx = 0, cy = 0;
    if (!clickPoint(o, cx, cy)) return false;
    // Goes the way of real input, so hover, focus and button states change as they would under a
    // user's pointer.
    pointerMove(cx, cy);
    bool took = true;
    pointerDown();
    pointerUp();
    return took;
}

}  // namespace eng
