#include "ready_pages.h"

#include <cstdint>
#include <thread>
#include <vector>

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

// Below this, touching the pages as they are filled costs less than the threads.
constexpr std::size_t SmallestMadeReady = 16u << 20;
// More threads than this wait for one another in the system.
constexpr std::size_t ThreadsMakingReady = 4;

}  // namespace

void MakePagesReady(void* start, std::size_t bytes) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    if (bytes < SmallestMadeReady) return;
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    // Only whole pages of the buffer: the ones it shares with other memory are left as they are.
    const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(start) + page - 1) / page * page;
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(start) + bytes) / page * page;
    const std::uintptr_t share = (end - first) / ThreadsMakingReady / page * page;
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < ThreadsMakingReady; ++i) {
        const std::uintptr_t from = first + i * share, to = i + 1 == ThreadsMakingReady ? end : from + share;
        // A system older than Linux 5.14 refuses; its pages come on first touch.
        threads.emplace_back([from, to] { madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE); });
    }
    for (std::thread& thread : threads) thread.join();
#else
    (void)start;
    (void)bytes;
#endif
}
