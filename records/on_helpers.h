// Work on many files at once, on this thread and a few helpers.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// How many helpers work at once besides this thread.
std::size_t MostHelpers();

// Runs work(i) for i from 0 to count on this thread and a few helpers: looking at and reading
// thousands of small files is mostly waiting for the system. `told(done)` is called now and then on
// this thread while it goes on; when it returns false, no more work is begun. False when stopped.
bool OnHelpers(std::size_t count, const std::function<void(std::size_t)>& work,
               const std::function<bool(std::size_t)>& told = {});

// Work handed on while more of it is still being found (a folder's names, batch by batch, while
// it is listed): each task is done on one of a few helpers, started as tasks come. Finish() does
// what is left on this thread too, and returns when every task is done, throwing what the first
// task that failed threw.
class HelpersAsWorkComes {
public:
    HelpersAsWorkComes() = default;
    ~HelpersAsWorkComes();
    HelpersAsWorkComes(const HelpersAsWorkComes&) = delete;
    HelpersAsWorkComes& operator=(const HelpersAsWorkComes&) = delete;

    void HandOn(std::function<void()> task);
    void Finish();

private:
    void Work();

    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> tasks_;
    bool finished_ = false;
    std::exception_ptr failed_;
    std::vector<std::thread> helpers_;
};
