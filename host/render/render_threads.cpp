/*
 * Runs ForEach jobs on a pool of workers plus the calling thread. ForEach publishes the body, the
 * count and a new generation under lock_, then wakes the workers, and every thread takes item
 * indices from the shared counter next_. Each worker lowers busy_ when the counter runs out, and
 * ForEach returns once busy_ reaches zero.
 */
#include "render_threads.h"

#include <algorithm>
#include <system_error>

namespace host {

int MaxRenderThreads() {
    // Eight cores give 32; when hardware_concurrency reports 0, it is taken as one.
    return 4 * int(std::max(1u, std::thread::hardware_concurrency()));
}

RenderThreads::RenderThreads(int threadCount) {
    if (threadCount < 1)
        threadCount = int(std::max(1u, std::thread::hardware_concurrency()));
    threadCount = std::min(threadCount, MaxRenderThreads());
    // The caller is the remaining thread, so a count of 1 starts no workers.
    workers_.reserve(size_t(threadCount - 1));
    try {
        for (int i = 1; i < threadCount; ++i)
            workers_.emplace_back([this] { WorkerLoop(); });
    } catch (const std::system_error& e) {
        error_ = "cannot start " + std::to_string(threadCount) + " render threads (" +
                 e.code().message() + ")";
        // Stop joins the threads already started and empties workers_, so Count() becomes 1.
        Stop();
    }
}

RenderThreads::~RenderThreads() {
    Stop();
}

void RenderThreads::Stop() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : workers_)
        t.join();
    workers_.clear();
}

void RenderThreads::RunItems(FunctionRef<void(int)> body, int count) {
    // Each index below count goes to exactly one thread; the counter keeps rising past count as
    // each thread makes its last, unsuccessful fetch.
    for (int i = next_.fetch_add(1, std::memory_order_relaxed); i < count;
         i = next_.fetch_add(1, std::memory_order_relaxed))
        body(i);
}

void RenderThreads::WorkerLoop() {
    std::uint64_t seen = 0;
    for (;;) {
        const FunctionRef<void(int)>* body;
        int count;
        {
            std::unique_lock<std::mutex> guard(lock_);
            wake_.wait(guard, [&] { return stop_ || generation_ != seen; });
            if (stop_)
                return;
            seen = generation_;
            body = body_;
            count = count_;
        }
        RunItems(*body, count);
        {
            std::lock_guard<std::mutex> guard(lock_);
            // Every worker decrements busy_, including one that found no items left, which is why
            // busy_ starts at the number of workers.
            if (--busy_ == 0)
                finished_.notify_one();
        }
    }
}

void RenderThreads::ForEach(int count, FunctionRef<void(int)> body) {
    if (count <= 0)
        return;
    std::lock_guard<std::mutex> turn(callerLock_);
    if (workers_.empty() || count == 1) {
        for (int i = 0; i < count; ++i)
            body(i);
        return;
    }
    {
        std::lock_guard<std::mutex> guard(lock_);
        body_ = &body;
        count_ = count;
        busy_ = int(workers_.size());
        next_.store(0, std::memory_order_relaxed);
        ++generation_;
    }
    wake_.notify_all();
    RunItems(body, count);
    std::unique_lock<std::mutex> guard(lock_);
    // Waiting for every worker keeps body, whose address body_ holds, alive for as long as they
    // use it.
    finished_.wait(guard, [&] { return busy_ == 0; });
    body_ = nullptr;
}

} // namespace host
