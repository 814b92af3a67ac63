#include "imaging/decoders/BmpReader.h"

#include <vector>

#include "imaging/PictureFile.h"
#include "imaging/decoders/BmpHeader.h"
#include "imaging/decoders/BmpPixels.h"
#include "imaging/decoders/BmpRle.h"

namespace imaging {

DecodeResult ReadBmp(std::span<const std::uint8_t> bytes) {
    DecodeResult result;
    if (bytes.empty()) {
        result.error = ImageError::Empty;
        return result;
    }
    const BmpHeaderResult parsed = ParseBmpHeader(bytes);
    if (parsed.error != ImageError::None) {
        result.error = parsed.error;
        return result;
    }
    const BmpHeader& header = parsed.header;
    const bool rle = header.layout == BmpLayout::Rle8 || header.layout == BmpLayout::Rle4;
    // Refuse incomplete data before the picture is allocated.
    result.error = rle ? CheckBmpRle(bytes, header) : CheckBmpPixels(bytes, header);
    if (!result.ok())
        return result;
    result.error = CatchOutOfMemory([&] {
        platform::Surface surface(header.width, header.height, rle ? header.palette[0] : 0);
        const ImageError error =
            rle ? DecodeBmpRle(bytes, header, surface) : DecodeBmpPixels(bytes, header, surface);
        if (error == ImageError::None)
            result.image.pixels = std::move(surface);
        return error;
    });
    return result;
}

DecodeResult ReadBmpFile(const std::string& path) {
    DecodeResult result;
    std::vector<std::uint8_t> bytes;
    result.error = ReadPictureFile(path, bytes, BeginsBitmap);
    if (result.error != ImageError::None)
        return result;
    return ReadBmp(bytes);
}

}  // namespace imaging
