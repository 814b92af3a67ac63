#pragma once
// Windows bitmap files: OS/2 core, INFO, V4 and V5 headers; 1, 4 and 8-bit palettes, RLE4, RLE8,
// 16 and 32 bits with and without bit fields, 24 bits; bottom-up and top-down.
#include <cstdint>
#include <span>
#include <string>

#include "imaging/DecodedImage.h"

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
// The platform's LoadImage from a file: a BMP at its own size. Files are read as
// ReadPictureFile reads them (PictureFile.h): FileOpen when the path cannot be read, NotAFile for
// a folder, a pipe or a device, FileTooLarge, UnknownFormat when it does not begin as a bitmap.
DecodeResult ReadBmpFile(const std::string& path);

}  // namespace imaging
