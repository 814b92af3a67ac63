#pragma once
// "Frame": the picture shown whole inside a cream photo mount, with the text on the mount's
// border; pages 00 (a large window above a caption), 01 (a smaller window above a list) and 99.
#include "tools/art/PageArt.h"

namespace art {

PageArt PaintFramePage(int page);

}  // namespace art
