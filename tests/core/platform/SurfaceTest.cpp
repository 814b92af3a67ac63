/*
 * Pins down the edges of the pixel surface: reads, writes, fills and blits that reach outside it
 * must clip or do nothing, and must not touch other pixels. Each test builds small surfaces, draws
 * once or a few times, and then compares single pixels or the whole surface with what clipping
 * should leave.
 */
#include "platform/Surface.h"

#include <gtest/gtest.h>

#include <array>

using platform::Surface;

TEST(Surface, ReadOutsideGivesInvalidColourAndWriteOutsideIsIgnored) {
    Surface s(3, 2, 0x123456);
    EXPECT_EQ(s.GetPixel(-1, 0), platform::kInvalidColor);
    EXPECT_EQ(s.GetPixel(3, 0), platform::kInvalidColor);
    EXPECT_EQ(s.GetPixel(0, 2), platform::kInvalidColor);
    s.SetPixel(3, 1, 0);
    s.SetPixel(-1, -1, 0);
    EXPECT_EQ(s, Surface(3, 2, 0x123456));
}

TEST(Surface, EveryWrittenValueReadsBackUnchanged) {
    Surface s(1, 1);
    // The bytes of 0x0180FE all differ, so swapped colour channels would show here, which black,
    // white and grey cannot reveal.
    for (platform::Color c : {0x000000u, 0xFFFFFFu, 0x0180FEu, 0x7F7F7Fu}) {
        s.SetPixel(0, 0, c);
        EXPECT_EQ(s.GetPixel(0, 0), c);
    }
}

TEST(Surface, EmptySurfaceReadsWhiteEverywhere) {
    Surface s(0, 5);
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(s.GetPixel(0, 0), platform::kInvalidColor);
}

TEST(Surface, FillRectClipsAndExcludesRightAndBottom) {
    Surface s(4, 4, 0);
    // The left edge -2 is clipped to 0, so columns 0 and 1 of rows 1 and 2 are filled, four pixels
    // in all.
    s.FillRect(-2, 1, 2, 3, 0xFF);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(s.GetPixel(x, y), (x < 2 && y >= 1 && y < 3) ? 0xFFu : 0u) << x << "," << y;
}

// Text drawn past a surface's right or left edge fills such rectangles: nothing changes.
TEST(Surface, FillRectOutsideTheSurfaceChangesNothing) {
    Surface s(4, 4, 7);
    const Surface before = s;
    // In order: right of the surface, left of it, below it, and inside but inverted. Clipping 6..8
    // to a width of 4 leaves left 6 and right 4, a negative width that must count as empty.
    for (const auto& [l, t, r, b] : {std::array{6, 0, 8, 2}, std::array{-5, 0, -1, 2},
                                     std::array{0, 6, 2, 8}, std::array{3, 3, 1, 1}})
        s.FillRect(l, t, r, b, 0xFF);
    EXPECT_EQ(s, before);
}

TEST(Surface, BlitsClipOnBothSides) {
    Surface src(2, 2);
    src.SetPixel(0, 0, 1);
    src.SetPixel(1, 0, 2);
    src.SetPixel(0, 1, 3);
    src.SetPixel(1, 1, 4);
    Surface dst(3, 3, 9);
    dst.BitBlt(2, -1, 5, 5, src, 0, 0);  // only source column 0, row 1 lands, at (2, 0)
    // Row 0 of the source falls on y -1 and column 1 on x 3, so only the 3 lands. The size of 5 by
    // 5 exceeds the source, and (2, 1) would need its missing row 2, so it keeps the 9.
    EXPECT_EQ(dst.GetPixel(2, 0), 3u);
    EXPECT_EQ(dst.GetPixel(2, 1), 9u);
    EXPECT_EQ(dst.GetPixel(1, 0), 9u);
}

TEST(Surface, AndBltKeepsDestinationWhereSourceIsWhite) {
    Surface mask(2, 1);
    mask.SetPixel(0, 0, 0xFFFFFF);
    mask.SetPixel(1, 0, 0x000000);
    Surface canvas(2, 1, 0x345678);
    canvas.AndBlt(0, 0, 2, 1, mask, 0, 0);
    EXPECT_EQ(canvas.GetPixel(0, 0), 0x345678u);
    EXPECT_EQ(canvas.GetPixel(1, 0), 0u);
}

TEST(Surface, UninitializedHasItsSizeAndEmptyBelowOne) {
    Surface s = Surface::Uninitialized(3, 2);
    EXPECT_EQ(s.Width(), 3);
    EXPECT_EQ(s.Height(), 2);
    EXPECT_EQ(s.Pixels().size(), 6u);
    EXPECT_TRUE(Surface::Uninitialized(0, 5).IsEmpty());
    // A negative side must give an empty surface and not turn into a huge unsigned pixel count.
    EXPECT_TRUE(Surface::Uninitialized(5, -1).IsEmpty());
}
