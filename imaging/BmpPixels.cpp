/*
 * Turns the uncompressed pixel rows of a bitmap file into surface pixels, driven by a header
 * parsed beforehand. DecodeBmpPixels first has CheckBmpPixels compare the size the rows need with
 * the bytes present, which lets the row readers go without bounds checks. It then picks a reader
 * by layout, and ForEachRow pairs each stored row with its surface row. Bit-field channels of any
 * width are brought to 8 bits by ChannelScaler.
 */
#include "imaging/BmpPixels.h"

#include <vector>

#include "imaging/BmpBytes.h"

namespace imaging {
namespace {

using platform::Color;

// The palette has 256 entries, so an index taken from a byte or part of one stays inside it.
void IndexedRow(const std::uint8_t* src, Color* dst, int width, int bitCount,
                const std::array<Color, 256>& palette) {
    if (bitCount == 8) {
        for (int x = 0; x < width; ++x)
            dst[x] = palette[src[x]];
        return;
    }
    const int perByte = 8 / bitCount;
    const unsigned mask = (1u << bitCount) - 1;
    for (int x = 0; x < width; ++x) {
        // The leftmost pixel sits in the highest bits. With 4 bits a pixel, x = 0 shifts by 4 and
        // x = 1 by 0; with 1 bit, x = 0 shifts by 7.
        const int shift = 8 - bitCount * (x % perByte + 1);
        dst[x] = palette[(src[x / perByte] >> shift) & mask];
    }
}

void Rgb24Row(const std::uint8_t* src, Color* dst, int width) {
    for (int x = 0; x < width; ++x, src += 3) {
        // The file stores blue, green, red.
        dst[x] = platform::Rgb(src[2], src[1], src[0]);
    }
}

// Scales one channel to 8 bits; a table for channels of up to 16 bits, arithmetic beyond.
class ChannelScaler {
  public:
    explicit ChannelScaler(const BmpChannel& channel) : m_channel(channel) {
        if (channel.bits == 0 || channel.bits > 16)
            return;
        const std::uint32_t max = (1u << channel.bits) - 1;
        // One entry for each possible value: a 5-bit channel gets 32. The table stays empty for
        // absent and for wide channels, which operator() tells apart by the bit count.
        m_aTable.resize(std::size_t{max} + 1);
        for (std::uint32_t v = 0; v <= max; ++v)
            m_aTable[v] = Scale(v, max);
    }

    unsigned operator()(std::uint32_t pixel) const {
        if (m_channel.bits == 0)
            return 0;
        // The table lookup needs a mask of exactly bits adjacent ones starting at shift; otherwise
        // v could pass the end of the table.
        const std::uint32_t v = (pixel & m_channel.mask) >> m_channel.shift;
        if (!m_aTable.empty())
            return m_aTable[v];
        // Done in 64 bits because a 32-bit channel would shift a 32-bit one out of its type.
        const std::uint64_t max = (std::uint64_t{1} << m_channel.bits) - 1;
        return Scale(v, max);
    }

  private:
    static std::uint8_t Scale(std::uint64_t v, std::uint64_t max) {
        // Rounds to nearest and maps the maximum to 255: for 5 bits, 16 gives (4080 + 15) / 31 =
        // 132 and 31 gives 255.
        return static_cast<std::uint8_t>((v * 255 + max / 2) / max);
    }

    BmpChannel m_channel;
    std::vector<std::uint8_t> m_aTable;
};

struct BitFieldScalers {
    ChannelScaler red, green, blue;
};

void BitFieldsRow(const std::uint8_t* src, Color* dst, int width, int bitCount,
                  const BitFieldScalers& s) {
    if (bitCount == 16) {
        for (int x = 0; x < width; ++x, src += 2) {
            const std::uint32_t p = static_cast<std::uint32_t>(src[0] | (src[1] << 8));
            dst[x] = platform::Rgb(s.red(p), s.green(p), s.blue(p));
        }
        return;
    }
    for (int x = 0; x < width; ++x, src += 4) {
        const std::uint32_t p =
            static_cast<std::uint32_t>(src[0]) | (static_cast<std::uint32_t>(src[1]) << 8) |
            (static_cast<std::uint32_t>(src[2]) << 16) | (static_cast<std::uint32_t>(src[3]) << 24);
        dst[x] = platform::Rgb(s.red(p), s.green(p), s.blue(p));
    }
}

// Calls rowFn(src, dst) for every stored row, bottom-up or top-down as the header says.
template <typename RowFn>
void ForEachRow(const std::uint8_t* data, std::uint64_t stride, const BmpHeader& header,
                platform::Surface& surface, RowFn rowFn) {
    for (int row = 0; row < header.height; ++row) {
        // In a bottom-up file of height 200, stored row 0 lands in surface row 199.
        rowFn(data + std::size_t(row) * stride,
              surface.Row(header.topDown ? row : header.height - 1 - row));
    }
}

// Sides are at most 32,767 and at most 32 bits a pixel, so these fit easily in 64 bits.
std::uint64_t RowBits(const BmpHeader& header) {
    return std::uint64_t(header.width) * std::uint64_t(header.bitCount);
}
std::uint64_t Stride(const BmpHeader& header) {
    // Rows are padded to whole 4-byte units: 3 pixels of 24 bits are 72 bits, which take 12 bytes.
    return (RowBits(header) + 31) / 32 * 4;
}

}  // namespace

// The last row counts without its padding, so a file that ends right after its last pixel passes:
// 3 × 2 pixels of 24 bits need 12 + 9 = 21 bytes. The header must have a height of at least 1 and
// a pixelOffset within bytes, as both subtractions are unsigned and would wrap.
ImageError CheckBmpPixels(std::span<const std::uint8_t> bytes, const BmpHeader& header) {
    const std::uint64_t needed =
        Stride(header) * std::uint64_t(header.height - 1) + (RowBits(header) + 7) / 8;
    return needed > bytes.size() - header.pixelOffset ? ImageError::BmpTruncated : ImageError::None;
}

// The surface must already have the header's width and height. Nothing is written to it when an
// error is returned.
ImageError DecodeBmpPixels(std::span<const std::uint8_t> bytes, const BmpHeader& header,
                           platform::Surface& surface) {
    if (const ImageError error = CheckBmpPixels(bytes, header); error != ImageError::None) {
        return error;
    }
    const std::uint64_t stride = Stride(header);

    const std::uint8_t* data = bytes.data() + header.pixelOffset;
    const int width = header.width;
    switch (header.layout) {
        case BmpLayout::Indexed:
            ForEachRow(data, stride, header, surface, [&](const std::uint8_t* src, Color* dst) {
                IndexedRow(src, dst, width, header.bitCount, header.palette);
            });
            return ImageError::None;
        case BmpLayout::Rgb24:
            ForEachRow(data, stride, header, surface,
                       [&](const std::uint8_t* src, Color* dst) { Rgb24Row(src, dst, width); });
            return ImageError::None;
        case BmpLayout::BitFields: {
            // Built once for the picture, since filling the tables for each row would cost far
            // more than the lookups save.
            const BitFieldScalers scalers{ChannelScaler(header.red), ChannelScaler(header.green),
                                          ChannelScaler(header.blue)};
            ForEachRow(data, stride, header, surface, [&](const std::uint8_t* src, Color* dst) {
                BitFieldsRow(src, dst, width, header.bitCount, scalers);
            });
            return ImageError::None;
        }
        default:
            return ImageError::BmpBadCompression;  // run-length data goes elsewhere
    }
}

}  // namespace imaging
