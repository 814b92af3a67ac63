/*
 * Holds the pixel work that page templates share: soft mask shapes, a grained background, cutting
 * a picture to page size and blending it into the layout through the mask.
 */
#include "tools/art/PageArt.h"

#include <algorithm>

#include "imaging/PageSize.h"
#include "tools/art/Noise.h"

namespace art {

Color MaskLevel(double share) {
    auto v = static_cast<unsigned>(Clamp01(share) * 255.0 + 0.5);
    return platform::Rgb(v, v, v);
}

void FillSoftRect(Surface& surface, const Box& box, double radius, double feather, Color colour,
                  double alpha) {
    // The bounds grow by feather to take in the outer part of the fade. Dividing the distance by
    // feather stretches the edge, so 2 pixels count as 0.5 when feather is 4; feather must be
    // above 0.
    Box bounds = box.Inset(-feather);
    FillShape(
        surface, bounds,
        [&](double x, double y) { return RoundRectDistance(box, radius, x, y) / feather; }, colour,
        alpha);
}

void FillBrushedGradient(Surface& surface, Color top, Color bottom, unsigned seed) {
    Noise grain(seed);
    for (int y = 0; y < surface.Height(); ++y)
        for (int x = 0; x < surface.Width(); ++x) {
            // Dividing by the height less one makes the last row exactly bottom, and needs at
            // least two rows.
            Color c = MixColor(top, bottom, static_cast<double>(y) / (surface.Height() - 1));
            double g = (grain.Fractal(x * 0.04, y * 0.9, 3) - 0.5) * 0.10;
            surface.SetPixel(x, y, MixColor(c, g > 0 ? kWhite : kBlack, g > 0 ? g : -g));
        }
}

Surface BlendThroughMask(const PageArt& page, const Surface& picture) {
    Surface out = page.layout;
    for (int y = 0; y < out.Height(); ++y)
        for (int x = 0; x < out.Width(); ++x) {
            Color m = page.mask.GetPixel(x, y);
            // 765 is 3 × 255, so a mask grey of 51 lets through 0.2 of the picture.
            double share =
                (platform::RedOf(m) + platform::GreenOf(m) + platform::BlueOf(m)) / 765.0;
            out.SetPixel(x, y, MixColor(page.layout.GetPixel(x, y), picture.GetPixel(x, y), share));
        }
    return out;
}

Surface PageCanvas(const FloatImage& picture) {
    int h = picture.Height();
    // Tries the full height first and falls back to the full width. At 800 × 588 the cut is 480
    // wide and starts at column 40, where centring would give 160.
    int w = h * imaging::kPageWidth / imaging::kPageHeight;
    if (w > picture.Width()) {
        w = picture.Width();
        h = w * imaging::kPageHeight / imaging::kPageWidth;
    }
    // Leaning left, where the landscape's tallest trees stand.
    FloatImage cut = picture.Cropped((picture.Width() - w) / 8, (picture.Height() - h) / 2, w, h);
    return cut.Reduced(imaging::kPageWidth, imaging::kPageHeight).ToSurface();
}

}  // namespace art
