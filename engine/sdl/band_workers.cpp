#include "band_workers.h"

#include <algorithm>
#include <cassert>

namespace sdl {

namespace {

// ticket = frame (24 bits) | band count (20) | next band (20). A frame hands out at most its
// count plus one failed ticket per thread, far below the field.
constexpr int kBandBits = 20;
constexpr uint64_t kBandMask = (uint64_t{1} << kBandBits) - 1;

uint64_t ticketOf(uint64_t frame, int count) {
    return (frame << (2 * kBandBits)) | (static_cast<uint64_t>(count) << kBandBits);
}

}  // namespace

BandWorkers::BandWorkers(int threads) {
    for (int k = 1; k < threads; ++k) threads_.emplace_back([this] { loop(); });
}

BandWorkers::~BandWorkers() {
    {
        std::lock_guard<std::mutex> lock(m_);
        stop_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
}

void BandWorkers::run(int count, const std::function<void(int)>& job, int threads) {
    if (threads <= 0 || threads > size()) threads = size();
    if (threads == 1 || count <= 1) {
        for (int k = 0; k < count; ++k) job(k);
        return;
    }
    assert(count < (1 << (kBandBits - 1)));
    {
        std::lock_guard<std::mutex> lock(m_);
        job_.store(&job);
        left_.store(count);
        frame_ = (frame_ + 1) & ((uint64_t{1} << (64 - 2 * kBandBits)) - 1);
        ticket_.store(ticketOf(frame_, count));  // from here on this frame's bands go out
        ++generation_;
    }
    // Only as many as there are bands for and the caller asks for, besides this thread.
    for (int k = std::min(count, threads) - 1; k > 0; --k) wake_.notify_one();
    work();
    std::unique_lock<std::mutex> lock(m_);
    done_.wait(lock, [this] { return left_.load() == 0; });
}

void BandWorkers::work() {
    for (;;) {
        // One read tells the band and how many the ticket's own frame has. A band within that
        // count belongs to a frame still running (its run waits for every band), so the job
        // read now is that frame's.
        uint64_t t = ticket_.fetch_add(1);
        int band = static_cast<int>(t & kBandMask);
        int count = static_cast<int>((t >> kBandBits) & kBandMask);
        if (band >= count) return;
        (*job_.load())(band);
        if (left_.fetch_sub(1) == 1) {
            std::lock_guard<std::mutex> lock(m_);
            done_.notify_one();
        }
    }
}

void BandWorkers::loop() {
    long seen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m_);
            wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
            if (stop_) return;
            seen = generation_;
        }
        work();
    }
}

}  // namespace sdl
