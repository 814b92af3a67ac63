#pragma once
// Writes a Windows icon file of 16-colour images: each image a 4-bit BITMAPINFOHEADER bitmap
// followed by its 1-bit AND mask (1 = transparent).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Surface.h"

namespace art {

struct IconImage {
    int size = 0;                               // width and height, 1 … 255
    std::array<platform::Color, 16> palette{};  // 0x00BBGGRR
    std::vector<std::uint8_t> index;            // size × size palette indices, top row first
    std::vector<bool> transparent;              // size × size
};

// The icon file's bytes.
std::vector<std::uint8_t> EncodeIcon(const std::vector<IconImage>& images);

}  // namespace art
