#pragma once
// "Tiles": a light page with a grid of nine icon tiles on a frosted panel and dark text; pages 00
// (the grid), 01 (a list on the same frosted glass) and 99 (the preview).
#include "tools/art/PageArt.h"

namespace art {

PageArt PaintTilesPage(int page);

}  // namespace art
