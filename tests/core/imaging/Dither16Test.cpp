/*
 * Reduces a synthetic gradient to the colours a 16-bit bitmap can hold and checks the dithered
 * result. StoredColor tells what 16 bits keep of a pixel, so source and result can be measured
 * alike. The tests ask for repeatable output, more distinct shades and a steady row average, then
 * for inputs that must pass through unchanged.
 */
#include "imaging/Dither16.h"

#include <gtest/gtest.h>

#include <set>

#include "imaging/PageBitmapWriter.h"

namespace {

using platform::Rgb;
using platform::Surface;

// The vertical sky of the test picture: blue rising slowly from top to bottom.
Surface VerticalGradient() {
    Surface s(240, 294);
    // Dividing by 293, the last row's number, lets each channel reach its end value: red runs from
    // 60 to 60 + 293 × 100 / 293 = 160.
    for (int y = 0; y < 294; ++y)
        for (int x = 0; x < 240; ++x)
            s.SetPixel(x, y, Rgb(60 + y * 100 / 293, 110 + y * 90 / 293, 200 + y * 55 / 293));
    return s;
}

std::size_t DistinctStored(const Surface& page) {
    std::set<platform::Color> colours;
    for (const platform::Color c : page.Pixels())
        colours.insert(imaging::StoredColor(c, 16));
    return colours.size();
}

TEST(Dither16, EveryPixelIsAColourSixteenBitsShow) {
    const Surface dithered = imaging::DitherTo16(VerticalGradient());
    // A colour that StoredColor leaves alone loses nothing at 16 bits. The assertion stops at the
    // first bad pixel instead of reporting up to 70560 of them.
    for (const platform::Color c : dithered.Pixels())
        ASSERT_EQ(imaging::StoredColor(c, 16), c);
}

TEST(Dither16, IsDeterministic) {
    const Surface source = VerticalGradient();
    EXPECT_EQ(imaging::EncodePageBitmap(imaging::DitherTo16(source), 16),
              imaging::EncodePageBitmap(imaging::DitherTo16(source), 16));
}

TEST(Dither16, RaisesTheDistinctColoursOfAGradient) {
    const Surface source = VerticalGradient();
    const std::size_t plain = DistinctStored(source);
    const std::size_t dithered = DistinctStored(imaging::DitherTo16(source));
    EXPECT_GT(dithered, 2 * plain) << plain << " plain, " << dithered << " dithered";
}

// The mean of each row stays near the source's, where truncation pulls every row down.
TEST(Dither16, KeepsTheGradientsMeanWhereTruncationDarkensIt) {
    const Surface source = VerticalGradient();
    const Surface dithered = imaging::DitherTo16(source);
    for (int y = 0; y < 294; y += 7) {
        long want = 0, got = 0;
        for (int x = 0; x < 240; ++x) {
            // Pixels in a source row are all equal, so the dithered row has to mix shades that
            // average out near that one value.
            want += platform::BlueOf(source.GetPixel(x, y));
            got += platform::BlueOf(dithered.GetPixel(x, y));
        }
        EXPECT_NEAR(static_cast<double>(got) / 240, static_cast<double>(want) / 240, 1.5) << y;
    }
}

TEST(Dither16, AColourSixteenBitsHoldStaysFlat) {
    for (const platform::Color flat : {Rgb(0, 0, 0), Rgb(255, 255, 255), Rgb(0, 132, 255),
                                       imaging::StoredColor(Rgb(18, 52, 86), 16)}) {
        const Surface source(240, 294, flat);
        EXPECT_EQ(imaging::DitherTo16(source), source) << std::hex << flat;
    }
}

TEST(Dither16, OnlyAtSixteenBitsWhenAsked) {
    const Surface source = VerticalGradient();
    Surface scratch;
    // Equal addresses show that the source itself comes back, not a copy, so it must outlive the
    // result.
    EXPECT_EQ(&imaging::PageForDepth(source, 16, false, scratch), &source);
    EXPECT_EQ(&imaging::PageForDepth(source, 24, true, scratch), &source);
    EXPECT_EQ(imaging::PageForDepth(source, 16, true, scratch), imaging::DitherTo16(source));
}

TEST(Dither16, EmptyAndTinySurfaces) {
    EXPECT_TRUE(imaging::DitherTo16(Surface()).IsEmpty());
    EXPECT_EQ(imaging::DitherTo16(Surface(1, 1, Rgb(255, 255, 255))).GetPixel(0, 0),
              Rgb(255, 255, 255));
}

}  // namespace
