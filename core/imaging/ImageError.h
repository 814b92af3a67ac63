#pragma once
// Every way a picture file can be refused, with a name for messages.
#include <cstdint>
#include <new>
#include <string_view>
#include <utility>

#include "imaging/PictureLimits.h"

namespace imaging {

enum class [[nodiscard]] ImageError : std::uint8_t{
    None,
    FileOpen,          // the file cannot be opened or read
    NotAFile,          // a folder, a pipe or a device
    FileTooLarge,      // over kMaxPictureFileBytes
    Empty,             // zero bytes
    UnknownFormat,     // no format read here, by its bytes
    BmpBadHeader,      // a header field out of its range
    BmpBadHeaderSize,  // an information header of no known size
    BmpBadBitCount,
    BmpBadCompression,
    BmpBadPalette,
    BmpBadBitFields,
    BmpBadRle,
    BmpTruncated,
    DimensionsTooLarge,  // over 32,767 pixels a side or 100 megapixels
    DimensionsZero,
    JpegCorrupt,
    JpegUnsupported,  // 12-bit data, an unknown colour space
    JpegTruncated,
    JpegTooMuchMemory,  // coefficient buffers and picture together past the decode budget
    JpegTooMuchWork,    // more scans over more pixels than any photograph needs
    GifCorrupt,
    GifNoFrames,
    GifNoColorMap,
    OutOfMemory,
    PngCorrupt,
    PngTruncated,
    WebpCorrupt,
    WebpTruncated,
    HeifCorrupt,
    HeifTruncated,
    HeifUnsupported,  // a coding or layout this build's libheif cannot decode
};

std::string_view ImageErrorName(ImageError error);

// Runs work, which returns an ImageError; an allocation that fails inside it is OutOfMemory, so
// a hostile or huge picture ends in a message rather than a crash.
template <typename Work>
ImageError CatchOutOfMemory(Work&& work) {
    try {
        return std::forward<Work>(work)();
    } catch (const std::bad_alloc&) {
        return ImageError::OutOfMemory;
    }
}

// DimensionsZero, DimensionsTooLarge or None, for a size a header declares.
constexpr ImageError CheckPictureSize(std::int64_t width, std::int64_t height) {
    if (width <= 0 || height <= 0)
        return ImageError::DimensionsZero;
    if (width > kMaxPictureSide || height > kMaxPictureSide || width * height > kMaxPicturePixels)
        return ImageError::DimensionsTooLarge;
    return ImageError::None;
}

}  // namespace imaging
