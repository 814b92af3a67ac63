#pragma once
// A 240 × 294 page with every channel varying, for the benchmarks that read or write page files.
#include "skin/SkinConstants.h"
#include "platform/Surface.h"

namespace bench {

inline platform::Surface TestPage() {
    platform::Surface page(skin::kPageWidth, skin::kPageHeight);
    for (int y = 0; y < skin::kPageHeight; ++y)
        for (int x = 0; x < skin::kPageWidth; ++x)
            page.SetPixel(x, y, platform::Rgb(x, y, x ^ y));
    return page;
}

}  // namespace bench
