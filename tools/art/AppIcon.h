#pragma once
// The application icon: a handheld whose screen shows a lake with autumn trees.
#include "tools/art/IconFile.h"

namespace art {

// The icon at size × size pixels in 16 colours; 16 is drawn by hand, other sizes from shapes.
IconImage PaintAppIcon(int size);

}  // namespace art
