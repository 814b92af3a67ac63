#pragma once
// Pictures with an alpha channel stand on the white canvas: each pixel is composited over white
// where it is decoded, so every later step sees opaque pixels, as for the formats without alpha.
#include <cstdint>

#include "platform/Surface.h"

namespace imaging {

// c·a + 255·(255 − a), over 255, rounded to nearest.
constexpr unsigned ChannelOverWhite(unsigned c, unsigned a) {
    return (c * a + 255u * (255u - a) + 127u) / 255u;
}

// width R, G, B, A byte quadruples into width colours; rgba and out may be the same memory.
void RgbaRowOverWhite(const std::uint8_t* rgba, platform::Color* out, int width);

}  // namespace imaging
