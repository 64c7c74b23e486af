#pragma once
// The compositor's threads: one frame's bands handed out to the calling thread and the workers,
// and back when all are done. Idle workers sleep on a condition variable.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace sdl {

class BandWorkers {
public:
    explicit BandWorkers(int threads);
    ~BandWorkers();
    BandWorkers(const BandWorkers&) = delete;
    BandWorkers& operator=(const BandWorkers&) = delete;
    int size() const { return static_cast<int>(threads_.size()) + 1; }

    // Runs job(0) … job(count - 1), each exactly once, and returns when all are done. At most
    // `threads` threads, the caller among them, are woken for it (all by default): waking one
    // costs more than a small frame's share of the work.
    void run(int count, const std::function<void(int)>& job, int threads = 0);

private:
    void work();
    void loop();

    std::vector<std::thread> threads_;
    std::mutex m_;
    std::condition_variable wake_, done_;
    std::atomic<const std::function<void(int)>*> job_{nullptr};
    // A ticket carries its frame, the frame's band count and the band, so that one taken late,
    // after its frame was done, is never read against the next frame's count.
    std::atomic<uint64_t> ticket_{0};
    std::atomic<int> left_{0};
    uint64_t frame_ = 0;
    long generation_ = 0;  // under m_: what sleeping workers wake for
    bool stop_ = false;
};

}  // namespace sdl
