#include "imaging/ReductionPyramid.h"

#include <algorithm>
#include <new>

namespace imaging {
namespace {

using Alpha = PixelPlane::Alpha;

constexpr std::uint32_t kLanes = 0x00FF00FFu;
constexpr int kMaxLevel = 15;

// A source pixel as premultiplied colour with its coverage in the top byte.
template <Alpha A>
inline std::uint32_t Rgba(const PixelPlane& p, std::size_t i) {
    const std::uint32_t v = p.pixels[i];
    if constexpr (A == Alpha::TopByte)
        return v;
    if constexpr (A == Alpha::Mask) {
        if (p.transparent[i] != 0)
            return 0;
    }
    return v | 0xFF000000u;
}

// How many picture pixels a pixel of a level covers along each axis: `full` for all but the
// last column (lastW) and the last row (lastH).
struct ReduceShape {
    std::uint64_t full = 1;
    std::uint64_t lastW = 1;
    std::uint64_t lastH = 1;
};

// Sums of the red/blue and green/alpha lanes of up to four pixels, then their rounded mean.
struct LaneSum {
    std::uint32_t rb = 0;
    std::uint32_t ga = 0;
    void Add(std::uint32_t v) {
        rb += v & kLanes;
        ga += (v >> 8) & kLanes;
    }
    std::uint32_t Mean(int shift) const {
        const std::uint32_t half = shift == 0 ? 0 : (0x00010001u << (shift - 1));
        return (((rb + half) >> shift) & kLanes) | ((((ga + half) >> shift) & kLanes) << 8);
    }
};

// The coverage-weighted mean of the pixels of src at columns cols[0..nc) and rows rows[0..nr),
// each weighing the picture pixels it covers, halves rounded upward.
template <Alpha A>
std::uint32_t WeightedMean(const PixelPlane& src, const int* cols, const std::uint64_t* wx, int nc,
                           const int* rows, const std::uint64_t* wy, int nr) {
    std::uint64_t sum[4] = {};
    std::uint64_t total = 0;
    for (int j = 0; j < nr; ++j) {
        for (int i = 0; i < nc; ++i) {
            const std::uint64_t w = wx[i] * wy[j];
            const std::uint32_t v =
                Rgba<A>(src, static_cast<std::size_t>(rows[j]) * src.stride + cols[i]);
            for (int c = 0; c < 4; ++c)
                sum[c] += w * ((v >> (8 * c)) & 0xFFu);
            total += w;
        }
    }
    std::uint32_t out = 0;
    for (int c = 0; c < 4; ++c)
        out |= static_cast<std::uint32_t>((sum[c] + total / 2) / total) << (8 * c);
    return out;
}

// The columns (or rows) of the level above that make up pixel i of the next level, with the
// number of picture pixels each covers.
int Sources(int i, int extent, std::uint64_t full, std::uint64_t last, int* at,
            std::uint64_t* weight) {
    int n = 0;
    for (int k = 2 * i; k < std::min(2 * i + 2, extent); ++k, ++n) {
        at[n] = k;
        weight[n] = k == extent - 1 ? last : full;
    }
    return n;
}

// Interior pixels average a full 2 × 2 block lane by lane; the last column and row, where the
// level above may hold a partly covered or missing pixel, weigh each pixel by its coverage.
template <Alpha A>
void Reduce(const PixelPlane& src, const ReduceShape& shape, int width, int height,
            std::vector<std::uint32_t>& out) {
    out.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y + 1 < height; ++y) {
        const std::size_t r0 = static_cast<std::size_t>(2 * y) * src.stride;
        const std::size_t r1 = r0 + src.stride;
        std::uint32_t* dst = out.data() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x + 1 < width; ++x) {
            LaneSum s;
            s.Add(Rgba<A>(src, r0 + 2 * x));
            s.Add(Rgba<A>(src, r0 + 2 * x + 1));
            s.Add(Rgba<A>(src, r1 + 2 * x));
            s.Add(Rgba<A>(src, r1 + 2 * x + 1));
            dst[x] = s.Mean(2);
        }
    }
    int cols[2], rows[2];
    std::uint64_t wx[2], wy[2];
    auto edge = [&](int x, int y) {
        const int nc = Sources(x, src.width, shape.full, shape.lastW, cols, wx);
        const int nr = Sources(y, src.height, shape.full, shape.lastH, rows, wy);
        out[static_cast<std::size_t>(y) * width + x] =
            WeightedMean<A>(src, cols, wx, nc, rows, wy, nr);
    };
    for (int y = 0; y < height; ++y)
        edge(width - 1, y);
    for (int x = 0; x + 1 < width; ++x)
        edge(x, height - 1);
}

}  // namespace

ReductionPyramid::ReductionPyramid(const DecodedImage& image)
    : m_image(image), m_transparent(!image.transparent.empty()) {}

int ReductionPyramid::LevelFor(int w, int h, std::int64_t dw, std::int64_t dh) {
    if (dw <= 0 || dh <= 0)
        return 0;
    int level = 0;
    while (level < kMaxLevel && (dw << (level + 1)) <= w && (dh << (level + 1)) <= h)
        ++level;
    return level;
}

PixelPlane ReductionPyramid::LevelPlane(int level) const {
    PixelPlane plane;
    if (level == 0) {
        const platform::Surface& s = m_image.pixels;
        if (s.IsEmpty())
            return plane;
        plane.pixels = s.Row(0);
        plane.stride = static_cast<std::size_t>(s.Width());
        plane.width = s.Width();
        plane.height = s.Height();
        plane.transparent = m_transparent ? m_image.transparent.data() : nullptr;
        plane.alpha = m_transparent ? Alpha::Mask : Alpha::None;
        return plane;
    }
    const Level& l = m_levels[static_cast<std::size_t>(level - 1)];
    plane.pixels = l.pixels.data();
    plane.stride = static_cast<std::size_t>(l.width);
    plane.width = l.width;
    plane.height = l.height;
    // An opaque picture's levels are opaque throughout: their coverage byte is always 255.
    plane.alpha = m_transparent ? Alpha::TopByte : Alpha::None;
    return plane;
}

namespace {
// The picture pixels a pixel of `level` covers: 2^level, less at the picture's right and bottom.
ReduceShape ShapeOf(int level, int w, int h) {
    ReduceShape shape;
    shape.full = std::uint64_t{1} << level;
    const std::uint64_t cols = (static_cast<std::uint64_t>(w) + shape.full - 1) >> level;
    const std::uint64_t rows = (static_cast<std::uint64_t>(h) + shape.full - 1) >> level;
    shape.lastW = static_cast<std::uint64_t>(w) - (cols - 1) * shape.full;
    shape.lastH = static_cast<std::uint64_t>(h) - (rows - 1) * shape.full;
    return shape;
}
}  // namespace

PixelPlane ReductionPyramid::Plane(int& level) {
    level = std::clamp(level, 0, kMaxLevel);
    try {
        BuildTo(level);
    } catch (const std::bad_alloc&) {
        level = LevelsBuilt();
    }
    return LevelPlane(level);
}

void ReductionPyramid::BuildTo(int level) {
    while (LevelsBuilt() < level) {
        const PixelPlane above = LevelPlane(LevelsBuilt());
        Level next;
        next.width = (above.width + 1) / 2;
        next.height = (above.height + 1) / 2;
        const ReduceShape shape =
            ShapeOf(LevelsBuilt(), m_image.pixels.Width(), m_image.pixels.Height());
        switch (above.alpha) {
            case Alpha::None:
                Reduce<Alpha::None>(above, shape, next.width, next.height, next.pixels);
                break;
            case Alpha::Mask:
                Reduce<Alpha::Mask>(above, shape, next.width, next.height, next.pixels);
                break;
            case Alpha::TopByte:
                Reduce<Alpha::TopByte>(above, shape, next.width, next.height, next.pixels);
                break;
        }
        m_levels.push_back(std::move(next));
    }
}

}  // namespace imaging
