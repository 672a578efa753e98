/*
 * Spreads work over the calling thread and helpers in two ways. With a count known beforehand,
 * threads claim runs of indexes from a shared counter until none are left or the callback stops
 * them. With tasks found along the way, HandOn queues them under a mutex, Work takes them out, and
 * Finish drains the queue and joins the helpers.
 */
#include "on_helpers.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t FilesForAHelper = 200;
constexpr std::size_t LargestRun = 16;
constexpr auto ProgressInterval = std::chrono::milliseconds(100);

}  // namespace

// The system may report 0 processors, which counts as 1 and gives 1 helper; 8 give 15.
std::size_t MostHelpers() { return std::max(1u, std::thread::hardware_concurrency()) * 2 - 1; }

bool OnHelpers(std::size_t count, const std::function<void(std::size_t)>& work,
               const std::function<bool(std::size_t)>& told) {
    // Below 200 items no helper is started and the caller does everything; 1000 items ask for 5.
    const std::size_t helpers = std::min<std::size_t>(count / FilesForAHelper, MostHelpers());
    // Work is taken a run of items at a time: a million items taken one by one would keep every
    // thread waiting on the counters the others change.
    const std::size_t run = std::clamp<std::size_t>(count / ((helpers + 1) * 8), 1, LargestRun);
    std::atomic<std::size_t> next{0}, done{0};
    std::atomic<bool> stopped{false};
    const auto workThrough = [&](bool telling) {
        auto toldAt = std::chrono::steady_clock::now();
        for (std::size_t first = next.fetch_add(run); first < count && !stopped; first = next.fetch_add(run)) {
            const std::size_t end = std::min(count, first + run);
            for (std::size_t i = first; i < end; ++i) work(i);
            done += end - first;
            if (telling && told && std::chrono::steady_clock::now() - toldAt >= ProgressInterval) {
                // Runs already under way are still finished after a stop, since stopped is looked
                // at only between runs.
                if (!told(done)) stopped = true;
                toldAt = std::chrono::steady_clock::now();
            }
        }
    };
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < helpers; ++i) threads.emplace_back(workThrough, false);
    workThrough(true);
    for (std::thread& thread : threads) thread.join();
    return !stopped;
}

void HelpersAsWorkComes::HandOn(std::function<void()> task) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    ready_.notify_one();
    // helpers_ is used without the lock, so HandOn and Finish belong to one thread.
    if (helpers_.size() >= MostHelpers()) return;
    try {
        helpers_.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
        // No thread to be had: the tasks are done by those there are, this one's at the end.
    }
}

HelpersAsWorkComes::~HelpersAsWorkComes() {
    try {
        Finish();
    } catch (...) {
        // Only while the caller unwinds for another failure, which goes on.
    }
}

void HelpersAsWorkComes::Finish() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // Set before Work() runs here, or this thread would wait forever on an empty queue.
        finished_ = true;
    }
    ready_.notify_all();
    Work();
    for (std::thread& helper : helpers_) helper.join();
    helpers_.clear();
    // Taking the exception out keeps the destructor's own Finish() from throwing it again.
    if (failed_) std::rethrow_exception(std::exchange(failed_, nullptr));
}

void HelpersAsWorkComes::Work() {
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            ready_.wait(lock, [this] { return !tasks_.empty() || finished_; });
            // Tasks still queued when finished_ is set are done first: a thread leaves only once
            // the queue is empty.
            if (tasks_.empty()) return;
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        try {
            task();
        } catch (...) {
            const std::lock_guard<std::mutex> lock(mutex_);
            if (!failed_) failed_ = std::current_exception();
        }
    }
}
