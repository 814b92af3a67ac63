/*
 * Decodes a whole BMP, from memory or from a file, into a surface. ReadBmpFile only loads the
 * bytes and hands them to ReadBmp, which parses the header, checks the pixel data and then decodes
 * by the run-length or the uncompressed path. Failures, running out of memory for the surface
 * included, come back as an error in the result.
 */
#include "imaging/BmpReader.h"

#include <filesystem>
#include <fstream>
#include <new>
#include <vector>

#include "imaging/BmpHeader.h"
#include "imaging/BmpPixels.h"
#include "imaging/BmpRle.h"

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
    try {
        // Run-length data may skip pixels, which then keep the fill, palette entry 0.
        platform::Surface surface(header.width, header.height, rle ? header.palette[0] : 0);
        result.error =
            rle ? DecodeBmpRle(bytes, header, surface) : DecodeBmpPixels(bytes, header, surface);
        // The surface is handed over only after a full decode, so a failed one returns no
        // half-drawn picture.
        if (result.ok())
            result.image.pixels = std::move(surface);
    } catch (const std::bad_alloc&) {
        result.error = ImageError::OutOfMemory;
    }
    return result;
}

DecodeResult ReadBmpFile(const std::string& path) {
    DecodeResult result;
    std::error_code ec;
    // With the error code this doesn't throw; a missing path or a directory ends as FileOpen.
    if (!std::filesystem::is_regular_file(path, ec)) {
        result.error = ImageError::FileOpen;
        return result;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        result.error = ImageError::FileOpen;
        return result;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    // tellg gives -1 on failure, which must not reach the cast to size_t below.
    if (size < 0 || !in) {
        result.error = ImageError::FileOpen;
        return result;
    }
    std::vector<std::uint8_t> bytes;
    try {
        bytes.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        result.error = ImageError::OutOfMemory;
        return result;
    }
    // A read shorter than the measured size fails too. An empty file passes with zero bytes, and
    // ReadBmp reports it as Empty.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        result.error = ImageError::FileOpen;
        return result;
    }
    return ReadBmp(bytes);
}

}  // namespace imaging
