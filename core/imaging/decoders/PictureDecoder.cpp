/*
 * Picks a decoder by a file's leading bytes and hands it the whole file. One constant table pairs
 * each format with its test and decode functions; sniffing and decoding both search it through the
 * same lookup, so they agree on the format.
 */
#include "imaging/decoders/PictureDecoder.h"

#include <algorithm>

#include "imaging/decoders/BmpReader.h"

namespace imaging {

namespace {

// Searched from the top, and the first match wins. Rows with three entries leave the top-rows
// functions at their defaults.
constexpr PictureCodec kCodecs[] = {
    {PictureFormat::Bmp, BeginsBmp, ReadBmp},
    {PictureFormat::Jpeg, BeginsJpeg, DecodeJpeg},
    {PictureFormat::Gif, BeginsGif, DecodeGif},
    {PictureFormat::Png, BeginsPng, DecodePng, ReadsPngTopRows, DecodePngTopRows},
    {PictureFormat::Webp, BeginsWebp, DecodeWebp, ReadsWebpTopRows, DecodeWebpTopRows},
    {PictureFormat::Heif, BeginsHeif, DecodeHeif},
};

}  // namespace

bool StartsWith(std::span<const std::uint8_t> head, std::span<const std::uint8_t> magic) {
    // The size test must come first: std::equal reads magic.size() bytes from head, so two bytes
    // against JPEG's three give false.
    return head.size() >= magic.size() && std::equal(magic.begin(), magic.end(), head.begin());
}

bool BeginsBmp(std::span<const std::uint8_t> head) {
    static constexpr std::uint8_t kBmp[] = {'B', 'M'};
    return StartsWith(head, kBmp);
}

bool BeginsJpeg(std::span<const std::uint8_t> head) {
    static constexpr std::uint8_t kJpeg[] = {0xFF, 0xD8, 0xFF};
    return StartsWith(head, kJpeg);
}

bool BeginsGif(std::span<const std::uint8_t> head) {
    static constexpr std::uint8_t kGif87[] = {'G', 'I', 'F', '8', '7', 'a'};
    static constexpr std::uint8_t kGif89[] = {'G', 'I', 'F', '8', '9', 'a'};
    return StartsWith(head, kGif87) || StartsWith(head, kGif89);
}

std::span<const PictureCodec> PictureCodecs() {
    return kCodecs;
}

// Null when no codec matches; otherwise points into the static table, so callers never free it.
const PictureCodec* CodecFor(std::span<const std::uint8_t> bytes) {
    // first() needs a count within the span, hence the min for short files.
    const std::span<const std::uint8_t> head = bytes.first(std::min(bytes.size(), kSniffBytes));
    for (const PictureCodec& codec : kCodecs)
        if (codec.begins(head))
            return &codec;
    return nullptr;
}

PictureFormat SniffPictureFormat(std::span<const std::uint8_t> bytes) {
    const PictureCodec* codec = CodecFor(bytes);
    return codec != nullptr ? codec->format : PictureFormat::Unknown;
}

DecodeResult DecodePicture(std::span<const std::uint8_t> bytes) {
    if (const PictureCodec* codec = CodecFor(bytes))
        return codec->decode(bytes);
    DecodeResult result;
    result.error = ImageError::UnknownFormat;
    return result;
}

}  // namespace imaging
