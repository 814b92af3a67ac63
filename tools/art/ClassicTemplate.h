#pragma once
// "Classic": a blue-grey page with a title bar along the top and five buttons along the bottom.
// Pages 00 (menu), 01 (program list), 02 (settings) and 99 (the skin's preview, unmasked).
#include "tools/art/PageArt.h"

namespace art {

PageArt PaintClassicPage(int page);

}  // namespace art
