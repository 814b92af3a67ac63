#pragma once
// Step codes a wizard page ends with; the driver adds them to its step.
#include <cstdint>

namespace wizard {

inline constexpr std::int16_t StepStay = 0;
inline constexpr std::int16_t StepNext = 1;
inline constexpr std::int16_t StepBack = -1;
inline constexpr std::int16_t StepNextPage = -2;
inline constexpr std::int16_t StepRestart = -4;
inline constexpr std::int16_t StepQuitCrop = 10;
inline constexpr std::int16_t StepQuit = 50;

}  // namespace wizard
