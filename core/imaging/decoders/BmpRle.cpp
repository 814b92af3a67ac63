/*
 * Walks the two-byte codes of run-length bitmap data and paints the runs into a surface, or only
 * walks them when there is none. Run reads each code and hands it to Repeat, Absolute or a line
 * move, all of which share the byte position and the pixel position. Decoding and checking use
 * this same walk, so they agree on which data is complete.
 */
#include "imaging/decoders/BmpRle.h"

#include <algorithm>

namespace imaging {
namespace {

using platform::Color;

// Walks the codes; the position is (m_x, m_row) with row 0 the bottom of the picture.
class RleDecoder {
  public:
    // Without a surface the codes are only walked, to find out whether they are complete.
    RleDecoder(std::span<const std::uint8_t> bytes, const BmpHeader& header,
               platform::Surface* surface)
        : m_bytes(bytes),
          m_header(header),
          m_surface(surface),
          m_rle4(header.layout == BmpLayout::Rle4),
          m_pos(header.pixelOffset) {}

    // Ends at an end-of-bitmap code, at the last row or when data runs out. Each pass consumes at
    // least two bytes, so the loop cannot stall. Runs never change m_row; only line ends and
    // deltas do.
    ImageError Run() {
        while (m_row < m_header.height) {
            if (!Has(2))
                return ImageError::BmpTruncated;
            const std::uint8_t count = m_bytes[m_pos];
            const std::uint8_t value = m_bytes[m_pos + 1];
            m_pos += 2;
            if (count > 0) {
                Repeat(count, value);
                continue;
            }
            switch (value) {
                case 0:
                    NextLine(1);
                    break;
                case 1:
                    return ImageError::None;  // end of bitmap
                case 2:
                    if (!Has(2))
                        return ImageError::BmpTruncated;
                    // Clamping keeps m_x at or below the width, so the room left in a row, width −
                    // m_x, is never negative in Repeat and Absolute.
                    m_x = std::min(m_x + m_bytes[m_pos], m_header.width);
                    NextLineKeepX(m_bytes[m_pos + 1]);
                    m_pos += 2;
                    break;
                default:
                    if (!Absolute(value))
                        return ImageError::BmpTruncated;
                    break;
            }
        }
        return ImageError::None;  // the runs filled every row
    }

  private:
    // Subtracting avoids an overflowing sum but needs m_pos ≤ m_bytes.size(), so the header's
    // pixelOffset must not lie past the data.
    bool Has(std::size_t count) const { return count <= m_bytes.size() - m_pos; }

    // Valid only while m_row < height, which the loop in Run ensures.
    Color* RowPixels() { return m_surface ? m_surface->Row(m_header.height - 1 - m_row) : nullptr; }

    void NextLine(int rows) {
        m_x = 0;
        NextLineKeepX(rows);
    }
    void NextLineKeepX(int rows) { m_row = std::min(m_row + rows, m_header.height); }

    // `count` pixels of one index (RLE8) or of two alternating indices (RLE4).
    void Repeat(int count, std::uint8_t value) {
        const int n = std::min(count, m_header.width - m_x);
        Color* row = RowPixels();
        if (row && m_rle4) {
            // The high four bits come first, and the alternation starts with the run, not the
            // column: count 5 with value 0x12 gives indices 1, 2, 1, 2, 1.
            const Color pair[2] = {m_header.palette[value >> 4], m_header.palette[value & 15]};
            for (int i = 0; i < n; ++i)
                row[m_x + i] = pair[i & 1];
        } else if (row) {
            std::fill_n(row + m_x, n, m_header.palette[value]);
        }
        m_x += n;
    }

    // `count` indices stored one by one, padded to a whole 16-bit word.
    bool Absolute(int count) {
        const std::size_t size = m_rle4 ? (std::size_t(count) + 1) / 2 : std::size_t(count);
        if (!Has(size))
            return false;
        const std::uint8_t* src = m_bytes.data() + m_pos;
        const int n = std::min(count, m_header.width - m_x);
        Color* row = RowPixels();
        for (int i = 0; row && i < n; ++i) {
            const unsigned index = m_rle4 ? (src[i / 2] >> ((i & 1) ? 0 : 4)) & 15u : src[i];
            row[m_x + i] = m_header.palette[index];
        }
        m_x += n;
        // Skips the whole block even if its pixels were clipped. Five RLE4 indices take 3 bytes
        // and 1 of padding; if the padding is missing, m_pos stops at the end, as Has requires.
        m_pos += std::min(size + (size & 1), m_bytes.size() - m_pos);
        return true;
    }

    std::span<const std::uint8_t> m_bytes;
    const BmpHeader& m_header;
    platform::Surface* m_surface;
    bool m_rle4;
    std::size_t m_pos;
    int m_x = 0;
    int m_row = 0;
};

}  // namespace

ImageError DecodeBmpRle(std::span<const std::uint8_t> bytes, const BmpHeader& header,
                        platform::Surface& surface) {
    return RleDecoder(bytes, header, &surface).Run();
}

ImageError CheckBmpRle(std::span<const std::uint8_t> bytes, const BmpHeader& header) {
    return RleDecoder(bytes, header, nullptr).Run();
}

}  // namespace imaging
