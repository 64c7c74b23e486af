// The compositor's threads: every band of every frame runs exactly once, also when frames of
// different band counts follow each other closely and a worker comes late from the last one.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "band_workers.h"

TEST(BandWorkers, EachBandOfEachFrameRunsOnce) {
    sdl::BandWorkers workers(6);
    // Few bands then many: a worker still taking tickets of the small frame must not run a band
    // of the large one.
    const int counts[] = {2, 40, 3, 33, 1, 17};
    std::vector<std::atomic<int>> runs(64);
    for (int frame = 0; frame < 3000; ++frame) {
        int count = counts[frame % 6];
        for (auto& r : runs) r.store(0, std::memory_order_relaxed);
        workers.run(count, [&](int band) { runs[band].fetch_add(1, std::memory_order_relaxed); });
        for (int band = 0; band < 64; ++band)
            ASSERT_EQ(runs[band].load(), band < count ? 1 : 0) << "frame " << frame << ", band " << band;
    }
}

// A frame that asks for fewer threads still runs every band; asked for one, the caller runs them all.
TEST(BandWorkers, AFrameOfFewThreadsRunsEveryBand) {
    sdl::BandWorkers workers(6);
    for (int threads : {1, 2, 3}) {
        std::vector<std::atomic<int>> runs(40);
        std::atomic<int> elsewhere{0};
        const auto caller = std::this_thread::get_id();
        workers.run(40, [&](int band) {
            runs[band].fetch_add(1);
            if (std::this_thread::get_id() != caller) elsewhere.fetch_add(1);
        }, threads);
        for (int band = 0; band < 40; ++band) ASSERT_EQ(runs[band].load(), 1) << threads << " threads, band " << band;
        if (threads == 1) {
            EXPECT_EQ(elsewhere.load(), 0) << "one thread: the caller's";
        }
    }
}
