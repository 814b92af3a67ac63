#pragma once
// Decodes a BMP, JPEG or GIF picture, recognised from its bytes, never from a file name.
#include <cstdint>
#include <span>

#include "imaging/DecodedImage.h"

namespace imaging {

enum class PictureFormat { Unknown, Bmp, Jpeg, Gif };

PictureFormat SniffPictureFormat(std::span<const std::uint8_t> bytes);
DecodeResult DecodePicture(std::span<const std::uint8_t> bytes);
DecodeResult DecodeJpeg(std::span<const std::uint8_t> bytes);
DecodeResult DecodeGif(std::span<const std::uint8_t> bytes);

}  // namespace imaging
