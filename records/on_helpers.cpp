#include "on_helpers.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

constexpr std::size_t FilesForAHelper = 200;
constexpr auto ProgressInterval = std::chrono::milliseconds(100);

}  // namespace

bool OnHelpers(std::size_t count, const std::function<void(std::size_t)>& work,
               const std::function<bool(std::size_t)>& told) {
    std::atomic<std::size_t> next{0}, done{0};
    std::atomic<bool> stopped{false};
    const auto run = [&](bool telling) {
        auto toldAt = std::chrono::steady_clock::now();
        for (std::size_t i = next++; i < count && !stopped; i = next++) {
            work(i);
            ++done;
            if (telling && told && std::chrono::steady_clock::now() - toldAt >= ProgressInterval) {
                if (!told(done)) stopped = true;
                toldAt = std::chrono::steady_clock::now();
            }
        }
    };
    const std::size_t helpers =
        std::min<std::size_t>(count / FilesForAHelper, std::max(1u, std::thread::hardware_concurrency()) * 2 - 1);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < helpers; ++i) threads.emplace_back(run, false);
    run(true);
    for (std::thread& thread : threads) thread.join();
    return !stopped;
}
