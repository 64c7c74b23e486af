#pragma once
// The threads that rasterise a large picture's strips at once: made once, on first use, and
// reused for every picture after (starting threads per picture costs more than a small strip).
// The thread that asks works on its own strips too, so a request is never left waiting behind
// another's while the pool is busy, and no pool thread ever waits on the pool.
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace sdl {

class StripPool {
public:
    // `threads`: pool threads besides the callers'.
    explicit StripPool(int threads);
    ~StripPool();
    StripPool(const StripPool&) = delete;
    StripPool& operator=(const StripPool&) = delete;

    // Runs job(0) … job(n - 1), on the pool's threads and the calling one, and returns once all
    // have ended. Each runs at the calling thread's scheduling rank where the system allows: the
    // picture loader's strips stay below the drawing in the processor's favour.
    void run(int n, const std::function<void(int)>& job);

    // The pool the picture loader and screenshots share: up to seven threads beside the caller.
    static StripPool& shared();

private:
    struct Batch;
    void work();
    bool runOne(Batch& b);  // takes and runs one strip of b; false when none is left to take

    std::mutex m_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<Batch>> batches_;
    bool stop_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace sdl
