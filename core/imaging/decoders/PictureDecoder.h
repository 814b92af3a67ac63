#pragma once
// The one way in to the picture decoders: the format is told from the first bytes, never from a
// file name, and the decoder of that format is called. A format is one decoder file and one row
// of the table in PictureDecoder.cpp.
#include <cstdint>
#include <span>

#include "imaging/DecodedImage.h"
#include "imaging/Resample.h"

namespace imaging {

enum class PictureFormat { Unknown, Bmp, Jpeg, Gif, Png, Webp, Heif };

// The first bytes any format needs to be told from the others.
inline constexpr std::size_t kSniffBytes = 16;

// A picture whose rows decode in turn from the top and that stands as stored (no orientation to
// apply): a block of it is decoded by decoding the rows down to the block's last one alone.
struct TopRowsLayout {
    int width = 0;
    int height = 0;
};
using TopRowsCheck = bool (*)(std::span<const std::uint8_t> bytes, TopRowsLayout& layout);
// The block of the picture (picture pixels, within its size) into out, sized to the block: the
// very pixels the whole decode has there. Rows below the block are never decoded.
using TopRowsDecode = ImageError (*)(std::span<const std::uint8_t> bytes, const PlaneRect& block,
                                     platform::Surface& out);

struct PictureCodec {
    PictureFormat format;
    // Whether the first bytes (at most kSniffBytes, maybe fewer) begin a picture of this format.
    bool (*begins)(std::span<const std::uint8_t> head);
    DecodeResult (*decode)(std::span<const std::uint8_t> bytes);
    // For a format that can stop after the rows a block needs: whether this file can (anything
    // unusual is decoded whole, and so refused as the whole decode refuses it), and the decode.
    TopRowsCheck readsTopRows = nullptr;
    TopRowsDecode decodeTopRows = nullptr;
};

// Every format read, in the order a message lists them.
std::span<const PictureCodec> PictureCodecs();
// The codec whose first bytes these are, or null (no bytes at all included).
const PictureCodec* CodecFor(std::span<const std::uint8_t> bytes);
PictureFormat SniffPictureFormat(std::span<const std::uint8_t> bytes);
// The decoder the bytes name; UnknownFormat for anything else. No picture over kMaxPictureSide a
// side or kMaxPicturePixels is ever allocated: DimensionsTooLarge.
DecodeResult DecodePicture(std::span<const std::uint8_t> bytes);

// "BM" is a bitmap, FF D8 FF a JPEG, "GIF87a" or "GIF89a" a GIF.
bool BeginsBmp(std::span<const std::uint8_t> head);
bool BeginsJpeg(std::span<const std::uint8_t> head);
bool BeginsGif(std::span<const std::uint8_t> head);
// The PNG signature; "RIFF", a size and "WEBP"; an ISO media "ftyp" box of a HEIF brand (HEIC,
// AVIF and their sequences).
bool BeginsPng(std::span<const std::uint8_t> head);
bool BeginsWebp(std::span<const std::uint8_t> head);
bool BeginsHeif(std::span<const std::uint8_t> head);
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

// Any colour type and depth to 8-bit RGB, alpha over white, turned upright by an eXIf
// orientation; the first frame of an animation (PngDecoder.cpp).
DecodeResult DecodePng(std::span<const std::uint8_t> bytes);
// Lossy or lossless, alpha over white, the first frame of an animation, turned upright by an EXIF
// orientation (WebpDecoder.cpp).
DecodeResult DecodeWebp(std::span<const std::uint8_t> bytes);
// The primary image, standing as the file's own rotation and mirror put it, alpha over white
// (HeifDecoder.cpp).
DecodeResult DecodeHeif(std::span<const std::uint8_t> bytes);

// PNG without interlacing or an eXIf orientation; a still WebP without an EXIF orientation.
bool ReadsPngTopRows(std::span<const std::uint8_t> bytes, TopRowsLayout& layout);
ImageError DecodePngTopRows(std::span<const std::uint8_t> bytes, const PlaneRect& block,
                            platform::Surface& out);
bool ReadsWebpTopRows(std::span<const std::uint8_t> bytes, TopRowsLayout& layout);
ImageError DecodeWebpTopRows(std::span<const std::uint8_t> bytes, const PlaneRect& block,
                             platform::Surface& out);

// Whether head starts with magic.
bool StartsWith(std::span<const std::uint8_t> head, std::span<const std::uint8_t> magic);

}  // namespace imaging
