#pragma once
// The application icon: a handheld whose screen shows a lake with autumn trees.
#include "tools/IconFile.h"

namespace art {

// The icon at size × size pixels (32 and 16 are the sizes shipped), in 16 colours.
IconImage PaintAppIcon(int size);

}  // namespace art
