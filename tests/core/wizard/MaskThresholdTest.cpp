/*
 * Checks how BuildMaskView turns a mask into a black and white view of the 240 × 294 page. A pixel
 * becomes black when its red, green and blue add up to 100 or less, and white otherwise. The view
 * takes the page's size whatever the mask's, and is white where the mask has no pixel.
 */
#include "wizard/MaskThreshold.h"

#include <gtest/gtest.h>

#include <string>

using platform::Rgb;
using platform::Surface;

namespace {

constexpr platform::Color kWhite = 0xFFFFFF;

struct Row {
    const char* name;
    platform::Color mask;
    platform::Color view;
};

// The limit falls between 100 and 101: 40 + 30 + 30 is black, 34 + 34 + 33 is white. The
// single-channel rows show that the channels count alike, without weights for brightness.
const Row kRows[] = {
    {"Black", Rgb(0, 0, 0), 0},
    {"SumHundredIsBlack", Rgb(40, 30, 30), 0},
    {"SumHundredOneIsWhite", Rgb(34, 34, 33), kWhite},
    {"RedAloneHundred", Rgb(100, 0, 0), 0},
    {"BlueAloneHundredOne", Rgb(0, 0, 101), kWhite},
    {"MidGrey", Rgb(128, 128, 128), kWhite},
    {"White", Rgb(255, 255, 255), kWhite},
};

void PrintTo(const Row& row, std::ostream* os) {
    *os << row.name;
}

class MaskThresholdTable : public testing::TestWithParam<Row> {};

TEST_P(MaskThresholdTable, ThresholdsTheSumOfTheChannels) {
    const Row& r = GetParam();
    Surface mask(240, 294, kWhite);
    mask.SetPixel(17, 203, r.mask);
    // Starts empty, so BuildMaskView has to give it its size.
    Surface view;
    wizard::BuildMaskView(mask, view);
    EXPECT_EQ(view.GetPixel(17, 203), r.view);
    EXPECT_EQ(view.GetPixel(16, 203), kWhite);
}

INSTANTIATE_TEST_SUITE_P(CropMask, MaskThresholdTable, testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MaskThreshold, MissingMaskGivesAWhitePageView) {
    // Starts black, so that a view left untouched would fail.
    Surface view(240, 294, 0);
    wizard::BuildMaskView(Surface(), view);
    EXPECT_EQ(view, Surface(240, 294, kWhite));
}

TEST(MaskThreshold, ViewTakesThePageSizeAndOnlyThePagePartOfALargerMask) {
    Surface mask(300, 400, 0);
    Surface view;
    wizard::BuildMaskView(mask, view);
    EXPECT_EQ(view, Surface(240, 294, 0));
}

TEST(MaskThreshold, OutsideASmallerMaskTheViewIsWhite) {
    Surface mask(100, 50, 0);
    Surface view(240, 294, 0);  // an earlier page's black view must not show through
    wizard::BuildMaskView(mask, view);
    for (int y = 0; y < 294; ++y)
        for (int x = 0; x < 240; ++x)
            ASSERT_EQ(view.GetPixel(x, y), (x < 100 && y < 50) ? 0u : kWhite) << x << "," << y;
}

}  // namespace
