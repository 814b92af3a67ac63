/*
 * Counts how often each index is handed to the callback, for no pieces, a few and a thousand.
 */
#include "platform/ParallelWork.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

TEST(ForEachInParallel, DoesEveryPieceOnceAndReturnsWhenAllAreDone) {
    for (const std::size_t count :
         {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{1000}}) {
        SCOPED_TRACE(count);
        // The counters start at zero and are atomic because pieces may run at once. The extra slot
        // catches an index equal to count.
        const auto done = std::make_unique<std::atomic<int>[]>(count + 1);
        platform::ForEachInParallel(count, [&](std::size_t i) { done[i].fetch_add(1); });
        for (std::size_t i = 0; i < count; ++i)
            EXPECT_EQ(done[i].load(), 1) << "piece " << i;
        EXPECT_EQ(done[count].load(), 0);
    }
}

}  // namespace
