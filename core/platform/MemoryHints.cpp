#include "platform/MemoryHints.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace platform {

#if defined(__linux__)
namespace {

// Where the range's whole pages of `size` bytes begin and end; begin >= end when it holds none.
struct WholePages {
    std::uintptr_t begin;
    std::uintptr_t end;
};

WholePages PagesWithin(void* data, std::size_t bytes, std::uintptr_t size) {
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    return {(start + size - 1) & ~(size - 1), (start + bytes) & ~(size - 1)};
}

}  // namespace
#endif

void MapBeforeWriting([[maybe_unused]] void* data, [[maybe_unused]] std::size_t bytes) {
#if defined(__linux__)
    // Below this the memory is mostly the heap's, mapped already.
    constexpr std::size_t kWorthACall = 64 << 10;
    if (bytes < kWorthACall)
        return;
#if defined(MADV_HUGEPAGE)
    if (const WholePages huge = PagesWithin(data, bytes, std::uintptr_t{2} << 20);
        huge.end > huge.begin)
        ::madvise(reinterpret_cast<void*>(huge.begin), huge.end - huge.begin, MADV_HUGEPAGE);
#endif
#if defined(MADV_POPULATE_WRITE)
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    if (const WholePages all = PagesWithin(data, bytes, page); all.end > all.begin)
        ::madvise(reinterpret_cast<void*>(all.begin), all.end - all.begin, MADV_POPULATE_WRITE);
#endif
#endif
}

}  // namespace platform
