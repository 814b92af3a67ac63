#pragma once
// The handheld's page: every page bitmap and the mixer's buffers have this size.
#include <cstddef>

namespace imaging {

inline constexpr int kPageWidth = 240;
inline constexpr int kPageHeight = 294;
// One row more than a page; the spare row is never read or written.
inline constexpr std::size_t kMixBufferElements = 70'800;

}  // namespace imaging
