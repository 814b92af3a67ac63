/*
 * Shrinks or enlarges by weighted sums, first along each source row and then down the columns,
 * working on red, green and blue at once inside one 64-bit word. StretchOpaque hands OpaqueLanes
 * to the shared separable stretcher, to which it offers Filter for the horizontal pass and Store
 * for the final rounding. Between the two, lanes hold levels times 8, and the shifts here must
 * agree with that scale.
 */
#include "imaging/OpaqueStretch.h"

#include <algorithm>
#include <vector>

#include "imaging/SeparableStretcher.h"

namespace imaging::stretch {
namespace {

// Red, green and blue in three 21-bit lanes: a channel times a weight sum of kOne (18 bits), and
// a horizontal sum of 11 bits times kOne (21 bits), never spill into the next lane.
constexpr std::uint64_t Lanes(std::uint64_t v) {
    return v | v << 21 | v << 42;
}
constexpr int kKeepShift = 7;  // horizontal sums keep 3 fractional bits
constexpr std::uint64_t kKeepHalf = Lanes(1u << (kKeepShift - 1));
// Shifting the whole word right by 7 drops the low bits of each upper lane into the top of the
// lane below; this mask keeps 14 bits a lane and clears them.
constexpr std::uint64_t kKeepMask = Lanes((1u << (21 - kKeepShift)) - 1);
constexpr int kOutShift = 2 * kWeightBits - kKeepShift;
constexpr std::uint64_t kOutHalf = Lanes(1u << (kOutShift - 1));

inline std::uint64_t Expand(std::uint32_t v) {
    return (v & 0xFFu) | (static_cast<std::uint64_t>(v & 0xFF00u) << 13) |
           (static_cast<std::uint64_t>(v & 0xFF0000u) << 26);
}

// A filtered row: one 64-bit word of three lanes a destination column.
class OpaqueLanes {
  public:
    using Element = std::uint64_t;
    static constexpr int kElementsPerColumn = 1;

    // Needs a non-empty tx.first, since the minimum and maximum are dereferenced; src and tx are
    // held by reference and must outlive the object.
    OpaqueLanes(const PixelPlane& src, const FixedTaps& tx) : m_src(src), m_tx(tx) {
        m_spanStart = *std::min_element(tx.first.begin(), tx.first.end());
        const int spanEnd = *std::max_element(tx.first.begin(), tx.first.end()) + tx.k;
        m_expanded.resize(static_cast<std::size_t>(spanEnd - m_spanStart));
        for (int first : tx.first)
            m_relative.push_back(first - m_spanStart);
    }

    template <int K>
    void Filter(int row, std::uint64_t* out) {
        const std::uint32_t* pixels =
            m_src.pixels + static_cast<std::size_t>(row) * m_src.stride + m_spanStart;
        std::uint64_t* e = m_expanded.data();
        for (std::size_t i = 0; i < m_expanded.size(); ++i)
            e[i] = Expand(pixels[i]);
        const int k = K > 0 ? K : m_tx.k;
        const std::uint16_t* w = m_tx.weights.data();
        const int n = static_cast<int>(m_relative.size());
        for (int x = 0; x < n; ++x, w += k) {
            const std::uint64_t* p = e + m_relative[x];
            std::uint64_t sum = 0;
            for (int t = 0; t < k; ++t)
                sum += w[t] * p[t];
            // With 10-bit weights a flat 200 sums to 204,800, and (204,800 + 64) >> 7 is 1,600,
            // which is 200 times 8.
            out[x] = ((sum + kKeepHalf) >> kKeepShift) & kKeepMask;
        }
    }

    void Store(const std::uint64_t* sums, int columns, platform::Color* out) const {
        for (int x = 0; x < columns; ++x) {
            // Takes vertical sums of Filter's words: 1,600 weighted by 1,024 is 1,638,400, and
            // adding 4,096 then shifting by 13 gives 200 again.
            const std::uint64_t v = sums[x] + kOutHalf;
            out[x] = static_cast<platform::Color>(((v >> kOutShift) & 0xFFu) |
                                                  (((v >> (21 + kOutShift)) & 0xFFu) << 8) |
                                                  (((v >> (42 + kOutShift)) & 0xFFu) << 16));
        }
    }

  private:
    const PixelPlane& m_src;
    const FixedTaps& m_tx;
    int m_spanStart = 0;
    std::vector<int> m_relative;
    std::vector<std::uint64_t> m_expanded;
};

}  // namespace

void StretchOpaque(platform::Surface& dst, int x0, int y0, const PixelPlane& src,
                   const AxisTaps& tx, const AxisTaps& ty) {
    if (tx.first.empty() || ty.first.empty())
        return;
    RunSeparableStretch<OpaqueLanes>(dst, x0, y0, src, tx, ty);
}

}  // namespace imaging::stretch
