#pragma once
// Windows bitmap files: OS/2 core, INFO, V4 and V5 headers; 1, 4 and 8-bit palettes, RLE4, RLE8,
// 16 and 32 bits with and without bit fields, 24 bits; bottom-up and top-down.
#include <cstdint>
#include <span>
#include <string>

#include "imaging/DecodedImage.h"

namespace imaging {

DecodeResult ReadBmp(std::span<const std::uint8_t> bytes);
// The platform's LoadImage from a file: a BMP at its own size.
DecodeResult ReadBmpFile(const std::string& path);

}  // namespace imaging
