#pragma once
// A picture decoded whole, drawn from its 2× reductions, built on first need.
#include <memory>

#include "imaging/DecodedImage.h"
#include "imaging/HeldPicture.h"
#include "imaging/ReductionPyramid.h"

namespace imaging {

class WholePicture final : public HeldPicture {
  public:
    // The image has pixels; a mask that marks nothing is best dropped first (opaque drawing is
    // faster).
    explicit WholePicture(DecodedImage image);

    bool Draw(platform::Surface& surface, std::int32_t x, std::int32_t y, std::int32_t width,
              std::int32_t height, ImageError& error) override;

  private:
    DecodedImage m_image;
    ReductionPyramid m_pyramid;  // refers to m_image
};

}  // namespace imaging
