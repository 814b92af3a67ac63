#include "library/PagesSheet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "imaging/PageBitmapWriter.h"
#include "imaging/PngWriter.h"
#include "imaging/TinyFont.h"
#include "library/SkinPages.h"
#include "support/FileFixture.h"
#include "support/TestSupport.h"

namespace {

using platform::Rgb;
using platform::Surface;
using testing_support::TempDir;
using testing_support::WriteTextFile;

// Two opposite corners get colours of their own, so a page that is flipped, shifted or cut off by
// a pixel no longer compares equal.
Surface Page(platform::Color c) {
    Surface s(240, 294, c);
    s.SetPixel(0, 0, Rgb(1, 2, 3));
    s.SetPixel(239, 293, Rgb(4, 5, 6));
    return s;
}

// sky: page 00 at 16 bits, 01 at 24 bits, 99 at 24 bits; text files for 00 and 99; a skyline
// page beside it.
struct SkyArchive {
    TempDir dir;
    std::string folder;
    // The folder string ends with a slash because file names are appended to it directly, both
    // here and in the calls to ReadSkinPages.
    SkyArchive() : folder(dir.str() + "archive/") {
        std::filesystem::create_directory(dir.path() / "archive");
        EXPECT_EQ(imaging::WritePageBitmap(folder + "sky00.bmp", Page(Rgb(200, 40, 40)), 16),
                  imaging::PageWriteError::None);
        EXPECT_EQ(imaging::WritePageBitmap(folder + "sky01.bmp", Page(Rgb(40, 200, 40)), 24),
                  imaging::PageWriteError::None);
        // The upper-case name checks that pages are found whatever their case and that the file's
        // own spelling is kept.
        EXPECT_EQ(imaging::WritePageBitmap(folder + "SKY99.bmp", Page(Rgb(40, 40, 200)), 24),
                  imaging::PageWriteError::None);
        // The colour is read from the three leading numbers; the words after them must not disturb
        // it.
        WriteTextFile(dir.path() / "archive" / "sky00.txt", "000,128,255 rest");
        WriteTextFile(dir.path() / "archive" / "sky99.txt", "Evening over the bay*");
        EXPECT_EQ(imaging::WritePageBitmap(folder + "skyline00.bmp", Page(0), 24),
                  imaging::PageWriteError::None);
        // Still counts as a page, since its name fits: it is listed with depth 0, its 12 bytes and
        // no pixels.
        WriteTextFile(dir.path() / "archive" / "sky02.bmp", "not a bitmap");
    }
};

TEST(SkinPagesTest, EveryPageWithItsDetails) {
    SkyArchive a;
    const library::SkinPages skin = library::ReadSkinPages(a.folder, "sky");
    ASSERT_EQ(skin.pages.size(), 4u);
    struct Row {
        const char* number;
        int depth;
        std::uintmax_t size;
        bool colour;
    } rows[] = {{"00", 16, 141'186, true},
                {"01", 24, 211'734, false},
                {"02", 0, 12, false},
                {"99", 24, 211'734, false}};
    for (std::size_t i = 0; i < 4; ++i) {
        const library::SkinPage& p = skin.pages[i];
        EXPECT_EQ(p.number, rows[i].number);
        EXPECT_EQ(p.depth, rows[i].depth) << p.number;
        EXPECT_EQ(p.fileSize, rows[i].size) << p.number;
        EXPECT_EQ(p.fontColor.has_value(), rows[i].colour) << p.number;
        EXPECT_EQ(p.pixels.IsEmpty(), rows[i].depth == 0) << p.number;
    }
    EXPECT_EQ(skin.pages[0].fontColor, Rgb(0, 128, 255));
    EXPECT_EQ(skin.pages[3].fileName, "SKY99.bmp");
    // A 24-bit page comes back exact, corners included. Page 00 is not compared this way, since 16
    // bits cannot hold every colour.
    EXPECT_EQ(skin.pages[1].pixels, Page(Rgb(40, 200, 40)));
    EXPECT_EQ(skin.description, "Evening over the bay");
}

// The pages window and the contact sheet read a page only as far as its picture goes: a page file
// with a 4 GiB (sparse) tail shows as the page it begins with.
TEST(SkinPagesTest, APageWithAHugeTailReadsAsItsPicture) {
    SkyArchive a;
    std::filesystem::resize_file(a.dir.path() / "archive" / "sky01.bmp", 4ull << 30);
    const library::SkinPages skin = library::ReadSkinPages(a.folder, "sky");
    ASSERT_EQ(skin.pages.size(), 4u);
    EXPECT_EQ(skin.pages[1].fileSize, 4ull << 30);
    EXPECT_EQ(skin.pages[1].depth, 24);
    EXPECT_EQ(skin.pages[1].pixels, Page(Rgb(40, 200, 40)));
}

TEST(SkinPagesTest, MissingFolderGivesNoPages) {
    TempDir dir;
    // The archive folder was never created here; reading it must give an empty result rather than
    // an exception.
    const library::SkinPages skin = library::ReadSkinPages(dir.str() + "archive/", "sky");
    EXPECT_TRUE(skin.pages.empty());
    EXPECT_TRUE(skin.description.empty());
}

TEST(PagesSheetTest, PagesSideBySideAtTheirOwnSizeWithTheSwatch) {
    SkyArchive a;
    const library::SkinPages skin = library::ReadSkinPages(a.folder, "sky");
    library::SheetLayout layout;
    // Without a heading page 00 starts at the top margin, so its position is known: 12 pixels of
    // margin and 1 of frame put its first pixel at 13, 13.
    layout.heading = false;
    const Surface sheet = library::RenderPagesSheet(skin, layout);
    // Page 00 lies inside its one-pixel frame at the margin, exactly as its file reads.
    Surface first(240, 294);
    first.BitBlt(0, 0, 240, 294, sheet, 13, 13);
    EXPECT_EQ(first, skin.pages[0].pixels);
    EXPECT_EQ(sheet.GetPixel(12, 12), Rgb(128, 128, 128));
    // The pages follow one another to the right; the sheet holds all four.
    EXPECT_GT(sheet.Width(), 4 * 240);
    EXPECT_GT(sheet.Height(), 294 + 4 * 20);
    // The font colour of page 00 is on the sheet below the page; no other page has one.
    int swatch = 0;
    // The swatch's place and exact size are left open. Counting its colour over the whole width is
    // enough, as no page contains it, and the upper limit of 400 would catch a second swatch of
    // similar size.
    for (int y = 294; y < sheet.Height(); ++y)
        for (int x = 0; x < sheet.Width(); ++x)
            swatch += sheet.GetPixel(x, y) == Rgb(0, 128, 255);
    EXPECT_GT(swatch, 100);
    EXPECT_LT(swatch, 400);
}

// Sample text goes onto the sheet's copy of a page whose text file places text; the files and
// the pages read stay as they were.
TEST(PagesSheetTest, SampleTextOnPagesWithTextAreasOnly) {
    SkyArchive a;
    WriteTextFile(a.dir.path() / "archive" / "sky00.txt", "000,128,255\nitems=8,32,232,248\n");
    const library::SkinPages skin = library::ReadSkinPages(a.folder, "sky");
    library::SheetLayout plain;
    plain.heading = false;
    library::SheetLayout sample = plain;
    sample.sampleText = true;
    const Surface without = library::RenderPagesSheet(skin, plain);
    const Surface with = library::RenderPagesSheet(skin, sample);
    ASSERT_EQ(with.Width(), without.Width());
    Surface first(240, 294);
    first.BitBlt(0, 0, 240, 294, with, 13, 13);
    EXPECT_NE(first, skin.pages[0].pixels);
    int ink = 0;
    for (const platform::Color c : first.Pixels())
        ink += c == Rgb(0, 128, 255);
    EXPECT_GT(ink, 100);
    // The other pages have no text areas: right of page 00 both sheets are the same.
    const int rest = with.Width() - 260;
    Surface others(rest, with.Height()), plainOthers(rest, with.Height());
    others.BitBlt(0, 0, rest, with.Height(), with, 260, 0);
    plainOthers.BitBlt(0, 0, rest, with.Height(), without, 260, 0);
    EXPECT_EQ(others, plainOthers);
    EXPECT_EQ(library::ReadSkinPages(a.folder, "sky").pages[0].pixels, skin.pages[0].pixels);
}

TEST(PagesSheetTest, HalfSizeStripOnePageUnderTheOther) {
    SkyArchive a;
    const library::SkinPages skin = library::ReadSkinPages(a.folder, "sky");
    library::SheetLayout strip;
    strip.half = true;
    strip.details = false;
    strip.heading = false;
    strip.vertical = true;
    const Surface s = library::RenderPagesSheet(skin, strip);
    // Half of 240 is 120, and the frame adds a pixel on either side to make 122; with both margins
    // the strip is 146 wide.
    EXPECT_EQ(s.Width(), 12 + 122 + 12);  // one framed half page across
    EXPECT_GT(s.Height(), 4 * 147);
    // A point inside page 00, away from its coloured corners. The page was stored at 16 bits, so
    // the expected colour has to go through the same rounding.
    EXPECT_EQ(s.GetPixel(13 + 60, 13 + 70), imaging::StoredColor(Rgb(200, 40, 40), 16));
}

TEST(PagesSheetTest, HeadingAddsTheNameAndDescriptionAbove) {
    SkyArchive a;
    const library::SkinPages skin = library::ReadSkinPages(a.folder, "sky");
    library::SheetLayout bare;
    bare.heading = false;
    const Surface without = library::RenderPagesSheet(skin, bare);
    // The default layout has the heading on, so the only difference from the bare sheet is the
    // block added above the pages.
    const Surface with = library::RenderPagesSheet(skin);
    EXPECT_EQ(with.Width(), without.Width());
    EXPECT_GT(with.Height(), without.Height() + 30);
    // A skin without pages must still give a sheet with a usable width, not an empty surface.
    library::SkinPages empty;
    empty.skin = "none";
    EXPECT_GE(library::RenderPagesSheet(empty).Width(), 480);
}

TEST(PagesSheetTest, PngKeepsEveryPixel) {
    SkyArchive a;
    const Surface sheet = library::RenderPagesSheet(library::ReadSkinPages(a.folder, "sky"));
    const std::string path = a.dir.str() + "sheet.png";
    std::string reason;
    ASSERT_TRUE(imaging::WritePng(path, sheet, &reason)) << reason;
    const auto read = testing_support::ReadPng(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->pixels, sheet);
    // Writing fails by returning false, both for a folder that does not exist and for a surface
    // without pixels.
    EXPECT_FALSE(imaging::WritePng(a.dir.str() + "no/such/folder/sheet.png", sheet, &reason));
    EXPECT_FALSE(imaging::WritePng(path, Surface(), &reason));
}

TEST(TinyFontTest, GlyphsAndWidths) {
    Surface s(20, 10, Rgb(255, 255, 255));
    // The returned value is where the next character would start: a character takes 6 columns, so
    // starting at 1 gives 7.
    const int end = imaging::DrawTinyText(s, 1, 1, "1", 0);
    EXPECT_EQ(end, 7);
    // "1": the stem down the middle column, a foot three wide.
    for (int y = 1; y <= 7; ++y)
        EXPECT_EQ(s.GetPixel(3, y), 0u) << y;
    EXPECT_EQ(s.GetPixel(2, 7), 0u);
    EXPECT_EQ(s.GetPixel(4, 7), 0u);
    EXPECT_EQ(s.GetPixel(1, 7), Rgb(255, 255, 255));
    // "g" reaches below the baseline, into the two rows under the capitals.
    Surface g(8, 12, Rgb(255, 255, 255));
    imaging::DrawTinyText(g, 0, 0, "g", 0);
    int below = 0;
    // Only the rows below the capitals are counted, so the four pixels belong to the tail of the
    // "g" alone.
    for (int y = imaging::kTinyGlyphHeight; y < imaging::kTinyGlyphHeight + imaging::kTinyDescent;
         ++y)
        for (int x = 0; x < 5; ++x)
            below += g.GetPixel(x, y) == 0;
    EXPECT_EQ(below, 4);
    EXPECT_EQ(imaging::TinyTextWidth("ab"), 12);
    EXPECT_EQ(imaging::TinyTextWidth("\xE2\x82\xAC"), 6);  // one character, drawn as '?'
    EXPECT_EQ(imaging::TinyTextWidth("ab", 2), 24);
    // The three values cover one comma, none below a thousand, and two with groups of zeros that
    // must be kept.
    EXPECT_EQ(library::GroupedNumber(141186), "141,186");
    EXPECT_EQ(library::GroupedNumber(999), "999");
    EXPECT_EQ(library::GroupedNumber(1000000), "1,000,000");
}

}  // namespace
