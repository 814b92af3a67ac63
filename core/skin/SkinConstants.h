#pragma once
#include <cstddef>
#include <cstdint>

namespace skin {

inline constexpr int kPageWidth = 240;
inline constexpr int kPageHeight = 294;
// One row more than a page; the spare row is never read or written.
inline constexpr std::size_t kMixBufferElements = 70'800;
inline constexpr int kMaxPages = 20;
// Fixed path buffers hold 260 characters including the terminator.
inline constexpr std::size_t kMaxPath = 260;

// Step codes a wizard page ends with; the driver adds them to its step.
inline constexpr std::int16_t StepStay = 0;
inline constexpr std::int16_t StepNext = 1;
inline constexpr std::int16_t StepBack = -1;
inline constexpr std::int16_t StepNextPage = -2;
inline constexpr std::int16_t StepRestart = -4;
inline constexpr std::int16_t StepQuitCrop = 10;
inline constexpr std::int16_t StepQuit = 50;

}  // namespace skin
