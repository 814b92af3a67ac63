/*
 * Stretches a rectangle of pixels onto a surface, averaging areas where an axis shrinks and
 * interpolating between two neighbours where it grows. StretchPlane clips the destination, then
 * BuildAxisTaps works out for each axis which source pixels feed each destination pixel and with
 * what weight. Stretcher filters source rows horizontally, sums them vertically and stores the
 * result, overwriting or blending over the surface. All arithmetic is in fixed point, with the
 * weights of an unclipped destination pixel adding up to kOne on each axis.
 */
#include "imaging/Resample.h"

#include <algorithm>
#include <vector>

namespace imaging {
namespace {

using platform::Color;
using Alpha = PixelPlane::Alpha;

// Ten bits per axis make twenty for the product of both. A full channel then sums to 255 · 2^20 =
// 267,386,880, which with the rounding half still fits in 32 bits; more weight bits would use up
// that room.
constexpr int kWeightBits = 10;
constexpr std::int64_t kOne = 1 << kWeightBits;
constexpr int kShift = 2 * kWeightBits;
constexpr std::uint32_t kHalf = 1u << (kShift - 1);

// Division in C++ rounds towards zero, which would bend positions left of the origin: -1 / 2 gives
// 0, while the floor is -1. The divisor must be positive.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

// The source pixels and weights of one axis, for each destination pixel of the clipped range.
struct AxisTaps {
    std::vector<int> first;  // first source index, absolute in the plane
    std::vector<int> count;
    std::vector<int> offset;  // into weights
    std::vector<std::uint16_t> weights;
    int maxCount = 0;
    bool partial = false;  // some source pixels lay outside the plane
};

// Appends the taps of one destination pixel, dropping those outside [0, limit).
void PushTaps(AxisTaps& taps, std::int64_t start, const std::int64_t* weights, int n,
              std::int64_t limit) {
    // The weights left after dropping are not scaled up again. Their sum falls short of kOne, and
    // that shortfall is what later shows as partial coverage.
    int lo = 0;
    int hi = n;
    while (lo < hi && start + lo < 0)
        ++lo;
    while (hi > lo && start + hi - 1 >= limit)
        --hi;
    if (lo != 0 || hi != n)
        taps.partial = true;
    // When no tap is left, the count is 0 and the first index is a mere placeholder that is not
    // read. The entry is still pushed, because the arrays are indexed by destination pixel.
    taps.first.push_back(static_cast<int>(lo < hi ? start + lo : 0));
    taps.count.push_back(hi - lo);
    taps.offset.push_back(static_cast<int>(taps.weights.size()));
    for (int k = lo; k < hi; ++k)
        taps.weights.push_back(static_cast<std::uint16_t>(weights[k]));
    taps.maxCount = std::max(taps.maxCount, hi - lo);
}

// Area averaging: the overlaps of the span with each source pixel, scaled to sum to kOne.
void AddAreaTaps(AxisTaps& taps, std::int64_t d, std::int64_t dLen, const SourceAxis& s,
                 std::int64_t limit, std::vector<std::int64_t>& scratch) {
    // Positions are in 1/1024 of a source pixel. For 3 source pixels onto 2, destination pixel 0
    // spans 0 to 1536: all of source pixel 0 and half of pixel 1.
    const std::int64_t scale = dLen * s.den;
    const std::int64_t p0 = FloorDiv(d * s.num * kOne, scale);
    const std::int64_t p1 = FloorDiv((d + 1) * s.num * kOne, scale);
    const std::int64_t span = p1 - p0;  // at least kOne, since the axis is reduced
    const std::int64_t i0 = p0 >> kWeightBits;
    // The end is exclusive; without the -1, a span ending on a pixel boundary would gain a tap of
    // weight 0 on the next pixel.
    const std::int64_t i1 = (p1 - 1) >> kWeightBits;
    scratch.clear();
    std::int64_t covered = 0;
    std::int64_t given = 0;
    for (std::int64_t i = i0; i <= i1; ++i) {
        covered += std::min(p1, (i + 1) * kOne) - std::max(p0, i * kOne);
        // Rounds the running total and hands out the difference, so rounding errors cannot pile up
        // and the weights sum to exactly kOne. In the 3 onto 2 case, the totals 683 and 1024 give
        // the weights 683 and 341.
        const std::int64_t upTo = (covered * kOne + span / 2) / span;
        scratch.push_back(upTo - given);
        given = upTo;
    }
    PushTaps(taps, s.origin + i0, scratch.data(), static_cast<int>(scratch.size()), limit);
}

// Bilinear: two neighbours of the sampling point at the pixel's centre, clamped to the extent.
void AddBilinearTaps(AxisTaps& taps, std::int64_t d, std::int64_t dLen, const SourceAxis& s,
                     std::int64_t limit) {
    // Position of the last source pixel; a fractional extent is rounded up to whole pixels first.
    const std::int64_t last = ((s.num + s.den - 1) / s.den - 1) * kOne;
    // Half a pixel is taken off because the centre of source pixel 0 counts as position 0. For 2
    // pixels onto 4, the positions are -256, 256, 768 and 1280, clamped to 0, 256, 768 and 1024;
    // the second weighs its neighbours 768 to 256.
    std::int64_t u = FloorDiv((2 * d + 1) * s.num * kOne, 2 * dLen * s.den) - kOne / 2;
    u = std::clamp<std::int64_t>(u, 0, last);
    const std::int64_t frac = u & (kOne - 1);
    const std::int64_t w[2] = {kOne - frac, frac};
    // On an exact hit the right neighbour has no weight and is left out. At the last pixel it
    // would lie past the extent, and could wrongly mark the axis as partial.
    PushTaps(taps, s.origin + (u >> kWeightBits), w, frac == 0 ? 1 : 2, limit);
}

AxisTaps BuildAxisTaps(std::int64_t dLen, std::int64_t c0, std::int64_t c1, const SourceAxis& s,
                       std::int64_t limit) {
    AxisTaps taps;
    // Each axis decides for itself. Equal sizes take the area branch, where every pixel gets one
    // tap of weight kOne and so keeps its exact value.
    const bool enlarging = s.num < dLen * s.den;
    std::vector<std::int64_t> scratch;
    for (std::int64_t d = c0; d < c1; ++d) {
        if (enlarging)
            AddBilinearTaps(taps, d, dLen, s, limit);
        else
            AddAreaTaps(taps, d, dLen, s, limit, scratch);
    }
    return taps;
}

// Reads one source pixel as C channels (red, green, blue and, with four, coverage).
template <Alpha A, int C>
inline void Fetch(const std::uint32_t* row, const std::uint8_t* mask, int i, std::uint32_t* out) {
    // A nonzero mask byte means transparent: the pixel adds neither colour nor coverage. With
    // TopByte the value is used as it stands, so its colours must already be premultiplied by the
    // top byte.
    std::uint32_t v = row[i];
    if constexpr (A == Alpha::Mask) {
        if (mask[i] != 0)
            v = 0;
        else
            v = (v & 0x00FFFFFFu) | 0xFF000000u;
    } else if constexpr (A == Alpha::None) {
        v = (v & 0x00FFFFFFu) | 0xFF000000u;
    }
    out[0] = v & 0xFFu;
    out[1] = (v >> 8) & 0xFFu;
    out[2] = (v >> 16) & 0xFFu;
    if constexpr (C == 4)
        out[3] = v >> 24;
}

template <Alpha A, int C>
class Stretcher {
  public:
    Stretcher(const PixelPlane& src, const AxisTaps& tx, const AxisTaps& ty)
        : m_src(src), m_tx(tx), m_ty(ty), m_n(static_cast<int>(tx.first.size())) {
        // Two rows are kept because interpolation needs two neighbouring source rows, and several
        // destination rows in turn may need the same pair.
        for (auto& slot : m_aRows)
            slot.assign(static_cast<std::size_t>(m_n) * C, 0);
        m_aAcc.assign(static_cast<std::size_t>(m_n) * C, 0);
    }

    void Run(platform::Surface& dst, int x0, int y0) {
        for (std::size_t j = 0; j < m_ty.first.size(); ++j) {
            std::fill(m_aAcc.begin(), m_aAcc.end(), 0u);
            // Entry j belongs to destination row y0 + j, because the taps were built for the
            // clipped range alone.
            const int first = m_ty.first[j];
            const std::uint16_t* w = m_ty.weights.data() + m_ty.offset[j];
            for (int k = 0; k < m_ty.count[j]; ++k)
                Accumulate(Filtered(first + k), w[k]);
            Store(dst.Row(y0 + static_cast<int>(j)) + x0);
        }
    }

  private:
    // The horizontally filtered source row, computed at most once while it stays in use.
    const std::uint32_t* Filtered(int row) {
        // Neighbouring rows differ in parity, so they do not evict each other. The returned
        // pointer holds until a row of the same parity is asked for. Tags start at -1, which no
        // row can match since PushTaps drops negative indices.
        const int slot = row & 1;
        std::uint32_t* out = m_aRows[slot].data();
        if (m_aTags[slot] == row)
            return out;
        m_aTags[slot] = row;
        const std::uint32_t* pixels = m_src.pixels + static_cast<std::size_t>(row) * m_src.stride;
        const std::uint8_t* mask =
            m_src.transparent ? m_src.transparent + static_cast<std::size_t>(row) * m_src.stride
                              : nullptr;
        for (int x = 0; x < m_n; ++x) {
            std::uint32_t sum[C] = {};
            const std::uint16_t* w = m_tx.weights.data() + m_tx.offset[x];
            const int first = m_tx.first[x];
            for (int k = 0; k < m_tx.count[x]; ++k) {
                std::uint32_t ch[4];
                Fetch<A, C>(pixels, mask, first + k, ch);
                for (int c = 0; c < C; ++c)
                    sum[c] += w[k] * ch[c];
            }
            for (int c = 0; c < C; ++c)
                out[x * C + c] = sum[c];
        }
        return out;
    }

    void Accumulate(const std::uint32_t* row, std::uint32_t weight) {
        for (std::size_t i = 0; i < m_aAcc.size(); ++i)
            m_aAcc[i] += weight * row[i];
    }

    void Store(Color* out) const {
        for (int x = 0; x < m_n; ++x) {
            const std::uint32_t* acc = m_aAcc.data() + static_cast<std::size_t>(x) * C;
            std::uint32_t v[C];
            // Adding half before the shift rounds to nearest; the shift removes the weight bits of
            // both axes at once.
            for (int c = 0; c < C; ++c)
                v[c] = (acc[c] + kHalf) >> kShift;
            if constexpr (C == 3) {
                out[x] = platform::Rgb(v[0], v[1], v[2]);
            } else {
                out[x] = Over(v, out[x]);
            }
        }
    }

    // Premultiplied colour over what lies beneath.
    static Color Over(const std::uint32_t* v, Color under) {
        const std::uint32_t a = std::min<std::uint32_t>(v[3], 255);
        if (a == 255)
            return platform::Rgb(std::min(v[0], 255u), std::min(v[1], 255u), std::min(v[2], 255u));
        if (a == 0)
            return under;
        // The source is already multiplied by its coverage, so just the part beneath is scaled.
        // With coverage 128, source 100 and 200 beneath, (200 · 127 + 127) / 255 = 100 is added,
        // giving 200.
        const std::uint32_t keep = 255 - a;
        auto mix = [keep](std::uint32_t s, std::uint32_t d) {
            return std::min<std::uint32_t>(s + (d * keep + 127) / 255, 255);
        };
        return platform::Rgb(mix(v[0], platform::RedOf(under)), mix(v[1], platform::GreenOf(under)),
                             mix(v[2], platform::BlueOf(under)));
    }

    const PixelPlane& m_src;
    const AxisTaps& m_tx;
    const AxisTaps& m_ty;
    int m_n;
    std::vector<std::uint32_t> m_aRows[2];
    int m_aTags[2] = {-1, -1};
    std::vector<std::uint32_t> m_aAcc;
};

template <Alpha A, int C>
void RunStretch(platform::Surface& dst, int x0, int y0, const PixelPlane& src, const AxisTaps& tx,
                const AxisTaps& ty) {
    Stretcher<A, C>(src, tx, ty).Run(dst, x0, y0);
}

bool ExtentOk(std::int64_t v) {
    return v > 0 && v <= kMaxStretchExtent;
}

}  // namespace

// Draws nothing when an extent is zero, negative or above the limit, when a denominator is not
// positive, or when there are no pixels. Negative extents therefore do not mirror.
void StretchPlane(platform::Surface& dst, int dx, int dy, int dw, int dh, const PixelPlane& src,
                  SourceAxis sx, SourceAxis sy) {
    if (!ExtentOk(dw) || !ExtentOk(dh) || src.pixels == nullptr)
        return;
    if (sx.den <= 0 || sy.den <= 0 || !ExtentOk(sx.num) || !ExtentOk(sy.num))
        return;
    if (sx.num / sx.den > kMaxStretchExtent || sy.num / sy.den > kMaxStretchExtent)
        return;
    // Destination pixels inside dst, relative to the rectangle.
    const std::int64_t cx0 = std::max<std::int64_t>(0, -static_cast<std::int64_t>(dx));
    // Worked out in 64 bits, as negating or subtracting an extreme int would overflow.
    // Horizontally, dx = -10, dw = 50 and a surface 30 wide leave pixels 10 to 39 of the
    // rectangle, drawn from surface column 0.
    const std::int64_t cy0 = std::max<std::int64_t>(0, -static_cast<std::int64_t>(dy));
    const std::int64_t cx1 =
        std::min<std::int64_t>(dw, static_cast<std::int64_t>(dst.Width()) - dx);
    const std::int64_t cy1 =
        std::min<std::int64_t>(dh, static_cast<std::int64_t>(dst.Height()) - dy);
    if (cx0 >= cx1 || cy0 >= cy1)
        return;
    const AxisTaps tx = BuildAxisTaps(dw, cx0, cx1, sx, src.width);
    const AxisTaps ty = BuildAxisTaps(dh, cy0, cy1, sy, src.height);
    const int x0 = static_cast<int>(dx + cx0);
    const int y0 = static_cast<int>(dy + cy0);
    // An opaque plane can be written straight over the surface only if no tap was dropped.
    // Otherwise the fourth channel carries the coverage, and what lies beneath shows through where
    // source pixels are missing.
    const bool covered = !tx.partial && !ty.partial;
    switch (src.alpha) {
        case Alpha::None:
            if (covered)
                RunStretch<Alpha::None, 3>(dst, x0, y0, src, tx, ty);
            else
                RunStretch<Alpha::None, 4>(dst, x0, y0, src, tx, ty);
            break;
        case Alpha::Mask:
            RunStretch<Alpha::Mask, 4>(dst, x0, y0, src, tx, ty);
            break;
        case Alpha::TopByte:
            RunStretch<Alpha::TopByte, 4>(dst, x0, y0, src, tx, ty);
            break;
    }
}

void StretchBlt(platform::Surface& dst, int dx, int dy, int dw, int dh,
                const platform::Surface& src, int sx, int sy, int sw, int sh) {
    if (src.IsEmpty())
        return;
    PixelPlane plane;
    plane.pixels = src.Row(0);
    plane.stride = static_cast<std::size_t>(src.Width());
    plane.width = src.Width();
    plane.height = src.Height();
    // Stretching a surface onto itself would overwrite pixels that later rows still read, so it
    // works from a copy. The nested call sees two different surfaces and does not come here again.
    if (&src == &dst) {
        const platform::Surface copy = src;
        StretchBlt(dst, dx, dy, dw, dh, copy, sx, sy, sw, sh);
        return;
    }
    StretchPlane(dst, dx, dy, dw, dh, plane, SourceAxis{sx, sw, 1}, SourceAxis{sy, sh, 1});
}

}  // namespace imaging
