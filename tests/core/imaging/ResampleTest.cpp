/*
 * Checks the stretching copy between surfaces: exact copying at equal size, area averaging when
 * reducing, bilinear sampling when enlarging, and clipping at both source and destination. Small
 * grey rows give cases that can be worked by hand, and patterned pages are compared pixel by
 * pixel. The last test holds a loaded picture's own reduction against a direct stretch of the same
 * pixels.
 */
#include "imaging/Resample.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "imaging/CLoadedPicture.h"
#include "support/TestSupport.h"

using imaging::StretchBlt;
using platform::Color;
using platform::Rgb;
using platform::Surface;
using testing_support::PatternSurface;

namespace {

// A smooth picture, on which any two sound averaging resamplers agree closely.
Surface Smooth(int w, int h) {
    // Red rises with x, green with y and blue with their sum, so an error along either axis shows
    // in a channel of its own.
    Surface s(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            s.SetPixel(x, y, Rgb(x * 255 / w, y * 255 / h, (x + y) * 255 / (w + h)));
    return s;
}

Surface Row(std::initializer_list<unsigned> greys) {
    Surface s(static_cast<int>(greys.size()), 1);
    int x = 0;
    for (unsigned g : greys)
        s.SetPixel(x++, 0, Rgb(g, g, g));
    return s;
}

// Reads only the red channel of the top row, which is enough for pictures made by Row, where the
// three channels are equal.
std::vector<unsigned> Greys(const Surface& s) {
    std::vector<unsigned> out;
    for (int x = 0; x < s.Width(); ++x)
        out.push_back(platform::RedOf(s.GetPixel(x, 0)));
    return out;
}

TEST(Resample, OneToOneIsAnExactCopyAtAnyWholeOffset) {
    const Surface src = PatternSurface(37, 23);
    // The negative offsets cut the copy at the left and top, and 20, 15 cuts it at the right and
    // bottom, as 20 + 37 exceeds 30 and 15 + 23 exceeds 20.
    for (auto [dx, dy] : {std::pair{0, 0}, {5, 3}, {-7, -4}, {20, 15}}) {
        Surface dst(30, 20, 0x010203);
        Surface expected = dst;
        expected.BitBlt(dx, dy, 37, 23, src, 0, 0);
        StretchBlt(dst, dx, dy, 37, 23, src, 0, 0, 37, 23);
        EXPECT_EQ(dst, expected) << dx << "," << dy;
    }
}

TEST(Resample, OneDimensionalCasesFollowAreaAndBilinearRules) {
    struct Case {
        const char* name;
        Surface src;
        int dw;
        std::vector<unsigned> expected;
    };
    // Three onto two: each result covers one and a half pixels, so the first is (0 + 90 / 2) / 1.5
    // = 30. Doubling: result centres fall at -0.25, 0.25, 0.75 and 1.25 in source pixels; the
    // outer two are held at the edge and the inner two give 63.75 and 191.25, rounded to 64 and
    // 191.
    const Case cases[] = {
        {"halving averages pairs, halves up", Row({0, 255, 10, 20, 3, 4}), 3, {128, 15, 4}},
        {"three onto two shares the middle", Row({0, 90, 180}), 2, {30, 150}},
        {"all onto one", Row({0, 90, 180, 30}), 1, {75}},
        {"doubling samples centres", Row({0, 255}), 4, {0, 64, 191, 255}},
        {"enlarging one pixel repeats it", Row({77}), 5, {77, 77, 77, 77, 77}},
    };
    for (const Case& c : cases) {
        Surface dst(c.dw, 1);
        StretchBlt(dst, 0, 0, c.dw, 1, c.src, 0, 0, c.src.Width(), 1);
        EXPECT_EQ(Greys(dst), c.expected) << c.name;
    }
}

TEST(Resample, HalfSizeLayoutIsTheRoundedMeanOfEachBlock) {
    const Surface src = PatternSurface(240, 294);
    Surface dst(200, 200, 0);
    StretchBlt(dst, 30, 20, 120, 147, src, 0, 0, 240, 294);
    for (int y = 0; y < 147; ++y) {
        for (int x = 0; x < 120; ++x) {
            Color a = src.GetPixel(2 * x, 2 * y), b = src.GetPixel(2 * x + 1, 2 * y);
            Color c = src.GetPixel(2 * x, 2 * y + 1), d = src.GetPixel(2 * x + 1, 2 * y + 1);
            auto mean = [](unsigned p, unsigned q, unsigned r, unsigned s) {
                // Adding 2 before dividing rounds halves up: a sum of 6 is a mean of 1.5 and gives
                // (6 + 2) / 4 = 2.
                return (p + q + r + s + 2) / 4;
            };
            using platform::BlueOf, platform::GreenOf, platform::RedOf;
            ASSERT_EQ(dst.GetPixel(30 + x, 20 + y),
                      Rgb(mean(RedOf(a), RedOf(b), RedOf(c), RedOf(d)),
                          mean(GreenOf(a), GreenOf(b), GreenOf(c), GreenOf(d)),
                          mean(BlueOf(a), BlueOf(b), BlueOf(c), BlueOf(d))))
                << x << "," << y;
        }
    }
    // The block covers columns 30 to 149 and rows 20 to 166; these are the neighbours just outside
    // its left, right and lower edges.
    EXPECT_EQ(dst.GetPixel(29, 20), 0u);
    EXPECT_EQ(dst.GetPixel(150, 20), 0u);
    EXPECT_EQ(dst.GetPixel(30, 167), 0u);
}

// Weights that did not add up to one, or a rounding slip, would shift the colour at one of these
// scales.
TEST(Resample, UniformColourStaysUniformAtAnyScale) {
    const Surface src(13, 9, 0x4080C0);
    for (auto [dw, dh] : {std::pair{5, 3}, {13, 9}, {29, 31}, {8, 9}, {1, 1}}) {
        Surface dst(dw, dh, 0);
        StretchBlt(dst, 0, 0, dw, dh, src, 0, 0, 13, 9);
        EXPECT_EQ(dst, Surface(dw, dh, 0x4080C0)) << dw << "x" << dh;
    }
}

TEST(Resample, OnlyTheClippedPartOfAHugeRectangleIsDrawn) {
    const Surface src = Row({0, 255});
    // The second row lies below the one-pixel-high stretch and must keep its fill.
    Surface dst(4, 2, 0x010101);
    // The left half of a 10,000,000-pixel-wide stretch of two pixels is all black.
    StretchBlt(dst, -1000, 0, 10'000'000, 1, src, 0, 0, 2, 1);
    EXPECT_EQ(Greys(dst), (std::vector<unsigned>{0, 0, 0, 0}));
    EXPECT_EQ(dst.GetPixel(0, 1), 0x010101u);
}

// The scale is two to one, so the 100 source pixels fill 50 destination pixels: column 49 reads 98
// and 99, while column 50 would read 100 and 101, outside the source.
TEST(Resample, SourceBlockBeyondTheSourceLeavesTheDestination) {
    const Surface src(100, 100, 0x0000FF);
    Surface dst(120, 147, 0x00FF00);
    StretchBlt(dst, 0, 0, 120, 147, src, 0, 0, 240, 294);
    EXPECT_EQ(dst.GetPixel(10, 10), 0x0000FFu);
    EXPECT_EQ(dst.GetPixel(49, 49), 0x0000FFu);
    EXPECT_EQ(dst.GetPixel(50, 10), 0x00FF00u);
    EXPECT_EQ(dst.GetPixel(10, 50), 0x00FF00u);
    EXPECT_EQ(dst.GetPixel(100, 140), 0x00FF00u);
}

TEST(Resample, EmptyOrInvertedExtentsDrawNothing) {
    const Surface src = PatternSurface(8, 8);
    Surface dst(8, 8, 0x123456);
    // In turn a zero width, a negative destination height, a negative source width and an empty
    // source. Negative extents do not mirror the picture.
    StretchBlt(dst, 0, 0, 0, 8, src, 0, 0, 8, 8);
    StretchBlt(dst, 0, 0, 8, -8, src, 0, 0, 8, 8);
    StretchBlt(dst, 0, 0, 8, 8, src, 0, 0, -8, 8);
    StretchBlt(dst, 0, 0, 8, 8, Surface(), 0, 0, 8, 8);
    EXPECT_EQ(dst, Surface(8, 8, 0x123456));
}

// The held picture reduces through its pyramid; a direct area average over the picture itself
// must agree with it closely. The coarser the level, the more the slope inside a partly covered
// level pixel shows (at 7 × 5 one level pixel spans 46 grey levels of the slope); a mapping off
// by one level pixel would be off by tens.
TEST(Resample, PyramidReductionAgreesWithDirectAreaAveraging) {
    const Surface src = Smooth(1001, 703);
    // Hides the Row function above within this test.
    struct Row {
        int dw, dh, tolerance;
    };
    for (auto [dw, dh, tolerance] :
         {Row{600, 421, 1}, {250, 175, 1}, {37, 501, 1}, {100, 70, 2}, {7, 5, 5}}) {
        imaging::DecodedImage image;
        image.pixels = src;
        imaging::CLoadedPicture picture;
        ASSERT_TRUE(picture.LoadFromDecoded(std::move(image)));
        Surface viaPyramid(dw, dh, 0), direct(dw, dh, 0);
        ASSERT_TRUE(picture.DrawInRect(viaPyramid, 0, 0, dw, dh));
        StretchBlt(direct, 0, 0, dw, dh, src, 0, 0, 1001, 703);
        int worst = 0;
        for (int y = 0; y < dh; ++y)
            for (int x = 0; x < dw; ++x)
                for (int shift : {0, 8, 16}) {
                    int a = (viaPyramid.GetPixel(x, y) >> shift) & 0xFF;
                    int b = (direct.GetPixel(x, y) >> shift) & 0xFF;
                    // Keeps the largest difference over all pixels and channels, so a single bad
                    // pixel cannot vanish in an average.
                    worst = std::max(worst, std::abs(a - b));
                }
        EXPECT_LE(worst, tolerance) << dw << "x" << dh;
    }
}

}  // namespace
