/*
 * Keeps a pixel block in one row-major vector and paints or copies rectangles in it. The
 * constructor and both factories give the empty surface for a width or height below 1, so a
 * non-empty surface has width × height pixels. Drawing clips first and then works row by row
 * through Row, which checks nothing itself. Fills and FromRgbx clear the top byte, so stored
 * colours stay distinct from kInvalidColor.
 */
#include "platform/Surface.h"

#include <algorithm>
#include <cstdint>

#include "platform/MemoryHints.h"

namespace platform {

Surface::Surface(int width, int height, Color fill) {
    if (width < 1 || height < 1)
        return;
    m_width = width;
    m_height = height;
    // The allocator leaves the new elements unset, so the fill below is what gives them their
    // values. Widening before multiplying keeps a large product from overflowing int.
    m_pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    MapBeforeWriting(m_pixels.data(), m_pixels.size() * sizeof(Color));
    std::fill(m_pixels.begin(), m_pixels.end(), fill & 0x00FFFFFFu);
}

Surface Surface::FromRgbx(int width, int height,
                          std::vector<Color, DefaultInitAllocator<Color>>&& pixels) {
    Surface s;
    // A refused call returns before the move, so the caller's vector keeps its pixels.
    if (width < 1 || height < 1 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return s;
    for (Color& c : pixels)
        c &= 0x00FFFFFFu;
    s.m_width = width;
    s.m_height = height;
    s.m_pixels = std::move(pixels);
    return s;
}

Surface Surface::Uninitialized(int width, int height) {
    Surface s;
    if (width < 1 || height < 1)
        return s;
    s.m_width = width;
    s.m_height = height;
    s.m_pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    MapBeforeWriting(s.m_pixels.data(), s.m_pixels.size() * sizeof(Color));
    return s;
}

void Surface::FillRect(int left, int top, int right, int bottom, Color c) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, m_width);
    bottom = std::min(bottom, m_height);
    // A rectangle wholly right of the surface clips to nothing, not to a reversed range.
    if (right <= left)
        return;
    for (int y = top; y < bottom; ++y)
        std::fill(Row(y) + left, Row(y) + right, c & 0x00FFFFFFu);
}

namespace {

// Calls op(dstRow, srcRow, count) for each row of the block that lies inside both surfaces.
template <typename Op>
void ForEachClippedRow(Surface& dst, int dx, int dy, int width, int height, const Surface& src,
                       int sx, int sy, Op op) {
    // Clip against the source, then against the destination, moving both origins together.
    int x0 = std::max({0, -sx, -dx});
    int y0 = std::max({0, -sy, -dy});
    int x1 = std::min({width, src.Width() - sx, dst.Width() - dx});
    int y1 = std::min({height, src.Height() - sy, dst.Height() - dy});
    // With dx = -3, sx = 0, width 10, a source 10 wide and a destination 5 wide, x0 is 3 and x1 is
    // 8: source columns 3 to 7 land in columns 0 to 4.
    if (x0 >= x1 || y0 >= y1)
        return;
    for (int y = y0; y < y1; ++y)
        op(dst.Row(dy + y) + dx + x0, src.Row(sy + y) + sx + x0, x1 - x0);
}

}  // namespace

void Surface::BitBlt(int dx, int dy, int width, int height, const Surface& src, int sx, int sy) {
    // Overlapping blocks of one surface would read pixels already overwritten, so the source is
    // copied whole first; the nested call then sees two different surfaces.
    if (&src == this) {
        Surface copy = src;
        BitBlt(dx, dy, width, height, copy, sx, sy);
        return;
    }
    ForEachClippedRow(*this, dx, dy, width, height, src, sx, sy,
                      [](Color* d, const Color* s, int n) { std::copy(s, s + n, d); });
}

void Surface::AndBlt(int dx, int dy, int width, int height, const Surface& src, int sx, int sy) {
    if (&src == this) {
        Surface copy = src;
        AndBlt(dx, dy, width, height, copy, sx, sy);
        return;
    }
    ForEachClippedRow(*this, dx, dy, width, height, src, sx, sy,
                      [](Color* d, const Color* s, int n) {
                          // A white source pixel (0x00FFFFFF) keeps the destination colour, a
                          // black one (0) turns it black.
                          for (int i = 0; i < n; ++i)
                              d[i] &= s[i];
                      });
}

}  // namespace platform
