#pragma once
// Bounds on what one JPEG may cost to decode, so a small hostile file cannot take a gigabyte of
// memory or minutes of work: the whole-image coefficient buffers of a multi-scan picture count
// with the picture they decode into, and every scan costs the pixels of the components it
// covers.
#include <cstddef>
#include <cstdint>
#include <cstdio>

// jpeglib.h uses size_t and FILE without including their headers.
#include <jpeglib.h>

#include "imaging/ImageError.h"
#include "imaging/PictureLimits.h"

namespace imaging {

// The bounds, kMaxJpegDecodeBytes, kMaxJpegScanWork and kMaxJpegScans, are in PictureLimits.h.

// The progress monitor that counts scan work. Install it before jpeg_read_header; once it has
// refused the picture it stops libjpeg through error_exit and refusal names why.
struct JpegCostGuard {
    jpeg_progress_mgr progress{};
    std::uint64_t work = 0;
    int countedScans = 0;
    ImageError refusal = ImageError::None;
};

void InstallJpegCostGuard(jpeg_decompress_struct& info, JpegCostGuard& guard);

// After jpeg_read_header, before jpeg_start_decompress: refuses a picture whose coefficient
// buffers and pictureBytes of output would pass kMaxJpegDecodeBytes, or whose first scan alone
// passes kMaxJpegScanWork, and caps libjpeg's own large allocations at what is left. Returns
// ImageError::None when decoding may go on.
ImageError CheckJpegCost(jpeg_decompress_struct& info, std::uint64_t pictureBytes);

// The bytes of the whole-image coefficient buffers libjpeg keeps for this picture: none for a
// single-scan picture.
std::uint64_t JpegCoefficientBytes(const jpeg_decompress_struct& info);

}  // namespace imaging
