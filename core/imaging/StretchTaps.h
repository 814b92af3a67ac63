#pragma once
// The per-axis half of the halftone stretch: for each destination pixel of a clipped range, the
// source pixels it draws on and their weights (see Resample.h for the arithmetic).
#include <cstdint>
#include <vector>

#include "imaging/Resample.h"

namespace imaging::stretch {

inline constexpr int kWeightBits = 10;
inline constexpr std::int64_t kOne = 1 << kWeightBits;  // the weights of one pixel sum to this

// The source pixels and weights of one axis, for each destination pixel of the clipped range.
struct AxisTaps {
    std::vector<int> first;  // first source index, absolute in the plane
    std::vector<int> count;
    std::vector<int> offset;  // into weights
    std::vector<std::uint16_t> weights;
    int maxCount = 0;
    bool partial = false;  // some source pixels lay outside the plane
};

// Destination pixels [c0, c1) of an axis dLen long, drawn from source axis s of a plane that
// holds pixels [lo, limit): area averaging when reduced (or kept), bilinear when enlarged. Source
// pixels outside the plane are left out (and `partial` set).
AxisTaps BuildAxisTaps(std::int64_t dLen, std::int64_t c0, std::int64_t c1, const SourceAxis& s,
                       std::int64_t limit, std::int64_t lo = 0);

// The taps padded to the same count k for every destination pixel (zero weights), so inner loops
// have a fixed length; the window slides left where it would pass the plane's end.
struct FixedTaps {
    int k = 1;
    std::vector<int> first;
    std::vector<std::uint16_t> weights;  // k per destination pixel
};

FixedTaps PadTaps(const AxisTaps& taps, int limit);

}  // namespace imaging::stretch
