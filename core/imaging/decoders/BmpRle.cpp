#include "imaging/decoders/BmpRle.h"

#include <algorithm>

namespace imaging {
namespace {

using platform::Color;

// Walks the codes; the position is (m_nX, m_nRow) with row 0 the bottom of the picture.
class RleDecoder {
  public:
    // Without a surface the codes are only walked, to find out whether they are complete.
    RleDecoder(std::span<const std::uint8_t> bytes, const BmpHeader& header,
               platform::Surface* surface)
        : m_bytes(bytes),
          m_header(header),
          m_pSurface(surface),
          m_bRle4(header.layout == BmpLayout::Rle4),
          m_nPos(header.pixelOffset) {}

    ImageError Run() {
        while (m_nRow < m_header.height) {
            if (!Has(2))
                return ImageError::BmpTruncated;
            const std::uint8_t count = m_bytes[m_nPos];
            const std::uint8_t value = m_bytes[m_nPos + 1];
            m_nPos += 2;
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
                    m_nX = std::min(m_nX + m_bytes[m_nPos], m_header.width);
                    NextLineKeepX(m_bytes[m_nPos + 1]);
                    m_nPos += 2;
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
    bool Has(std::size_t count) const { return count <= m_bytes.size() - m_nPos; }

    Color* RowPixels() {
        return m_pSurface ? m_pSurface->Row(m_header.height - 1 - m_nRow) : nullptr;
    }

    void NextLine(int rows) {
        m_nX = 0;
        NextLineKeepX(rows);
    }
    void NextLineKeepX(int rows) { m_nRow = std::min(m_nRow + rows, m_header.height); }

    // `count` pixels of one index (RLE8) or of two alternating indices (RLE4).
    void Repeat(int count, std::uint8_t value) {
        const int n = std::min(count, m_header.width - m_nX);
        Color* row = RowPixels();
        if (row && m_bRle4) {
            const Color pair[2] = {m_header.palette[value >> 4], m_header.palette[value & 15]};
            for (int i = 0; i < n; ++i)
                row[m_nX + i] = pair[i & 1];
        } else if (row) {
            std::fill_n(row + m_nX, n, m_header.palette[value]);
        }
        m_nX += n;
    }

    // `count` indices stored one by one, padded to a whole 16-bit word.
    bool Absolute(int count) {
        const std::size_t size = m_bRle4 ? (std::size_t(count) + 1) / 2 : std::size_t(count);
        if (!Has(size))
            return false;
        const std::uint8_t* src = m_bytes.data() + m_nPos;
        const int n = std::min(count, m_header.width - m_nX);
        Color* row = RowPixels();
        for (int i = 0; row && i < n; ++i) {
            const unsigned index = m_bRle4 ? (src[i / 2] >> ((i & 1) ? 0 : 4)) & 15u : src[i];
            row[m_nX + i] = m_header.palette[index];
        }
        m_nX += n;
        m_nPos += std::min(size + (size & 1), m_bytes.size() - m_nPos);
        return true;
    }

    std::span<const std::uint8_t> m_bytes;
    const BmpHeader& m_header;
    platform::Surface* m_pSurface;
    bool m_bRle4;
    std::size_t m_nPos;
    int m_nX = 0;
    int m_nRow = 0;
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
