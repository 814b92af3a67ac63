#pragma once
// The halftone stretch: area averaging along an axis that is reduced, bilinear interpolation along
// an axis that is enlarged. Only destination pixels inside the destination surface are computed,
// so the cost follows the visible part of the destination, not the picture.
//
// Arithmetic is integer throughout and the same on every machine: each axis maps destination
// pixel d onto the source span [d·E/D, (d+1)·E/D) (E the source extent, D the destination
// extent), measured in 1/1024 of a source pixel; the overlaps become weights that sum to exactly
// 1024 per destination pixel (cumulative rounding), and the two axes' weights multiply, so a
// destination pixel is the weighted sum shifted down by 20 bits, halves rounded upward. A 1:1
// mapping gives weight 1024 to one source pixel, so an unscaled draw at whole-pixel offsets is an
// exact copy. Enlarging samples at pixel centres, the edge pixel repeated beyond the border.
#include <cstdint>

#include "imaging/PictureLimits.h"
#include "platform/Surface.h"

namespace imaging {

// Extents over kMaxStretchExtent (PictureLimits.h) draw nothing.
// A read-only view of source pixels for the stretch.
struct PixelPlane {
    enum class Alpha {
        None,     // 0x00BBGGRR, every pixel opaque
        Mask,     // 0x00BBGGRR, and a non-zero byte in `transparent` marks a transparent pixel
        TopByte,  // colour premultiplied by coverage, coverage 0…255 in the top byte
    };
    const std::uint32_t* pixels = nullptr;
    const std::uint8_t* transparent = nullptr;  // Mask only; same indexing as pixels
    std::size_t stride = 0;                     // elements per row
    int width = 0;
    int height = 0;
    Alpha alpha = Alpha::None;
    // A window of a larger plane: the pixels above are those from (left, top) on of a plane
    // fullWidth × fullHeight. 0 × 0 means the pixels are the whole plane.
    int left = 0;
    int top = 0;
    int fullWidth = 0;
    int fullHeight = 0;
};

// One axis of the source: it starts at pixel `origin` and is `num / den` pixels long (a reduced
// level is the picture's extent divided by a power of two). `shift` moves the start on by
// shift / 1024 of a pixel: a reduced level whose partly covered pixel is its first, not its last.
struct SourceAxis {
    std::int64_t origin = 0;
    std::int64_t num = 0;
    std::int64_t den = 1;
    std::int64_t shift = 0;
};

// A block of plane pixels: columns [x0, x1), rows [y0, y1).
struct PlaneRect {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    bool IsEmpty() const { return x0 >= x1 || y0 >= y1; }
    friend bool operator==(const PlaneRect&, const PlaneRect&) = default;
};

// Stretches the source span onto the dw × dh rectangle at (dx, dy) of dst, clipped to dst.
// Source pixels outside the plane, and transparent ones, leave the destination as it was (in
// proportion to their share of a destination pixel). Non-positive or over-long extents draw
// nothing.
// A window of the plane (left, top, fullWidth, fullHeight set) draws exactly as the whole plane
// would, provided it holds the block SourceBlockFor names.
void StretchPlane(platform::Surface& dst, int dx, int dy, int dw, int dh, const PixelPlane& src,
                  SourceAxis sx, SourceAxis sy);

// The plane pixels StretchPlane reads for the same arguments onto a dstWidth × dstHeight
// surface, for a plane planeWidth × planeHeight; empty when it draws nothing.
PlaneRect SourceBlockFor(int dstWidth, int dstHeight, int dx, int dy, int dw, int dh,
                         int planeWidth, int planeHeight, SourceAxis sx, SourceAxis sy);

// StretchBlt in halftone mode: the sw × sh block of src at (sx, sy) onto the dw × dh rectangle
// of dst at (dx, dy). Parts of the source block outside src leave the destination as it was.
void StretchBlt(platform::Surface& dst, int dx, int dy, int dw, int dh,
                const platform::Surface& src, int sx, int sy, int sw, int sh);

}  // namespace imaging
