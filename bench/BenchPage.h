#pragma once
// A 240 × 294 page with every channel varying, for the benchmarks that read or write page files.
#include "imaging/PageSize.h"
#include "platform/Surface.h"

namespace bench {

inline platform::Surface TestPage() {
    platform::Surface page(imaging::kPageWidth, imaging::kPageHeight);
    for (int y = 0; y < imaging::kPageHeight; ++y)
        for (int x = 0; x < imaging::kPageWidth; ++x)
            page.SetPixel(x, y, platform::Rgb(x, y, x ^ y));
    return page;
}

}  // namespace bench
