#include "imaging/decoders/BmpPixels.h"

#include <vector>

#include "imaging/decoders/BmpBytes.h"

namespace imaging {
namespace {

using platform::Color;

// Row functions write `width` pixels from column x0 of the stored row at src.
void IndexedRow(const std::uint8_t* src, Color* dst, int x0, int width, int bitCount,
                const std::array<Color, 256>& palette) {
    if (bitCount == 8) {
        src += x0;
        for (int x = 0; x < width; ++x)
            dst[x] = palette[src[x]];
        return;
    }
    const int perByte = 8 / bitCount;
    const unsigned mask = (1u << bitCount) - 1;
    for (int x = x0; x < x0 + width; ++x) {
        const int shift = 8 - bitCount * (x % perByte + 1);
        dst[x - x0] = palette[(src[x / perByte] >> shift) & mask];
    }
}

void Rgb24Row(const std::uint8_t* src, Color* dst, int x0, int width) {
    src += std::size_t(x0) * 3;
    for (int x = 0; x < width; ++x, src += 3) {
        dst[x] = platform::Rgb(src[2], src[1], src[0]);
    }
}

// A channel with no bits (max 0) reads as 0.
std::uint8_t ScaleChannel(std::uint64_t v, std::uint64_t max) {
    if (max == 0)
        return 0;
    return static_cast<std::uint8_t>((v * 255 + max / 2) / max);
}

// Scales one channel to 8 bits. Channels of up to 16 bits go through a table; wider ones, which
// only odd files have, are computed one by one.
class ChannelScaler {
  public:
    explicit ChannelScaler(const BmpChannel& channel)
        : m_mask(channel.mask), m_shift(channel.shift), m_bits(channel.bits) {
        if (IsWide())
            return;
        const std::uint32_t max = (1u << m_bits) - 1;
        m_table.assign(std::size_t{max} + 1, 0);  // no bits: one entry, 0
        for (std::uint32_t v = 1; v <= max; ++v)
            m_table[v] = ScaleChannel(v, max);
    }

    // The table lookup of a channel that is not wide.
    struct View {
        std::uint32_t mask;
        int shift;
        const std::uint8_t* table;
        unsigned operator()(std::uint32_t pixel) const { return table[(pixel & mask) >> shift]; }
    };

    bool IsWide() const { return m_bits > 16; }
    View Fast() const { return View{m_mask, m_shift, m_table.data()}; }
    unsigned Wide(std::uint32_t pixel) const {
        return ScaleChannel((pixel & m_mask) >> m_shift, (std::uint64_t{1} << m_bits) - 1);
    }

  private:
    std::uint32_t m_mask;
    int m_shift;
    int m_bits;
    std::vector<std::uint8_t> m_table;
};

struct BitFieldScalers {
    ChannelScaler red, green, blue;
    bool AnyWide() const { return red.IsWide() || green.IsWide() || blue.IsWide(); }
};

template <int kBitCount, bool kWide>
void BitFieldsRow(const std::uint8_t* src, Color* dst, int x0, int width,
                  const BitFieldScalers& s) {
    src += std::size_t(x0) * (kBitCount / 8);
    // Copies, so that the compiler keeps them in registers while writing through dst.
    const ChannelScaler::View r = s.red.Fast(), g = s.green.Fast(), b = s.blue.Fast();
    for (int x = 0; x < width; ++x, src += kBitCount / 8) {
        std::uint32_t p = std::uint32_t(src[0]) | (std::uint32_t(src[1]) << 8);
        if constexpr (kBitCount == 32)
            p |= (std::uint32_t(src[2]) << 16) | (std::uint32_t(src[3]) << 24);
        if constexpr (kWide) {
            dst[x] = platform::Rgb(s.red.Wide(p), s.green.Wide(p), s.blue.Wide(p));
        } else {
            dst[x] = platform::Rgb(r(p), g(p), b(p));
        }
    }
}

// Calls rowFn(src, dst) for the stored row of every upright row of the block, bottom-up or
// top-down as the header says; dst is the block's row in the surface.
template <typename RowFn>
void ForEachRow(const std::uint8_t* data, std::uint64_t stride, const BmpHeader& header,
                const PlaneRect& block, platform::Surface& surface, RowFn rowFn) {
    for (int y = block.y0; y < block.y1; ++y) {
        const int stored = header.topDown ? y : header.height - 1 - y;
        rowFn(data + std::size_t(stored) * stride, surface.Row(y - block.y0));
    }
}

// Sides are at most 32,767 and at most 32 bits a pixel, so these fit easily in 64 bits.
std::uint64_t RowBits(const BmpHeader& header) {
    return std::uint64_t(header.width) * std::uint64_t(header.bitCount);
}
std::uint64_t Stride(const BmpHeader& header) {
    return (RowBits(header) + 31) / 32 * 4;
}

}  // namespace

std::uint64_t BmpPixelsEnd(const BmpHeader& header) {
    return header.pixelOffset + Stride(header) * std::uint64_t(header.height - 1) +
           (RowBits(header) + 7) / 8;
}

ImageError CheckBmpPixels(std::span<const std::uint8_t> bytes, const BmpHeader& header) {
    return BmpPixelsEnd(header) > bytes.size() ? ImageError::BmpTruncated : ImageError::None;
}

ImageError DecodeBmpPixels(std::span<const std::uint8_t> bytes, const BmpHeader& header,
                           platform::Surface& surface) {
    return DecodeBmpBlock(bytes, header, PlaneRect{0, 0, header.width, header.height}, surface);
}

ImageError DecodeBmpBlock(std::span<const std::uint8_t> bytes, const BmpHeader& header,
                          const PlaneRect& block, platform::Surface& surface) {
    if (block.x0 < 0 || block.y0 < 0 || block.x1 > header.width || block.y1 > header.height ||
        block.IsEmpty() || surface.Width() != block.x1 - block.x0 ||
        surface.Height() != block.y1 - block.y0)
        return ImageError::DimensionsZero;
    if (const ImageError error = CheckBmpPixels(bytes, header); error != ImageError::None) {
        return error;
    }
    const std::uint64_t stride = Stride(header);

    const std::uint8_t* data = bytes.data() + header.pixelOffset;
    const int x0 = block.x0;
    const int width = block.x1 - block.x0;
    switch (header.layout) {
        case BmpLayout::Indexed:
            ForEachRow(data, stride, header, block, surface,
                       [&](const std::uint8_t* src, Color* dst) {
                           IndexedRow(src, dst, x0, width, header.bitCount, header.palette);
                       });
            return ImageError::None;
        case BmpLayout::Rgb24:
            ForEachRow(data, stride, header, block, surface,
                       [&](const std::uint8_t* src, Color* dst) { Rgb24Row(src, dst, x0, width); });
            return ImageError::None;
        case BmpLayout::BitFields: {
            const BitFieldScalers scalers{ChannelScaler(header.red), ChannelScaler(header.green),
                                          ChannelScaler(header.blue)};
            const auto row = header.bitCount == 16 ? BitFieldsRow<16, false>
                             : scalers.AnyWide()   ? BitFieldsRow<32, true>
                                                   : BitFieldsRow<32, false>;
            ForEachRow(
                data, stride, header, block, surface,
                [&](const std::uint8_t* src, Color* dst) { row(src, dst, x0, width, scalers); });
            return ImageError::None;
        }
        default:
            return ImageError::BmpBadCompression;  // run-length data goes elsewhere
    }
}

}  // namespace imaging
