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

void ForEachInParallel(std::size_t count, const std::function<void(std::size_t)>& work) {
    std::atomic<std::size_t> next{0};
    auto run = [&] {
        for (std::size_t i = next++; i < count; i = next++)
            work(i);
    };
    const std::size_t others =
        std::min(count, static_cast<std::size_t>(UsableCores())) - (count > 0 ? 1 : 0);
    std::vector<std::thread> threads;
    try {
        threads.reserve(others);
        for (std::size_t i = 0; i < others; ++i)
            threads.emplace_back(run);
    } catch (const std::system_error&) {
        // fewer threads, then
    } catch (const std::bad_alloc&) {
    }
    run();
    for (std::thread& t : threads)
        t.join();
}

}  // namespace platform
