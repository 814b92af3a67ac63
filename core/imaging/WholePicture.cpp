/*
 * Draws a fully decoded picture at any size by picking a reduction level for the target and
 * stretching that level's plane onto the surface.
 */
#include "imaging/WholePicture.h"

#include <new>

namespace imaging {

// The base class is initialised before the members, so it reads the size before image is moved
// from; m_pyramid is then given the member, not the emptied parameter.
WholePicture::WholePicture(DecodedImage image)
    : HeldPicture(image.pixels.Width(), image.pixels.Height()),
      m_image(std::move(image)),
      m_pyramid(m_image) {}

bool WholePicture::Draw(platform::Surface& surface, std::int32_t x, std::int32_t y,
                        std::int32_t width, std::int32_t height, ImageError& /*error*/) {
    const platform::Surface& pixels = m_image.pixels;
    int level = ReductionPyramid::LevelFor(pixels.Width(), pixels.Height(), width, height);
    try {
        const PixelPlane plane = m_pyramid.Plane(level);
        const std::int64_t den = std::int64_t{1} << level;
        StretchPlane(surface, x, y, width, height, plane, SourceAxis{0, pixels.Width(), den},
                     SourceAxis{0, pixels.Height(), den});
    } catch (const std::bad_alloc&) {
        return false;  // a paint handler must not throw; the surface keeps what it had drawn
    }
    return true;
}

}  // namespace imaging
