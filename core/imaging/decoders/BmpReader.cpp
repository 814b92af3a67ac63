/*
 * Turns a bitmap, held in memory or in a file, into a picture or an error. The memory path parses
 * the headers, checks that the pixel data is complete, and only then allocates the surface and
 * decodes into it. The file path reads a growing prefix of the file, first the head and then as
 * far as the parsed header says the picture reaches, and hands those bytes to the memory path,
 * which parses them afresh.
 */
#include "imaging/decoders/BmpReader.h"

#include <algorithm>
#include <vector>

#include "imaging/PictureFile.h"
#include "imaging/decoders/BmpBytes.h"
#include "imaging/decoders/BmpHeader.h"
#include "imaging/decoders/BmpPixels.h"
#include "imaging/decoders/BmpRle.h"
#include "platform/FileOps.h"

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
        // Run-length codes may skip pixels, so the surface starts out as palette entry 0. It moves
        // into the result only on success, so a failed decode leaves no half-drawn picture there.
        platform::Surface surface(header.width, header.height, rle ? header.palette[0] : 0);
        const ImageError error =
            rle ? DecodeBmpRle(bytes, header, surface) : DecodeBmpPixels(bytes, header, surface);
        if (error == ImageError::None)
            result.image.pixels = std::move(surface);
        return error;
    });
    return result;
}

namespace {

// Enough for every header and a full palette; a pixel offset beyond it is read up to as well.
constexpr std::uint64_t kHeadBytes = 64u << 10;

}  // namespace

std::uint64_t BmpPictureEnd(const BmpHeader& header, std::uint64_t fileSize) {
    const bool rle = header.layout == BmpLayout::Rle8 || header.layout == BmpLayout::Rle4;
    return rle ? fileSize : BmpPixelsEnd(header);
}

BmpFileBytes ReadBmpFileBytes(const std::string& path, bool headersOnly) {
    BmpFileBytes file;
    switch (platform::KindOf(path, &file.fileSize)) {
        case platform::FileKind::Missing:
            file.error = ImageError::FileOpen;
            return file;
        case platform::FileKind::Folder:
        case platform::FileKind::Other:
            file.error = ImageError::NotAFile;
            return file;
        case platform::FileKind::Regular:
            break;
    }
    // Reads again from the file's start and replaces file.bytes rather than appending. The count
    // is capped at fileSize, which KindOf has to fill first.
    const auto readStart = [&](std::uint64_t count) {
        file.error = CatchOutOfMemory([&] {
            auto bytes = platform::ReadFileStart(
                path, static_cast<std::size_t>(std::min(count, file.fileSize)));
            if (!bytes)
                return ImageError::FileOpen;
            file.bytes = std::move(*bytes);
            return file.bytes.empty() ? ImageError::Empty : ImageError::None;
        });
        return file.error == ImageError::None;
    };
    if (!readStart(kHeadBytes))
        return file;
    if (!BeginsBitmap(file.bytes)) {
        file.error = ImageError::UnknownFormat;
        return file;
    }
    // Bytes 10 to 13 hold the pixel offset. An offset of 100000 lies past the 65536 bytes of the
    // head, so the first 100000 are read instead.
    if (file.bytes.size() >= 14 && file.bytes[1] == 'M') {
        const std::uint64_t offset = LoadLe32(file.bytes, 10);
        if (offset > file.bytes.size() && offset <= kMaxPictureFileBytes && !readStart(offset))
            return file;
    }
    if (headersOnly)
        return file;
    const BmpHeaderResult parsed = ParseBmpHeader(file.bytes);
    if (parsed.error != ImageError::None) {
        file.error = parsed.error;
        return file;
    }
    // In a file shorter than this end, readStart stops at the file's size without an error; the
    // completeness check in ReadBmp then refuses the data.
    const std::uint64_t end = BmpPictureEnd(parsed.header, file.fileSize);
    if (end > kMaxPictureFileBytes)
        file.error = ImageError::FileTooLarge;
    else if (end > file.bytes.size())
        readStart(end);
    return file;
}

DecodeResult ReadBmpFile(const std::string& path) {
    DecodeResult result;
    BmpFileBytes file = ReadBmpFileBytes(path);
    if (file.error != ImageError::None) {
        result.error = file.error;
        return result;
    }
    return ReadBmp(file.bytes);
}

}  // namespace imaging
