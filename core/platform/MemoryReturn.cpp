#include "platform/MemoryReturn.h"

#include <cstdlib>  // defines __GLIBC__ where it is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

void ReturnLargeBuffersToSystem() {
#if defined(__GLIBC__)
    // A fixed threshold: glibc's own one rises to the largest block freed (32 MiB at most), after
    // which the levels of the next picture stay in the heap when freed.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    mallopt(M_TRIM_THRESHOLD, 4 << 20);
    mallopt(M_ARENA_MAX, 2);
#endif
}

void TrimFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace platform
