/*
 * Checks the text that is set on sheets through one interface with two sources: the built-in
 * bitmap font and a font file loaded with FreeType. The bitmap font is held to the functions it
 * wraps, pixel for pixel. The system's font differs between machines, so its tests compare widths,
 * heights and repeated renderings with one another and not with fixed numbers. Blending of a
 * single pixel is checked by itself.
 */
#include <gtest/gtest.h>

#include <string>

#include "imaging/FreeTypeSheetText.h"
#include "imaging/SheetText.h"
#include "imaging/TinyFont.h"
#include "platform/SystemFont.h"
#include "support/FileFixture.h"
#include "support/TestSupport.h"

namespace {

using imaging::TextRole;
using platform::Rgb;
using platform::Surface;

TEST(SheetText, TheBitmapFontKeepsItsMagnifiedCells) {
    const imaging::SheetText& tiny = imaging::TinySheetText();
    EXPECT_EQ(tiny.Width("Page 00", TextRole::Body), imaging::TinyTextWidth("Page 00", 2));
    EXPECT_EQ(tiny.Width("sky", TextRole::Title), imaging::TinyTextWidth("sky", 3));
    EXPECT_EQ(tiny.LineHeight(TextRole::Body), 20);
    EXPECT_EQ(tiny.CapHeight(TextRole::Body), 14);
    // Both start as the same white surface, so any difference comes from the drawing.
    Surface drawn(80, 20, Rgb(255, 255, 255)), direct = drawn;
    tiny.Draw(drawn, 2, 1, "Ab", Rgb(0, 0, 0), TextRole::Body);
    imaging::DrawTinyText(direct, 2, 1, "Ab", Rgb(0, 0, 0), 2);
    EXPECT_EQ(drawn, direct);
}

TEST(SheetText, BlendingWeighsTheCoverage) {
    Surface s(1, 1, Rgb(255, 255, 255));
    imaging::BlendPixel(s, 0, 0, Rgb(0, 0, 0), 0);
    EXPECT_EQ(s.GetPixel(0, 0), Rgb(255, 255, 255));
    // White keeps 255 - 128 = 127 parts of 255, and black adds nothing: 127.
    imaging::BlendPixel(s, 0, 0, Rgb(0, 0, 0), 128);
    EXPECT_EQ(s.GetPixel(0, 0), Rgb(127, 127, 127));
    imaging::BlendPixel(s, 0, 0, Rgb(10, 20, 30), 255);
    EXPECT_EQ(s.GetPixel(0, 0), Rgb(10, 20, 30));
    imaging::BlendPixel(s, 5, 5, Rgb(0, 0, 0), 255);  // outside: nothing
}

TEST(FreeTypeSheetText, AFileThatIsNoFontGivesNothing) {
    testing_support::TempDir dir;
    testing_support::WriteTextFile(dir.path() / "bad.ttf", "not a font");
    EXPECT_EQ(imaging::LoadFreeTypeSheetText(dir.str() + "bad.ttf"), nullptr);
    EXPECT_EQ(imaging::LoadFreeTypeSheetText(dir.str() + "missing.ttf"), nullptr);
    EXPECT_EQ(imaging::LoadFreeTypeSheetText(dir.str()), nullptr) << "a folder";
}

TEST(FreeTypeSheetText, TheSystemsFontSetsTheSameBytesEachTime) {
    const auto font = platform::FindSansFontFile();
    if (!font)
        GTEST_SKIP() << "no sans-serif font on this system";
    const auto text = imaging::LoadFreeTypeSheetText(*font);
    ASSERT_NE(text, nullptr) << *font;
    EXPECT_GT(text->Width("Page 00", TextRole::Body), text->Width("Page", TextRole::Body));
    EXPECT_GT(text->Width("sky", TextRole::Title), text->Width("sky", TextRole::Body));
    EXPECT_GT(text->LineHeight(TextRole::Body), text->CapHeight(TextRole::Body));
    const auto render = [&] {
        Surface s(120, 40, Rgb(255, 255, 255));
        // A two-byte UTF-8 letter, then 0xFF, which is not valid in UTF-8: drawing has to get past
        // it and give the same pixels each time.
        text->Draw(s, 4, 4, "Page 00 \xc3\xa9\xff", Rgb(0, 0, 0), TextRole::Body);
        return s;
    };
    const Surface first = render();
    EXPECT_EQ(first, render());
    int inked = 0;
    for (int y = 0; y < first.Height(); ++y)
        for (int x = 0; x < first.Width(); ++x) {
            inked += first.GetPixel(x, y) != Rgb(255, 255, 255);
            // Drawn at y = 4, the ink must stay between that row and one line height below it.
            if (y < 4 || y >= 4 + text->LineHeight(TextRole::Body)) {
                EXPECT_EQ(first.GetPixel(x, y), Rgb(255, 255, 255)) << x << "," << y;
            }
        }
    // Two blank surfaces would also be equal, so some ink is required.
    EXPECT_GT(inked, 40);
    // Loaded anew, the font sets the very same pixels.
    const auto again = imaging::LoadFreeTypeSheetText(*font);
    Surface other(120, 40, Rgb(255, 255, 255));
    again->Draw(other, 4, 4, "Page 00 \xc3\xa9\xff", Rgb(0, 0, 0), TextRole::Body);
    EXPECT_EQ(other, first);
}

}  // namespace
