// Who owns what is laid over a screen. Every overlay registers itself where it is made (see
// overlays.h); entering a screen it does not belong to closes it at once, handlers and motion
// included. The modal ones make the story wait, and those that take the pointer do so alone while
// they are up. A restore closes the modal ones that are open and cuts the sequences of the moment
// it replaces.
#include "shell/overlays.h"

#include <algorithm>

#include "common/story_data.h"
#include "shell/main_stage.h"
#include "shell/trace.h"

namespace game {

using namespace eng;

// ---------------------------------------------------------------- the list

void OverlayList::add(Overlay o) {
    for (auto& known : list_)
        if (known.name == o.name) {
            known = std::move(o);
            return;
        }
    list_.push_back(std::move(o));
}

void OverlayList::opened(const std::string& name) {
    stack_.erase(std::remove(stack_.begin(), stack_.end(), name), stack_.end());
    stack_.push_back(name);
}

const Overlay* OverlayList::find(const std::string& name) const {
    for (auto& o : list_)
        if (o.name == name) return &o;
    return nullptr;
}

std::string OverlayList::top() const {
    for (auto it = stack_.rbegin(); it != stack_.rend(); ++it)
        if (const Overlay* o = find(*it); o && o->modal == Modal::TakesPointer && o->open()) return *it;
    return "";
}

// ---------------------------------------------------------------- the root's use of it

void MainStage::overlayOpened(const std::string& name) {
    overlays.opened(name);
    // What alone takes the pointer is drawn on top as well (only the cursor goes above it), so the
    // window shows the very object the hit test lets the pointer reach: a question asked over the
    // settings box is drawn over it and answered there.
    if (auto* o = child(name)) {
        addChild(o->shared_from_this());
        raiseCursor();
    }
}

// The closing walks go by index: a close may register an overlay anew.
void MainStage::closeOverlaysFor(const std::string& screen) {
    for (size_t k = 0; k < overlays.all().size(); ++k) {
        const Overlay o = overlays.all()[k];
        bool belongs = o.screens.empty() ? screen == confirmScreen
                                         : std::find(o.screens.begin(), o.screens.end(), screen) != o.screens.end();
        if (belongs) continue;
        if (o.open()) note("overlay_closed", "\"name\":" + Trace::quote(o.name) + ",\"screen\":" + Trace::quote(screen));
        o.close();
    }
}

void MainStage::closeModalOverlays() {
    for (size_t k = 0; k < overlays.all().size(); ++k)
        if (const Overlay o = overlays.all()[k]; o.modal != Modal::No && o.open()) {
            note("overlay_closed", "\"name\":" + Trace::quote(o.name));
            o.close();
        }
}

bool MainStage::storyWaits() const {
    for (auto& o : overlays.all())
        if (o.modal != Modal::No && o.open()) return true;
    return false;
}

bool MainStage::overlayOpen() const {
    for (auto& o : overlays.all())
        if (o.open()) return true;
    return false;
}

DisplayObject* MainStage::modalLayer() const {
    std::string top = overlays.top();
    return top.empty() ? nullptr : obj(top);
}

bool MainStage::cancelSequences() {
    bool cardCut = chapterSeq.running();
    moment.cutAll();
    return cardCut;
}

void MainStage::resetChapterCard() {
    // The card and the black-out stop where they are: the card goes back to its first frame (and
    // hides), the background shows again.
    if (auto* card = clip("gd_mc")) {
        stage.tweens().killAll(*card);
        card->gotoAndStop(1);
        card->alpha = 1;
    }
    if (auto* bg = obj("bg_mc")) bg->visible = true;
}

void MainStage::stopShakes() {
    for (auto& s : shakes) s->run.cut();
    shakes.clear();
}

bool MainStage::resumable(int chapter, int storedLine) const {
    // The restore shows the line after the stored one: it must be a line of the chapter's table.
    size_t lines = chapter == 1 ? story.a01.size() : chapter == 2 ? story.a02.size() : 0;
    return storedLine >= -1 && storedLine + 1 < static_cast<int>(lines);
}

}  // namespace game
