#pragma once
// The row loop both stretch kernels share: each destination row sums the horizontally filtered
// source rows its vertical taps name, weighted, and stores the sums. What a filtered row holds,
// how a source row becomes one and how the sums become pixels is the Lanes type's:
//
//   using Element = ...;                       // the accumulator's unit
//   static constexpr int kElementsPerColumn;
//   Lanes(const PixelPlane&, const FixedTaps&);
//   template <int K> void Filter(int row, Element* out);   // K taps a column (0: tx.k)
//   void Store(const Element* sums, int columns, platform::Color* out) const;
#include <algorithm>
#include <cstddef>
#include <vector>

#include "imaging/Resample.h"
#include "imaging/StretchTaps.h"
#include "platform/Surface.h"

namespace imaging::stretch {

template <typename Lanes, int K>
class SeparableStretcher {
    using Element = typename Lanes::Element;

  public:
    SeparableStretcher(const PixelPlane& src, const FixedTaps& tx, const AxisTaps& ty)
        : m_lanes(src, tx),
          m_ty(ty),
          m_n(static_cast<int>(tx.first.size())),
          m_rowElements(static_cast<std::size_t>(m_n) * Lanes::kElementsPerColumn) {
        for (auto& slot : m_rows)
            slot.assign(m_rowElements, 0);
        m_sums.assign(m_rowElements, 0);
    }

    void Run(platform::Surface& dst, int x0, int y0) {
        for (std::size_t j = 0; j < m_ty.first.size(); ++j) {
            std::fill(m_sums.begin(), m_sums.end(), Element{0});
            const int first = m_ty.first[j];
            const std::uint16_t* w = m_ty.weights.data() + m_ty.offset[j];
            for (int k = 0; k < m_ty.count[j]; ++k)
                if (w[k] != 0)
                    Accumulate(Filtered(first + k), w[k]);
            m_lanes.Store(m_sums.data(), m_n, dst.Row(y0 + static_cast<int>(j)) + x0);
        }
    }

  private:
    // The horizontally filtered source row, computed once while consecutive destination rows
    // use it (their source rows only ever move forward).
    const Element* Filtered(int row) {
        const int slot = row & 1;
        Element* out = m_rows[slot].data();
        if (m_tags[slot] != row) {
            m_tags[slot] = row;
            m_lanes.template Filter<K>(row, out);
        }
        return out;
    }

    void Accumulate(const Element* row, Element weight) {
        Element* sums = m_sums.data();
        // A local bound: a 64-bit sum stored through sums could otherwise be the member itself.
        const int n = m_n * Lanes::kElementsPerColumn;
        for (int i = 0; i < n; ++i)
            sums[i] += weight * row[i];
    }

    Lanes m_lanes;
    const AxisTaps& m_ty;
    int m_n;
    std::size_t m_rowElements;
    std::vector<Element> m_rows[2];
    int m_tags[2] = {-1, -1};
    std::vector<Element> m_sums;
};

// Pads the horizontal taps and runs the stretcher with the inner loop's length fixed at compile
// time for the common short windows.
template <typename Lanes>
void RunSeparableStretch(platform::Surface& dst, int x0, int y0, const PixelPlane& src,
                         const AxisTaps& tx, const AxisTaps& ty) {
    const FixedTaps fx = PadTaps(tx, src.width);
    switch (fx.k) {
        case 1:
            SeparableStretcher<Lanes, 1>(src, fx, ty).Run(dst, x0, y0);
            break;
        case 2:
            SeparableStretcher<Lanes, 2>(src, fx, ty).Run(dst, x0, y0);
            break;
        case 3:
            SeparableStretcher<Lanes, 3>(src, fx, ty).Run(dst, x0, y0);
            break;
        case 4:
            SeparableStretcher<Lanes, 4>(src, fx, ty).Run(dst, x0, y0);
            break;
        default:
            SeparableStretcher<Lanes, 0>(src, fx, ty).Run(dst, x0, y0);
            break;
    }
}

}  // namespace imaging::stretch
