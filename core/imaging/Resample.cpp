/*
 * Draws a source plane into a rectangle of a surface, by plain copy when pixels map one to one and
 * by weighted sums otherwise. StretchPlane clips the rectangle, moves the source axes into the
 * plane's own coordinates, builds the taps of both axes and checks that the plane holds what they
 * read before it draws. SourceBlockFor repeats the clip and the taps without drawing, to tell
 * which source block is needed, so the two must change together. Colour stays premultiplied from
 * Rgba through the sums until Over blends it.
 */
#include "imaging/Resample.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "imaging/OpaqueStretch.h"
#include "imaging/SeparableStretcher.h"
#include "imaging/StretchTaps.h"

namespace imaging {
namespace {

using platform::Color;
using Alpha = PixelPlane::Alpha;

using stretch::AxisTaps;
using stretch::FixedTaps;
using stretch::kWeightBits;
// A sum weighted along both axes carries kWeightBits fraction bits from each, so both are shifted
// out at once; adding kHalf first rounds to nearest, halves upward.
constexpr int kShift = 2 * kWeightBits;
constexpr std::uint32_t kHalf = 1u << (kShift - 1);

// One source pixel as premultiplied colour with its coverage in the top byte.
template <Alpha A>
inline std::uint32_t Rgba(const std::uint32_t* row, const std::uint8_t* mask, int i) {
    const std::uint32_t v = row[i];
    if constexpr (A == Alpha::TopByte)
        return v;
    // A masked pixel gives up its colour as well as its coverage; colour left behind with no
    // coverage would be added to the destination by Over.
    if constexpr (A == Alpha::Mask) {
        if (mask[i] != 0)
            return 0;
    }
    // Whatever the top byte of the source held is overwritten, so the pixel counts as fully
    // covered.
    return v | 0xFF000000u;
}

// Premultiplied colour (channels 0…255 each, coverage in v[3]) over what lies beneath.
inline Color Over(const std::uint32_t* v, Color under) {
    const std::uint32_t a = std::min<std::uint32_t>(v[3], 255);
    if (a == 255)
        return platform::Rgb(std::min(v[0], 255u), std::min(v[1], 255u), std::min(v[2], 255u));
    if (a == 0)
        return under;
    const std::uint32_t keep = 255 - a;
    auto mix = [keep](std::uint32_t s, std::uint32_t d) {
        return std::min<std::uint32_t>(s + (d * keep + 127) / 255, 255);
    };
    return platform::Rgb(mix(v[0], platform::RedOf(under)), mix(v[1], platform::GreenOf(under)),
                         mix(v[2], platform::BlueOf(under)));
}

// A filtered row: four channels a destination column, premultiplied colour and coverage; the sums
// go over what the destination holds.
template <Alpha A>
class CoverageLanes {
  public:
    using Element = std::uint32_t;
    static constexpr int kElementsPerColumn = 4;

    CoverageLanes(const PixelPlane& src, const FixedTaps& tx) : m_src(src), m_tx(tx) {}

    // Sums one source row across, k taps for each destination column, without shifting, so no
    // precision is lost before Store. K above 0 fixes the tap count at compile time; otherwise the
    // count comes from the taps. The weights lie end to end, k a column, so w must advance by
    // exactly k.
    template <int K>
    void Filter(int row, std::uint32_t* out) const {
        const std::size_t at = static_cast<std::size_t>(row) * m_src.stride;
        const std::uint32_t* pixels = m_src.pixels + at;
        // The mask is indexed with the same stride as the pixels; it may be null because Rgba
        // reads it only for Alpha::Mask.
        const std::uint8_t* mask = m_src.transparent ? m_src.transparent + at : nullptr;
        const int k = K > 0 ? K : m_tx.k;
        const std::uint16_t* w = m_tx.weights.data();
        const int n = static_cast<int>(m_tx.first.size());
        for (int x = 0; x < n; ++x, w += k, out += 4) {
            const int first = m_tx.first[x];
            std::uint32_t r = 0, g = 0, b = 0, a = 0;
            for (int t = 0; t < k; ++t) {
                const std::uint32_t v = Rgba<A>(pixels, mask, first + t);
                r += w[t] * (v & 0xFFu);
                g += w[t] * ((v >> 8) & 0xFFu);
                b += w[t] * ((v >> 16) & 0xFFu);
                a += w[t] * (v >> 24);
            }
            out[0] = r;
            out[1] = g;
            out[2] = b;
            out[3] = a;
        }
    }

    // Expects sums weighted along both axes. The result goes over the colour already in out, so
    // each destination row may be stored only once, or partly covered pixels would blend twice.
    void Store(const std::uint32_t* sums, int columns, Color* out) const {
        for (int x = 0; x < columns; ++x, sums += 4) {
            std::uint32_t v[4];
            for (int c = 0; c < 4; ++c)
                v[c] = (sums[c] + kHalf) >> kShift;
            out[x] = Over(v, out[x]);
        }
    }

  private:
    const PixelPlane& m_src;
    const FixedTaps& m_tx;
};

// A 1:1 mapping: destination pixel (x, y) of the clipped block [x0, x1) × [y0, y1) takes source
// pixel (x + ox, y + oy) unchanged; destination pixels whose source lies outside stay.
template <Alpha A>
void CopyOneToOne(platform::Surface& dst, int x0, int x1, int y0, int y1, const PixelPlane& src,
                  std::int64_t ox, std::int64_t oy) {
    // Narrows the block until x + ox and y + oy fall inside the plane. With ox = -3 and a plane 10
    // wide, columns 3 to 12 remain and read source columns 0 to 9.
    x0 = static_cast<int>(std::max<std::int64_t>(x0, -ox));
    x1 = static_cast<int>(std::min<std::int64_t>(x1, src.width - ox));
    y0 = static_cast<int>(std::max<std::int64_t>(y0, -oy));
    y1 = static_cast<int>(std::min<std::int64_t>(y1, src.height - oy));
    for (int y = y0; y < y1; ++y) {
        const std::size_t at = static_cast<std::size_t>(y + oy) * src.stride;
        // Moved along by ox, so that the destination column x indexes the source directly.
        const std::uint32_t* in = src.pixels + at + ox;
        const std::uint8_t* mask = src.transparent ? src.transparent + at + ox : nullptr;
        Color* out = dst.Row(y);
        for (int x = x0; x < x1; ++x) {
            if constexpr (A == Alpha::None) {
                // The top byte of the source is dropped, since it is no part of the colour stored.
                out[x] = in[x] & 0x00FFFFFFu;
            } else if constexpr (A == Alpha::Mask) {
                if (mask[x] == 0)
                    out[x] = in[x] & 0x00FFFFFFu;
            } else {
                const std::uint32_t v[4] = {in[x] & 0xFFu, (in[x] >> 8) & 0xFFu,
                                            (in[x] >> 16) & 0xFFu, in[x] >> 24};
                out[x] = Over(v, out[x]);
            }
        }
    }
}

// Turns the plane's alpha kind into a template argument once, so that the pixel loop does not test
// it.
void CopyWholePixels(platform::Surface& dst, int x0, int x1, int y0, int y1, const PixelPlane& src,
                     std::int64_t ox, std::int64_t oy) {
    switch (src.alpha) {
        case Alpha::None:
            CopyOneToOne<Alpha::None>(dst, x0, x1, y0, y1, src, ox, oy);
            break;
        case Alpha::Mask:
            CopyOneToOne<Alpha::Mask>(dst, x0, x1, y0, y1, src, ox, oy);
            break;
        case Alpha::TopByte:
            CopyOneToOne<Alpha::TopByte>(dst, x0, x1, y0, y1, src, ox, oy);
            break;
    }
}

void Stretch(platform::Surface& dst, int x0, int y0, const PixelPlane& src, const AxisTaps& tx,
             const AxisTaps& ty) {
    // An opaque plane can still leave destination pixels partly covered where an axis reports
    // partial; those need the coverage sums, so that the colour beneath shows through in
    // proportion.
    const bool covered = !tx.partial && !ty.partial;
    switch (src.alpha) {
        case Alpha::None:
            if (covered)
                stretch::StretchOpaque(dst, x0, y0, src, tx, ty);
            else
                stretch::RunSeparableStretch<CoverageLanes<Alpha::None>>(dst, x0, y0, src, tx, ty);
            break;
        case Alpha::Mask:
            stretch::RunSeparableStretch<CoverageLanes<Alpha::Mask>>(dst, x0, y0, src, tx, ty);
            break;
        case Alpha::TopByte:
            stretch::RunSeparableStretch<CoverageLanes<Alpha::TopByte>>(dst, x0, y0, src, tx, ty);
            break;
    }
}

bool ExtentOk(std::int64_t v) {
    return v > 0 && v <= kMaxStretchExtent;
}

}  // namespace

namespace {

// What a stretch onto a dstWidth × dstHeight surface covers: the destination pixels inside the
// surface, relative to the rectangle at (dx, dy), and whether whole source pixels map onto whole
// destination pixels.
struct StretchClip {
    // Half-open ranges counted from the rectangle's corner, not the surface's. The zero defaults
    // make an empty clip, which is how ClipStretch reports a refusal.
    std::int64_t cx0 = 0, cy0 = 0, cx1 = 0, cy1 = 0;
    bool copy = false;
    bool IsEmpty() const { return cx0 >= cx1 || cy0 >= cy1; }
};

StretchClip ClipStretch(int dstWidth, int dstHeight, int dx, int dy, int dw, int dh,
                        const SourceAxis& sx, const SourceAxis& sy) {
    StretchClip c;
    if (!ExtentOk(dw) || !ExtentOk(dh))
        return c;
    if (sx.den <= 0 || sy.den <= 0 || !ExtentOk(sx.num) || !ExtentOk(sy.num))
        return c;
    // Widened to 64 bits before the sign change and the subtraction, so extreme positions cannot
    // overflow. With dx = -5, dw = 20 and a surface 10 wide, the range is 5 to 15, which lands on
    // surface columns 0 to 9.
    c.cx0 = std::max<std::int64_t>(0, -static_cast<std::int64_t>(dx));
    c.cy0 = std::max<std::int64_t>(0, -static_cast<std::int64_t>(dy));
    c.cx1 = std::min<std::int64_t>(dw, std::int64_t{dstWidth} - dx);
    c.cy1 = std::min<std::int64_t>(dh, std::int64_t{dstHeight} - dy);
    // The source extent is num / den, compared by multiplying to stay exact: num 200 over den 2
    // onto 100 pixels is a copy. A shift on either axis rules it out.
    c.copy = sx.num == dw * sx.den && sy.num == dh * sy.den && sx.shift == 0 && sy.shift == 0;
    return c;
}

// The source block [lo, hi) one axis of the taps reads.
void TapSpan(const stretch::AxisTaps& taps, std::int64_t& lo, std::int64_t& hi) {
    // Starting from the opposite extremes leaves lo above hi when no tap counts, which
    // StretchPlane's bounds tests let through and SourceBlockFor clamps to an empty block.
    lo = std::numeric_limits<std::int64_t>::max();
    hi = std::numeric_limits<std::int64_t>::min();
    for (std::size_t i = 0; i < taps.first.size(); ++i) {
        if (taps.count[i] == 0)
            continue;
        lo = std::min<std::int64_t>(lo, taps.first[i]);
        hi = std::max<std::int64_t>(hi, std::int64_t{taps.first[i]} + taps.count[i]);
    }
}

}  // namespace

void StretchPlane(platform::Surface& dst, int dx, int dy, int dw, int dh, const PixelPlane& src,
                  SourceAxis sx, SourceAxis sy) {
    if (src.pixels == nullptr)
        return;
    const StretchClip c = ClipStretch(dst.Width(), dst.Height(), dx, dy, dw, dh, sx, sy);
    if (c.IsEmpty())
        return;
    // A window: its own pixels count from 0, the plane's from -left.
    const bool window = src.fullWidth > 0 && src.fullHeight > 0;
    const std::int64_t fullW = window ? src.fullWidth : src.width;
    const std::int64_t fullH = window ? src.fullHeight : src.height;
    // From here on, source positions count from the window's first pixel: with left = 200, an
    // origin of 250 becomes 50.
    sx.origin -= src.left;
    sy.origin -= src.top;
    const int x0 = static_cast<int>(dx + c.cx0);
    const int y0 = static_cast<int>(dy + c.cy0);
    if (c.copy) {
        // Whole source pixels onto whole destination pixels: a plain copy, exact by construction.
        CopyWholePixels(dst, x0, static_cast<int>(dx + c.cx1), y0, static_cast<int>(dy + c.cy1),
                        src, sx.origin - dx, sy.origin - dy);
        return;
    }
    // The taps get the bounds of the full picture, not of the window, so a window's edge is not
    // mistaken for the picture's. A picture 1000 wide with left = 200 spans -200 to 800 here.
    const stretch::AxisTaps tx =
        stretch::BuildAxisTaps(dw, c.cx0, c.cx1, sx, fullW - src.left, -src.left);
    const stretch::AxisTaps ty =
        stretch::BuildAxisTaps(dh, c.cy0, c.cy1, sy, fullH - src.top, -src.top);
    // Must come before Stretch, which would otherwise read outside the plane's pixels. In a window
    // 300 wide with left = 200, picture column 520 has index 320, so nothing is drawn at all.
    std::int64_t lo = 0, hi = 0;
    TapSpan(tx, lo, hi);
    if (lo < 0 || hi > src.width)
        return;  // a window that lacks pixels the stretch needs
    TapSpan(ty, lo, hi);
    if (lo < 0 || hi > src.height)
        return;
    Stretch(dst, x0, y0, src, tx, ty);
}

PlaneRect SourceBlockFor(int dstWidth, int dstHeight, int dx, int dy, int dw, int dh,
                         int planeWidth, int planeHeight, SourceAxis sx, SourceAxis sy) {
    const StretchClip c = ClipStretch(dstWidth, dstHeight, dx, dy, dw, dh, sx, sy);
    if (c.IsEmpty() || planeWidth <= 0 || planeHeight <= 0)
        return {};
    std::int64_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    if (c.copy) {
        // The same offset StretchPlane gives the copy, plus the destination column; dx cancels
        // out, leaving the origin plus the clipped start.
        x0 = sx.origin - dx + (dx + c.cx0);
        x1 = sx.origin - dx + (dx + c.cx1);
        y0 = sy.origin - dy + (dy + c.cy0);
        y1 = sy.origin - dy + (dy + c.cy1);
    } else {
        TapSpan(stretch::BuildAxisTaps(dw, c.cx0, c.cx1, sx, planeWidth), x0, x1);
        TapSpan(stretch::BuildAxisTaps(dh, c.cy0, c.cy1, sy, planeHeight), y0, y1);
    }
    PlaneRect r;
    // A source rectangle may hang over the plane's edge: a copy of ten columns from origin -4
    // gives -4 to 6, cut to 0 to 6.
    r.x0 = static_cast<int>(std::clamp<std::int64_t>(x0, 0, planeWidth));
    r.x1 = static_cast<int>(std::clamp<std::int64_t>(x1, 0, planeWidth));
    r.y0 = static_cast<int>(std::clamp<std::int64_t>(y0, 0, planeHeight));
    r.y1 = static_cast<int>(std::clamp<std::int64_t>(y1, 0, planeHeight));
    if (r.IsEmpty())
        return {};
    return r;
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
    // Drawing a surface onto itself would read pixels already overwritten, so the source is copied
    // first. The copy has another address, which ends the recursion after one step.
    if (&src == &dst) {
        const platform::Surface copy = src;
        StretchBlt(dst, dx, dy, dw, dh, copy, sx, sy, sw, sh);
        return;
    }
    // A denominator of 1 makes the source sizes whole pixels. Zero or negative sizes draw nothing,
    // as ClipStretch refuses them, so there is no mirroring.
    StretchPlane(dst, dx, dy, dw, dh, plane, SourceAxis{sx, sw, 1}, SourceAxis{sy, sh, 1});
}

}  // namespace imaging
