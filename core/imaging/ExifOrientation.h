#pragma once
// EXIF orientation of a photograph: how its stored pixels turn to stand upright.
#include <cstdint>
#include <span>

#include "platform/Surface.h"

namespace imaging {

// The orientation tag (1–8) of the first IFD in an APP1 segment's payload (starting "Exif\0\0");
// 1 when the segment is not EXIF, has no orientation, or holds a value outside 1–8.
int ReadExifOrientation(std::span<const std::uint8_t> app1);

// The stored picture turned upright for the orientation: 2 mirrored, 3 turned half round,
// 4 flipped, 5 transposed, 6 turned a quarter clockwise, 7 transversed, 8 a quarter
// anticlockwise. 5–8 swap width and height; 1 and unknown values give the picture as stored.
platform::Surface OrientUpright(const platform::Surface& stored, int orientation);

}  // namespace imaging
