/*
 * Turns a mask surface into a page-sized picture of pure black and white, working in place on the
 * output, which is sized, whitened, overlaid with the mask and then thresholded.
 */
#include "wizard/MaskThreshold.h"

#include "imaging/PageSize.h"

namespace wizard {

namespace {
constexpr unsigned kBlackAtMost = 100;
constexpr platform::Color kWhite = 0xFFFFFF;
constexpr platform::Color kBlack = 0x000000;
}  // namespace

void BuildMaskView(const platform::Surface& mask, platform::Surface& maskView) {
    if (maskView.Width() != imaging::kPageWidth || maskView.Height() != imaging::kPageHeight)
        maskView = platform::Surface(imaging::kPageWidth, imaging::kPageHeight);
    // A mask smaller than the page covers only part of it; the uncovered pixels must sum to 765,
    // well above 100, to stay white.
    maskView.FillRect(0, 0, imaging::kPageWidth, imaging::kPageHeight, kWhite);
    maskView.BitBlt(0, 0, imaging::kPageWidth, imaging::kPageHeight, mask, 0, 0);
    for (int x = 0; x < imaging::kPageWidth; ++x) {
        for (int y = 0; y < imaging::kPageHeight; ++y) {
            const platform::Color c = maskView.GetPixel(x, y);
            const unsigned s = platform::RedOf(c) + platform::GreenOf(c) + platform::BlueOf(c);
            maskView.SetPixel(x, y, s <= kBlackAtMost ? kBlack : kWhite);
        }
    }
}

}  // namespace wizard
