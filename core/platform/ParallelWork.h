#pragma once
// Independent pieces of work spread over the cores this process may use.
#include <cstddef>
#include <functional>

namespace platform {

// The cores this process may run on (a `taskset` narrows them), at least one.
int UsableCores();

// run() on this thread and on up to `others` more at once (fewer where no more can be started);
// returns when every one has returned. run must not throw.
void RunOnThreads(int others, const std::function<void()>& run);

// work(i) for every i below count, each exactly once, on this thread and others: as many threads
// in all as there are pieces, at most `threads` (0: the usable cores); in turn on this thread
// when no other can be started. Returns when every piece is done. work must not throw.
void ForEachInParallel(std::size_t count, const std::function<void(std::size_t)>& work,
                       int threads = 0);

}  // namespace platform
