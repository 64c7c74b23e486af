#pragma once
// What is laid over a screen, each overlay told once where it is made: the screens it may stay
// open on, whether the story waits behind it, and how it closes. Screen changes and loads walk
// this list; nothing else keeps one.
//
// The overlays that take the pointer for themselves form a stack in the order they opened: the
// topmost that is still open is the stage's modal layer.
#include <functional>
#include <string>
#include <vector>

namespace game {

enum class Modal {
    No,            // the story goes on behind it
    StoryWaits,    // the story waits; the rest of the screen stays in use
    TakesPointer,  // the story waits, and only it takes the pointer and typing while it is up
};

struct Overlay {
    std::string name;  // its instance name on the root
    // The screens it may stay open on; empty: only the screen that opened it.
    std::vector<std::string> screens;
    Modal modal = Modal::No;
    std::function<bool()> open;
    std::function<void()> close;  // at once: hidden, parked, handlers detached, motion stopped
};

class OverlayList {
public:
    // Registers an overlay; one of the same name (made at an earlier visit) is replaced in place.
    void add(Overlay o);
    // An overlay that takes the pointer has opened: it goes on top of the modal stack.
    void opened(const std::string& name);
    // The overlays in the order they were first registered.
    const std::vector<Overlay>& all() const { return list_; }
    // The name of the open overlay on top of the modal stack, "" when none is.
    std::string top() const;

private:
    const Overlay* find(const std::string& name) const;
    std::vector<Overlay> list_;
    std::vector<std::string> stack_;
};

}  // namespace game
