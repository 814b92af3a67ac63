/*
 * Checks that several skin pages can be staged in one call with the same result as one at a time.
 * StagePages takes a list of pages, each with its number, canvas, blend and bit depth, and returns
 * one result per page in the same order. A page's layout and mask are read during the call or
 * supplied beforehand through LoadPageLayouts. The tests compare file bytes, then look at pages
 * that fail and at a stop request.
 */
#include "wizard/StagePages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/FileFixture.h"
#include "support/TestSupport.h"

namespace {

using platform::Rgb;
using platform::Surface;
using testing_support::ReadFileBytes;
using testing_support::TempDir;
using testing_support::WriteBmp24;

// A surface of the page's size whose pixels depend on seed, so pages mixed with another page's
// layout, mask or canvas come out different.
Surface Pattern(unsigned seed) {
    // Each channel wraps at 256 instead of being clamped. In the top left corner seed 1 gives (31,
    // 17, 13) and seed 2 gives (62, 34, 26), so even single pixels tell the patterns apart.
    Surface s(240, 294);
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            s.Row(y)[x] = Rgb((x * 7 + seed * 31) & 0xFF, (y * 5 + seed * 17) & 0xFF,
                              (x * y + seed * 13) & 0xFF);
    return s;
}

// A temporary application folder with one template and an existing, empty staging folder. Page i
// gets a layout from seed 2i + 1 and a mask from seed 2i + 2, so twelve pages use seeds 1 to 24
// without repeating one. The canvases in the tests take other seeds, except where a test does not
// compare pixels.
struct Template {
    TempDir dir;
    skin::SkinWorkspace workspace;
    std::vector<std::string> numbers;

    explicit Template(int pages) {
        workspace.m_strAppDir = dir.str();
        workspace.m_strTemplateDir = dir.str() + "templates/T/";
        workspace.m_strSkinName = "S";
        std::filesystem::create_directories(dir.path() / "templates" / "T");
        std::filesystem::create_directories(dir.path() / "temp123");
        for (int i = 0; i < pages; ++i) {
            // Numbers below ten get a leading zero, so 7 becomes "07" and 11 stays "11".
            const std::string number = (i < 10 ? "0" : "") + std::to_string(i);
            numbers.push_back(number);
            WriteBmp24(dir.path() / "templates" / "T" / ("template" + number + ".bmp"),
                       Pattern(2u * i + 1));
            WriteBmp24(dir.path() / "templates" / "T" / ("mask" + number + ".bmp"),
                       Pattern(2u * i + 2));
        }
    }
    std::string TemplateFile(const std::string& name) const {
        return workspace.m_strTemplateDir + name;
    }
};

TEST(StagePages, EveryPageStagedTogetherIsThePageStagedAlone) {
    Template t(12);
    const auto shared = std::make_shared<const Surface>(Pattern(100));
    std::vector<wizard::PageToStage> pages;
    // The five blends, the two depths and the canvas choice repeat at different intervals, so
    // neighbouring pages differ in more than their files. A setting carried over from one page to
    // another would change the bytes.
    const int blends[] = {0, 60, 100, 170, 200};
    for (std::size_t i = 0; i < t.numbers.size(); ++i) {
        // Every third page has a canvas of its own; the others share one.
        auto canvas =
            i % 3 == 0 ? std::make_shared<const Surface>(Pattern(200u + static_cast<unsigned>(i)))
                       : shared;
        pages.push_back({t.numbers[i], canvas, blends[i % 5], i % 2 == 0 ? 16 : 24});
    }
    for (const bool dither : {false, true}) {
        std::vector<std::vector<std::uint8_t>> alone;
        for (const wizard::PageToStage& page : pages) {
            const auto one = wizard::StagePages(t.workspace, {page}, dither, false, nullptr);
            ASSERT_TRUE(one.at(0).Staged()) << page.number;
            alone.push_back(ReadFileBytes(one[0].path));
            // The file must go before the pages are staged together; otherwise a page that was not
            // written again would still compare equal to its own old bytes.
            std::filesystem::remove(one[0].path);
        }
        // Then all at once, each page reading its files, and with every page's files read first.
        const std::vector<wizard::PageLayout> layouts =
            wizard::LoadPageLayouts(t.workspace.m_strTemplateDir, t.numbers);
        for (const bool readFirst : {false, true}) {
            std::vector<wizard::PageToStage> all = pages;
            // The loop runs only when readFirst is set; otherwise the layout stays unset and
            // StagePages reads the files itself. The pointers refer to elements of layouts, which
            // therefore has to stay alive and unchanged until the call returns.
            for (std::size_t i = 0; readFirst && i < all.size(); ++i)
                all[i].layout = &layouts[i];
            const std::vector<wizard::StagedPage> together =
                wizard::StagePages(t.workspace, all, dither, false, nullptr);
            ASSERT_EQ(together.size(), pages.size());
            for (std::size_t i = 0; i < pages.size(); ++i) {
                SCOPED_TRACE("page " + pages[i].number + (dither ? ", dithered" : "") +
                             (readFirst ? ", files read first" : ""));
                ASSERT_TRUE(together[i].Staged());
                EXPECT_EQ(together[i].path, t.dir.str() + "temp123/S" + pages[i].number + ".bmp");
                EXPECT_EQ(ReadFileBytes(together[i].path), alone[i]);
            }
        }
    }
    // The pages differ from each other, so a page made from another's files would show.
    EXPECT_NE(ReadFileBytes(t.dir.path() / "temp123" / "S01.bmp"),
              ReadFileBytes(t.dir.path() / "temp123" / "S02.bmp"));
}

TEST(StagePages, APageThatCannotBeMadeLeavesTheOthersStagedAndNamesItsFile) {
    Template t(4);
    // Two kinds of failure are set up: page 01 has no mask at all, and page 02 has a layout file
    // that exists but cannot be decoded. Pages 00 and 03 stay intact, one on either side.
    std::filesystem::remove(t.dir.path() / "templates" / "T" / "mask01.bmp");
    testing_support::WriteTextFile(t.dir.path() / "templates" / "T" / "template02.bmp",
                                   "not a bmp");
    const auto canvas = std::make_shared<const Surface>(Pattern(7));
    std::vector<wizard::PageToStage> pages;
    for (const std::string& number : t.numbers)
        pages.push_back({number, canvas, 100, 16});

    // Reading ahead does not stop at a bad page either: the list keeps one entry per number, and
    // the entry of the bad page names the file.
    const std::vector<wizard::PageLayout> layouts =
        wizard::LoadPageLayouts(t.workspace.m_strTemplateDir, t.numbers);
    ASSERT_EQ(layouts.size(), 4u);
    EXPECT_FALSE(layouts[0].unreadable);
    ASSERT_TRUE(layouts[1].unreadable);
    EXPECT_EQ(layouts[1].unreadable->path, t.TemplateFile("mask01.bmp"));

    const std::vector<wizard::StagedPage> staged =
        wizard::StagePages(t.workspace, pages, false, false, nullptr);

    ASSERT_EQ(staged.size(), 4u);
    EXPECT_TRUE(staged[0].Staged());
    EXPECT_TRUE(staged[3].Staged());
    ASSERT_TRUE(staged[1].unreadable);
    EXPECT_EQ(staged[1].unreadable->path, t.TemplateFile("mask01.bmp"));
    ASSERT_TRUE(staged[2].unreadable);
    EXPECT_EQ(staged[2].unreadable->path, t.TemplateFile("template02.bmp"));
    // A page that failed leaves nothing behind in the staging folder, not even a partial file.
    EXPECT_EQ(testing_support::EntryNames(t.dir.path() / "temp123"),
              (std::vector<std::string>{"S00.bmp", "S03.bmp"}));
}

TEST(StagePages, AStopBeforeTheFirstPageBeginsWritesNothing) {
    Template t(3);
    const auto canvas = std::make_shared<const Surface>(Pattern(7));
    std::vector<wizard::PageToStage> pages;
    for (const std::string& number : t.numbers)
        pages.push_back({number, canvas, 100, 24});

    // The callback asks for a stop from the first time it is called. The result still has an entry
    // for each page, and begun tells that work on it did not start.
    const std::vector<wizard::StagedPage> staged =
        wizard::StagePages(t.workspace, pages, false, false, [] { return true; });

    ASSERT_EQ(staged.size(), 3u);
    for (const wizard::StagedPage& page : staged)
        EXPECT_FALSE(page.begun);
    EXPECT_TRUE(testing_support::EntryNames(t.dir.path() / "temp123").empty());
}

}  // namespace
