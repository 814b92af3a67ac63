#pragma once
// The crop page's visibility mask view: the page's mask reduced to black and white.
#include "platform/Surface.h"

namespace wizard {

// Gives maskView the page size (240 × 294), copies the block at (0, 0) of mask into it and
// thresholds every pixel, x in the outer loop and y in the inner: red + green + blue ≤ 100 turns
// black, anything else white. Where mask is empty or smaller than the page the view is white,
// as the mixer treats those points as fully visible.
void BuildMaskView(const platform::Surface& mask, platform::Surface& maskView);

}  // namespace wizard
