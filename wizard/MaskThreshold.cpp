/*
 * Reduces a mask to pure black and white at page size, so that each pixel is plainly either closed
 * or open.
 */
#include "wizard/MaskThreshold.h"

#include "app/SkinConstants.h"

namespace wizard {

namespace {
constexpr unsigned kBlackAtMost = 100;
constexpr platform::Color kWhite = 0xFFFFFF;
constexpr platform::Color kBlack = 0x000000;
}  // namespace

void BuildMaskView(const platform::Surface& mask, platform::Surface& maskView) {
    if (maskView.Width() != app::kPageWidth || maskView.Height() != app::kPageHeight)
        maskView = platform::Surface(app::kPageWidth, app::kPageHeight);
    // White goes down first, so any part of the page the copy does not reach counts as open.
    maskView.FillRect(0, 0, app::kPageWidth, app::kPageHeight, kWhite);
    maskView.BitBlt(0, 0, app::kPageWidth, app::kPageHeight, mask, 0, 0);
    for (int x = 0; x < app::kPageWidth; ++x) {
        for (int y = 0; y < app::kPageHeight; ++y) {
            const platform::Color c = maskView.GetPixel(x, y);
            const unsigned s = platform::RedOf(c) + platform::GreenOf(c) + platform::BlueOf(c);
            // The limit is on the sum of the channels: (30, 30, 40) gives 100 and turns black,
            // (34, 34, 34) gives 102 and turns white.
            maskView.SetPixel(x, y, s <= kBlackAtMost ? kBlack : kWhite);
        }
    }
}

}  // namespace wizard
