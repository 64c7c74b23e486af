// Handlers, hit testing and text input.
#include <gtest/gtest.h>

#include "stage.h"
#include "utf8.h"

using namespace eng;

namespace {
// Gives each test its own 1150 by 900 stage with an empty root, so handlers, focus and pointer
// position never carry over from one test to the next.
struct Input : ::testing::Test {
    Stage stage{1150, 900};
    std::shared_ptr<DisplayObject> root = std::make_shared<DisplayObject>("root");
    void SetUp() override { stage.setRoot(root); }
};
}  // namespace

// A handler is known by its event and name together: the second attachment under the same pair
// adds no second call, and a single detachment is enough to silence it.
TEST_F(Input, AttachingTwiceRunsOnceAndDetachingUnknownIsHarmless) {
    int n = 0;
    auto h = [&](const Event&) { ++n; };
    stage.keys().on(Ev::KeyUp, "空格按下01", h);
    stage.keys().on(Ev::KeyUp, "空格按下01", h);
    stage.keys().off(Ev::KeyUp, "nothing");
    stage.keyUp(32);
    EXPECT_EQ(n, 1);
    stage.keys().off(Ev::KeyUp, "空格按下01");
    stage.keys().off(Ev::KeyUp, "空格按下01");
    stage.keyUp(32);
    EXPECT_EQ(n, 1);
}

TEST_F(Input, HandlerDetachedDuringDispatchDoesNotRun) {
    auto b = root->addChild(std::make_shared<Button>("b", 100, 40, ""));
    std::vector<std::string> ran;
    b->on(Ev::Click, "one", [&](const Event&) {
        ran.push_back("one");
        // Both handlers are attached when the click begins, so dispatch has to notice a removal
        // made halfway through; a plain walk over a copy taken at the start would still run "two".
        b->off(Ev::Click, "two");
    });
    b->on(Ev::Click, "two", [&](const Event&) { ran.push_back("two"); });
    stage.clickObject(*b);
    EXPECT_EQ(ran, (std::vector<std::string>{"one"}));
}

TEST_F(Input, TopmostTakesThePointerAndIgnoringObjectsLetItThrough) {
    auto low = root->addChild(std::make_shared<Button>("low", 100, 100, ""));
    auto high = root->addChild(std::make_shared<Button>("high", 100, 100, ""));
    auto cursor = root->addChild(std::make_shared<Button>("cursor", 100, 100, ""));
    // The cursor was added last and so lies on top at (50, 50); with the mouse disabled it must
    // not hide the button below it.
    cursor->mouseEnabled = false;
    EXPECT_EQ(stage.hitTest(50, 50), high);
    high->visible = false;
    EXPECT_EQ(stage.hitTest(50, 50), low);
    EXPECT_EQ(stage.hitTest(150, 50), nullptr);
}

TEST_F(Input, ClicksBubbleAndOverOutFollowTheChain) {
    auto panel = root->addChild(std::make_shared<Clip>("panel"));
    panel->x = 100;
    auto btn = panel->addChild(std::make_shared<Button>("exit_btn", 50, 50, ""));
    std::vector<std::string> log;
    panel->on(Ev::Over, "p", [&](const Event&) { log.push_back("panel over"); });
    panel->on(Ev::Out, "p", [&](const Event&) { log.push_back("panel out"); });
    panel->on(Ev::Click, "p", [&](const Event& e) { log.push_back("panel click from " + e.target->name); });
    btn->on(Ev::Click, "b", [&](const Event&) { log.push_back("button click"); });
    EXPECT_EQ(root->find("panel.exit_btn"), btn);
    // The panel stands at x = 100, so stage x 120 is 20 inside the 50 wide button. The panel has
    // no picture of its own here and hears Over and Out through its child.
    stage.pointerMove(120, 10);
    stage.pointerDown();
    stage.pointerUp();
    stage.pointerMove(500, 500);
    EXPECT_EQ(log, (std::vector<std::string>{"panel over", "button click", "panel click from exit_btn", "panel out"}));
}

TEST_F(Input, InputFieldCountsUtf16Units) {
    auto f = root->addChild(std::make_shared<TextField>("sr_txt", 200, 40));
    f->input = true;
    f->mouseEnabled = true;
    f->maxChars = 4;
    // The click gives the field the focus, which is where textInput sends its characters.
    stage.clickObject(*f);
    ASSERT_EQ(stage.focus(), f);
    stage.textInput("王小");
    stage.textInput("😀明天");  // the emoji takes two units: only it fits
    EXPECT_EQ(f->text, "王小😀");
    // 王 and 小 take one unit each and the emoji two, which makes 4, the limit. length and prefix
    // count characters instead, so the quoted word is 4 long although each character takes three
    // bytes.
    EXPECT_EQ(utf8::utf16Length(f->text), 4u);
    EXPECT_EQ(utf8::length("『你好』"), 4u);
    EXPECT_EQ(utf8::prefix("『你好』", 2), "『你");
}

TEST_F(Input, OnlyWhatAPlayerCouldReachTakesAClick) {
    int parked = 0, under = 0, over = 0;
    // Parked right of the stage, as the game parks what is out of use.
    auto off = root->addChild(std::make_shared<Button>("off", 100, 40, ""));
    off->x = 1150 + 100;
    off->on(Ev::Click, "k", [&](const Event&) { ++parked; });
    auto low = root->addChild(std::make_shared<Button>("low", 100, 100, ""));
    low->on(Ev::Click, "k", [&](const Event&) { ++under; });
    auto high = root->addChild(std::make_shared<Button>("high", 200, 200, ""));
    high->on(Ev::Click, "k", [&](const Event&) { ++over; });
    // The point (1300, 20) lies within the parked button's 1250 to 1350, so it is the stage's edge
    // at 1150 that rules it out.
    EXPECT_EQ(stage.hitTest(1250 + 50, 20), nullptr);
    EXPECT_FALSE(stage.clickObject(*off));
    // The 200 by 200 button covers all of the 100 by 100 one, leaving no point where a pointer
    // could reach it.
    EXPECT_FALSE(stage.clickObject(*low)) << "covered by a larger button";
    EXPECT_EQ(parked + under + over, 0) << "nothing pressed, not even what covers it";
    EXPECT_TRUE(stage.clickObject(*high));
    EXPECT_EQ(over, 1);
}

TEST_F(Input, AModalLayerAloneTakesThePointerAndTyping) {
    auto field = root->addChild(std::make_shared<TextField>("name", 200, 40, 24, 0));
    field->input = true;
    field->mouseEnabled = true;
    auto box = root->addChild(std::make_shared<DisplayObject>("box"));
    box->x = 400;
    auto yes = box->addChild(std::make_shared<Button>("yes", 100, 40, ""));
    int answered = 0;
    yes->on(Ev::Click, "k", [&](const Event&) { ++answered; });
    ASSERT_TRUE(stage.clickObject(*field));
    stage.textInput("ab");
    DisplayObject* modal = box;
    // The lambda holds modal by reference, so setting the variable to null later lifts the layer
    // without replacing the function.
    stage.modalLayer = [&] { return modal; };
    EXPECT_FALSE(stage.clickObject(*field));
    // The field took the focus before the layer opened, so this shows that an earlier focus does
    // not let typing through.
    stage.textInput("cd");
    EXPECT_EQ(field->text, "ab") << "typing behind the layer goes nowhere";
    EXPECT_TRUE(stage.clickObject(*yes));
    EXPECT_EQ(answered, 1);
    modal = nullptr;
    ASSERT_TRUE(stage.clickObject(*field));
    stage.textInput("cd");
    EXPECT_EQ(field->text, "abcd");
}

TEST_F(Input, TheWheelGoesUpTheChainUnderThePointerOrElseToTheRoot) {
    auto panel = root->addChild(std::make_shared<Clip>("panel"));
    auto btn = panel->addChild(std::make_shared<Button>("b", 100, 100, ""));
    auto modal = root->addChild(std::make_shared<Button>("modal", 100, 100, ""));
    modal->x = 500;
    std::vector<std::string> log;
    // Each level logs its own name, the notches and the event's target, which shows both the order
    // up the chain and that the target stays the same. The casts give the list one element type.
    for (DisplayObject* o : {root.get(), static_cast<DisplayObject*>(panel), static_cast<DisplayObject*>(btn)})
        o->on(Ev::Wheel, "w", [&log, o](const Event& e) { log.push_back(o->name + " " + std::to_string(e.wheel) + " " + e.target->name); });
    stage.pointerMove(50, 50);
    stage.wheel(2);
    EXPECT_EQ(log, (std::vector<std::string>{"b 2 b", "panel 2 b", "root 2 b"}));
    log.clear();
    stage.wheel(0);  // a turn of no notch is nothing
    stage.pointerMove(300, 300);
    // Nothing lies under (300, 300): the button ends at 100 and the other begins at 500. The root
    // then receives the turn as its own target.
    stage.wheel(-1);
    EXPECT_EQ(log, (std::vector<std::string>{"root -1 root"}));
    // Under a modal layer, what lies outside it does not take the wheel either.
    log.clear();
    stage.modalLayer = [modal]() -> DisplayObject* { return modal; };
    // The pointer is back over the panel's button, outside the layer at 500 to 600, yet only the
    // root hears the wheel.
    stage.pointerMove(50, 50);
    stage.wheel(1);
    EXPECT_EQ(log, (std::vector<std::string>{"root 1 root"}));
    stage.modalLayer = nullptr;
}
