#pragma once
// "Clockface": the picture from edge to edge with a large clock on a dark band at the top and
// only three items on a band below; pages 00, 01 (a smaller clock above a short list) and 99.
#include "tools/art/PageArt.h"

namespace art {

PageArt PaintClockfacePage(int page);

}  // namespace art
