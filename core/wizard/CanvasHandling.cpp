#include "wizard/CanvasHandling.h"

#include <algorithm>
#include <cmath>

namespace wizard {
namespace {

constexpr int kPositionMax = 100;

std::int16_t Reachable(double position) {
    const double clamped = std::clamp(std::round(position), 0.0, double{kPositionMax});
    return static_cast<std::int16_t>(clamped);
}

}  // namespace

// The offset is (100 − p) × 0.01 × (scaled + page) − scaled, so one position step moves the
// picture (scaled + page) / 100 pixels.
std::int16_t DraggedPosition(std::int16_t start, int moved, int scaled, int page) {
    const double span = static_cast<double>(scaled) + page;
    if (span <= 0)
        return start;
    return Reachable(start - moved * double{kPositionMax} / span);
}

std::int16_t AnchoredPosition(int pointer, std::int32_t offset, int scaled, int newScaled,
                              int page) {
    if (scaled <= 0 || newScaled <= 0)
        return kPositionMax / 2;
    const double along = (pointer - static_cast<double>(offset)) / scaled;
    const double newOffset = pointer - along * newScaled;
    const double span = static_cast<double>(newScaled) + page;
    return Reachable(kPositionMax - (newOffset + newScaled) * kPositionMax / span);
}

}  // namespace wizard
