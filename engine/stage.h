#pragma once
// The stage: the top of the display tree, the clock, the animations, the timeline's frame ticks,
// timers, the random source, and the way in for pointer and keyboard input. The SDL layer and the
// tests drive it the same way: feed input, advance time, read the tree.
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "display.h"
#include "scheduler.h"
#include "tween.h"

namespace eng {

class AudioOut;

// A timer calls back every `delay` ms, `repeat` times (0: until stopped).
class Timer : public std::enable_shared_from_this<Timer> {
public:
    void start();
    void stop();
    bool running() const { return running_; }
    int count() const { return count_; }
    double delay;
    int repeat;
    std::function<void(Timer&)> onTick;

private:
    friend class Stage;
    Timer(class Stage& s, double d, int r, std::weak_ptr<void> owner) : delay(d), repeat(r), stage_(s), owner_(std::move(owner)) {}
    void schedule();
    Stage& stage_;
    std::weak_ptr<void> owner_;
    bool hasOwner_ = false;
    bool running_ = false;
    int count_ = 0;
    Scheduler::Handle entry_;  // the next tick
};

class Stage {
public:
    Stage(double width, double height, double fps = 30);
    ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;
    // Marks that something on the stage changed, so the next frame must be drawn. Objects reach
    // their stage through the top of their tree (DisplayObject::stage).
    void markDirty() { dirty_ = true; }
    // A reference to this stage that knows when it is gone, for what may outlive it (a panel that
    // unhooks its key handler as it goes). It expires once the stage's tree has been let go.
    std::weak_ptr<Stage> ref() const { return self_; }

    const double width, height, fps;

    Scheduler& clock() { return clock_; }
    Tweens& tweens() { return tweens_; }
    double now() const { return clock_.now(); }

    void setRoot(std::shared_ptr<DisplayObject> root);
    DisplayObject* root() const { return root_.get(); }
    // Stage-wide key release handlers live here.
    DisplayObject& keys() { return *keys_; }

    // Timers. The stage keeps a running timer alive; one with an owner stops when the owner is gone.
    std::shared_ptr<Timer> timer(double delayMs, int repeat, std::function<void(Timer&)> onTick);
    std::shared_ptr<Timer> timer(double delayMs, int repeat, std::function<void(Timer&)> onTick, std::weak_ptr<void> owner);
    // A one-shot call after delayMs; with an owner, dropped if the owner is gone by then.
    void after(double delayMs, std::function<void()> fn);
    void after(double delayMs, std::function<void()> fn, std::weak_ptr<void> owner);

    // Uniform draws in [0, 1).
    double random();
    void seed(uint64_t s) { rng_.seed(s); }

    // Time. Runs every due timer, tween and frame tick up to now + ms.
    void advance(double ms);
    void advanceTo(double t);
    // When something must happen next without input: the next due call, or negative for never.
    double nextWake() const;
    // True while anything on show moves by itself (a tween runs, or a clip plays towards a frame
    // that looks different, on an object that is in the tree and visible): draw every frame then.
    // Motion of hidden or detached objects (an arrow bobbing on a parked panel) needs no drawing,
    // nor does a clip playing through frames that hold one picture: its ticks still wake the game.
    bool animating() const;
    bool shows(const DisplayObject& o) const;
    bool takeDirty();

    // Input, in stage coordinates.
    void pointerMove(double x, double y);
    void pointerDown();
    void pointerUp();
    void keyUp(int code);
    // The mouse wheel turned by some notches (up positive): to the object under the pointer and up
    // its parent chain, or to the root when nothing there takes the pointer.
    void wheel(int notches);
    void textInput(const std::string& s);
    void setComposition(const std::string& s);
    double pointerX() const { return px_; }
    double pointerY() const { return py_; }
    // The topmost object under a stage point that takes the pointer: nothing outside the stage,
    // and nothing outside the modal layer while one is up.
    DisplayObject* hitTest(double x, double y) const;
    // The object that alone takes the pointer and typing while it is up (a question waiting for
    // its answer, a panel the story waits behind); nullptr when none is. Set by the game.
    std::function<DisplayObject*()> modalLayer;
    // Moves the pointer to the middle of an object and presses and releases it there, as a player
    // would. When that point is outside the stage, or something else takes the pointer there, a
    // player could not click the object: nothing is pressed and the result is false.
    bool clickObject(DisplayObject& o);
    // Where clickObject would press (stage coordinates), and whether a player could click it there.
    bool clickPoint(const DisplayObject& o, double& x, double& y) const;
    TextField* focus() const { return focus_.lock().get(); }
    void setFocus(TextField* f);
    // Called when input focus moves between text fields (the SDL layer turns text input on/off).
    std::function<void(TextField*)> onFocusChange;
    // The game tells which picture it will show soon, so that a window can make it ready while
    // the player reads; headless, nothing happens.
    std::function<void(const std::string&)> onPrefetch;
    void prefetch(const std::string& pictureKey) {
        if (onPrefetch && !pictureKey.empty()) onPrefetch(pictureKey);
    }
    // How many pictures asked for are not ready yet (0 headless).
    std::function<int()> prefetchBacklog;
    int prefetchPending() const { return prefetchBacklog ? prefetchBacklog() : 0; }

    void watchPlaying(std::shared_ptr<Clip> c);

    AudioOut* audio = nullptr;

    // Application exit: the game asks, the platform layer ends the program after this step.
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

private:
    friend class Timer;
    void frameTick();
    void ensureTicking();
    DisplayObject* hitIn(DisplayObject& o, double x, double y) const;
    void hover(DisplayObject* target);
    static std::vector<DisplayObject*> chain(DisplayObject* o);
    void bubble(Ev type, DisplayObject* target);

    Scheduler clock_;
    Tweens tweens_;
    std::shared_ptr<DisplayObject> root_;
    std::shared_ptr<DisplayObject> keys_;
    std::vector<std::shared_ptr<Timer>> timers_;
    std::vector<std::weak_ptr<Clip>> playing_;
    bool ticking_ = false;
    double nextTick_ = 0;
    std::mt19937_64 rng_{20261223};
    double px_ = -1, py_ = -1;
    std::vector<std::weak_ptr<DisplayObject>> hovered_;
    std::weak_ptr<DisplayObject> pressed_;
    std::weak_ptr<TextField> focus_;
    bool dirty_ = true;
    bool quitRequested_ = false;
    std::shared_ptr<Stage> self_;  // owns nothing: what ref() hands out weak
};

}  // namespace eng
