#pragma once
// Limits a skin's files and names keep.
#include <cstddef>

namespace skin {

inline constexpr int kMaxPages = 20;
// Fixed path buffers hold 260 characters including the terminator.
inline constexpr std::size_t kMaxPath = 260;

}  // namespace skin
