#pragma once
// "Nightfall": the picture dimmed under a starry night-blue veil with light text; pages 00 (a
// menu down the page), 01 (a clock above a list) and 99 (the preview).
#include "tools/art/PageArt.h"

namespace art {

PageArt PaintNightfallPage(int page);

}  // namespace art
