/*
 * Judges a skin's page bitmap and the start of its text file from bytes the caller has loaded. The
 * two checks share no state; the bitmap check works from the headers and the file's size, the
 * colour check from the text's first bytes.
 */
#include "library/PageBitmapCheck.h"

#include "imaging/PageSize.h"
#include "imaging/decoders/BmpHeader.h"
#include "imaging/decoders/BmpPixels.h"
#include "imaging/decoders/BmpReader.h"
#include "skin/SkinFiles.h"

namespace library {

std::optional<std::string> PageBitmapProblem(std::span<const std::uint8_t> head,
                                             std::uint64_t fileSize) {
    const auto unreadable = [](imaging::ImageError error) {
        return "is not a bitmap we can read (" + std::string(imaging::ImageErrorName(error)) + ")";
    };
    const imaging::BmpHeaderResult parsed = imaging::ParseBmpHeader(head);
    if (parsed.error != imaging::ImageError::None)
        return unreadable(parsed.error);
    const imaging::BmpHeader& header = parsed.header;
    if (header.width != imaging::kPageWidth || header.height != imaging::kPageHeight)
        return "is " + std::to_string(header.width) + " × " + std::to_string(header.height) +
               ", not " + std::to_string(imaging::kPageWidth) + " × " +
               std::to_string(imaging::kPageHeight);
    const int bits = header.bitCount;
    if (bits != 16 && bits != 24)
        return "has " + std::to_string(bits) + " bits a pixel, not 16 or 24";
    // 16 and 24 bits are never run-length data: the rows' end is known from the headers.
    if (imaging::BmpPictureEnd(header, fileSize) > fileSize)
        return unreadable(imaging::ImageError::BmpTruncated);
    return std::nullopt;
}

bool BeginsWithFontColor(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < skin::kFontColorPrefixLength)
        return false;
    // Fields start at bytes 0, 4 and 8, with commas at 3 and 7; the last byte read is 10, which
    // the length test above has to cover. "255,128,000" passes, "256,000,000" fails on its value,
    // and "64,0,0" is too short or fails at byte 2, where a digit must stand. What follows the
    // third field is not looked at.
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
