/*
 * Keeps the tree of display objects, runs their event handlers, converts points between coordinate
 * spaces and moves clips along their frames. Parents own children through shared pointers, while
 * parent_ is a raw back link that insertion, removal and destruction must keep in step. The stage
 * is found by climbing to the top object, so it is looked up at each use and may be null. Goto
 * calls, ticks and the Frame property all end in Clip::arrive, which sets the frame first, then
 * calls frameChanged, then runs the frame's action.
 */
#include "display.h"

#include <algorithm>
#include <cmath>

#include "stage.h"
#include "utf8.h"

namespace eng {

DisplayObject::DisplayObject(std::string n) : name(std::move(n)) {}

DisplayObject::~DisplayObject() {
    // A child can outlive its parent when someone else holds a shared pointer to it, so its back
    // link must be cleared here or it would dangle.
    for (auto& c : children_) c->parent_ = nullptr;
}

void DisplayObject::insertChild(std::shared_ptr<DisplayObject> c, size_t index) {
    if (!c || c.get() == this) return;
    if (c->parent_ == this) {
        auto it = std::find(children_.begin(), children_.end(), c);
        size_t old = it - children_.begin();
        children_.erase(it);
        // The index refers to the list before the erase. With a, b, c, moving a to index 3 leaves
        // two entries, and the index drops to 2, which is still the end.
        if (index > old) --index;
    } else if (c->parent_) {
        c->parent_->removeChild(c.get());
    }
    index = std::min(index, children_.size());
    c->parent_ = this;
    // Taken before the move below empties c; the list then keeps the object alive.
    DisplayObject* added = c.get();
    children_.insert(children_.begin() + index, std::move(c));
    if (Stage* s = stage()) {
        s->markDirty();
        // Moving a child within the same parent also gets here, so joinedStage can run more than
        // once for an object that never left the stage.
        added->joined(*s);
    }
    childrenChanged();
}

void DisplayObject::raiseToTop(DisplayObject* c) {
    if (!c || c->parent_ != this) return;
    insertChild(c->shared_from_this(), children_.size());
}

std::shared_ptr<DisplayObject> DisplayObject::removeChild(DisplayObject* c) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](auto& p) { return p.get() == c; });
    if (it == children_.end()) return nullptr;
    // This copy keeps the child alive past the erase, so its back link can be cleared and the
    // caller can take it over.
    auto kept = *it;
    children_.erase(it);
    kept->parent_ = nullptr;
    if (Stage* s = stage()) s->markDirty();
    childrenChanged();
    return kept;
}

void DisplayObject::removeFromParent() {
    // The returned pointer is dropped here, so if the parent held the last reference, this object
    // is destroyed before the call returns.
    if (parent_) parent_->removeChild(this);
}

bool DisplayObject::contains(const DisplayObject* c) const {
    for (; c; c = c->parent_)
        if (c == this) return true;
    return false;
}

size_t DisplayObject::indexOf(const DisplayObject* c) const {
    for (size_t k = 0; k < children_.size(); ++k)
        if (children_[k].get() == c) return k;
    // The child count stands for "not found"; it is one past the last valid index.
    return children_.size();
}

DisplayObject* DisplayObject::child(std::string_view n) const {
    for (auto& c : children_)
        if (c->name == n) return c.get();
    return nullptr;
}

DisplayObject* DisplayObject::find(std::string_view path) const {
    const DisplayObject* at = this;
    while (at && !path.empty()) {
        size_t dot = path.find('.');
        // Takes one name per round: "a.b" looks up a, then b within it. An empty path gives this
        // object itself, and a missing name ends the loop with null. Among siblings of the same
        // name, the lowest in drawing order wins.
        at = at->child(path.substr(0, dot));
        path = dot == std::string_view::npos ? std::string_view{} : path.substr(dot + 1);
    }
    return const_cast<DisplayObject*>(at);
}

std::string DisplayObject::path() const {
    std::string p = name;
    // The top's own name is left out: for b inside a inside the root the result is "a.b". Only an
    // object without a parent reports its own name alone.
    for (const DisplayObject* a = parent_; a && a->parent_; a = a->parent_) p = a->name + "." + p;
    return p;
}

Stage* DisplayObject::stage() const {
    const DisplayObject* a = this;
    while (a->parent_) a = a->parent_;
    return a->stage_;
}

void DisplayObject::joined(Stage& s) {
    joinedStage(s);
    // A copy: what a clip does on joining may change the list.
    auto kids = children_;
    for (auto& c : kids) c->joined(s);
}

DisplayObject* DisplayObject::top() {
    DisplayObject* a = this;
    while (a->parent_) a = a->parent_;
    return a;
}

void DisplayObject::on(Ev type, const std::string& key, Handler h) {
    auto& list = handlers_[type];
    for (auto& s : list)
        if (s.key == key) return;
    // Ids are not reused within an object, so a handler detached and attached again during a
    // dispatch gets a new id and waits for the next event.
    list.push_back({key, std::move(h), ++nextId_});
}

void DisplayObject::off(Ev type, const std::string& key) {
    auto it = handlers_.find(type);
    if (it == handlers_.end()) return;
    auto& list = it->second;
    list.erase(std::remove_if(list.begin(), list.end(), [&](auto& s) { return s.key == key; }), list.end());
}

bool DisplayObject::has(Ev type, const std::string& key) const {
    auto it = handlers_.find(type);
    if (it == handlers_.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(), [&](auto& s) { return s.key == key; });
}

bool DisplayObject::hasAny(Ev type) const {
    auto it = handlers_.find(type);
    // Detaching the last handler leaves an empty list behind, so finding the entry is not enough.
    return it != handlers_.end() && !it->second.empty();
}

void DisplayObject::offAll() { handlers_.clear(); }

void DisplayObject::dispatch(Event e) {
    auto it = handlers_.find(e.type);
    if (it == handlers_.end() || it->second.empty()) return;
    // Handlers may attach, detach or release objects while we run; work from a snapshot of ids
    // and keep ourselves alive.
    std::vector<uint64_t> ids;
    for (auto& s : it->second) ids.push_back(s.id);
    auto keep = weak_from_this().lock();
    e.current = this;
    for (uint64_t id : ids) {
        // Looked up anew for each id, because the previous handler may have changed the list or
        // cleared the whole map.
        auto& list = handlers_[e.type];
        auto s = std::find_if(list.begin(), list.end(), [&](auto& h) { return h.id == id; });
        if (s == list.end()) continue;
        Handler fn = s->fn;  // a copy: the handler may detach itself
        // Marked before the call, since the handler may take this object off the stage, and
        // stage() would then be null.
        if (Stage* s = stage()) s->markDirty();
        fn(e);
    }
}

double DisplayObject::prop(Prop p) const {
    switch (p) {
        case Prop::X: return x;
        case Prop::Y: return y;
        case Prop::ScaleX: return scaleX;
        case Prop::ScaleY: return scaleY;
        case Prop::Rotation: return rotation;
        case Prop::Alpha: return alpha;
        default: return 0;
    }
}

void DisplayObject::setProp(Prop p, double v) {
    switch (p) {
        case Prop::X: x = v; break;
        case Prop::Y: y = v; break;
        case Prop::ScaleX: scaleX = v; break;
        case Prop::ScaleY: scaleY = v; break;
        case Prop::Rotation: rotation = v; break;
        case Prop::Alpha: alpha = v; break;
        default: break;
    }
}

void DisplayObject::localToGlobal(double& px, double& py) const {
    // Each level applies scale, then rotation, then position, up to and including the top. With
    // scaleX 2, rotation 90 and position (5, 0), the point (10, 0) becomes (20, 0), then (0, 20),
    // then (5, 20).
    for (const DisplayObject* a = this; a; a = a->parent_) {
        double sx = px * a->scaleX, sy = py * a->scaleY;
        double r = a->rotation * M_PI / 180.0;
        double c = std::cos(r), s = std::sin(r);
        px = a->x + sx * c - sy * s;
        py = a->y + sx * s + sy * c;
    }
}

void DisplayObject::globalToLocal(double& px, double& py) const {
    std::vector<const DisplayObject*> chain;
    for (const DisplayObject* a = this; a; a = a->parent_) chain.push_back(a);
    // Undoes localToGlobal, so it runs from the top down and reverses the steps within each level:
    // position, rotation, scale. An axis scaled to 0 cannot be inverted and yields 0 instead of a
    // division by zero.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const DisplayObject* a = *it;
        double dx = px - a->x, dy = py - a->y;
        double r = -a->rotation * M_PI / 180.0;
        double c = std::cos(r), s = std::sin(r);
        double rx = dx * c - dy * s, ry = dx * s + dy * c;
        px = a->scaleX != 0 ? rx / a->scaleX : 0;
        py = a->scaleY != 0 ? ry / a->scaleY : 0;
    }
}

bool DisplayObject::visibleOnStage() const {
    for (const DisplayObject* a = this; a; a = a->parent_)
        if (!a->visible) return false;
    return true;
}

// ---------------------------------------------------------------- Clip

Clip::Clip(std::string n, int frames) : DisplayObject(std::move(n)), total_(std::max(1, frames)) {}

void Clip::setTotalFrames(int n) {
    total_ = std::max(1, n);
    // Shortening the clip moves it without an arrival: neither frameChanged nor the new frame's
    // action runs.
    if (frame_ > total_) frame_ = total_;
}

std::string Clip::currentLabel() const {
    auto it = labels_.find(frame_);
    return it == labels_.end() ? std::string{} : it->second;
}

void Clip::setLabel(int frame, const std::string& label) {
    labels_[frame] = label;
    if (frame > total_) total_ = frame;
}

int Clip::frameOf(const std::string& label) const {
    // The map is ordered by frame, so a label used on several frames finds the lowest.
    for (auto& [f, l] : labels_)
        if (l == label) return f;
    return 0;
}

void Clip::setAction(int frame, std::function<void()> action) { actions_[frame] = std::move(action); }

void Clip::setPicture(int frame, const std::string& key) {
    pictures_[frame] = key;
    if (frame > total_) total_ = frame;
}

const std::string& Clip::picture() const { return pictureAt(frame_); }

const std::string& Clip::pictureAt(int frame) const {
    static const std::string none;
    auto it = pictures_.find(frame);
    return it == pictures_.end() ? none : it->second;
}

void Clip::frameChanged(int, int) { plainFrameRan_ = true; }

void Clip::arrive(int frame) {
    frame = std::clamp(frame, 1, total_);
    if (frame == frame_) return;
    int from = frame_;
    // Uses what the previous arrival learnt about posesFrames_, which is updated only further
    // down.
    bool shownChanges = looksChanged(from, frame);
    frame_ = frame;
    if (Stage* s = stage(); s && shownChanges) s->markDirty();
    // frameChanged or the action may release this clip, and members are still used after them.
    auto keep = weak_from_this().lock();
    // Only the plain frameChanged sets this flag. An override that does not call it leaves the
    // flag false, and the clip then counts as posing itself at every frame.
    plainFrameRan_ = false;
    frameChanged(from, frame);
    posesFrames_ = !plainFrameRan_;
    enterCurrentFrame();
}

bool Clip::looksChanged(int from, int to) const {
    return posesFrames_ || pictureAt(from) != pictureAt(to) || actions_.count(to);
}

bool Clip::nextTickShowsChange() const {
    int next = frame_ >= total_ ? 1 : frame_ + 1;
    // A clip with one frame wraps onto itself, where arrive does nothing, so it never asks for
    // drawing.
    return next != frame_ && looksChanged(frame_, next);
}

void Clip::enterCurrentFrame() {
    auto it = actions_.find(frame_);
    if (it == actions_.end()) return;
    // A copy, because the action may replace its own entry through setAction while it runs.
    auto action = it->second;
    action();
}

void Clip::gotoAndStop(int frame) {
    // Stopping comes before arriving so that a play() in the frame's action has the last word;
    // gotoAndPlay keeps the same order for a stop().
    stop();
    arrive(frame);
}

void Clip::gotoAndStop(const std::string& label) {
    int f = frameOf(label);
    stop();
    if (f) arrive(f);
}

void Clip::gotoAndPlay(int frame) {
    play();
    arrive(frame);
}

void Clip::gotoAndPlay(const std::string& label) {
    int f = frameOf(label);
    // An unknown label still starts the clip, from the frame it is on.
    play();
    if (f) arrive(f);
}

void Clip::stop() { playing_ = false; }

void Clip::play() {
    if (playing_) return;
    playing_ = true;
    // Off the stage only the flag is set, and joinedStage registers the clip later. On a stage the
    // clip must be owned by a shared pointer, or shared_from_this throws.
    if (Stage* s = stage()) s->watchPlaying(std::static_pointer_cast<Clip>(shared_from_this()));
}

void Clip::joinedStage(Stage& s) {
    if (playing_) s.watchPlaying(std::static_pointer_cast<Clip>(shared_from_this()));
}

void Clip::tick() {
    if (!playing_) return;
    arrive(frame_ >= total_ ? 1 : frame_ + 1);
}

double Clip::prop(Prop p) const { return p == Prop::Frame ? frame_ : DisplayObject::prop(p); }

void Clip::setProp(Prop p, double v) {
    if (p == Prop::Frame) {
        stop();
        // An animated value is rounded to the nearest frame, so 2.4 gives 2 and 2.5 gives 3;
        // arrive clamps it to the clip's range.
        arrive(static_cast<int>(std::lround(v)));
    } else {
        DisplayObject::setProp(p, v);
    }
}

// ---------------------------------------------------------------- Shape, TextField, Button

Shape::Shape(std::string n, double w_, double h_, uint32_t c, double r)
    : DisplayObject(std::move(n)), w(w_), h(h_), radius(r), rgba(c) {
    mouseEnabled = false;
}

TextField::TextField(std::string n, double w_, double h_, int sz, uint32_t c)
    : DisplayObject(std::move(n)), size(sz), rgba(c), w(w_), h(h_) {
    mouseEnabled = false;
}

void TextField::type(const std::string& s) {
    std::string next = text + utf8::sanitize(s);
    // The limit applies to the whole text, not just the addition, so text already over it is
    // shortened too.
    text = maxChars > 0 ? utf8::prefixUtf16(next, maxChars) : next;
    if (Stage* s = stage()) s->markDirty();
}

Button::Button(std::string n, double w_, double h_, std::string up, std::string over, std::string down)
    : DisplayObject(std::move(n)), upPic(std::move(up)), overPic(std::move(over)), downPic(std::move(down)), w(w_), h(h_) {
    // The hit area is copied from the size once; changing w or h later does not move it.
    setHitArea(0, 0, w, h);
}

const std::string& Button::picture() const {
    if (state == State::Down && !downPic.empty()) return downPic;
    // Also reached when the button is down without a down picture: it falls back to the over
    // picture, then to the up picture.
    if (state != State::Up && !overPic.empty()) return overPic;
    return upPic;
}

}  // namespace eng
