#include "imaging/OpaqueStretch.h"

#include <algorithm>
#include <vector>

namespace imaging::stretch {
namespace {

// Red, green and blue in three 21-bit lanes: a channel times a weight sum of kOne (18 bits), and
// a horizontal sum of 11 bits times kOne (21 bits), never spill into the next lane.
constexpr std::uint64_t Lanes(std::uint64_t v) {
    return v | v << 21 | v << 42;
}
constexpr int kKeepShift = 7;  // horizontal sums keep 3 fractional bits
constexpr std::uint64_t kKeepHalf = Lanes(1u << (kKeepShift - 1));
constexpr std::uint64_t kKeepMask = Lanes((1u << (21 - kKeepShift)) - 1);
constexpr int kOutShift = 2 * kWeightBits - kKeepShift;
constexpr std::uint64_t kOutHalf = Lanes(1u << (kOutShift - 1));

inline std::uint64_t Expand(std::uint32_t v) {
    return (v & 0xFFu) | (static_cast<std::uint64_t>(v & 0xFF00u) << 13) |
           (static_cast<std::uint64_t>(v & 0xFF0000u) << 26);
}

template <int K>
class OpaqueStretcher {
  public:
    OpaqueStretcher(const PixelPlane& src, const FixedTaps& tx, const AxisTaps& ty)
        : m_src(src), m_tx(tx), m_ty(ty), m_n(static_cast<int>(tx.first.size())) {
        m_nSpanStart = *std::min_element(tx.first.begin(), tx.first.end());
        const int spanEnd = *std::max_element(tx.first.begin(), tx.first.end()) + tx.k;
        m_aExpanded.resize(static_cast<std::size_t>(spanEnd - m_nSpanStart));
        for (int first : tx.first)
            m_aRelative.push_back(first - m_nSpanStart);
        for (auto& slot : m_aRows)
            slot.assign(static_cast<std::size_t>(m_n), 0);
        m_aAcc.assign(static_cast<std::size_t>(m_n), 0);
    }

    void Run(platform::Surface& dst, int x0, int y0) {
        for (std::size_t j = 0; j < m_ty.first.size(); ++j) {
            std::fill(m_aAcc.begin(), m_aAcc.end(), 0u);
            const int first = m_ty.first[j];
            const std::uint16_t* w = m_ty.weights.data() + m_ty.offset[j];
            for (int k = 0; k < m_ty.count[j]; ++k)
                if (w[k] != 0)
                    Accumulate(Filtered(first + k), w[k]);
            Store(dst.Row(y0 + static_cast<int>(j)) + x0);
        }
    }

  private:
    // The horizontally filtered source row, computed once while consecutive destination rows
    // use it (their source rows only ever move forward).
    const std::uint64_t* Filtered(int row) {
        const int slot = row & 1;
        std::uint64_t* out = m_aRows[slot].data();
        if (m_aTags[slot] == row)
            return out;
        m_aTags[slot] = row;
        const std::uint32_t* pixels =
            m_src.pixels + static_cast<std::size_t>(row) * m_src.stride + m_nSpanStart;
        std::uint64_t* e = m_aExpanded.data();
        for (std::size_t i = 0; i < m_aExpanded.size(); ++i)
            e[i] = Expand(pixels[i]);
        const int k = K > 0 ? K : m_tx.k;
        const std::uint16_t* w = m_tx.weights.data();
        for (int x = 0; x < m_n; ++x, w += k) {
            const std::uint64_t* p = e + m_aRelative[x];
            std::uint64_t sum = 0;
            for (int t = 0; t < k; ++t)
                sum += w[t] * p[t];
            out[x] = ((sum + kKeepHalf) >> kKeepShift) & kKeepMask;
        }
        return out;
    }

    void Accumulate(const std::uint64_t* row, std::uint64_t weight) {
        std::uint64_t* acc = m_aAcc.data();
        for (int x = 0; x < m_n; ++x)
            acc[x] += weight * row[x];
    }

    void Store(platform::Color* out) const {
        const std::uint64_t* acc = m_aAcc.data();
        for (int x = 0; x < m_n; ++x) {
            const std::uint64_t v = acc[x] + kOutHalf;
            out[x] = static_cast<platform::Color>(((v >> kOutShift) & 0xFFu) |
                                                  (((v >> (21 + kOutShift)) & 0xFFu) << 8) |
                                                  (((v >> (42 + kOutShift)) & 0xFFu) << 16));
        }
    }

    const PixelPlane& m_src;
    const FixedTaps& m_tx;
    const AxisTaps& m_ty;
    int m_n;
    int m_nSpanStart = 0;
    std::vector<int> m_aRelative;
    std::vector<std::uint64_t> m_aExpanded;
    std::vector<std::uint64_t> m_aRows[2];
    int m_aTags[2] = {-1, -1};
    std::vector<std::uint64_t> m_aAcc;
};

}  // namespace

void StretchOpaque(platform::Surface& dst, int x0, int y0, const PixelPlane& src,
                   const AxisTaps& tx, const AxisTaps& ty) {
    if (tx.first.empty() || ty.first.empty())
        return;
    const FixedTaps fx = PadTaps(tx, src.width);
    switch (fx.k) {
        case 1:
            OpaqueStretcher<1>(src, fx, ty).Run(dst, x0, y0);
            break;
        case 2:
            OpaqueStretcher<2>(src, fx, ty).Run(dst, x0, y0);
            break;
        case 3:
            OpaqueStretcher<3>(src, fx, ty).Run(dst, x0, y0);
            break;
        case 4:
            OpaqueStretcher<4>(src, fx, ty).Run(dst, x0, y0);
            break;
        default:
            OpaqueStretcher<0>(src, fx, ty).Run(dst, x0, y0);
            break;
    }
}

}  // namespace imaging::stretch
