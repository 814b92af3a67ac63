#pragma once
// Run-length encoded bitmaps (RLE8 and RLE4) into a surface.
#include <cstdint>
#include <span>

#include "imaging/ImageError.h"
#include "imaging/decoders/BmpHeader.h"
#include "platform/Surface.h"

namespace imaging {

// Decodes the runs at header.pixelOffset into `surface`, which the caller has filled with
// palette entry 0: pixels that deltas, early end-of-line and end-of-bitmap codes skip keep it.
// Pixels that a run or an absolute block puts past the end of a row are dropped; a delta or
// line end past the last row ends the picture. Data that stops before the end-of-bitmap code
// gives BmpTruncated.
ImageError DecodeBmpRle(std::span<const std::uint8_t> bytes, const BmpHeader& header,
                        platform::Surface& surface);

// What DecodeBmpRle would give, without a surface: lets a reader refuse incomplete data before
// it allocates the picture.
ImageError CheckBmpRle(std::span<const std::uint8_t> bytes, const BmpHeader& header);

}  // namespace imaging
