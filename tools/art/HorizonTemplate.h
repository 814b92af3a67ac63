#pragma once
// "Horizon": the picture fills the page under a slim translucent status strip, above a dock with
// a curved top edge and five round buttons. Pages 00 (home), 01 (programs), 02 (settings),
// 03 (files) and 99 (the skin's preview, masked like the home page).
#include "tools/art/PageArt.h"

namespace art {

PageArt PaintHorizonPage(int page);

}  // namespace art
