#include "library/PageBitmapCheck.h"

#include "imaging/PageSize.h"
#include "imaging/decoders/BmpHeader.h"
#include "imaging/decoders/BmpReader.h"
#include "skin/SkinFiles.h"

namespace library {

std::optional<std::string> PageBitmapProblem(std::span<const std::uint8_t> bytes) {
    const imaging::BmpHeaderResult header = imaging::ParseBmpHeader(bytes);
    if (header.error != imaging::ImageError::None)
        return "is not a bitmap we can read (" +
               std::string(imaging::ImageErrorName(header.error)) + ")";
    const imaging::DecodeResult decoded = imaging::ReadBmp(bytes);
    if (!decoded.ok())
        return "is not a bitmap we can read (" +
               std::string(imaging::ImageErrorName(decoded.error)) + ")";
    const int width = decoded.image.pixels.Width(), height = decoded.image.pixels.Height();
    if (width != imaging::kPageWidth || height != imaging::kPageHeight)
        return "is " + std::to_string(width) + " × " + std::to_string(height) + ", not " +
               std::to_string(imaging::kPageWidth) + " × " + std::to_string(imaging::kPageHeight);
    const int bits = header.header.bitCount;
    if (bits != 16 && bits != 24)
        return "has " + std::to_string(bits) + " bits a pixel, not 16 or 24";
    return std::nullopt;
}

bool BeginsWithFontColor(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < skin::kFontColorPrefixLength)
        return false;
    for (std::size_t field = 0; field < 3; ++field) {
        int value = 0;
        for (std::size_t i = field * 4; i < field * 4 + 3; ++i) {
            if (bytes[i] < '0' || bytes[i] > '9')
                return false;
            value = value * 10 + (bytes[i] - '0');
        }
        if (value > 255 || (field < 2 && bytes[field * 4 + 3] != ','))
            return false;
    }
    return true;
}

}  // namespace library
