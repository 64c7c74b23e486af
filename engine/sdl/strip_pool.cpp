/*
 * Spreads numbered jobs over a fixed set of threads and the caller. run() queues a shared Batch
 * and wakes the workers; they and the caller take indices through runOne(), then the caller waits
 * for strips still running elsewhere. m_ guards the queue, the stop flag and the batch counters,
 * but is released while a job runs.
 */
#include "strip_pool.h"

#include <algorithm>

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace sdl {

namespace {

#ifdef __linux__
id_t threadId() { return static_cast<id_t>(syscall(SYS_gettid)); }
int rank() { return getpriority(PRIO_PROCESS, threadId()); }
void takeRank(int nice) {
    // Going up (a lower nice value) may not be allowed; the strip then runs where it is.
    if (rank() != nice) setpriority(PRIO_PROCESS, threadId(), nice);
}
#else
int rank() { return 0; }
void takeRank(int) {}
#endif

}  // namespace

struct StripPool::Batch {
    const std::function<void(int)>* job;
    int n;
    int nice;
    int next = 0;  // the next strip to take
    int done = 0;  // strips ended
    std::condition_variable ended;
};

StripPool::StripPool(int threads) {
    for (int k = 0; k < threads; ++k) threads_.emplace_back([this] { work(); });
}

StripPool::~StripPool() {
    {
        std::lock_guard<std::mutex> lock(m_);
        stop_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
}

StripPool& StripPool::shared() {
    // Four hardware threads give three workers; an unknown count (0) gives none, and run() does
    // everything itself.
    static StripPool pool(static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u)) - 1);
    return pool;
}

bool StripPool::runOne(Batch& b) {
    std::unique_lock<std::mutex> lock(m_);
    if (b.next >= b.n) return false;
    int k = b.next++;
    // Dequeued once its last strip is taken, not ended, so idle workers don't spin on it.
    if (b.next >= b.n) batches_.erase(std::find_if(batches_.begin(), batches_.end(), [&](auto& p) { return p.get() == &b; }));
    lock.unlock();
    (*b.job)(k);
    lock.lock();
    if (++b.done == b.n) b.ended.notify_all();
    return true;
}

void StripPool::run(int n, const std::function<void(int)>& job) {
    if (n <= 0) return;
    auto b = std::make_shared<Batch>();
    b->job = &job, b->n = n, b->nice = rank();
    {
        std::lock_guard<std::mutex> lock(m_);
        batches_.push_back(b);
    }
    wake_.notify_all();
    while (runOne(*b)) {
    }
    std::unique_lock<std::mutex> lock(m_);
    // The batch only points at the caller's job, so returning earlier could leave it dangling.
    b->ended.wait(lock, [&] { return b->done == b->n; });
}

void StripPool::work() {
    for (;;) {
        std::shared_ptr<Batch> b;
        {
            std::unique_lock<std::mutex> lock(m_);
            wake_.wait(lock, [this] { return stop_ || !batches_.empty(); });
            if (stop_) return;
            // Shared ownership keeps the batch alive if run() returns before this worker reaches
            // runOne().
            b = batches_.front();
        }
        takeRank(b->nice);
        runOne(*b);
    }
}

}  // namespace sdl
