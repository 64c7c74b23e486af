// The trace that window tests wait on: frames may be held back a little, never lost or reordered.
#include <gtest/gtest.h>

#include <sstream>

#include "shell/trace.h"

using game::Trace;

namespace {

// A stream that counts how often it is flushed: what a reader of the file sees is what was flushed.
struct Seen : std::stringbuf {
    // Replaced whole at each flush, not added to, so it holds all the text written up to the last
    // one.
    std::string flushed;
    int sync() override {
        flushed = str();
        return 0;
    }
};

}  // namespace

TEST(Trace, FramesAreHeldUntilTheNextEventTheHoldOrALull) {
    Seen buf;
    std::ostream out(&buf);
    double now = 0;
    // The clock reads now by reference, so assigning now is what moves time for the trace.
    Trace trace(out, [&] { return now; });

    trace.frequentEvent("frame", "\"k\":1");
    EXPECT_EQ(buf.flushed, "") << "one frame alone is held";
    now = 16;
    trace.frequentEvent("frame", "\"k\":2");
    EXPECT_EQ(buf.flushed, "");
    now = 20;
    trace.event("line", "\"i\":0");
    // The clock counts milliseconds and the lines seconds, so 16 comes out as 0.016: each frame
    // keeps the time it was reported, not that of the flush.
    EXPECT_EQ(buf.flushed,
              "{\"t\":0.000,\"ev\":\"frame\",\"k\":1}\n{\"t\":0.016,\"ev\":\"frame\",\"k\":2}\n{\"t\":0.020,\"ev\":\"line\",\"i\":0}\n")
        << "an event writes out what was held before it, in order";

    std::string before = buf.flushed;
    now = 100;
    trace.frequentEvent("frame", "\"k\":3");
    // The hold runs from the oldest held frame: one millisecond short of it, k 4 still waits with
    // k 3.
    now = 100 + Trace::kHoldMs - 1;
    trace.frequentEvent("frame", "\"k\":4");
    EXPECT_EQ(buf.flushed, before);
    now = 100 + Trace::kHoldMs;
    trace.frequentEvent("frame", "\"k\":5");
    EXPECT_NE(buf.flushed.find("\"k\":5"), std::string::npos) << "frames held as long as the hold are written out";

    now = 200;
    trace.frequentEvent("frame", "\"k\":6");
    trace.settle();
    EXPECT_NE(buf.flushed.find("\"k\":6"), std::string::npos) << "the game about to wait writes out its last frame";

    now = 300;
    trace.frequentEvent("frame", "\"k\":7");
    before = buf.flushed;
    trace.settle(Trace::kHoldMs - 10);
    EXPECT_EQ(buf.flushed, before) << "a rest shorter than the hold between two frames keeps it held";
    now = 300 + Trace::kHoldMs;
    // Held since 300, a full kHoldMs, the frame goes out even before this short rest.
    trace.settle(10);
    EXPECT_NE(buf.flushed.find("\"k\":7"), std::string::npos) << "but never longer than the hold";
    now = 400;
    trace.frequentEvent("frame", "\"k\":8");
    // No time has passed since the frame, so the length of the coming rest alone decides.
    trace.settle(Trace::kHoldMs);
    EXPECT_NE(buf.flushed.find("\"k\":8"), std::string::npos) << "a rest as long as the hold writes it out";
}
