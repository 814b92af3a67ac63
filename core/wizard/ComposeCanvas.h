#pragma once
// The crop page's canvas: the user's picture at a scale and position on a white 240 × 294 page.
#include <cstdint>

#include "imaging/CLoadedPicture.h"
#include "platform/Surface.h"

namespace wizard {

struct CanvasGeometry {
    float f = 0;          // 100 / scale, rounded to the nearest 32-bit float
    std::int16_t sw = 0;  // scaled picture size
    std::int16_t sh = 0;
    std::int32_t x = 0;  // top-left corner of the scaled picture on the canvas
    std::int32_t y = 0;
};

// Picture w × h pixels, trackbar position scale (100 … 800), scroll positions horzPos and vertPos
// (normally 0 … 100; -1 and 101 occur): position 0 puts the picture just beyond the right (or
// bottom) edge, 100 just beyond the left (or top) edge, 50 centres it. Every operation is a
// rounded double operation in a fixed order and every result truncated toward zero, as the page
// bytes depend on it. A scale of 0 or below gives the factor of scale 100.
CanvasGeometry ComputeCanvasGeometry(std::int32_t w, std::int32_t h, std::int16_t scale,
                                     std::int16_t horzPos, std::int16_t vertPos);

// Fills the 240 × 294 block of canvas white, draws the picture there by the geometry above
// (halftone) and, when maskView is given, AND-copies its 240 × 294 block over it. An empty
// picture leaves the canvas white.
void ComposeCanvas(platform::Surface& canvas, const imaging::CLoadedPicture& picture,
                   std::int16_t scale, std::int16_t horzPos, std::int16_t vertPos,
                   const platform::Surface* maskView);

}  // namespace wizard
