#pragma once
// Photograph-like JPEG files made in the test: smooth colour fields under fine grain and a few
// sharp edges, so that any change of a decoder's or a resampler's arithmetic shows in the pixels.
#include <cstdint>
#include <vector>

#include "platform/Surface.h"

namespace testing_support {

enum class Chroma { Full444, Half422, Quarter420, Grey };

struct PhotoJpegOptions {
    Chroma chroma = Chroma::Quarter420;
    int quality = 90;
    bool progressive = false;
    int orientation = 1;  // 1: no EXIF block; 2–8: an EXIF block with that orientation
};

// The stored (not turned) pixels of PhotoJpeg's picture.
platform::Surface PhotoPixels(int width, int height);
std::vector<std::uint8_t> PhotoJpeg(int width, int height, const PhotoJpegOptions& options = {});
// The JPEG of the given pixels, with an EXIF orientation block when orientation is 2–8.
std::vector<std::uint8_t> EncodeJpeg(const platform::Surface& pixels,
                                     const PhotoJpegOptions& options);

}  // namespace testing_support
