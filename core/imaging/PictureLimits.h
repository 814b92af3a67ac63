#pragma once
// Every limit the imaging layer puts on a picture, in one place. A picture file is outside input:
// these bound what one file may cost before a byte of it is trusted, so a small hostile file can
// take neither gigabytes of memory nor minutes of work. Each decoder checks a header's size
// against them (CheckPictureSize in ImageError.h) before it allocates for the pixels.
#include <cstddef>
#include <cstdint>

namespace imaging {

// A picture's side, and all its pixels: what every decoder accepts (a larger header is
// DimensionsTooLarge) and the largest side the page bitmap writer writes. 100 megapixels is a
// large photograph, 400 MB as 32-bit pixels.
inline constexpr int kMaxPictureSide = 32767;
inline constexpr std::int64_t kMaxPicturePixels = 100'000'000;

// A picture file read whole: larger than any picture of at most kMaxPicturePixels needs, in any
// of the formats read here.
inline constexpr std::uint64_t kMaxPictureFileBytes = 256ull << 20;

// A JPEG's cost (decoders/JpegCostLimit). Coefficient buffers plus the decoded picture: a
// 100-megapixel 4:2:0 progressive photograph (about 700 MB) fits, the same picture in CMYK or at
// 4:4:4 does not.
inline constexpr std::uint64_t kMaxJpegDecodeBytes = 768ull << 20;
// Component samples entropy-decoded over all scans, at about a nanosecond each: a 100-megapixel
// 4:2:0 progressive photograph of the usual scan script needs 0.8 G.
inline constexpr std::uint64_t kMaxJpegScanWork = 1'200'000'000ull;
inline constexpr int kMaxJpegScans = 500;

// A PNG's ancillary chunks (decoders/PngDecoder): the largest one libpng will hold (an eXIf block
// of any real camera fits) and how many it keeps.
inline constexpr std::size_t kMaxPngChunkBytes = 1u << 20;
inline constexpr std::uint32_t kMaxPngChunks = 1000;

// The halftone stretch (Resample): the longest source or destination extent it accepts; longer
// ones draw nothing.
inline constexpr int kMaxStretchExtent = 1 << 24;

}  // namespace imaging
