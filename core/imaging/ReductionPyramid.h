#pragma once
// Successive 2× reductions of a decoded picture, so that a strong reduction averages a few pixels
// of a small level instead of hundreds of the picture's own.
//
// Level 0 is the picture itself; level L+1 has ceil(w/2) × ceil(h/2) pixels, each the average of
// the 2 × 2 block of level L beneath it (of the 2 or 1 pixels present at an odd right or bottom
// edge, each weighed by the picture pixels it covers), halves rounded upward, every channel on
// its own. Pixel i of level L so stands for pixels [i·2^L, (i+1)·2^L) of the picture, which
// keeps the mapping of a stretch from a level exact.
//
// A stretch area-averages from the deepest level that is still reduced, not enlarged, along both
// axes, so a destination pixel weighs 1 to 3 level pixels an axis whatever the picture's size:
// the cost follows the destination. The price is that a level pixel counts as uniform, so a
// strong slope inside a partly covered one shows slightly (a grey level or two on photographs).
// Reduced levels keep colour premultiplied by coverage and the coverage in the top byte, so a
// transparent pixel of the picture still leaves what lies beneath in proportion to its share.
// Levels are built on first need and kept; the same picture always gives the same levels.
#include <cstdint>
#include <vector>

#include "imaging/DecodedImage.h"
#include "imaging/Resample.h"

namespace imaging {

class ReductionPyramid {
  public:
    // The image must outlive the pyramid and stay unchanged.
    explicit ReductionPyramid(const DecodedImage& image);

    // The deepest level from which a picture of w × h pixels drawn into dw × dh is still reduced
    // (or kept) along both axes: its reduction then lies between 1× and 2× along the axis that
    // limits it. 0 unless the picture is at least twice the destination along both axes.
    static int LevelFor(int w, int h, std::int64_t dw, std::int64_t dh);

    // Level `level`, built (with the levels above it) when first asked for. When memory runs
    // short it gives the deepest level there is instead and sets `level` to it.
    PixelPlane Plane(int& level);
    int LevelsBuilt() const { return static_cast<int>(m_levels.size()); }

  private:
    struct Level {
        int width = 0;
        int height = 0;
        std::vector<std::uint32_t> pixels;
    };

    PixelPlane LevelPlane(int level) const;
    void BuildTo(int level);

    const DecodedImage& m_image;
    bool m_transparent = false;
    std::vector<Level> m_levels;  // level 1 onward
};

}  // namespace imaging
