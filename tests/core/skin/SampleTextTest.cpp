/*
 * Checks where sample text lands on a page and how large it is drawn. Each drawing test parses a
 * small layout text, draws it onto a 240 by 294 Surface and then examines the pixels, so parser
 * and drawing are tested together. InkInAndOut does the measuring for the area and size tests,
 * while the test without areas compares whole surfaces.
 */
#include "skin/SampleText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::Rgb;
using platform::Surface;

skin::PageTextLayout Parse(const std::string& text) {
    return skin::ParsePageTextLayout(
        {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

// Counts the pixels of colour inside and outside a rectangle.
std::pair<int, int> InkInAndOut(const Surface& page, const imaging::TextArea& a,
                                platform::Color ink) {
    // Left and top belong to the area, right and bottom do not: 8,32,232,248 covers x 8 to 231 and
    // y 32 to 247. The match is exact, so a pixel blended with the background falls into neither
    // count.
    int in = 0, out = 0;
    for (int y = 0; y < page.Height(); ++y)
        for (int x = 0; x < page.Width(); ++x)
            if (page.GetPixel(x, y) == ink)
                (x >= a.left && x < a.right && y >= a.top && y < a.bottom ? in : out) += 1;
    return {in, out};
}

TEST(SampleText, DrawsInEachAreaAndNowhereElse) {
    struct Case {
        const char* line;
        imaging::TextArea area;
    };
    const Case cases[] = {
        {"items=8,32,232,248\nrows=6", {8, 32, 232, 248}},
        {"list=36,32,216,248\nrowheight=27", {36, 32, 216, 248}},
        {"clock=12,40,228,126", {12, 40, 228, 126}},
        {"title=0,0,240,25\nname=Main Menu", {0, 0, 240, 25}},
        // A grid: labels at the foot of each cell, all inside the area.
        {"items=8,30,232,254\nrows=3\ncolumns=3", {8, 30, 232, 254}},
        // Text wider than its area is cut at the area's edge.
        {"items=100,100,120,140\nrows=1", {100, 100, 120, 140}},
    };
    const platform::Color ink = Rgb(200, 10, 10);
    for (const Case& c : cases) {
        Surface page(240, 294, Rgb(250, 250, 250));
        skin::DrawSampleText(page, Parse(std::string("255,255,255\nfont=Tahoma,10\n") + c.line),
                             ink);
        const auto [in, out] = InkInAndOut(page, c.area, ink);
        // More than 20 pixels must be ink even in the smallest area, which is 20 by 40, or 800
        // pixels.
        EXPECT_GT(in, 20) << c.line;
        EXPECT_EQ(out, 0) << c.line;
    }
}

TEST(SampleText, WithoutAreasThePageIsUntouched) {
    Surface page(240, 294, Rgb(1, 2, 3));
    const Surface before = page;
    skin::DrawSampleText(page, Parse("255,255,255\nfont=Tahoma,10\n"), Rgb(255, 255, 255));
    EXPECT_EQ(page, before);
}

TEST(SampleText, ScaleFollowsTheFontSize) {
    EXPECT_EQ(skin::SampleTextScale(5), 1);
    EXPECT_EQ(skin::SampleTextScale(10), 2);
    EXPECT_EQ(skin::SampleTextScale(12), 2);
    EXPECT_GT(skin::SampleTextScale(24), skin::SampleTextScale(12));
    // Bigger text, more ink.
    const auto inkAt = [](int size) {
        // The page keeps its default colour; if that were white, both sizes would count all 70560
        // pixels and the comparison would fail.
        Surface page(240, 294);
        skin::DrawSampleText(
            page, Parse("items=0,0,240,294\nrows=1\nfont=Tahoma," + std::to_string(size)),
            Rgb(255, 255, 255));
        return InkInAndOut(page, {0, 0, 240, 294}, Rgb(255, 255, 255)).first;
    };
    EXPECT_GT(inkAt(18), inkAt(10));
}

}  // namespace
