// The backlog panel hg_mc: reads back what the story has shown, newest at the bottom. The wheel
// turned up on the play screen opens it when nothing else is open over the story; the wheel scrolls
// it one entry a notch, and turned down past the newest entry it closes, as do a click outside its
// plate and its close button. The story waits while it is open. Entries that came with a voice cue
// have a speaker button that plays the cue again on the voice channel.
#include <algorithm>
#include <cmath>

#include "shell/main_stage.h"
#include "shell/screen_objects.h"
#include "shell/text_width.h"
#include "shell/trace.h"

namespace game {

using namespace eng;

namespace {

constexpr uint32_t kCream = 0xFFF6E8FF, kPeach = 0xFFD9B8FF, kSky = 0x9FD3FFFF;
// The plate, and the part of it the entries take.
constexpr double kPlateX = 95, kPlateY = 40;
constexpr double kTop = 140, kBottom = 830;
constexpr double kTextX = 145, kTextW = 760;
constexpr double kVoiceX = kTextX + kTextW + 16;
constexpr double kTrackX = 1007, kThumbH = 64;
constexpr int kNameSize = 22, kTextSize = 28;
constexpr double kLineSpacing = 1.25, kNameH = 32, kGap = 18;

int wrappedLines(const std::string& text) {
    // A little room at the end of each line for where the layout breaks it.
    return std::max(1, static_cast<int>(std::ceil(textWidthBound(text, kTextSize) / (kTextW - kTextSize))));
}

double entryHeight(const BacklogEntry& e) {
    double body = (e.speaker.empty() ? 0 : kNameH) + wrappedLines(e.text) * kTextSize * kLineSpacing;
    return std::max(body, e.voice.empty() ? 0.0 : 44.0) + kGap;
}

std::string entriesJson(const std::deque<BacklogEntry>& entries) {
    std::string o = "[";
    for (size_t k = 0; k < entries.size(); ++k) {
        auto& e = entries[k];
        o += (k ? ",{" : "{") + std::string("\"speaker\":") + Trace::quote(e.speaker) + ",\"text\":" + Trace::quote(e.text);
        if (e.answer) o += ",\"answer\":true";
        if (!e.voice.empty()) o += ",\"voice\":" + Trace::quote(e.voice);
        o += "}";
    }
    return o + "]";
}

class BacklogPanel : public Clip {
public:
    explicit BacklogPanel(MainStage& root) : Clip("hg_mc", 1), fj(&root) {
        auto veil = addChild(pictureClip("hg_veil", "ui/hg_veil"));
        veil->on(Ev::Click, "关闭回顾", [this](const Event&) { fj->closeBacklog("outside"); });
        addChild(pictureClip("hg_plate", "ui/hg_panel", kPlateX, kPlateY));  // takes clicks: they do not close
        auto title = addChild(textField("bt_txt", kPlateX + 40, kPlateY + 22, 200, 40, 30, kCream));
        title->text = "回顾";
        title->mouseEnabled = false;
        auto hint = addChild(textField("ts_txt", kPlateX + 160, kPlateY + 32, 600, 28, 18, kPeach));
        hint->text = "滚轮向上翻看，向下翻过最后一句即可返回";
        hint->mouseEnabled = false;
        auto close = addChild(button("qx_btn", "ui/btn_close", kPlateX + 960 - 72, kPlateY + 18, 48, 48));
        close->on(Ev::Click, "关闭回顾", [this](const Event&) { fj->closeBacklog("button"); });
        addChild(pictureClip("gd_track", "ui/hg_track", kTrackX, kTop))->mouseEnabled = false;
        addChild(pictureClip("gd_thumb", "ui/hg_thumb", kTrackX, kTop))->mouseEnabled = false;
        list_ = addChild(std::make_shared<Clip>("tm_list", 1));  // the entries, oldest first
        visible = false;
    }

    // Shows the record, scrolled to its end.
    void open(const std::deque<BacklogEntry>& entries) {
        clearList();
        for (size_t k = 0; k < entries.size(); ++k) list_->addChild(makeEntry(entries[k], k));
        heights_.clear();
        for (auto& e : entries) heights_.push_back(entryHeight(e));
        last_ = static_cast<int>(entries.size()) - 1;
        layout();
        visible = true;
    }

    void clearList() {
        while (!list_->children().empty()) list_->removeChild(list_->children().back().get());
        heights_.clear();
        first_ = last_ = -1;
    }

    // One notch at a time: up shows an older entry while there is one, down a newer one, and down
    // from the newest closes the backlog.
    void scroll(int notches) {
        for (; notches > 0 && first_ > 0; --notches) {
            --last_;
            layout();
        }
        for (; notches < 0; ++notches) {
            if (last_ + 1 >= static_cast<int>(heights_.size())) {
                fj->closeBacklog("wheel");
                return;
            }
            ++last_;
            layout();
        }
    }

    // The cue a speaker button played, stopped again when the backlog closes.
    std::string replaying;

private:
    std::shared_ptr<Clip> makeEntry(const BacklogEntry& e, size_t k) {
        auto c = std::make_shared<Clip>("tm" + std::to_string(k) + "_mc", 1);
        c->x = kTextX;
        double y = 0;
        if (!e.speaker.empty()) {
            auto name = c->addChild(textField("mz_txt", 0, 0, kTextW, kNameH, kNameSize, e.answer ? kSky : kPeach));
            name->text = e.speaker;
            name->mouseEnabled = false;
            y = kNameH;
        }
        double h = wrappedLines(e.text) * kTextSize * kLineSpacing;
        auto text = c->addChild(textField("wb_txt", 0, y, kTextW, h + 4, kTextSize, e.answer ? kSky : kCream));
        text->text = e.text;
        text->lineSpacing = kLineSpacing;
        text->mouseEnabled = false;
        auto rule = c->addChild(pictureClip("fg_mc", "ui/hg_rule", 0, entryHeight(e) - kGap / 2));
        rule->mouseEnabled = false;
        if (!e.voice.empty()) {
            auto b = c->addChild(button("yy_btn", "ui/hg_voice_btn", kVoiceX - kTextX, 0, 44, 44));
            b->on(Ev::Click, "重播配音", [this, cue = e.voice](const Event&) { replay(cue); });
        }
        return c;
    }

    // Lays the entries out upwards from the bottom, ending with entry last_, as many as fit.
    void layout() {
        auto& kids = list_->children();
        for (auto& c : kids) c->visible = false;
        double y = kBottom;
        first_ = last_;
        for (int k = last_; k >= 0; --k) {
            if (y - heights_[k] < kTop && k != last_) break;
            y -= heights_[k];
            kids[k]->y = y;
            kids[k]->visible = true;
            first_ = k;
        }
        placeThumb();
        if (Stage* stage = list_->stage()) stage->markDirty();
    }

    // The bar shows only when there is more than one page; its thumb runs from the oldest entry's
    // page at the top to the newest one's at the bottom.
    void placeThumb() {
        int n = static_cast<int>(heights_.size());
        int lastOfFirstPage = 0;  // the last entry shown when the oldest one is at the top
        for (double y = kTop; lastOfFirstPage < n && y + heights_[lastOfFirstPage] <= kBottom; ++lastOfFirstPage)
            y += heights_[lastOfFirstPage];
        lastOfFirstPage = std::max(0, lastOfFirstPage - 1);
        bool bar = n - 1 > lastOfFirstPage;
        auto* track = child("gd_track");
        auto* thumb = child("gd_thumb");
        track->visible = thumb->visible = bar;
        if (!bar) return;
        double span = n - 1 - lastOfFirstPage;
        double at = std::clamp((last_ - lastOfFirstPage) / span, 0.0, 1.0);
        thumb->y = kTop + at * (kBottom - kTop - kThumbH);
    }

    void replay(const std::string& cue) {
        auto* voice = fj->clip("se_mc");
        if (!voice) return;
        fj->note("backlog", "\"replay\":" + Trace::quote(cue));
        voice->gotoAndStop("无");
        voice->gotoAndStop(cue);
        replaying = cue;
    }

    MainStage* fj;
    Clip* list_ = nullptr;  // a child of the panel
    std::vector<double> heights_;
    int first_ = -1, last_ = -1;
};

BacklogPanel* panelOf(const MainStage& m) { return m.get<BacklogPanel>("hg_mc"); }

}  // namespace

void MainStage::makeBacklog() {
    backlog.clear();
    if (auto* old = child("hg_mc")) removeChild(old);
    addChild(std::make_shared<BacklogPanel>(*this));
    raiseCursor();
    overlays.add({"hg_mc", {kPlay}, Modal::TakesPointer, [this] { return backlogOpen(); }, [this] { closeBacklog("owner"); }});
    on(Ev::Wheel, "鼠标滚轮", [this](const Event& e) { 鼠标滚轮(e); });
}

bool MainStage::backlogOpen() const {
    auto* p = panelOf(*this);
    return p && p->visible;
}

void MainStage::closeBacklog(const std::string& how) {
    auto* p = panelOf(*this);
    if (!p || !p->visible) return;
    p->visible = false;
    p->clearList();
    // A line played again from the backlog does not go on over the story.
    if (auto* voice = clip("se_mc"); voice && !p->replaying.empty() && voice->currentLabel() == p->replaying)
        voice->gotoAndStop("无");
    p->replaying.clear();
    note("backlog", "\"open\":false,\"by\":" + Trace::quote(how));
}

void MainStage::鼠标滚轮(const Event& e) {
    auto* p = panelOf(*this);
    if (!p) return;
    if (p->visible) {
        p->scroll(e.wheel);
        return;
    }
    // Only up, only over the story itself: not while a panel, a question or the shop is open, nor
    // while a chapter card plays, and only once a line has been shown.
    if (e.wheel <= 0 || currentLabel() != kPlay || overlayOpen() || chapterSeq.running() || backlog.entries().empty()) return;
    p->open(backlog.entries());
    overlayOpened("hg_mc");
    note("backlog", "\"open\":true,\"entries\":" + entriesJson(backlog.entries()));
}

}  // namespace game
