/*
 * Checks how well a text colour reads on a page, from the contrast of two colours up to a
 * measurement over areas of a surface. Each measurement gives the pixels counted, the share of
 * them that is readable and the contrast at the worst tenth. The pages are plain black and white,
 * so that these follow from counting columns.
 */
#include "imaging/TextContrast.h"

#include <gtest/gtest.h>

namespace {

using imaging::MeasureTextContrast;
using imaging::TextArea;
using platform::Rgb;
using platform::Surface;

TEST(TextContrast, RatiosAtTheEndsAndInBetween) {
    // The WCAG ratio adds 0.05 to both luminances: 1.05 / 0.05 = 21.
    EXPECT_NEAR(imaging::ContrastRatio(Rgb(0, 0, 0), Rgb(255, 255, 255)), 21.0, 1e-9);
    EXPECT_DOUBLE_EQ(imaging::ContrastRatio(Rgb(255, 255, 255), Rgb(255, 255, 255)), 1.0);
    // Either order; the WCAG 2 grey #777777 against white is 4.48 : 1.
    EXPECT_NEAR(imaging::ContrastRatio(Rgb(0x77, 0x77, 0x77), Rgb(255, 255, 255)), 4.48, 0.005);
    EXPECT_DOUBLE_EQ(imaging::ContrastRatio(Rgb(255, 255, 255), Rgb(0x77, 0x77, 0x77)),
                     imaging::ContrastRatio(Rgb(0x77, 0x77, 0x77), Rgb(255, 255, 255)));
    // Green weighs most, blue least.
    EXPECT_GT(imaging::RelativeLuminance(Rgb(0, 255, 0)),
              imaging::RelativeLuminance(Rgb(255, 0, 0)));
    EXPECT_GT(imaging::RelativeLuminance(Rgb(255, 0, 0)),
              imaging::RelativeLuminance(Rgb(0, 0, 255)));
}

TEST(TextContrast, BlackOnWhiteAndWhiteOnWhite) {
    const Surface white(240, 294, Rgb(255, 255, 255));
    const auto black = MeasureTextContrast(white, {}, Rgb(0, 0, 0));
    EXPECT_EQ(black.pixels, 240u * 294u);
    EXPECT_DOUBLE_EQ(black.readableShare, 1.0);
    EXPECT_NEAR(black.worstDecile, 21.0, 1e-9);
    EXPECT_TRUE(black.Readable());
    const auto same = MeasureTextContrast(white, {}, Rgb(255, 255, 255));
    EXPECT_DOUBLE_EQ(same.readableShare, 0.0);
    EXPECT_DOUBLE_EQ(same.worstDecile, 1.0);
    EXPECT_FALSE(same.Readable());
}

// Left half black, right half white: white text reads on the left alone.
TEST(TextContrast, SplitPageByArea) {
    Surface page(240, 294, Rgb(255, 255, 255));
    page.FillRect(0, 0, 120, 294, Rgb(0, 0, 0));
    const platform::Color font = Rgb(255, 255, 255);
    struct Case {
        std::vector<TextArea> areas;
        std::size_t pixels;
        double share;
        double decile;
    };
    // No areas means the whole page; right and bottom edges are exclusive. In the last case the
    // first area has 400 pixels, the second lies within it, and the third is cut to 10 x 10: 500,
    // of which 200 + 100 are black, so 0.6.
    const Case cases[] = {
        {{}, 240u * 294u, 0.5, 1.0},
        {{{0, 0, 120, 294}}, 120u * 294u, 1.0, 21.0},
        {{{120, 0, 240, 294}}, 120u * 294u, 0.0, 1.0},
        // 90 columns on black, 10 on white: the worst tenth sits exactly at the white columns.
        {{{30, 10, 130, 20}}, 1000u, 0.9, 1.0},
        // Overlapping areas count their pixels once; parts off the page are cut.
        {{{100, 0, 140, 10}, {110, 0, 130, 10}, {-50, -5, 10, 10}}, 500u, 0.6, 1.0},
    };
    for (const Case& c : cases) {
        const auto m = MeasureTextContrast(page, c.areas, font);
        EXPECT_EQ(m.pixels, c.pixels);
        EXPECT_DOUBLE_EQ(m.readableShare, c.share);
        EXPECT_NEAR(m.worstDecile, c.decile, 1e-9);
    }
    // A share of exactly 0.9 passes, even with a worst tenth of 1.0. One more white column makes
    // it 900 of 1010, about 0.891, and fails.
    EXPECT_TRUE(MeasureTextContrast(page, {{30, 10, 130, 20}}, font).Readable());
    EXPECT_FALSE(MeasureTextContrast(page, {{30, 10, 131, 20}}, font).Readable());
}

TEST(TextContrast, AnAreaOffThePageMeasuresNothingAndReadsWell) {
    // No pixel is counted, so the surface's colour does not matter.
    const auto m = MeasureTextContrast(Surface(10, 10), {{20, 20, 30, 30}}, Rgb(0, 0, 0));
    EXPECT_EQ(m.pixels, 0u);
    EXPECT_TRUE(m.Readable());
}

TEST(TextContrast, RatioTextIsCutToOneDecimal) {
    EXPECT_EQ(imaging::FormatContrastRatio(1.14), "1.1 : 1");
    // Rounding would show 4.5, the WCAG minimum for normal text, for a ratio that falls short of
    // it.
    EXPECT_EQ(imaging::FormatContrastRatio(4.4999), "4.4 : 1");
    EXPECT_EQ(imaging::FormatContrastRatio(21.000000000000004), "21.0 : 1");
}

}  // namespace
