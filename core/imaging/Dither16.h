#pragma once
// Error diffusion to the colours a 16-bit page holds, so a smooth sky keeps its gradient instead
// of banding.
#include "platform/Surface.h"

namespace imaging {

// Floyd–Steinberg in integer arithmetic, rows from the top, each from left to right: every pixel
// becomes the colour a 16-bit page shows for some 5-bit level of each channel (StoredColor holds
// it unchanged, and the 16-bit writer stores that level), the one nearest the pixel plus the
// error carried to it. A colour 16 bits hold exactly carries no error, so it stays flat.
platform::Surface DitherTo16(const platform::Surface& source);

// DitherTo16 when dither is set and depth is 16; otherwise source itself.
const platform::Surface& PageForDepth(const platform::Surface& source, int depth, bool dither,
                                      platform::Surface& scratch);

}  // namespace imaging
