#pragma once
// Windows bitmap files: OS/2 core, INFO, V4 and V5 headers; 1, 4 and 8-bit palettes, RLE4, RLE8,
// 16 and 32 bits with and without bit fields, 24 bits; bottom-up and top-down.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "imaging/DecodedImage.h"
#include "imaging/ImageError.h"
#include "imaging/decoders/BmpHeader.h"

namespace imaging {

// The picture at its own size in 0x00BBGGRR pixels (alpha ignored, `transparent` empty), or why
// not. What is refused and what is read:
// - Every size, offset and count is checked before use; a picture over kMaxPictureSide a side or
//   kMaxPicturePixels in all is refused before anything is allocated for it.
// - Uncompressed data that ends before the last row's pixels is refused (BmpTruncated); only the
//   last row's padding may be missing. Run-length data that stops before an end-of-bitmap code
//   or the line end of its last row is refused likewise.
// - Pixels that run-length deltas, early line ends and end-of-bitmap skip take palette entry 0;
//   runs past the end of a row are dropped.
// - Palette indices past the file's palette give black. Bit-field channels of n bits are scaled
//   to 8 bits as round(v × 255 / (2ⁿ − 1)); a zero mask gives 0 for its channel.
// - An OS/2 bitmap array gives its first picture. Embedded JPEG or PNG, OS/2 Huffman and RLE24
//   compression and 64 bits a pixel are refused (BmpBadCompression, BmpBadBitCount).
DecodeResult ReadBmp(std::span<const std::uint8_t> bytes);
// A bitmap file's bytes from its start, read no further than its picture goes: the headers and
// palette first, then the pixel rows they name (run-length data: to the file's end), so a file
// far longer than its picture costs no more than the picture. FileOpen when the path cannot be
// read, NotAFile for a folder, a pipe or a device (never opened), Empty, UnknownFormat when it does
// not begin as a bitmap, FileTooLarge when the picture needs over kMaxPictureFileBytes, a header's
// ImageError when its headers do not read. With headersOnly only the headers and palette are
// read, unchecked, for a caller that judges the file from them and fileSize.
struct BmpFileBytes {
    std::vector<std::uint8_t> bytes;
    std::uint64_t fileSize = 0;
    ImageError error = ImageError::None;
};
BmpFileBytes ReadBmpFileBytes(const std::string& path, bool headersOnly = false);

// How far from the file's start the picture of header reaches in a file of fileSize bytes: the
// last row's pixels, or for run-length data the whole file.
std::uint64_t BmpPictureEnd(const BmpHeader& header, std::uint64_t fileSize);

// The platform's LoadImage from a file: a BMP at its own size, its bytes read by
// ReadBmpFileBytes.
DecodeResult ReadBmpFile(const std::string& path);

}  // namespace imaging
