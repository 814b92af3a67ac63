#pragma once
// A JPEG decoded at one of the decoder's DCT scales, whole or only a block of it: what the picture
// holder draws from, so that it never decodes more than a draw shows.
#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

#include "imaging/ImageError.h"
#include "imaging/Resample.h"
#include "platform/Surface.h"

namespace imaging {

// The DCT scales the decoder offers: a reduced pixel stands for a kMaxJpegReduction² block at most.
inline constexpr int kMaxJpegReduction = 8;
inline constexpr int kJpegLevels = 4;  // 1/1, 1/2, 1/4, 1/8

struct JpegLayout {
    int width = 0;  // as stored, before the EXIF orientation
    int height = 0;
    int orientation = 1;
    bool multiScan = false;  // progressive (or several scans): any block costs the whole file
};

// Reads the header and readies a decode, so that a picture the decoder would refuse is refused
// here, before any pixel is decoded.
ImageError ReadJpegLayout(std::span<const std::uint8_t> bytes, JpegLayout& layout);

// Pixels as the decoder writes them, 0x??BBGGRR: the top byte is not cleared, so only a reader
// that ignores it may use them (an opaque PixelPlane does).
struct RgbxBlock {
    PlaneRect rect;  // where the block lies in the reduced picture
    std::vector<std::uint32_t, platform::DefaultInitAllocator<std::uint32_t>> pixels;
    int Width() const { return rect.x1 - rect.x0; }
    int Height() const { return rect.y1 - rect.y0; }
    PixelPlane Plane() const;
};

// The stored picture reduced by 1/denom (1, 2, 4 or 8): ceil(width/denom) × ceil(height/denom)
// pixels, pixel i standing for picture pixels [i·denom, (i+1)·denom) along each axis. Decodes the
// block `want` of it (empty: all of it) and what the decoder needs around it, stopping after its
// last row; `out.rect` holds `want` and is exactly the same pixels as the whole decode has there.
// `layout`, when given, receives the picture's layout. Once `cancel` is set the decode stops
// within a few rows: JpegCorrupt, and its caller knows why.
ImageError DecodeJpegBlock(std::span<const std::uint8_t> bytes, int denom, const PlaneRect& want,
                           RgbxBlock& out, JpegLayout* layout = nullptr,
                           const std::atomic<bool>* cancel = nullptr);

// A multi-scan picture's coefficients, entropy-decoded once, written again as one sequential scan
// with the same tables and EXIF markers, so that each DCT scale of the copy decodes to the very
// pixels of the original without repeating its progressive decode. It has a restart marker after
// every row of MCUs, so that it decodes in stripes, and is written in `segments` pieces at once
// (0: one a usable core), each a multiple of 8 rows of MCUs, joined to the very bytes one
// compressor writes. False (out untouched) where the copy might not be exact or the picture is
// refused: damage, coefficients missing, CMYK, a refused size or cost.
bool RewriteJpegSequential(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& out,
                           int segments = 0);

}  // namespace imaging
