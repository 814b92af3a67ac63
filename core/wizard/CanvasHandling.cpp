/*
 * Turns pointer movement over the crop canvas into whole scroll positions by solving the offset
 * formula below for p. A wheel turn takes the fraction under the pointer from PictureFractionAt
 * and hands it to AnchoredPosition with the new scaled side, while a drag needs DraggedPosition
 * alone.
 */
#include "wizard/CanvasHandling.h"

#include <algorithm>
#include <cmath>

namespace wizard {
namespace {

constexpr int kPositionMax = 100;

std::int16_t Reachable(double position) {
    // Rounded, then clamped, so the cast to 16 bits cannot overflow however far the pointer went.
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
    // With start 50, moved 27, scaled 300 and page 240 the span is 540, so the position falls by 5
    // to 45.
    return Reachable(start - moved * double{kPositionMax} / span);
}

double PictureFractionAt(int pointer, std::int32_t offset, int scaled) {
    if (scaled <= 0)
        return 0.5;
    return (pointer - static_cast<double>(offset)) / scaled;
}

std::int16_t AnchoredPosition(int pointer, double along, int scaled, int page) {
    if (scaled <= 0)
        return kPositionMax / 2;
    const double span = static_cast<double>(scaled) + page;
    const double offset = pointer - along * scaled;
    // The offset formula solved for p: pointer 120 at fraction 0.5 of a 300 pixel side on a 240
    // page gives offset -30, and 100 − 270 × 100 / 540 is 50.
    return Reachable(kPositionMax - (offset + scaled) * kPositionMax / span);
}

}  // namespace wizard
