/*
 * Checks the art tools at three levels: the exact bytes of encoded icons and a PNG read back from
 * disk, single mask pixels and text prefixes of freshly painted pages, and the template folders as
 * they lie on disk. The mask tests sample chosen points rather than compare whole images, so
 * moving a bar, panel or button can mean moving its sample point too. Blank and Le32 serve the
 * icon tests, and IsColourPrefix the text tests.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "imaging/decoders/BmpReader.h"
#include "support/TestSupport.h"
#include "tools/art/AppIcon.h"
#include "tools/art/ClassicTemplate.h"
#include "tools/art/ClockfaceTemplate.h"
#include "tools/art/FrameTemplate.h"
#include "tools/art/HorizonTemplate.h"
#include "tools/art/IconFile.h"
#include "tools/art/NightfallTemplate.h"
#include "tools/art/PngFile.h"
#include "tools/art/TemplateTexts.h"
#include "tools/art/TilesTemplate.h"

namespace {

// Reads a little-endian 32-bit value without checking bounds, so callers confirm the size first.
// The top byte is widened before its shift because a uint8_t promotes to int, where a value of 128
// or more would reach the sign bit.
std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// A square, fully opaque image with every pixel at palette index 0; the palette stays as IconImage
// sets it up.
art::IconImage Blank(int size) {
    art::IconImage img;
    img.size = size;
    img.index.assign(static_cast<std::size_t>(size * size), 0);
    img.transparent.assign(static_cast<std::size_t>(size * size), false);
    return img;
}

TEST(EncodeIcon, DirectoryNamesEachImageWithItsSizeAndPlace) {
    auto bytes = art::EncodeIcon({Blank(32), Blank(16)});
    // Each image: 40-byte header, 64-byte palette, 4-bit rows and 1-bit mask rows of whole words.
    const std::uint32_t size32 = 40 + 64 + 32 * 16 + 32 * 4, size16 = 40 + 64 + 16 * 8 + 16 * 4;
    ASSERT_EQ(bytes.size(), 6 + 2 * 16 + size32 + size16);
    EXPECT_EQ(bytes[2], 1);  // icon
    EXPECT_EQ(bytes[4], 2);  // two images
    struct Row {
        std::size_t entry;
        int size;
        std::uint32_t length, offset;
    };
    // Directory entries are 16 bytes each after a 6-byte header, so they start at 6 and 22. Image
    // data follows at 38, and the second image at 38 + 744 = 782.
    for (const Row& r : {Row{6, 32, size32, 38}, Row{22, 16, size16, 38 + size32}}) {
        SCOPED_TRACE(r.size);
        EXPECT_EQ(bytes[r.entry], r.size);
        EXPECT_EQ(bytes[r.entry + 2], 16);  // colours
        EXPECT_EQ(bytes[r.entry + 6], 4);   // bits per pixel
        EXPECT_EQ(Le32(bytes, r.entry + 8), r.length);
        EXPECT_EQ(Le32(bytes, r.entry + 12), r.offset);
        EXPECT_EQ(Le32(bytes, r.offset), 40u);
        // The height field counts both bitmaps stacked, so a 32-pixel icon stores 64.
        EXPECT_EQ(Le32(bytes, r.offset + 8), 2u * r.size);  // colour bitmap and mask
    }
}

TEST(EncodeIcon, TopRowIsStoredLastAndTransparentPixelsSetTheMask) {
    art::IconImage img = Blank(16);
    img.palette[5] = platform::Rgb(10, 20, 30);
    img.index[0] = 5;  // (0, 0) opaque, colour 5
    img.index[1] = 7;  // (1, 0) transparent: stored as 0
    img.transparent[1] = true;
    auto bytes = art::EncodeIcon({img});
    // With one directory entry the image starts at 6 + 16 = 22, which puts the palette at 62, the
    // colour rows at 126 and the mask rows at 254.
    const std::size_t image = 22, palette = image + 40, xorData = palette + 64,
                      andData = xorData + 16 * 8;
    EXPECT_EQ(bytes[palette + 5 * 4], 30);  // blue first
    EXPECT_EQ(bytes[palette + 5 * 4 + 2], 10);
    // The left pixel takes the high half of the byte: 5 then 0 gives 0x50. If the transparent
    // pixel kept its index 7, this would read 0x57.
    EXPECT_EQ(bytes[xorData + 15 * 8], 0x50);  // last stored row is the top one
    EXPECT_EQ(bytes[andData + 15 * 4], 0x40);  // bit for x = 1
    EXPECT_EQ(bytes[andData], 0x00);
}

TEST(AppIcon, HasOpaqueBodyAndTransparentCorners) {
    for (int size : {32, 16}) {
        art::IconImage icon = art::PaintAppIcon(size);
        ASSERT_EQ(icon.index.size(), static_cast<std::size_t>(size * size));
        EXPECT_TRUE(icon.transparent[0]) << size;
        // The centre pixel: for 32 the index is 512 + 16 = 528, which is column 16 of row 16.
        EXPECT_FALSE(icon.transparent[static_cast<std::size_t>(size * size / 2 + size / 2)])
            << size;
    }
}

TEST(EncodePng, ReadsBackAsWritten) {
    std::vector<std::uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0,
                                      1,   2, 3, 255, 4, 5,   6, 255, 7, 8, 9,   255};
    testing_support::TempDir dir;
    auto bytes = art::EncodePng(3, 2, rgba);
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before ReadPng opens it.
    std::ofstream(dir.path() / "x.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    auto png = testing_support::ReadPng(dir.path() / "x.png");
    ASSERT_TRUE(png);
    ASSERT_EQ(png->pixels.Width(), 3);
    ASSERT_EQ(png->pixels.Height(), 2);
    EXPECT_EQ(png->pixels.GetPixel(0, 0), platform::Rgb(255, 0, 0));
    EXPECT_EQ(png->alpha[1], 128);
    EXPECT_EQ(png->alpha[2], 0);
    EXPECT_EQ(png->pixels.GetPixel(2, 1), platform::Rgb(7, 8, 9));
}

// Where each page's mask must let the picture through and where the layout must stay.
struct MaskCase {
    // Becomes the test's name suffix, so it must be unique and free of spaces and punctuation.
    const char* name;
    art::PageArt (*paint)(int);
    int page;
    int barX, barY;          // a point on a bar or button: black
    int pictureX, pictureY;  // a point in the open picture: white
};

class TemplateMask : public testing::TestWithParam<MaskCase> {};

TEST_P(TemplateMask, ShowsThePictureOnlyWhereTheLayoutIsOpen) {
    const MaskCase& c = GetParam();
    art::PageArt p = c.paint(c.page);
    ASSERT_EQ(p.layout.Width(), 240);
    ASSERT_EQ(p.layout.Height(), 294);
    ASSERT_EQ(p.mask.Width(), 240);
    // Both comparisons are exact, so a sample point must lie clear of softened edges, where the
    // mask is grey.
    EXPECT_EQ(p.mask.GetPixel(c.barX, c.barY), platform::Rgb(0, 0, 0));
    EXPECT_EQ(p.mask.GetPixel(c.pictureX, c.pictureY), platform::Rgb(255, 255, 255));
}

// Some points have little room. TilesGrid samples the picture at y = 28, midway between the open
// area's top at 26 and the panel's at 30; TilesList uses 256, between the panel's bottom at 254
// and the open area's end at 258.
INSTANTIATE_TEST_SUITE_P(
    Pages, TemplateMask,
    testing::Values(MaskCase{"ClassicMenu", art::PaintClassicPage, 0, 120, 10, 120, 140},
                    MaskCase{"ClassicPrograms", art::PaintClassicPage, 1, 227, 100, 219, 140},
                    MaskCase{"ClassicSettings", art::PaintClassicPage, 2, 120, 200, 120, 80},
                    MaskCase{"HorizonHome", art::PaintHorizonPage, 0, 120, 270, 120, 150},
                    MaskCase{"HorizonPrograms", art::PaintHorizonPage, 1, 25, 116, 120, 60},
                    MaskCase{"HorizonSettings", art::PaintHorizonPage, 2, 226, 10, 120, 91},
                    MaskCase{"HorizonFiles", art::PaintHorizonPage, 3, 46, 55, 120, 224},
                    MaskCase{"HorizonPreview", art::PaintHorizonPage, 99, 20, 270, 120, 150},
                    MaskCase{"TilesGrid", art::PaintTilesPage, 0, 120, 277, 120, 28},
                    MaskCase{"TilesList", art::PaintTilesPage, 1, 120, 10, 120, 256},
                    MaskCase{"TilesPreview", art::PaintTilesPage, 99, 120, 277, 120, 147},
                    MaskCase{"NightfallPreview", art::PaintNightfallPage, 99, 36, 274, 120, 147},
                    MaskCase{"FramePicture", art::PaintFramePage, 0, 120, 230, 120, 120},
                    MaskCase{"FrameList", art::PaintFramePage, 1, 120, 200, 120, 100},
                    MaskCase{"ClockfaceClock", art::PaintClockfacePage, 0, 120, 280, 120, 147},
                    MaskCase{"ClockfaceAlarms", art::PaintClockfacePage, 1, 40, 278, 120, 110}),
    [](const testing::TestParamInfo<MaskCase>& info) { return std::string(info.param.name); });

// Accepts three-digit groups only, as in "255,255,255", with commas at positions 3 and 7. The
// digit check comes before stoi, which would throw on a group without digits; "256,000,000" has
// the right shape but fails the range test.
bool IsColourPrefix(const std::string& text) {
    if (text.size() < 11)
        return false;
    for (int i = 0; i < 11; ++i) {
        bool comma = i == 3 || i == 7;
        if (comma ? text[i] != ',' : (text[i] < '0' || text[i] > '9'))
            return false;
    }
    return std::stoi(text.substr(0, 3)) < 256 && std::stoi(text.substr(4, 3)) < 256 &&
           std::stoi(text.substr(8, 3)) < 256;
}

TEST(TemplateTexts, EveryPageTextStartsWithAColourPrefix) {
    for (int page : {0, 1, 2})
        EXPECT_TRUE(IsColourPrefix(art::ClassicPageText(page))) << page;
    for (int page : {0, 1, 2, 3})
        EXPECT_TRUE(IsColourPrefix(art::HorizonPageText(page))) << page;
    EXPECT_EQ(art::ClassicPageText(0).substr(0, 11), "255,255,255");
    for (auto text :
         {art::TilesPageText, art::NightfallPageText, art::FramePageText, art::ClockfacePageText})
        for (int page : {0, 1})
            EXPECT_TRUE(IsColourPrefix(text(page))) << page;
}

// The night veil dims the picture to under a third where text goes, and the bands of Clockface
// to a quarter: light text reads on any picture there.
TEST(TemplateMask, TextPanelsLetThePictureThroughOnlyFaintly) {
    struct Case {
        art::PageArt (*paint)(int);
        int page, x, y;
        // The highest red value allowed at the point, out of 255: 77 is about 30 percent, 64 about
        // 25 and 57 about 22. Frame's 0 demands full cover.
        unsigned most;
    } cases[] = {{art::PaintNightfallPage, 0, 120, 140, 77},
                 {art::PaintClockfacePage, 0, 120, 50, 64},
                 {art::PaintClockfacePage, 0, 120, 220, 64},
                 {art::PaintTilesPage, 0, 80, 100, 57},
                 {art::PaintFramePage, 0, 120, 240, 0}};
    for (const Case& c : cases)
        EXPECT_LE(platform::RedOf(c.paint(c.page).mask.GetPixel(c.x, c.y)), c.most)
            << c.page << " at " << c.x << "," << c.y;
}

TEST(TemplateTexts, DescriptionsCloseWithAStarWithinWhatTheLibraryReads) {
    for (const std::string& d :
         {art::ClassicDescription(), art::HorizonDescription(), art::TilesDescription(),
          art::NightfallDescription(), art::FrameDescription(), art::ClockfaceDescription()}) {
        // Searches from the end, so the last star must lie within the limit; an earlier one cannot
        // satisfy the check for it. Index 259 is the last that passes.
        std::size_t star = d.rfind('*');
        ASSERT_NE(star, std::string::npos);
        EXPECT_LT(star, 260u);
    }
}

// A skin's preview is its page 99: with a page-99 mask the wizard blends the user's picture into
// it, so the library shows the user's skin rather than the template's stock picture.
TEST(SampleTemplates, EveryPreviewPageHasAMaskThatShowsThePicture) {
    // Counted so that an empty templates directory fails at the end instead of passing with
    // nothing checked.
    int templates = 0;
    for (const auto& folder : std::filesystem::directory_iterator(PALTRUNE_TEMPLATES_DIR)) {
        if (!folder.is_directory())
            continue;
        ++templates;
        const std::string name = folder.path().filename().string();
        ASSERT_TRUE(std::filesystem::exists(folder.path() / "template99.bmp")) << name;
        const imaging::DecodeResult mask =
            imaging::ReadBmpFile((folder.path() / "mask99.bmp").string());
        ASSERT_TRUE(mask.ok()) << name;
        const platform::Surface& m = mask.image.pixels;
        // The centre stands for the open picture, (120, 147) on a 240 by 294 mask, so each
        // template's preview must leave that spot fully open.
        EXPECT_EQ(m.GetPixel(m.Width() / 2, m.Height() / 2), platform::Rgb(255, 255, 255)) << name;
    }
    EXPECT_GT(templates, 0);
}

}  // namespace
