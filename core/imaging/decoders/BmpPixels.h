#pragma once
// Uncompressed bitmap rows into a surface.
#include <cstdint>
#include <span>

#include "imaging/ImageError.h"
#include "imaging/Resample.h"
#include "imaging/decoders/BmpHeader.h"
#include "platform/Surface.h"

namespace imaging {

// How far from the file's start uncompressed rows reach: to the last row's pixels (its padding
// may be missing).
std::uint64_t BmpPixelsEnd(const BmpHeader& header);

// BmpTruncated when the file ends before the last row's pixels (only the last row's padding
// may be missing), so a reader can refuse it before it allocates the picture.
ImageError CheckBmpPixels(std::span<const std::uint8_t> bytes, const BmpHeader& header);

// Fills `surface` (header.width × header.height) from the rows at header.pixelOffset, after the
// same check as CheckBmpPixels. Bit-field channels of n bits are scaled to
// 8 bits as round(v × 255 / (2ⁿ − 1)); alpha is ignored.
ImageError DecodeBmpPixels(std::span<const std::uint8_t> bytes, const BmpHeader& header,
                           platform::Surface& surface);
// The same for the block of the upright picture only, into a surface of the block's size: reads
// just the block's rows, and of them its columns. DimensionsZero for a block that is empty, lies
// outside the picture or does not fit the surface.
ImageError DecodeBmpBlock(std::span<const std::uint8_t> bytes, const BmpHeader& header,
                          const PlaneRect& block, platform::Surface& surface);

}  // namespace imaging
