/*
 * Turns the leading bytes of a bitmap file into a checked BmpHeader. ParseBmpHeader runs the steps
 * in a fixed order and stops at the first error: file header, information header, dimensions,
 * layout, masks, palette. The early steps fill a RawInfo with values as stored, and the later ones
 * judge them and write the header. The order matters because the masks depend on the chosen
 * layout, and the palette begins where the masks end.
 */
#include "imaging/decoders/BmpHeader.h"

#include <algorithm>
#include <bit>

#include "imaging/decoders/BmpBytes.h"

namespace imaging {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;

enum class HeaderKind : std::uint8_t { Core, Os2, Info };

enum Compression : std::uint32_t {
    kRgb = 0,
    kRle8 = 1,
    kRle4 = 2,
    kBitFields = 3,
    kAlphaBitFields = 6,
    kUnsupported = 0xFFFFFFFF,  // OS/2 Huffman and RLE24, JPEG, PNG and anything unknown
};

// The information header's fields as stored, before any check.
struct RawInfo {
    HeaderKind kind = HeaderKind::Info;
    std::size_t start = 0;  // offset of the information header
    std::uint32_t size = 0;
    // 64 bits hold both the unsigned 16-bit sides of a core header and the signed 32-bit sides of
    // the others, and leave room to negate a height.
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint16_t planes = 0;
    std::uint16_t bitCount = 0;
    std::uint32_t compression = kRgb;
    std::uint32_t colorsUsed = 0;
    std::array<std::uint32_t, 3> masks{};  // red, green, blue
    bool masksInHeader = false;
};

// Compares by subtraction, since offset + count could wrap around; the first test keeps the
// subtraction itself from going below zero.
bool Holds(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t count) {
    return offset <= bytes.size() && count <= bytes.size() - offset;
}

// The file header; `infoStart` and `pixelOffset` receive where the next parts begin.
ImageError ReadFileHeader(std::span<const std::uint8_t> bytes, std::size_t& infoStart,
                          std::size_t& pixelOffset) {
    std::size_t base = 0;
    // An OS/2 bitmap array: a 14-byte array header, then the first picture's file header.
    // Its offsets count from the start of the whole file.
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'A')
        base = kFileHeaderSize;
    if (!Holds(bytes, base, 2) || bytes[base] != 'B' || bytes[base + 1] != 'M') {
        return ImageError::UnknownFormat;
    }
    if (!Holds(bytes, base, kFileHeaderSize))
        return ImageError::BmpTruncated;
    // Taken as stored here; ParseBmpHeader compares it with the file's length before anything
    // relies on it.
    pixelOffset = LoadLe32(bytes, base + 10);
    infoStart = base + kFileHeaderSize;
    return ImageError::None;
}

std::uint32_t Os2Compression(std::uint32_t stored) {
    // 3 is Huffman 1D and 4 is RLE24 in OS/2 2.x headers.
    return stored <= kRle4 ? stored : kUnsupported;
}

// ReadInfoHeader has already checked that info.size bytes are present, so the fixed offsets below
// need no checks of their own.
void ReadWindowsFields(std::span<const std::uint8_t> bytes, RawInfo& info) {
    const std::size_t at = info.start;
    info.width = LoadLe32Signed(bytes, at + 4);
    info.height = LoadLe32Signed(bytes, at + 8);
    info.planes = LoadLe16(bytes, at + 12);
    info.bitCount = LoadLe16(bytes, at + 14);
    // A 16-byte header ends right after the bit count, so compression stays kRgb and colorsUsed
    // stays 0, which ReadPalette takes as a full palette.
    if (info.size < kInfoHeaderSize)
        return;  // a short OS/2 2.x header stops here
    info.compression = LoadLe32(bytes, at + 16);
    info.colorsUsed = LoadLe32(bytes, at + 32);
    if (info.kind == HeaderKind::Os2) {
        info.compression = Os2Compression(info.compression);
    } else if (info.size >= 52) {
        // Sizes from 52 up carry the masks inside the header, at bytes 40 to 51. A 40-byte header
        // has none, and ReadMasks looks for them behind it instead.
        for (std::size_t i = 0; i < 3; ++i)
            info.masks[i] = LoadLe32(bytes, at + 40 + 4 * i);
        info.masksInHeader = true;
    }
}

ImageError ReadInfoHeader(std::span<const std::uint8_t> bytes, RawInfo& info) {
    if (!Holds(bytes, info.start, 4))
        return ImageError::BmpTruncated;
    info.size = LoadLe32(bytes, info.start);
    // The size alone decides the kind, and with it the field widths and the size of a palette
    // entry. Accepting just these sizes also bounds info.size for the sums that follow.
    switch (info.size) {
        case 12:
            info.kind = HeaderKind::Core;
            break;
        case 16:
        case 64:
            info.kind = HeaderKind::Os2;
            break;
        case 40:
        case 52:
        case 56:
        case 108:
        case 124:
            info.kind = HeaderKind::Info;
            break;
        default:
            return ImageError::BmpBadHeaderSize;
    }
    if (!Holds(bytes, info.start, info.size))
        return ImageError::BmpTruncated;
    if (info.kind == HeaderKind::Core) {
        info.width = LoadLe16(bytes, info.start + 4);
        info.height = LoadLe16(bytes, info.start + 6);
        info.planes = LoadLe16(bytes, info.start + 8);
        info.bitCount = LoadLe16(bytes, info.start + 10);
    } else {
        ReadWindowsFields(bytes, info);
    }
    return ImageError::None;
}

ImageError CheckDimensions(const RawInfo& info, BmpHeader& header) {
    if (info.planes != 1)
        return ImageError::BmpBadHeader;
    if (info.width < 0)
        return ImageError::BmpBadHeader;
    if (info.width == 0 || info.height == 0)
        return ImageError::DimensionsZero;
    // The negation is done in 64 bits because the lowest 32-bit height, -2147483648, has no
    // positive 32-bit counterpart.
    const std::int64_t height = info.height < 0 ? -info.height : info.height;
    if (info.width > kMaxPictureSide || height > kMaxPictureSide ||
        info.width * height > kMaxPicturePixels) {
        return ImageError::DimensionsTooLarge;
    }
    header.width = static_cast<int>(info.width);
    header.height = static_cast<int>(height);
    header.topDown = info.height < 0;
    header.bitCount = info.bitCount;
    return ImageError::None;
}

ImageError ChooseLayout(const RawInfo& info, BmpHeader& header) {
    // Compression and depth are each checked on their own first, so an unknown value gets its own
    // error; the switch then judges how the two combine.
    const std::uint32_t c = info.compression;
    if (c != kRgb && c != kRle8 && c != kRle4 && c != kBitFields && c != kAlphaBitFields) {
        return ImageError::BmpBadCompression;
    }
    const std::uint16_t bits = info.bitCount;
    if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16 && bits != 24 &&
        bits != 32) {
        return ImageError::BmpBadBitCount;
    }
    switch (info.compression) {
        case kRgb:
            // Uncompressed 16-bit and 32-bit pixels are also treated as bit fields; ReadMasks
            // supplies their default masks.
            header.layout = bits <= 8    ? BmpLayout::Indexed
                            : bits == 24 ? BmpLayout::Rgb24
                                         : BmpLayout::BitFields;
            return ImageError::None;
        case kRle8:
        case kRle4:
            if (bits != (info.compression == kRle8 ? 8 : 4))
                return ImageError::BmpBadCompression;
            // Run-length data is always stored bottom-up.
            if (header.topDown)
                return ImageError::BmpBadHeader;
            header.layout = info.compression == kRle8 ? BmpLayout::Rle8 : BmpLayout::Rle4;
            return ImageError::None;
        case kBitFields:
        case kAlphaBitFields:
            if (bits != 16 && bits != 32)
                return ImageError::BmpBadCompression;
            header.layout = BmpLayout::BitFields;
            return ImageError::None;
        default:
            return ImageError::BmpBadCompression;
    }
}

// Splits a mask into shift and width. 0x03E0 has 5 trailing zeros and leaves the run 0x1F; 0x1F &
// 0x20 is 0, so it passes with 5 bits. 0x0500 leaves 5, and 5 & 6 is 4, so the gap is refused. A
// full 32-bit mask passes too, as run + 1 wraps to 0.
bool MakeChannel(std::uint32_t mask, int bitCount, BmpChannel& channel) {
    channel = BmpChannel{mask, 0, 0};
    if (mask == 0)
        return true;  // a channel with no bits reads as 0
    // Refuses mask bits above the pixel's depth. The depth test comes first because shifting a
    // 32-bit value by 32 is undefined.
    if (bitCount < 32 && (mask >> bitCount) != 0)
        return false;
    channel.shift = std::countr_zero(mask);
    const std::uint32_t run = mask >> channel.shift;
    if ((run & (run + 1)) != 0)
        return false;  // not one contiguous run of bits
    channel.bits = std::popcount(run);
    return true;
}

// The masks of a bit-fields picture; `paletteStart` moves past masks stored after the header.
ImageError ReadMasks(std::span<const std::uint8_t> bytes, const RawInfo& info, BmpHeader& header,
                     std::size_t& paletteStart) {
    if (header.layout != BmpLayout::BitFields)
        return ImageError::None;
    // The defaults for uncompressed pixels: five bits a channel at 16 bits, eight bits a channel
    // at 32.
    std::array<std::uint32_t, 3> masks = info.bitCount == 16
                                             ? std::array<std::uint32_t, 3>{0x7C00, 0x03E0, 0x001F}
                                             : std::array<std::uint32_t, 3>{0xFF0000, 0xFF00, 0xFF};
    if (info.compression != kRgb) {
        if (info.masksInHeader) {
            masks = info.masks;
        } else {
            // The fourth mask is not read, but it must be present and is counted so that the
            // palette start moves past it.
            const std::size_t count = info.compression == kAlphaBitFields ? 4 : 3;
            if (!Holds(bytes, paletteStart, 4 * count))
                return ImageError::BmpTruncated;
            for (std::size_t i = 0; i < 3; ++i)
                masks[i] = LoadLe32(bytes, paletteStart + 4 * i);
            paletteStart += 4 * count;
        }
    }
    if ((masks[0] | masks[1] | masks[2]) == 0)
        return ImageError::BmpBadBitFields;
    // No bit may belong to two channels. MakeChannel sees one mask at a time and could not notice
    // this.
    if ((masks[0] & masks[1]) != 0 || (masks[0] & masks[2]) != 0 || (masks[1] & masks[2]) != 0) {
        return ImageError::BmpBadBitFields;
    }
    if (!MakeChannel(masks[0], info.bitCount, header.red) ||
        !MakeChannel(masks[1], info.bitCount, header.green) ||
        !MakeChannel(masks[2], info.bitCount, header.blue)) {
        return ImageError::BmpBadBitFields;
    }
    return ImageError::None;
}

// The palette lies between the headers and the pixel data. A core header gives no count, so
// the room up to the pixel data decides; other headers must not claim more than that room.
ImageError ReadPalette(std::span<const std::uint8_t> bytes, const RawInfo& info,
                       std::size_t paletteStart, BmpHeader& header) {
    // Keeps the subtraction below from wrapping. It comes before the depth test, so pictures
    // without a palette must also have their pixels start after the headers and masks.
    if (header.pixelOffset < paletteStart)
        return ImageError::BmpBadHeader;
    if (info.bitCount > 8)
        return ImageError::None;
    const std::size_t entrySize = info.kind == HeaderKind::Core ? 3 : 4;
    const std::size_t room = (header.pixelOffset - paletteStart) / entrySize;
    const std::size_t maxEntries = std::size_t{1} << info.bitCount;
    std::size_t count = 0;
    if (info.kind == HeaderKind::Core) {
        count = std::min(maxEntries, room);
    } else {
        // Zero stands for the full palette of the depth. At 8 bits with room for 16 entries, a
        // stored 0 means 256 and gives BmpBadHeader, while a stored 1000 gives BmpBadPalette. A
        // stored 1000 that does fit the room is cut to 256.
        const std::size_t declared = info.colorsUsed == 0 ? maxEntries : info.colorsUsed;
        // A count past what the depth allows is the liar; otherwise the pixel offset is.
        if (declared > room) {
            return declared > maxEntries ? ImageError::BmpBadPalette : ImageError::BmpBadHeader;
        }
        count = std::min(declared, maxEntries);
    }
    if (count == 0)
        return ImageError::BmpBadPalette;
    for (std::size_t i = 0; i < count; ++i) {
        // count never exceeds room, and the pixel offset lies within the file, so these reads stay
        // inside bytes. Entries are stored blue, green, red; a fourth byte is skipped.
        const std::size_t at = paletteStart + i * entrySize;
        header.palette[i] = platform::Rgb(bytes[at + 2], bytes[at + 1], bytes[at]);
    }
    return ImageError::None;
}

}  // namespace

BmpHeaderResult ParseBmpHeader(std::span<const std::uint8_t> bytes) {
    BmpHeaderResult result;
    BmpHeader& header = result.header;
    RawInfo info;
    std::size_t pixelOffset = 0;
    result.error = ReadFileHeader(bytes, info.start, pixelOffset);
    if (result.error == ImageError::None)
        result.error = ReadInfoHeader(bytes, info);
    if (result.error == ImageError::None)
        result.error = CheckDimensions(info, header);
    if (result.error == ImageError::None)
        result.error = ChooseLayout(info, header);
    if (result.error != ImageError::None)
        return result;
    // Must come before ReadPalette, which measures its room up to this offset and reads entries
    // there without further checks.
    if (pixelOffset > bytes.size()) {
        result.error = ImageError::BmpBadHeader;
        return result;
    }
    header.pixelOffset = pixelOffset;
    // Where the palette begins unless ReadMasks finds masks stored behind the header and moves it
    // on.
    std::size_t paletteStart = info.start + info.size;
    result.error = ReadMasks(bytes, info, header, paletteStart);
    if (result.error == ImageError::None) {
        result.error = ReadPalette(bytes, info, paletteStart, header);
    }
    return result;
}

}  // namespace imaging
