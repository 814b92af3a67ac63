/*
 * Checks how dragging a picture, or scaling it about the pointer, changes its position on the
 * page. Along one axis, position p starts the picture at page − p × (scaled + page) / 100, so a
 * drag to the right lowers p, and 0 and 100 are the ends where it has just left the page. Both
 * tables work on one axis at a time; a separate test checks the drag against
 * ComputeCanvasGeometry.
 */
#include "wizard/CanvasHandling.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "wizard/ComposeCanvas.h"

namespace {

using wizard::AnchoredPosition;
using wizard::DraggedPosition;
using wizard::PictureFractionAt;

struct DragRow {
    const char* name;
    std::int16_t start;
    int moved, scaled, page;
    std::int16_t expected;
};

// 640 + 240 pixels over 100 positions: 8.8 pixels a step.
const DragRow kDrags[] = {
    {"StillKeeps", 50, 0, 640, 240, 50},
    {"TenStepsRight", 50, 88, 640, 240, 40},
    {"TenStepsLeft", 50, -88, 640, 240, 60},
    {"OverHalfAStepRounds", 50, 5, 640, 240, 49},
    {"UnderHalfAStepStays", 50, 4, 640, 240, 50},
    {"FarRightStopsAtZero", 50, 1000, 640, 240, 0},
    {"FarLeftStopsAtHundred", 50, -1000, 640, 240, 100},
    {"DownTheTallerPage", 50, 147, 0, 294, 0},
    {"EmptyPictureMovesByThePage", 50, 24, 0, 240, 40},
    {"NothingToSpanKeeps", 30, 24, 0, 0, 30},
};

TEST(CanvasHandlingTest, DragGivesTheNearestReachablePosition) {
    for (const DragRow& row : kDrags)
        EXPECT_EQ(DraggedPosition(row.start, row.moved, row.scaled, row.page), row.expected)
            << row.name;
}

TEST(CanvasHandlingTest, DraggedPictureFollowsThePointerWithinHalfAStep) {
    // Across the 640 × 480 picture at 100: the canvas offset after a drag lies within half a
    // step (4.4 pixels) of the offset at the start plus the pointer's travel.
    const auto before = wizard::ComputeCanvasGeometry(640, 480, 100, 50, 50);
    for (int moved = -300; moved <= 300; moved += 7) {
        const std::int16_t position = DraggedPosition(50, moved, before.sw, 240);
        const auto after = wizard::ComputeCanvasGeometry(640, 480, 100, position, 50);
        // The bound is 5 rather than 4.4 because offsets are cut to whole pixels, which can add a
        // fraction of a pixel to the half step.
        EXPECT_LE(std::abs(after.x - (before.x + moved)), 5) << moved;
    }
}

// The point under the pointer is the fraction (pointer − offset) / scaled of the picture.
// LeftEdgeKeepsItsPoint: 200 / 640 = 0.3125 lies 100 pixels into the new 320, so the offset must
// become −100 and the position 100 × (240 + 100) / 560 = 60.7, rounded to 61.
struct AnchorRow {
    const char* name;
    int pointer;
    std::int32_t offset;
    int scaled, newScaled, page;
    std::int16_t expected;
};

const AnchorRow kAnchors[] = {
    // Position 50 centres the picture at any scale, so the centre stays at 50.
    {"CentreStaysCentred", 120, -200, 640, 320, 240, 50},
    {"LeftEdgeKeepsItsPoint", 0, -200, 640, 320, 240, 61},
    {"RightEdgeOfAWholePicture", 240, 0, 240, 480, 240, 67},
    {"BeyondTheEndStopsAtZero", 0, 200, 40, 80, 240, 0},
    {"EmptyPictureCentres", 10, 0, 0, 0, 240, 50},
};

TEST(CanvasHandlingTest, ScaleAboutThePointerKeepsItsPointWherePositionsAllow) {
    for (const AnchorRow& row : kAnchors)
        EXPECT_EQ(
            AnchoredPosition(row.pointer, PictureFractionAt(row.pointer, row.offset, row.scaled),
                             row.newScaled, row.page),
            row.expected)
            << row.name;
}

}  // namespace
