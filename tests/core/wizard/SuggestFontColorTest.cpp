#include "wizard/SuggestFontColor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "imaging/PageBitmapWriter.h"
#include "support/FileFixture.h"
#include "support/TestSupport.h"
#include "wizard/PageComposer.h"
#include "wizard/PageFiles.h"
#include "wizard/StageSkinFiles.h"

namespace {

namespace fs = std::filesystem;
using platform::Color;
using platform::Rgb;
using platform::Surface;

const fs::path kSource = fs::path(__FILE__).parent_path().parent_path().parent_path().parent_path();

// Snow: near-white with a faint blue and a fine grain. Sky: deep blue at the top to pale at the
// bottom.
Surface Snow() {
    Surface s(320, 400);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 320; ++x) {
            const unsigned grain = static_cast<unsigned>((x * 7 + y * 13) % 11);
            s.SetPixel(x, y, Rgb(232 + grain, 236 + grain, 244 + grain));
        }
    return s;
}
Surface Sky() {
    Surface s(320, 400);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 320; ++x)
            s.SetPixel(x, y, Rgb(47 + y * 144 / 399, 111 + y * 113 / 399, 200 + y * 55 / 399));
    return s;
}

struct Picture {
    const char* name;
    int vpos;
};

void PrintTo(const Picture& row, std::ostream* os) {
    *os << row.name;
}

class SuggestOnClassic : public ::testing::TestWithParam<Picture> {
  protected:
    testing_support::TempDir m_dir;
};

// Every Classic page composed with the picture and stored at 16 bits, as "build" makes them: the
// suggestion reads on 90 % of each page's text areas. The landscape's sky is in the page at
// vpos 0; its middle, trees against mist and water, gives no colour that reads on 90 %.
TEST_P(SuggestOnClassic, ThePickReadsOnNinetyPercentOfEveryPage) {
    const Picture picture = GetParam();
    std::string path;
    if (std::string(picture.name) == "landscape") {
        path = (kSource / "resources" / "landscape.jpg").string();
    } else {
        path = (m_dir.path() / (std::string(picture.name) + ".bmp")).string();
        testing_support::WriteBmp24(
            path, picture.name[0] == 's' && picture.name[1] == 'n' ? Snow() : Sky());
    }
    skin::SkinWorkspace ws;
    ws.m_strTemplateDir = (kSource / "templates" / "Classic").string() + "/";
    ASSERT_TRUE(ws.m_picture.LoadFromFile(path));
    wizard::PageTextPixels pages;
    for (const std::string& page : wizard::TemplatePageNumbers(ws.m_strTemplateDir)) {
        if (page[0] == '9')
            continue;
        wizard::PageGeometry geometry;
        geometry.vpos = picture.vpos;
        ASSERT_FALSE(wizard::ComposePage(ws, wizard::TemplatePagePath(ws, "template", page),
                                         wizard::TemplatePagePath(ws, "mask", page), geometry));
        Surface stored;
        imaging::StoreAtDepth(ws.m_dcMix, 16, stored);
        pages.push_back(wizard::TemplateTextPixels(ws, page, stored));
    }
    ASSERT_EQ(pages.size(), 3u);
    const Color pick = wizard::SuggestFontColor(pages, wizard::TemplateFontColor(ws));
    for (const auto& page : pages)
        EXPECT_GE(imaging::MeasureContrast(page, pick).readableShare, 0.9)
            << picture.name << std::hex << " pick " << pick;
}

INSTANTIATE_TEST_SUITE_P(Pictures, SuggestOnClassic,
                         ::testing::Values(Picture{"snow", 50}, Picture{"sky", 50},
                                           Picture{"landscape", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SuggestFontColor, PicksTheEndThatReadsOnAPlainPage) {
    const wizard::PageTextPixels white{std::vector<Color>(100, Rgb(255, 255, 255))};
    EXPECT_EQ(wizard::SuggestFontColor(white, Rgb(0, 0, 0)), Rgb(0, 0, 0));
    // On white, white text never reads: black does.
    EXPECT_EQ(wizard::SuggestFontColor(white, Rgb(255, 255, 255)), Rgb(0, 0, 0));
    const wizard::PageTextPixels black{std::vector<Color>(100, Rgb(0, 0, 0))};
    EXPECT_EQ(wizard::SuggestFontColor(black, Rgb(0, 0, 0)), Rgb(255, 255, 255));
}

// One page dark, one light: the pick serves the worse of the two best.
TEST(SuggestFontColor, WeighsTheWorstPage) {
    std::vector<Color> light(90, Rgb(250, 250, 250));
    light.resize(100, Rgb(20, 20, 20));
    const std::vector<Color> mid(100, Rgb(150, 150, 150));
    // On mid grey, black reads (7.4 : 1) and white does not (2.9 : 1): a dark colour it is.
    const Color pick = wizard::SuggestFontColor({light, mid}, Rgb(255, 255, 255));
    EXPECT_GE(imaging::MeasureContrast(light, pick).readableShare, 0.9);
    EXPECT_GE(imaging::MeasureContrast(mid, pick).readableShare, 0.9);
    EXPECT_LT(imaging::RelativeLuminance(pick), 0.05);
}

TEST(SuggestFontColor, CandidatesHoldTheEndsTheTemplateAndThePagesTones) {
    const wizard::PageTextPixels pages{
        {Rgb(10, 40, 90), Rgb(10, 40, 90), Rgb(200, 220, 250), Rgb(200, 220, 250)}};
    const auto c = wizard::FontColorCandidates(pages, Rgb(1, 2, 3));
    ASSERT_GE(c.size(), 5u);
    EXPECT_EQ(c[0], Rgb(0, 0, 0));
    EXPECT_EQ(c[1], Rgb(255, 255, 255));
    EXPECT_EQ(c[2], Rgb(1, 2, 3));
    EXPECT_NE(std::find(c.begin(), c.end(), Rgb(10, 40, 90)), c.end());
    EXPECT_NE(std::find(c.begin(), c.end(), Rgb(200, 220, 250)), c.end());
    for (std::size_t i = 0; i < c.size(); ++i)
        for (std::size_t k = 0; k < i; ++k)
            EXPECT_NE(c[i], c[k]);
}

}  // namespace

namespace {

// The pages so far are the staged bitmaps before the page index, each measured on its own text
// areas, then the page being blended; a page whose bitmap is not staged is passed over.
TEST(SuggestFontColor, WeighsTheStagedPagesSoFarAndTheCurrentOne) {
    testing_support::TempDir app;
    fs::create_directories(app.path() / "temp123");
    fs::create_directories(app.path() / "templates" / "T");
    skin::SkinWorkspace ws;
    ws.m_strAppDir = app.str();
    ws.m_strTemplateDir = app.str() + "templates/T/";
    ws.m_strSkinName = "S";
    ws.m_aPageNumbers = {"00", "01", "02"};
    ws.m_nPageCount = 3;
    ws.m_nPageIndex = 2;
    testing_support::WriteBmp24(app.path() / "temp123" / "S00.bmp",
                                Surface(240, 294, Rgb(250, 250, 250)));
    testing_support::WriteTextFile(app.path() / "templates" / "T" / "text00.txt",
                                   "255,255,255\r\nlist=0,0,10,10\r\n");
    const Surface current(240, 294, Rgb(5, 5, 5));
    const wizard::PageTextPixels pages = wizard::SkinTextPixelsSoFar(ws, current);
    ASSERT_EQ(pages.size(), 2u) << "S01.bmp is not staged";
    EXPECT_EQ(pages[0], std::vector<Color>(100, Rgb(250, 250, 250)));
    EXPECT_EQ(pages[1].size(), 240u * 294u);
    EXPECT_EQ(wizard::TemplateFontColor(ws), Rgb(255, 255, 255));
}

}  // namespace
