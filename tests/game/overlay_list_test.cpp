// The list of overlays: the modal stack's top is the one that opened last and is still open, and
// only an overlay that takes the pointer can be it; a panel of a later visit replaces its
// forerunner without moving it in the list.
#include <gtest/gtest.h>

#include <map>

#include "shell/overlays.h"

using namespace game;

namespace {

struct Fake {
    std::map<std::string, bool> shown;
    OverlayList list;
    void add(const std::string& name, Modal modal) {
        list.add({name, {}, modal, [this, name] { return shown[name]; }, [this, name] { shown[name] = false; }});
    }
    void open(const std::string& name) {
        shown[name] = true;
        list.opened(name);
    }
};

}  // namespace

TEST(OverlayList, TheTopIsTheLastOpenedThatIsStillOpenAndTakesThePointer) {
    Fake f;
    f.add("panel", Modal::TakesPointer);
    f.add("question", Modal::TakesPointer);
    f.add("shop", Modal::StoryWaits);
    f.add("settings", Modal::No);
    EXPECT_EQ(f.list.top(), "");
    f.open("panel");
    EXPECT_EQ(f.list.top(), "panel");
    f.open("question");
    EXPECT_EQ(f.list.top(), "question");
    f.open("settings");
    f.open("shop");
    EXPECT_EQ(f.list.top(), "question") << "neither the settings box nor the shop keeps the pointer to itself";
    f.shown["question"] = false;  // answered
    EXPECT_EQ(f.list.top(), "panel");
    f.open("question");  // asked again: back on top, once
    f.shown["question"] = false;
    EXPECT_EQ(f.list.top(), "panel");
    f.shown["panel"] = false;
    EXPECT_EQ(f.list.top(), "");
}

TEST(OverlayList, ARegistrationOfTheSameNameReplacesItInPlace) {
    Fake f;
    f.add("a", Modal::No);
    f.add("b", Modal::No);
    f.add("a", Modal::TakesPointer);
    ASSERT_EQ(f.list.all().size(), 2u);
    EXPECT_EQ(f.list.all()[0].name, "a");
    EXPECT_EQ(f.list.all()[0].modal, Modal::TakesPointer);
    EXPECT_EQ(f.list.all()[1].name, "b");
}
