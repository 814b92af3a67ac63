#pragma once
// EXIF orientation of a photograph: how its stored pixels turn to stand upright.
#include <cstdint>
#include <span>

#include "imaging/Resample.h"
#include "platform/Surface.h"

namespace imaging {

// The orientation tag (1–8) of the first IFD in an APP1 segment's payload (starting "Exif\0\0");
// 1 when the segment is not EXIF, has no orientation, or holds a value outside 1–8.
int ReadExifOrientation(std::span<const std::uint8_t> app1);
// The same for an EXIF block as PNG's eXIf chunk and WebP's EXIF chunk hold it: the TIFF data
// alone, or (as some writers store it) after "Exif\0\0".
int ReadTiffOrientation(std::span<const std::uint8_t> exif);

// The stored picture turned upright for the orientation: 2 mirrored, 3 turned half round,
// 4 flipped, 5 transposed, 6 turned a quarter clockwise, 7 transversed, 8 a quarter
// anticlockwise. 5–8 swap width and height; 1 and unknown values give the picture as stored.
platform::Surface OrientUpright(const platform::Surface& stored, int orientation);
// The same for raw pixels: stored is w × h, upright gets the turned picture (h × w for 5–8).
// Works in tiles, so a quarter turn of a large picture stays within the caches.
void OrientPixels(const std::uint32_t* stored, int w, int h, int orientation,
                  std::uint32_t* upright);

// Whether the upright picture's x (or y) axis runs against the stored axis it comes from.
bool ReversesUprightX(int orientation);
bool ReversesUprightY(int orientation);
inline bool SwapsAxes(int orientation) {
    return orientation >= 5 && orientation <= 8;
}
// For a stored picture w × h: the stored block that turns into the upright block `upright`, and
// the upright block that the stored block `stored` turns into.
PlaneRect StoredBlockOf(const PlaneRect& upright, int w, int h, int orientation);
PlaneRect UprightBlockOf(const PlaneRect& stored, int w, int h, int orientation);

}  // namespace imaging
