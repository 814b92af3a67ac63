/*
 * Generates a repeatable synthetic picture and compresses it with TurboJPEG in memory. PhotoJpeg
 * feeds the surface from PhotoPixels to EncodeJpeg, which packs it as RGB, compresses it and, for
 * orientations 2 to 8, splices in an EXIF segment. The pixels themselves are not turned for an
 * orientation; only the tag tells a reader to do so.
 */
#include "support/PhotoJpeg.h"

#include <turbojpeg.h>

#include <memory>
#include <stdexcept>

namespace testing_support {

namespace {

// Lets a unique_ptr own the compressor handle, so it is destroyed when compression throws as well.
struct TjDeleter {
    void operator()(void* handle) const { tjDestroy(handle); }
};

int Subsampling(Chroma chroma) {
    switch (chroma) {
        case Chroma::Full444:
            return TJSAMP_444;
        case Chroma::Half422:
            return TJSAMP_422;
        case Chroma::Quarter420:
            return TJSAMP_420;
        case Chroma::Grey:
            return TJSAMP_GRAY;
    }
    // Reached only by a value outside the enumerators.
    return TJSAMP_420;
}

// A little-endian APP1 EXIF segment with one orientation entry.
std::vector<std::uint8_t> ExifOrientationSegment(int orientation) {
    const std::uint8_t o = static_cast<std::uint8_t>(orientation);
    const std::vector<std::uint8_t> payload = {
        'E',  'x',  'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0,  // TIFF header, IFD at 8
        1,    0,                                                  // one entry
        0x12, 0x01, 3,   0,   1, 0, 0,   0,   o,  0, 0, 0,        // orientation, SHORT, 1 value
        0,    0,    0,   0};                                      // no next IFD
    // A segment's length counts its own two bytes but not the marker: the payload is 14 + 2 + 12 +
    // 4 = 32 bytes, so 34 is stored, high byte first even though the EXIF data inside is
    // little-endian.
    const std::size_t length = payload.size() + 2;
    std::vector<std::uint8_t> segment = {0xFF, 0xE1, static_cast<std::uint8_t>(length >> 8),
                                         static_cast<std::uint8_t>(length)};
    segment.insert(segment.end(), payload.begin(), payload.end());
    return segment;
}

}  // namespace

platform::Surface PhotoPixels(int width, int height) {
    platform::Surface s = platform::Surface::Uninitialized(width, height);
    // A fixed seed makes every run give the same picture. It must not be zero, because the shifts
    // and xors below would then yield zero for good.
    std::uint32_t seed = 0x2545F491u;
    for (int y = 0; y < height; ++y) {
        platform::Color* row = s.Row(y);
        for (int x = 0; x < width; ++x) {
            // The generator advances once a pixel in row order, so another loop order or width
            // gives different grain at the same place.
            seed ^= seed << 13;
            seed ^= seed >> 17;
            seed ^= seed << 5;
            // The low five bits give grain from -16 to 15, added equally to all three channels so
            // that it changes brightness more than hue.
            const int grain = static_cast<int>(seed & 31) - 16;
            // Red rises from left to right and green falls from top to bottom. Blue jumps between
            // 60 and 190 on a board of 37 by 23 pixel cells.
            int r = 40 + 180 * x / width + grain;
            int g = 200 - 150 * y / height + grain;
            int b = ((x / 37 + y / 23) % 2 == 0 ? 60 : 190) + grain;  // sharp edges
            auto clamp = [](int v) { return static_cast<unsigned>(v < 0 ? 0 : v > 255 ? 255 : v); };
            row[x] = platform::Rgb(clamp(r), clamp(g), clamp(b));
        }
    }
    return s;
}

std::vector<std::uint8_t> EncodeJpeg(const platform::Surface& pixels,
                                     const PhotoJpegOptions& options) {
    std::vector<std::uint8_t> rgb;
    rgb.reserve(static_cast<std::size_t>(pixels.Width()) * pixels.Height() * 3);
    for (int y = 0; y < pixels.Height(); ++y)
        for (int x = 0; x < pixels.Width(); ++x) {
            const platform::Color c = pixels.Row(y)[x];
            rgb.insert(rgb.end(), {static_cast<std::uint8_t>(platform::RedOf(c)),
                                   static_cast<std::uint8_t>(platform::GreenOf(c)),
                                   static_cast<std::uint8_t>(platform::BlueOf(c))});
        }
    std::unique_ptr<void, TjDeleter> tj(tjInitCompress());
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    const int flags = options.progressive ? TJFLAG_PROGRESSIVE : 0;
    // A pitch of 0 means tightly packed rows, as rgb is built. With jpeg null the library
    // allocates the buffer, which must go back through tjFree.
    if (tjCompress2(tj.get(), rgb.data(), pixels.Width(), 0, pixels.Height(), TJPF_RGB, &jpeg,
                    &size, Subsampling(options.chroma), options.quality, flags) != 0)
        throw std::runtime_error(tjGetErrorStr2(tj.get()));
    std::vector<std::uint8_t> bytes(jpeg, jpeg + size);
    tjFree(jpeg);
    if (options.orientation >= 2 && options.orientation <= 8) {
        const std::vector<std::uint8_t> exif = ExifOrientationSegment(options.orientation);
        // The first two bytes are the start-of-image marker, which has to stay first; the EXIF
        // segment goes directly behind it.
        bytes.insert(bytes.begin() + 2, exif.begin(), exif.end());
    }
    return bytes;
}

std::vector<std::uint8_t> PhotoJpeg(int width, int height, const PhotoJpegOptions& options) {
    return EncodeJpeg(PhotoPixels(width, height), options);
}

}  // namespace testing_support
