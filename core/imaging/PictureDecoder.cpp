/*
 * Compares the leading bytes with fixed signatures and hands the whole span to the matching
 * decoder, whose result, errors included, goes back unchanged.
 */
#include "imaging/PictureDecoder.h"

#include <algorithm>

#include "imaging/BmpReader.h"

namespace imaging {

namespace {

// The size test comes first so that std::equal never reads past a span shorter than the signature;
// an empty span therefore matches nothing.
bool StartsWith(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> magic) {
    return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin());
}

}  // namespace

PictureFormat SniffPictureFormat(std::span<const std::uint8_t> bytes) {
    static constexpr std::uint8_t kBmp[] = {'B', 'M'};
    static constexpr std::uint8_t kJpeg[] = {0xFF, 0xD8, 0xFF};
    static constexpr std::uint8_t kGif87[] = {'G', 'I', 'F', '8', '7', 'a'};
    static constexpr std::uint8_t kGif89[] = {'G', 'I', 'F', '8', '9', 'a'};
    if (StartsWith(bytes, kJpeg))
        return PictureFormat::Jpeg;
    if (StartsWith(bytes, kGif87) || StartsWith(bytes, kGif89))
        return PictureFormat::Gif;
    if (StartsWith(bytes, kBmp))
        return PictureFormat::Bmp;
    return PictureFormat::Unknown;
}

DecodeResult DecodePicture(std::span<const std::uint8_t> bytes) {
    switch (SniffPictureFormat(bytes)) {
        case PictureFormat::Bmp:
            return ReadBmp(bytes);
        case PictureFormat::Jpeg:
            return DecodeJpeg(bytes);
        case PictureFormat::Gif:
            return DecodeGif(bytes);
        case PictureFormat::Unknown:
            break;
    }
    // Reached only for Unknown, since the other cases return directly; the result then carries
    // nothing but the error set here.
    DecodeResult result;
    result.error = ImageError::UnknownFormat;
    return result;
}

}  // namespace imaging
