/*
 * Checks how the text file beside a skin page becomes text areas, font size and list measures.
 * Parse hands a string to the parser as raw bytes, so most cases need no file; the last one reads
 * through a path that does not exist.
 */
#include "skin/PageTextLayout.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using imaging::TextArea;
using skin::TextAreaKind;

skin::PageTextLayout Parse(const std::string& text) {
    return skin::ParsePageTextLayout(
        {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

TEST(PageTextLayout, ReadsTheAreasFontSizeAndRows) {
    const auto layout = Parse(
        "255,255,255\r\npage=00\r\nfont=Tahoma,11,bold\r\ntitle=0,0,240,25\r\n"
        "items=8,32,232,248\r\nrows=6\r\nbutton1=home,7,259,49,288\r\nclock=12,40,228,126\r\n"
        "rowheight=27\r\ncolumns=3\r\n");
    // Only title, items and clock make areas, in the order of their lines; the button line has
    // four numbers too, but makes none.
    ASSERT_EQ(layout.areas.size(), 3u);
    EXPECT_EQ(layout.areas[0].kind, TextAreaKind::Title);
    EXPECT_EQ(layout.areas[1].area, (TextArea{8, 32, 232, 248}));
    EXPECT_EQ(layout.areas[2].kind, TextAreaKind::Clock);
    EXPECT_EQ(layout.fontSize, 11);
    EXPECT_EQ(layout.rows, 6);
    EXPECT_EQ(layout.rowHeight, 27);
    EXPECT_EQ(layout.columns, 3);
    // The title stays out of what is measured: it lies on the layout's own bar.
    EXPECT_EQ(layout.Rectangles(), (std::vector<TextArea>{{8, 32, 232, 248}, {12, 40, 228, 126}}));
}

TEST(PageTextLayout, PassesOverWhatMakesNoRectangle) {
    // In turn: too few numbers, no width (left and right are both 5), no numbers, no equals sign,
    // an unknown key, and texts without any area.
    for (const char* text : {"list=1,2,3", "list=5,5,5,9", "list=a,b,c,d", "list 1,2,3,4",
                             "lists=1,2,3,4", "", "255,255,255"})
        EXPECT_TRUE(Parse(text).areas.empty()) << text;
    // A font line without a size leaves the size at 10.
    EXPECT_EQ(Parse("font=Tahoma").fontSize, 10);
    EXPECT_EQ(Parse("list= 36, 32, 216, 248").areas.at(0).area, (TextArea{36, 32, 216, 248}));
}

TEST(PageTextLayout, AMissingFileGivesNoAreas) {
    EXPECT_TRUE(skin::ReadPageTextLayout("/nonexistent/text00.txt").areas.empty());
}

}  // namespace
