// Tween and timer behaviour the game's animations rely on.
#include <gtest/gtest.h>

#include "ease.h"
#include "sequence.h"
#include "stage.h"

using namespace eng;

namespace {

// The clip is owned twice, by the fixture and by the root. A test that wants it gone must both
// remove it from the root and reset box.
struct Anim : ::testing::Test {
    Stage stage{1150, 900};
    std::shared_ptr<DisplayObject> root = std::make_shared<DisplayObject>("root");
    std::shared_ptr<Clip> box = std::make_shared<Clip>("box", 120);
    void SetUp() override {
        stage.setRoot(root);
        root->addChild(box);
    }
};

}  // namespace

// QuadOut at 0.25 is 1 - 0.75 * 0.75 = 0.4375. The Back curves leave the range 0 to 1 on purpose:
// BackOut is already past 1 half way, and BackInOut dips below 0 before it overshoots, its values
// at 0.25 and 0.75 adding up to 1.
TEST(Ease, KnownValues) {
    struct Case {
        Ease e;
        double t, want;
    } cases[] = {
        {Ease::QuadOut, 0.5, 0.75},        {Ease::QuadOut, 0.25, 0.4375},
        {Ease::BackOut, 0.0, 0.0},         {Ease::BackOut, 1.0, 1.0},
        {Ease::BackOut, 0.5, 1.0876975},   {Ease::BackInOut, 0.5, 0.5},
        {Ease::BackInOut, 0.25, -0.0996818},  {Ease::BackInOut, 0.75, 1.0996818},
    };
    for (auto& c : cases) EXPECT_NEAR(applyEase(c.e, c.t), c.want, 1e-4) << int(c.e) << " at " << c.t;
}

TEST_F(Anim, LooseTweenJumpsToStartAndNeverCancels) {
    // A value far from both ends of the tween, so the jump to 0 cannot be missed.
    box->x = 500;
    stage.tweens().fromTo(*box, Prop::X, 0, 150, 1.0, Ease::Linear);
    EXPECT_EQ(box->x, 0);  // jumps at once
    stage.tweens().fromTo(*box, Prop::Alpha, 0, 1, 1.0, Ease::Linear);
    stage.advance(500);
    EXPECT_NEAR(box->x, 75, 1e-9);
    EXPECT_NEAR(box->alpha, 0.5, 1e-9);
    // The clock is now at 1100 ms, past the end of both. The exact comparisons below require the
    // end values themselves, with no overshoot or rounding left over.
    stage.advance(600);
    EXPECT_EQ(box->x, 150);
    EXPECT_EQ(box->alpha, 1);
}

TEST_F(Anim, ManagedTweenCancelsEarlierOneAndItsCallback) {
    int first = 0, second = 0;
    stage.tweens().to(*box, {{Prop::Alpha, 0}}, 0.5, {.onComplete = [&] { ++first; }});
    stage.advance(200);
    // Durations are in seconds and the clock in milliseconds: the first tween would have ended at
    // 500, and this one takes its place at 200.
    stage.tweens().to(*box, {{Prop::Alpha, 0.5}}, 0.5, {.onComplete = [&] { ++second; }});
    stage.advance(1000);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(box->alpha, 0.5);
}

TEST_F(Anim, ManagedTweenTakesStartValueAfterDelay) {
    box->alpha = 1;
    double seenAt = -1;
    stage.tweens().to(*box, {{Prop::Alpha, 0}}, 1.0, {.delay = 3, .ease = Ease::Linear, .onComplete = [&] { seenAt = stage.now(); }});
    stage.advance(2000);
    box->alpha = 0.8;  // changed during the delay: the tween starts from here
    // At 3500 ms the tween is half way through its second, so 0.8 has fallen to 0.4. A start value
    // read when to() was called would give 0.5 instead.
    stage.advance(1500);
    EXPECT_NEAR(box->alpha, 0.4, 1e-9);
    stage.advance(1000);
    // The clock went on to 4500 in one step, but the callback saw 4000, the moment the tween
    // ended: 3 s of delay and 1 s of run.
    EXPECT_EQ(seenAt, 4000);
    EXPECT_EQ(box->alpha, 0);
}

TEST_F(Anim, AutoAlphaShowsAtStartAndHidesAtZero) {
    box->visible = false;
    box->alpha = 0;
    // The object has to become visible as the fade begins, or the whole fade would run unseen.
    stage.tweens().to(*box, {{Prop::Alpha, 1}}, 1.0, {.autoAlpha = true});
    EXPECT_TRUE(box->visible);
    stage.advance(1000);
    EXPECT_TRUE(box->visible);
    stage.tweens().to(*box, {{Prop::Alpha, 0}}, 1.0, {.autoAlpha = true});
    stage.advance(500);
    EXPECT_TRUE(box->visible);
    // Only reaching zero at the end hides it; half way it was still partly there.
    stage.advance(500);
    EXPECT_FALSE(box->visible);
}

TEST_F(Anim, PlayheadTweenRoundsToWholeFramesAndStaysStopped) {
    // The tween moves the playhead of a stopped clip and must not set it playing, or the clip's
    // own ticks would move the frame as well.
    box->gotoAndStop(1);
    stage.tweens().to(*box, {{Prop::Frame, 120}}, 2.0, {.ease = Ease::Linear});
    stage.advance(1000);
    EXPECT_EQ(box->currentFrame(), 61);  // 1 + 119/2 = 60.5, rounded
    EXPECT_FALSE(box->playing());
    stage.advance(1000);
    EXPECT_EQ(box->currentFrame(), 120);
}

TEST_F(Anim, CallbackMayStartTweenOnItsOwnObject) {
    bool done = false;
    stage.tweens().to(*box, {{Prop::Alpha, 0}}, 0.5, {.onComplete = [&] {
        box->gotoAndStop(5);
        // This is started from inside the first tween's completion, at 500 ms. It must neither be
        // swept away with the tween that is ending nor finish in the same step: done is still
        // false at 600 and true by 1100.
        stage.tweens().to(*box, {{Prop::Alpha, 1}}, 0.5, {.onComplete = [&] { done = true; }});
    }});
    stage.advance(600);
    EXPECT_EQ(box->currentFrame(), 5);
    EXPECT_FALSE(done);
    stage.advance(500);
    EXPECT_TRUE(done);
    EXPECT_EQ(box->alpha, 1);
}

TEST_F(Anim, ObjectRemovedMidTweenGetsNoCallback) {
    bool called = false;
    // Expiry after the reset proves that neither kind of tween keeps its object alive.
    std::weak_ptr<Clip> weak = box;
    stage.tweens().to(*box, {{Prop::X, 300}}, 1.0, {.onComplete = [&] { called = true; }});
    stage.tweens().fromTo(*box, Prop::Y, 0, 100, 1.0, Ease::Linear);
    stage.advance(300);
    root->removeChild(box.get());
    box.reset();
    EXPECT_TRUE(weak.expired());
    stage.advance(2000);
    EXPECT_FALSE(called);
    // Tweens of a dead object are dropped from the list, not merely silenced.
    EXPECT_FALSE(stage.tweens().active());
}

TEST_F(Anim, TimerRepeatsAndStops) {
    std::vector<double> ticks;
    auto t = stage.timer(30, 3, [&](Timer&) { ticks.push_back(stage.now()); });
    t->start();
    stage.advance(1000);
    // One long step still gives each tick its own time: now() reads 30, 60 and 90 inside the
    // callback, not 1000.
    EXPECT_EQ(ticks, (std::vector<double>{30, 60, 90}));
    EXPECT_FALSE(t->running());

    int n = 0;
    // A count of 0 repeats without end, so only the stop from inside its own callback ends it, at
    // the fourth of the twenty ticks that would fit.
    auto forever = stage.timer(50, 0, [&](Timer& self) {
        if (++n == 4) self.stop();
    });
    forever->start();
    stage.advance(1000);
    EXPECT_EQ(n, 4);
}

TEST_F(Anim, TimerOfReleasedOwnerNeverFires) {
    int n = 0;
    // The last argument makes box the timer's owner. The test keeps t itself to the end, so it is
    // the owner's going that silences it.
    auto t = stage.timer(50, 0, [&](Timer&) { ++n; }, box);
    t->start();
    stage.advance(120);
    EXPECT_EQ(n, 2);
    root->removeChild(box.get());
    box.reset();
    stage.advance(500);
    EXPECT_EQ(n, 2);
}

TEST_F(Anim, PlayingClipAdvancesAtFrameRateAndWraps) {
    box->setTotalFrames(4);
    std::vector<int> entered;
    // f is captured by value, as each action outlives its turn of the loop.
    for (int f = 1; f <= 4; ++f) box->setAction(f, [&, f] { entered.push_back(f); });
    box->gotoAndPlay(2);
    EXPECT_EQ(entered, (std::vector<int>{2}));
    // Three frame times and a millisecond to spare: frames 3 and 4, then the wrap to 1, whose
    // action runs like any other.
    stage.advance(1000.0 / 30 * 3 + 1);
    EXPECT_EQ(entered, (std::vector<int>{2, 3, 4, 1}));
    box->stop();
    EXPECT_FALSE(stage.animating());
}

TEST_F(Anim, GotoCurrentFrameDoesNotRerunItsAction) {
    int runs = 0;
    // The clip already stands on frame 1. Neither setting an action there nor going there again
    // counts as arriving; coming back from frame 2 does.
    box->setAction(1, [&] { ++runs; });
    box->gotoAndStop(1);
    EXPECT_EQ(runs, 0);
    box->gotoAndStop(2);
    box->gotoAndStop(1);
    EXPECT_EQ(runs, 1);
}

TEST_F(Anim, LongPlayKeepsTheFrameRate) {
    // Many seconds of play: every tick moves exactly one frame, whatever the rounding of tick times.
    box->setTotalFrames(4000);
    box->setAction(4000, [this] { box->stop(); });
    box->gotoAndPlay(1);
    // Ten seconds at 30 frames a second is 300 frames. Each 100 ms step is exactly three frame
    // times, so it ends right where a tick falls and rounding could tip it either way; hence the
    // tolerance of one frame, which must not grow with time.
    for (int k = 0; k < 100; ++k) stage.advance(100);
    EXPECT_NEAR(box->currentFrame(), 1 + 300, 1);
}

TEST_F(Anim, OnlyMotionOnShowAsksForFrames) {
    // An arrow bobbing on a parked, hidden panel must not keep the window drawing.
    auto panel = root->addChild(std::make_shared<Clip>("panel"));
    auto arrow = panel->addChild(std::make_shared<Clip>("arrow"));
    panel->visible = false;
    stage.tweens().to(*arrow, {{Prop::X, 10}}, 1.0);
    stage.takeDirty();
    stage.advance(500);
    EXPECT_FALSE(stage.animating());
    EXPECT_FALSE(stage.takeDirty());
    // The tween has half its second left, and visibility is looked at when asked, so showing the
    // panel is enough to make the stage animate again.
    panel->visible = true;
    EXPECT_TRUE(stage.animating());
    stage.advance(100);
    EXPECT_TRUE(stage.takeDirty());
    // A timed call may change anything, so it always asks for a frame.
    stage.after(10, [] {});
    stage.takeDirty();
    stage.advance(20);
    EXPECT_TRUE(stage.takeDirty());
}

TEST_F(Anim, AClipHoldingOnePictureAsksForNoFramesUntilItsLookChanges) {
    // A place hint holds one picture for 300 frames before it slides away: the window must not be
    // redrawn sixty times a second meanwhile, only when a tick brings another picture or an action.
    struct Posing : Clip {
        Posing() : Clip("posing", 10) {}
        void frameChanged(int, int to) override { alpha = to / 10.0; }
    };
    auto hint = root->addChild(std::make_shared<Clip>("hint", 10));
    auto posing = root->addChild(std::make_shared<Posing>());
    for (int f = 1; f <= 10; ++f) hint->setPicture(f, f <= 5 ? "ui/a" : "ui/b");
    int acted = 0;
    hint->setAction(8, [&] { ++acted; });
    const double tick = 1000.0 / 30;
    auto toFrame = [&](int f) {
        while (hint->currentFrame() != f) stage.advance(tick);
    };
    hint->gotoAndPlay(1);
    toFrame(2);  // the first arrival shows the clip has no poses of its own
    struct Case {
        // animating looks one tick ahead, dirtyOnArrival at the tick just made. On frame 5 the
        // next tick brings "ui/b", on frame 7 the action of frame 8, so those two animate, and
        // frames 6 and 8 arrive dirty.
        int frame;
        bool animating, dirtyOnArrival;
    } cases[] = {{3, false, false}, {4, false, false}, {5, true, false}, {6, false, true}, {7, true, false}, {8, false, true}};
    for (auto& c : cases) {
        stage.takeDirty();
        toFrame(c.frame);
        EXPECT_EQ(stage.takeDirty(), c.dirtyOnArrival) << "arriving at frame " << c.frame;
        EXPECT_EQ(stage.animating(), c.animating) << "on frame " << c.frame;
    }
    EXPECT_EQ(acted, 1);
    EXPECT_GT(stage.nextWake(), stage.now()) << "its ticks still wake the game";

    posing->gotoAndPlay(2);
    // With the hint stopped, only the posing clip can account for the motion.
    hint->stop();
    EXPECT_TRUE(stage.animating()) << "a clip that poses at each frame moves";
    stage.takeDirty();
    stage.advance(tick);
    EXPECT_TRUE(stage.takeDirty());
    // One tick takes it from frame 2 to 3, and its pose sets alpha to 3 / 10.
    EXPECT_NEAR(posing->alpha, 0.3, 1e-9);
}

TEST_F(Anim, ASequenceCutOrRestartedDropsItsPendingStepsAndCallbacks) {
    SequenceGroup moment(stage);
    int cuts = 0;
    Sequence seq(moment, [&] { ++cuts; });
    int done = 0;
    auto run = seq.restart();
    run.to(*box, {{Prop::X, 100}}, 1, {.onComplete = [&] { ++done; }});
    run.fromTo(*box, Prop::Y, 0, 50, 1, Ease::QuadOut);
    run.to(*box, {{Prop::Alpha, 0}}, 1, {.delay = 2, .onComplete = [&] { ++done; }});
    int ticks = 0;
    run.timer(100, 0, [&](Timer&) { ++ticks; })->start();
    run.after(2000, [&] { ++done; });
    // Half a second in, the two moves are under way and the timer has ticked, while the delayed
    // fade and the timed call have yet to begin. The restart thus meets steps in every state.
    stage.advance(500);
    double x = box->x, y = box->y;
    int ticked = ticks;
    EXPECT_GT(ticked, 0);
    seq.restart();  // a new run of the same sequence: the old one's steps go, wherever they stand
    EXPECT_FALSE(run.live());
    stage.advance(3000);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(ticks, ticked) << "the old run's timer stopped";
    EXPECT_EQ(box->x, x) << "stopped where it stood";
    EXPECT_EQ(box->y, y);
    EXPECT_EQ(box->alpha, 1) << "the delayed step never began";
    EXPECT_EQ(stage.tweens().running(*box), 0u);
    EXPECT_EQ(cuts, 0) << "a restart takes over; it does not cut";
    // Tweens without an owner are untouched by any sequence.
    stage.tweens().to(*box, {{Prop::X, 0}}, 1, {.onComplete = [&] { ++done; }});
    // The restarted run was given no steps, yet it counts as running until it is cut or finished,
    // so the first cut succeeds and calls back once.
    EXPECT_TRUE(seq.cut());
    EXPECT_FALSE(seq.cut()) << "cut once";
    stage.advance(1000);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(cuts, 1);
}

TEST_F(Anim, CuttingAGroupCutsOnlyItsRunningSequences) {
    SequenceGroup moment(stage);
    std::vector<std::string> cut;
    Sequence card(moment, [&] { cut.push_back("card"); });
    Sequence fade(moment, [&] { cut.push_back("fade"); });
    Sequence over(moment, [&] { cut.push_back("over"); });
    int done = 0;
    card.restart().to(*box, {{Prop::X, 100}}, 1, {.onComplete = [&] { ++done; }});
    over.restart();
    over.finish();  // its last step ran: nothing is left to put back
    {
        // A sequence that goes away leaves the group.
        Sequence gone(moment, [&] { cut.push_back("gone"); });
        // It goes out of scope while running. The group must forget it by then, or cutAll would
        // reach a dead object; its callback is not called either.
        gone.restart();
    }
    fade.restart().after(500, [&] { ++done; });
    moment.cutAll();
    // Long enough for the tween and the timed call to have completed, had the cut left them.
    stage.advance(2000);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(cut, (std::vector<std::string>{"card", "fade"}));
    EXPECT_FALSE(card.running());
    EXPECT_FALSE(fade.running());
}

TEST_F(Anim, KillAllStopsBothKindsWithoutCallbacks) {
    int done = 0;
    stage.tweens().fromTo(*box, Prop::X, 0, 150, 1, Ease::BackOut);
    stage.tweens().to(*box, {{Prop::Alpha, 0}}, 1, {.onComplete = [&] { ++done; }});
    stage.advance(300);
    stage.tweens().killAll(*box);
    // Read after the kill: both values must stay where they were at 300 ms, neither put back to
    // the start nor carried on to 150 and 0.
    double x = box->x, a = box->alpha;
    stage.advance(1000);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(box->x, x);
    EXPECT_EQ(box->alpha, a);
}
