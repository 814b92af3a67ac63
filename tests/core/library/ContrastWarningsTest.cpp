/*
 * Tests the warnings for font colours that are hard to read on the page picture behind them. The
 * fixture writes the bitmaps; each test then adds text files for page 00 or 01, which give the
 * font colour and text areas and decide which pages are judged. The last test covers adding the
 * warnings to an existing list of problems.
 */
#include "library/ContrastWarnings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "imaging/PageBitmapWriter.h"
#include "support/FileFixture.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;
using platform::Rgb;

// sky: page 00 white, page 01 split (left black, right white), page 99 white; each text file
// giving a colour and an area.
class ContrastWarningsTest : public ::testing::Test {
  protected:
    // Pages 00 and 01 get no text file here, so neither is judged until a test writes one. Page 99
    // is white with a text that starts like a white font colour, yet no expected list names it.
    void SetUp() override {
        fs::create_directories(Archive());
        platform::Surface split(240, 294, Rgb(255, 255, 255));
        split.FillRect(0, 0, 120, 294, 0);
        Page("sky00.bmp", platform::Surface(240, 294, Rgb(255, 255, 255)));
        Page("sky01.bmp", split);
        Page("sky99.bmp", platform::Surface(240, 294, Rgb(255, 255, 255)));
        Text("sky99.txt", "255,255,255*");
    }
    fs::path Archive() const { return m_app.path() / "archive"; }
    void Page(const std::string& name, const platform::Surface& page) {
        // A failed assertion leaves only this function, not the calling test.
        ASSERT_EQ(imaging::WritePageBitmap((Archive() / name).string(), page, 16),
                  imaging::PageWriteError::None);
    }
    void Text(const std::string& name, const std::string& text) {
        testing_support::WriteTextFile(Archive() / name, text);
    }
    Strings Warnings() const { return library::ContrastWarnings(m_app.str(), "sky"); }

    testing_support::TempDir m_app;
};

TEST_F(ContrastWarningsTest, NamesEachPageWhoseColourReadsBadlyOnItsTextAreas) {
    struct Case {
        const char* label;
        std::string page00, page01;
        Strings warnings;
    };
    // The split page is black left of x = 120. Black text over the whole of it reads on one half,
    // hence 50 %, while the clock area from x = 130 lies entirely on white. In the last case sky01
    // passes because its area ends at x = 100, on black.
    const Case cases[] = {
        {"black reads on white; on the split page's black half it does not",
         "000,000,000\r\nitems=8,32,232,248\r\n",
         "000,000,000\r\nlist=0,0,240,294\r\n",
         {"sky01.bmp: the font colour 000,000,000 is hard to read here: 1.0 : 1 (4.5 : 1 on 50 % "
          "of the text areas)"}},
        {"an area on the white half alone reads",
         "000,000,000\r\n",
         "000,000,000\r\nclock=130,10,230,100\r\n",
         {}},
        {"white on white, the whole page without areas",
         "255,255,255\r\n",
         "255,255,255\r\nlist=0,0,100,294\r\n",
         {"sky00.bmp: the font colour 255,255,255 is hard to read here: 1.0 : 1 (4.5 : 1 on 0 % "
          "of the text areas)"}},
    };
    for (const Case& c : cases) {
        Text("sky00.txt", c.page00);
        Text("sky01.txt", c.page01);
        EXPECT_EQ(Warnings(), c.warnings) << c.label;
    }
}

TEST_F(ContrastWarningsTest, APageWithoutItsTextFileOrBitmapIsNotJudged) {
    Text("sky00.txt", "255,255,255\r\n");
    // Only page 00 counts: sky01.bmp has no text file yet.
    EXPECT_EQ(Warnings().size(), 1u);
    fs::remove(Archive() / "sky00.bmp");
    EXPECT_TRUE(Warnings().empty());
    EXPECT_TRUE(library::ContrastWarnings(m_app.str(), "nothing").empty());
}

TEST_F(ContrastWarningsTest, BeforeATransferOnlyBesideOtherProblems) {
    Text("sky00.txt", "255,255,255\r\n");
    Strings none;
    // The skin does have a warning, as the second call shows, but an empty list stays empty.
    library::AddContrastWarnings(m_app.str(), "sky", none, "Warning: ");
    EXPECT_TRUE(none.empty());
    Strings some{"sky01.bmp: page 01 has no text file (sky01.txt)"};
    library::AddContrastWarnings(m_app.str(), "sky", some, "Warning: ");
    ASSERT_EQ(some.size(), 2u);
    EXPECT_EQ(some[1].rfind("Warning: sky00.bmp: the font colour 255,255,255", 0), 0u) << some[1];
}

}  // namespace
