/*
 * Spreads numbered pieces over threads that draw from one shared counter, so a quick thread simply
 * takes more pieces. The calling thread always works too, which is why work gets done even when no
 * other thread starts.
 */
#include "platform/ParallelWork.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

namespace platform {

int UsableCores() {
    // Worked out once; a later change of the affinity is not noticed.
    static const int cores = [] {
        int n = 0;
#if defined(__linux__)
        cpu_set_t set;
        if (sched_getaffinity(0, sizeof set, &set) == 0)
            n = CPU_COUNT(&set);
#endif
        if (n <= 0)
            n = static_cast<int>(std::thread::hardware_concurrency());
        return std::max(n, 1);
    }();
    return cores;
}

void RunOnThreads(int others, const std::function<void()>& run) {
    std::vector<std::thread> started;
    try {
        started.reserve(static_cast<std::size_t>(std::max(others, 0)));
        for (int i = 0; i < others; ++i)
            started.emplace_back(run);
    } catch (const std::system_error&) {
        // fewer threads, then
    } catch (const std::bad_alloc&) {
    }
    // Outside the try, so the threads already started are still joined after a failed start.
    run();
    for (std::thread& t : started)
        t.join();
}

void ForEachInParallel(std::size_t count, const std::function<void(std::size_t)>& work,
                       int threads) {
    std::atomic<std::size_t> next{0};
    const auto most = static_cast<std::size_t>(threads > 0 ? threads : UsableCores());
    // Ten pieces on four threads start three others; no pieces start none.
    RunOnThreads(static_cast<int>(std::min(count, most)) - (count > 0 ? 1 : 0), [&] {
        for (std::size_t i = next++; i < count; i = next++)
            work(i);
    });
}

}  // namespace platform
