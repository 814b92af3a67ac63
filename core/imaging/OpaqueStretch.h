#pragma once
// The halftone stretch of an opaque plane that covers the whole destination block, the three
// colour channels of a pixel carried in one 64-bit word.
#include "imaging/Resample.h"
#include "imaging/StretchTaps.h"
#include "platform/Surface.h"

namespace imaging::stretch {

// Draws the block whose top-left destination pixel is (x0, y0), one column per tx entry and one
// row per ty entry. Every tap lies inside src. The result is the weighted mean of Resample.h with
// the horizontal sums kept to 1/8 of a level in between, so a 1:1 axis still copies exactly.
void StretchOpaque(platform::Surface& dst, int x0, int y0, const PixelPlane& src,
                   const AxisTaps& tx, const AxisTaps& ty);

}  // namespace imaging::stretch
