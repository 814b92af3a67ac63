/*
 * Turns the mapping of one axis into lists of source pixels and weights, so that the row loops
 * need no geometry of their own. BuildAxisTaps chooses averaging or bilinear once for the whole
 * axis, and both ways end in PushTaps, which clips and appends one destination pixel's entry.
 * PadTaps reshapes the finished lists to a single count, so it needs the final maxCount.
 */
#include "imaging/StretchTaps.h"

#include <algorithm>

namespace imaging::stretch {
namespace {

// Rounds toward minus infinity, for a positive b: -3 over 2 gives -2, where plain division gives
// -1.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

// Appends the taps of one destination pixel, dropping those outside [0, limit).
void PushTaps(AxisTaps& taps, std::int64_t start, const std::int64_t* weights, int n,
              std::int64_t low, std::int64_t limit) {
    int lo = 0;
    int hi = n;
    while (lo < hi && start + lo < low)
        ++lo;
    while (hi > lo && start + hi - 1 >= limit)
        --hi;
    if (lo != 0 || hi != n)
        taps.partial = true;
    // A pixel that loses all its taps still gets an entry, with count 0, so the vectors stay
    // parallel. The weights of dropped taps are not shared out again, and the sum stays below
    // kOne.
    taps.first.push_back(static_cast<int>(lo < hi ? start + lo : 0));
    taps.count.push_back(hi - lo);
    taps.offset.push_back(static_cast<int>(taps.weights.size()));
    for (int k = lo; k < hi; ++k)
        taps.weights.push_back(static_cast<std::uint16_t>(weights[k]));
    taps.maxCount = std::max(taps.maxCount, hi - lo);
}

// Area averaging: the overlaps of the span with each source pixel, scaled to sum to kOne.
void AddAreaTaps(AxisTaps& taps, std::int64_t d, std::int64_t dLen, const SourceAxis& s,
                 std::int64_t low, std::int64_t limit, std::vector<std::int64_t>& scratch) {
    const std::int64_t scale = dLen * s.den;
    const std::int64_t p0 = FloorDiv(d * s.num * kOne, scale) + s.shift;
    const std::int64_t p1 = FloorDiv((d + 1) * s.num * kOne, scale) + s.shift;
    const std::int64_t span = p1 - p0;  // at least kOne, since the axis is reduced
    const std::int64_t i0 = p0 >> kWeightBits;
    const std::int64_t i1 = (p1 - 1) >> kWeightBits;
    scratch.clear();
    std::int64_t covered = 0;
    std::int64_t given = 0;
    for (std::int64_t i = i0; i <= i1; ++i) {
        covered += std::min(p1, (i + 1) * kOne) - std::max(p0, i * kOne);
        // Rounding the running total instead of each overlap makes the last upTo exactly kOne.
        // Three source pixels onto two, d = 0: span is 1536, upTo goes 683, 1024, and the weights
        // are 683 and 341.
        const std::int64_t upTo = (covered * kOne + span / 2) / span;
        scratch.push_back(upTo - given);
        given = upTo;
    }
    PushTaps(taps, s.origin + i0, scratch.data(), static_cast<int>(scratch.size()), low, limit);
}

// Bilinear: two neighbours of the sampling point at the pixel's centre, clamped to the extent.
void AddBilinearTaps(AxisTaps& taps, std::int64_t d, std::int64_t dLen, const SourceAxis& s,
                     std::int64_t low, std::int64_t limit) {
    const std::int64_t last =
        ((s.num * kOne + s.shift * s.den + s.den * kOne - 1) / (s.den * kOne) - 1) * kOne;
    // Two source pixels onto four: d = 0 gives 256 - 512 = -256, clamped to 0, a single tap; d = 1
    // gives 256, so weights 768 and 256.
    std::int64_t u = FloorDiv((2 * d + 1) * s.num * kOne, 2 * dLen * s.den) - kOne / 2 + s.shift;
    u = std::clamp<std::int64_t>(u, 0, last);
    const std::int64_t frac = u & (kOne - 1);
    const std::int64_t w[2] = {kOne - frac, frac};
    PushTaps(taps, s.origin + (u >> kWeightBits), w, frac == 0 ? 1 : 2, low, limit);
}

}  // namespace

AxisTaps BuildAxisTaps(std::int64_t dLen, std::int64_t c0, std::int64_t c1, const SourceAxis& s,
                       std::int64_t limit, std::int64_t lo) {
    AxisTaps taps;
    const bool enlarging = s.num < dLen * s.den;
    std::vector<std::int64_t> scratch;
    for (std::int64_t d = c0; d < c1; ++d) {
        if (enlarging)
            AddBilinearTaps(taps, d, dLen, s, lo, limit);
        else
            AddAreaTaps(taps, d, dLen, s, lo, limit, scratch);
    }
    return taps;
}

FixedTaps PadTaps(const AxisTaps& taps, int limit) {
    FixedTaps fixed;
    fixed.k = std::max(1, taps.maxCount);
    const std::size_t n = taps.first.size();
    fixed.first.resize(n);
    fixed.weights.assign(n * static_cast<std::size_t>(fixed.k), 0);
    for (std::size_t i = 0; i < n; ++i) {
        const int count = taps.count[i];
        const int first = count > 0 ? taps.first[i] : 0;
        // With first 8, k 3 and limit 10 the window starts at 7, and the weights move one place
        // right to stay with their pixels. A limit below k would make start negative.
        const int start = std::min(first, limit - fixed.k);
        fixed.first[i] = start;
        std::uint16_t* w = fixed.weights.data() + i * static_cast<std::size_t>(fixed.k);
        for (int j = 0; j < count; ++j)
            w[first - start + j] = taps.weights[taps.offset[i] + j];
    }
    return fixed;
}

}  // namespace imaging::stretch
