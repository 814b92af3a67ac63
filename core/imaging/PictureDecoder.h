#pragma once
// Decodes a BMP, JPEG or GIF picture, recognised from its bytes, never from a file name.
#include <cstdint>
#include <span>

#include "imaging/DecodedImage.h"

namespace imaging {

enum class PictureFormat { Unknown, Bmp, Jpeg, Gif };

// "BM" is a bitmap, FF D8 FF a JPEG, "GIF87a" or "GIF89a" a GIF; anything else (no bytes at
// all included) is Unknown.
PictureFormat SniffPictureFormat(std::span<const std::uint8_t> bytes);
// The decoder the bytes name; UnknownFormat for anything else. No picture over kMaxPictureSide a
// side or kMaxPicturePixels is ever allocated: DimensionsTooLarge.
DecodeResult DecodePicture(std::span<const std::uint8_t> bytes);
// Baseline, progressive and arithmetic-coded 8-bit JPEG: greyscale, YCbCr, RGB and CMYK/YCCK
// (Adobe-inverted when the APP14 marker says so) to RGB, turned upright by its EXIF orientation.
// Warning-level damage (data ending early, stray bytes, an inconsistent progression) gives the
// picture as libjpeg-turbo pads it; 12-bit data and lossless JPEG are JpegUnsupported.
DecodeResult DecodeJpeg(std::span<const std::uint8_t> bytes);
// The first frame composed onto the logical screen, which gives the size. Screen pixels the frame
// does not cover, and its transparent pixels, are marked transparent; a frame reaching past the
// screen is clipped; colour indexes past the colour map are black. A first frame without any
// colour map, without a size, or whose pixel data ends early or breaks is refused.
DecodeResult DecodeGif(std::span<const std::uint8_t> bytes);

}  // namespace imaging
