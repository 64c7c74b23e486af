// Each object reaches the stage its tree is on, never another one: two stages side by side keep
// their own frames, clocks and sound; and the scheduler's handles know whether a call is still to
// come, leaving nothing behind once it has run or been cancelled.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio.h"
#include "scheduler.h"
#include "stage.h"

using namespace eng;

namespace {

// Keeps plays and stops as text in the order they came, so a test can compare a whole exchange at
// once. Volume changes and the number passed along with a cue are dropped, so they never show up
// in calls.
struct Heard : AudioOut {
    std::vector<std::string> calls;
    void play(int ch, const std::string& cue, double) override { calls.push_back("play " + std::to_string(ch) + " " + cue); }
    void stop(int ch) override { calls.push_back("stop " + std::to_string(ch)); }
    void setVolume(int, double) override {}
};

struct TwoStages : ::testing::Test {
    Stage a{1150, 900}, b{1150, 900};
    std::shared_ptr<DisplayObject> rootA = std::make_shared<DisplayObject>("a"), rootB = std::make_shared<DisplayObject>("b");
    void SetUp() override {
        a.setRoot(rootA);
        b.setRoot(rootB);
        // Setting a root may itself mark a stage dirty. Taking the flag here clears it, so a test
        // sees only the changes it makes itself.
        a.takeDirty(), b.takeDirty();
    }
};

}  // namespace

TEST_F(TwoStages, ObjectsReachTheStageTheirTreeIsOn) {
    auto box = std::make_shared<Clip>("box", 4);
    EXPECT_EQ(box->stage(), nullptr) << "on no tree yet";
    rootB->addChild(box);
    EXPECT_EQ(box->stage(), &b);
    EXPECT_TRUE(b.takeDirty());
    EXPECT_FALSE(a.takeDirty()) << "the other stage is not told";

    // A tween on B's object dirties B only, frame after frame.
    b.tweens().fromTo(*box, Prop::X, 0, 100, 1.0, Ease::Linear);
    // fromTo writes its start value at once, so both flags are cleared again. What the next check
    // finds can then come only from the clock moving.
    a.takeDirty(), b.takeDirty();
    b.advance(100);
    EXPECT_TRUE(b.takeDirty());
    EXPECT_FALSE(a.takeDirty());

    // The test still holds box, so removal takes it off the tree without destroying it.
    rootB->removeChild(box.get());
    EXPECT_EQ(box->stage(), nullptr);
    rootA->addChild(box);
    EXPECT_EQ(box->stage(), &a) << "moved to the other stage's tree";
    EXPECT_EQ(b.keys().stage(), &b) << "the key target is on its stage too";
}

TEST_F(TwoStages, AClipPlaysOnItsOwnStagesClockAndOneToldOffStageStartsWhenItJoins) {
    auto onB = std::make_shared<Clip>("onB", 4);
    rootB->addChild(onB);
    onB->play();
    a.advance(1000);
    EXPECT_EQ(onB->currentFrame(), 1) << "another stage's time does not move it";
    // One frame lasts 1000 / fps ms. The extra millisecond carries the clock over the tick
    // whatever the rounding, yet stays well short of a second one, so the clip must be on exactly
    // frame 2.
    b.advance(1000.0 / b.fps + 1);
    EXPECT_EQ(onB->currentFrame(), 2);

    auto later = std::make_shared<Clip>("later", 4);
    later->play();  // on no stage: nothing to tick it yet, and no crash
    a.advance(200);
    EXPECT_EQ(later->currentFrame(), 1);
    rootA->addChild(later);
    // Time that passed before the clip joined is not made up: the 200 ms above would be several
    // frames, but it goes from 1 to 2 only.
    a.advance(1000.0 / a.fps + 1);
    EXPECT_EQ(later->currentFrame(), 2) << "it moves once it has joined a stage";
}

TEST_F(TwoStages, SoundGoesToItsOwnStagesMixerAndStopsThereAsItGoes) {
    // The stages keep plain pointers to these two, so they are declared outside the block in which
    // the clip dies: its last stop still needs a live receiver.
    Heard heardA, heardB;
    a.audio = &heardA, b.audio = &heardB;
    {
        auto voice = std::make_shared<SoundClip>("voice", 2);
        voice->addCue("hello");
        rootB->addChild(voice);
        voice->gotoAndStop("hello");
        // The channel is stopped before the cue starts on it. The 2 is the channel given to the
        // clip's constructor.
        EXPECT_EQ(heardB.calls, (std::vector<std::string>{"stop 2", "play 2 hello"}));
        rootB->removeChild(voice.get());  // off the tree, still held: it goes in a moment
        // Clearing after the removal leaves only what the clip's destruction sends, at the end of
        // this block.
        heardB.calls.clear();
    }
    EXPECT_EQ(heardB.calls, (std::vector<std::string>{"stop 2"})) << "the stage it was last on stops it";
    EXPECT_TRUE(heardA.calls.empty());
    // The fixture's stages outlive this test's locals, so the pointers to them are taken back
    // first.
    a.audio = b.audio = nullptr;
}

TEST(StageRef, ExpiresWithTheStageAndARootThatOutlivesItIsOnNoStage) {
    auto root = std::make_shared<DisplayObject>("root");
    std::weak_ptr<Stage> ref;
    {
        Stage s{100, 100};
        s.setRoot(root);
        // The reference is weak, so holding it does not prolong the stage's life, and it can be
        // tested after the block.
        ref = s.ref();
        EXPECT_EQ(ref.lock().get(), &s);
        EXPECT_EQ(root->stage(), &s);
    }
    EXPECT_TRUE(ref.expired());
    EXPECT_EQ(root->stage(), nullptr);
}

TEST(SchedulerHandle, KnowsWhetherTheCallIsStillToCome) {
    auto owner = std::make_shared<int>(0);
    struct Case {
        const char* what;
        // What is done to the call before and after the clock passes it.
        bool cancelBefore, dropOwner, cancelAfter;
        bool runs;
    } cases[] = {
        {"left alone", false, false, false, true},
        {"cancelled before it is due", true, false, false, false},
        {"its owner gone", false, true, false, false},
        {"cancelled after it ran", false, false, true, true},
    };
    for (auto& c : cases) {
        Scheduler clock;
        // The scheduler must not keep the owner alive: resetting this one pointer is enough to
        // drop the call.
        auto guard = std::make_shared<int>(0);
        bool ran = false;
        auto h = clock.at(10, [&] { ran = true; }, guard);
        EXPECT_TRUE(h.pending()) << c.what;
        if (c.cancelBefore) h.cancel();
        if (c.dropOwner) guard.reset();
        // The answer changes at the cancel or the owner's end, before the clock moves at all.
        EXPECT_EQ(h.pending(), !c.cancelBefore && !c.dropOwner) << c.what;
        clock.advanceTo(20);
        if (c.cancelAfter) h.cancel();
        EXPECT_EQ(ran, c.runs) << c.what;
        EXPECT_FALSE(h.pending()) << c.what;
        EXPECT_EQ(clock.held(), 0u) << c.what << ": nothing is kept once the clock has passed";
        // A negative time means that nothing is due.
        EXPECT_LT(clock.nextDue(), 0) << c.what;
    }
    Scheduler::Handle none;
    EXPECT_FALSE(none.pending());
    none.cancel();  // nothing
}

TEST(SchedulerHandle, ACallIsNotPendingWhileItRunsAndMayCancelAnotherOfTheSameMoment) {
    Scheduler clock;
    // Both handles exist before the first callback is written, because it captures them by
    // reference. They are filled in by the time the clock runs it.
    Scheduler::Handle first, second;
    std::vector<int> order;
    first = clock.at(5, [&] {
        order.push_back(1);
        EXPECT_FALSE(first.pending()) << "running, not waiting";
        second.cancel();
    });
    second = clock.at(5, [&] { order.push_back(2); });
    clock.at(5, [&] { order.push_back(3); });
    clock.advanceTo(5);
    EXPECT_EQ(order, (std::vector<int>{1, 3})) << "ties run in the order asked; a cancelled one never";
    EXPECT_EQ(clock.held(), 0u);
}

TEST(SchedulerHandle, ATimerCancelledAThousandTimesAfterItsTicksLeavesNothingBehind) {
    Stage s{100, 100};
    auto root = std::make_shared<DisplayObject>("root");
    s.setRoot(root);
    int ticks = 0;
    // Each round makes a one-tick timer, passes its tick at 10 ms and stops it late. A cancel that
    // left a record behind would leave a thousand of them in held().
    for (int k = 0; k < 1000; ++k) {
        auto t = s.timer(10, 1, [&](Timer&) { ++ticks; });
        t->start();
        s.advance(20);
        t->stop();  // already done: nothing to cancel
    }
    EXPECT_EQ(ticks, 1000);
    EXPECT_EQ(s.clock().held(), 0u);
}
