#pragma once
// The title screen reached by skipping the opening, with helpers to point at objects and open a
// panel from the menu.
#include "game_fixture.h"
#include "picture_sizes.h"
#include "shell/title_panels.h"

namespace game::testing {

class TitleFixture : public GameFixture {
protected:
    static constexpr double kRosterEntry = 2.8, kProductionEntry = 2.8, kHelpEntry = 2.4;

    void SetUp() override {
        GameFixture::SetUp();
        wait(15);
        click("tiao_btn");
        ASSERT_EQ(root->currentLabel(), kTitle);
        entered = stage.now();
    }
    double entered = 0;  // ms on the stage clock when the title showed
    // Moves the pointer onto the middle of an object without pressing.
    void pointAt(const std::string& path) {
        auto* o = root->obj(path);
        ASSERT_TRUE(o) << path;
        double cx = 0, cy = 0;
        if (auto* b = dynamic_cast<eng::Button*>(o)) cx = b->w / 2, cy = b->h / 2;
        if (auto* c = dynamic_cast<eng::Clip*>(o)) {
            auto sz = eng::pictures::size(c->picture());
            cx = c->picX + sz.w / 2, cy = c->picY + sz.h / 2;
        }
        o->localToGlobal(cx, cy);
        stage.pointerMove(cx, cy);
        stage.advance(0);
    }
    bool shown(const std::string& path) { return root->obj(path)->visibleOnStage(); }
    int frame(const std::string& path) { return root->clip(path)->currentFrame(); }
    // From the menu just after entry: waits for the slide-in, clicks the row, waits for the
    // artwork and the panel's whole entry.
    void open(const std::string& row, double entrySeconds) {
        wait(3.1);
        ASSERT_TRUE(click(row));
        wait(1 + entrySeconds + 0.05);
    }
    RosterPanel& roster() { return *root->get<RosterPanel>("jsjj_mc"); }
    HelpPanel& help() { return *root->get<HelpPanel>("yxcz_mc"); }
};

}  // namespace game::testing
