#pragma once
// A large buffer comes from the kernel a page at a time, each page on its first write, and each
// of those faults costs more than writing the page (some 12,000 for a 12-megapixel picture, a
// quarter of a decoder's time). A buffer about to be written whole is better mapped at once.
#include <cstddef>

namespace platform {

// Before the first write of a buffer that will be written whole: huge pages where a whole one
// fits, and every page mapped now, in one call; nothing for a small buffer, nor where the system
// offers neither.
void MapBeforeWriting(void* data, std::size_t bytes);

}  // namespace platform
