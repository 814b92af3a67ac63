#pragma once
// One picture as CLoadedPicture holds it, in the form its file allows: decoded whole with its
// reductions (WholePicture), a JPEG at its DCT scales (JpegLevelPicture), or blocks read from the
// file on draw (BlockPicture). Each keeps for the next draw what it decoded for the last.
#include <cstdint>

#include "imaging/ImageError.h"
#include "imaging/Resample.h"
#include "platform/Surface.h"

namespace imaging {

class HeldPicture {
  public:
    virtual ~HeldPicture() = default;
    HeldPicture(const HeldPicture&) = delete;
    HeldPicture& operator=(const HeldPicture&) = delete;

    int Width() const { return m_width; }  // upright, in pixels
    int Height() const { return m_height; }

    // The whole picture stretched into the rectangle (neither side empty nor past
    // kMaxStretchExtent), clipped to the surface. False when it could not be drawn; `error` then
    // holds why, where a decode failed or a form tells out-of-memory apart.
    virtual bool Draw(platform::Surface& surface, std::int32_t x, std::int32_t y,
                      std::int32_t width, std::int32_t height, ImageError& error) = 0;
    // Work that goes on after the load (a JPEG's larger levels), and the wait for it.
    virtual bool IsLoading() const { return false; }
    virtual ImageError FinishLoading() { return ImageError::None; }

  protected:
    HeldPicture(int width, int height) : m_width(width), m_height(height) {}

    static bool Holds(const PlaneRect& outer, const PlaneRect& inner) {
        return outer.x0 <= inner.x0 && outer.y0 <= inner.y0 && outer.x1 >= inner.x1 &&
               outer.y1 >= inner.y1;
    }
    // A decoded block of a level, as the window it is of the whole planeW × planeH level.
    static PixelPlane WindowOfLevel(PixelPlane block, const PlaneRect& at, int planeW, int planeH) {
        block.left = at.x0;
        block.top = at.y0;
        block.fullWidth = planeW;
        block.fullHeight = planeH;
        return block;
    }

  private:
    int m_width = 0;
    int m_height = 0;
};

}  // namespace imaging
