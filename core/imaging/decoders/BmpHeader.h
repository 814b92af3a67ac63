#pragma once
// The headers of a Windows bitmap file, read and checked before any pixel is touched.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "imaging/ImageError.h"
#include "platform/Surface.h"

namespace imaging {

enum class BmpLayout : std::uint8_t {
    Indexed,    // 1, 2, 4 or 8 bits a pixel through the palette
    BitFields,  // 16 or 32 bits a pixel, channels under masks
    Rgb24,      // three bytes a pixel: blue, green, red
    Rle8,
    Rle4,
};

// One colour channel of a bit-fields pixel: a contiguous run of `bits` bits from `shift`.
struct BmpChannel {
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
};

struct BmpHeader {
    int width = 0;
    int height = 0;
    bool topDown = false;
    int bitCount = 0;
    BmpLayout layout = BmpLayout::Rgb24;
    // Entries beyond the file's own palette are black, so every 8-bit index has a colour.
    std::array<platform::Color, 256> palette{};
    BmpChannel red, green, blue;
    std::size_t pixelOffset = 0;  // from the start of the file, never past its end
};

struct [[nodiscard]] BmpHeaderResult {
    BmpHeader header;
    ImageError error = ImageError::None;
};

// Reads the file header, the information header (OS/2 core 12, OS/2 2.x 16 or 64, INFO 40,
// V2 52, V3 56, V4 108, V5 124 bytes), the colour masks and the palette. An OS/2 bitmap array
// gives its first picture. Every size, offset and count is checked against the bytes at hand
// and the picture limits; any fault gives its ImageError.
BmpHeaderResult ParseBmpHeader(std::span<const std::uint8_t> bytes);

}  // namespace imaging
