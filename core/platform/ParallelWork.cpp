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

void ForEachInParallel(std::size_t count, const std::function<void(std::size_t)>& work,
                       int threads) {
    std::atomic<std::size_t> next{0};
    auto run = [&] {
        for (std::size_t i = next++; i < count; i = next++)
            work(i);
    };
    const auto most = static_cast<std::size_t>(threads > 0 ? threads : UsableCores());
    const std::size_t others = std::min(count, most) - (count > 0 ? 1 : 0);
    std::vector<std::thread> started;
    try {
        started.reserve(others);
        for (std::size_t i = 0; i < others; ++i)
            started.emplace_back(run);
    } catch (const std::system_error&) {
        // fewer threads, then
    } catch (const std::bad_alloc&) {
    }
    run();
    for (std::thread& t : started)
        t.join();
}

}  // namespace platform
