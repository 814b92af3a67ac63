#pragma once
// The example photograph: a lake under a cloudy sky, autumn trees on the far shore and their
// reflection in the rippled water. Painted procedurally from fixed seeds, so every run gives the
// same picture.
#include "tools/art/FloatImage.h"

namespace art {

// The scene at width × height (designed at 4:3; other shapes stretch the noise, not the layout).
FloatImage PaintLandscape(int width, int height);

}  // namespace art
