#pragma once
// What a picture decoder gives: the pixels, or the reason there are none.
#include <cstdint>
#include <span>
#include <vector>

#include "imaging/ImageError.h"
#include "platform/Surface.h"

namespace imaging {

struct DecodedImage {
    platform::Surface pixels;
    // One byte a pixel, row-major, non-zero where the pixel is transparent (GIF); empty when every
    // pixel is opaque. Transparent pixels leave what lies beneath when drawn.
    std::vector<std::uint8_t> transparent;
};

struct [[nodiscard]] DecodeResult {
    DecodedImage image;
    ImageError error = ImageError::None;
    bool ok() const { return error == ImageError::None; }
};

}  // namespace imaging
