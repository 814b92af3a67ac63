/*
 * Checks the steps that turn a template's files into one staged skin page: building its paths,
 * loading layout image and mask, saving the mixed surface into temp123 and moving to the next
 * page. The workspace carries the state between them, with m_nPageIndex choosing the number used
 * in the file names. LoadBlendSources fills m_dcTemplate, m_dcMask and m_dcMix, and WriteMixedPage
 * saves m_dcMix, so a test may also set that surface by hand.
 */
#include "wizard/MixedPage.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "imaging/decoders/BmpReader.h"
#include "support/FileFixture.h"
#include "support/ScriptedPrompter.h"
#include "support/TestSupport.h"
#include "wizard/PageComposer.h"
#include "wizard/PageFiles.h"
#include "wizard/StageSkinFiles.h"
#include "wizard/TemplateList.h"

namespace {

using platform::Rgb;
using platform::Surface;
using testing_support::TempDir;
using testing_support::WriteBmp24;

// Index 1 stands for page 07, so code that puts the index into a file name instead of the recorded
// number gives a wrong path. The staging folder temp123 is not made here; a test that writes a
// page has to create it first.
struct Studio {
    TempDir dir;
    skin::SkinWorkspace workspace;

    Studio() {
        workspace.m_strAppDir = dir.str();
        workspace.m_strTemplateDir = dir.str() + "templates/T/";
        workspace.m_strSkinName = "S";
        workspace.m_aPageNumbers[0] = "00";
        workspace.m_aPageNumbers[1] = "07";
        workspace.m_nPageCount = 2;
        std::filesystem::create_directories(dir.path() / "templates" / "T");
    }
    void TemplateFile(const std::string& name, const Surface& pixels) {
        WriteBmp24(dir.path() / "templates" / "T" / name, pixels);
    }
};

struct PathCase {
    const char* name;
    std::int16_t index;
    const char* pageNumber;
};

TEST(PageFiles, PathsNameTheCurrentPageNumberAndNothingOutsideTheRecordedOnes) {
    const PathCase cases[] = {
        {"first page", 0, "00"},
        {"second page", 1, "07"},
        {"past the page count: no number recorded", 2, ""},
        {"past the recorded numbers", skin::kMaxPages, ""},
        {"negative index", -1, ""},
    };
    Studio s;
    // An empty number still gives a path: index 2 leads to templates/T/mask.bmp and temp123/S.bmp.
    // The index is signed, so the lookup has to refuse values at both ends.
    for (const PathCase& row : cases) {
        s.workspace.m_nPageIndex = row.index;
        const std::string number = row.pageNumber;
        EXPECT_EQ(wizard::CurrentPageNumber(s.workspace), number) << row.name;
        EXPECT_EQ(wizard::TemplatePagePath(s.workspace, "mask", number),
                  s.dir.str() + "templates/T/mask" + number + ".bmp")
            << row.name;
        EXPECT_EQ(wizard::StagedPagePath(s.workspace, number),
                  s.dir.str() + "temp123/S" + number + ".bmp")
            << row.name;
    }
}

// A damaged file and a missing one give the same result, so IsEmpty() reveals the failure but not
// its reason.
TEST(PageFiles, ABitmapThatDoesNotLoadGivesAnEmptySurface) {
    Studio s;
    const Surface pixels(3, 2, Rgb(1, 2, 3));
    s.TemplateFile("template00.bmp", pixels);
    testing_support::WriteTextFile(s.dir.path() / "templates" / "T" / "mask00.bmp", "not a bitmap");
    EXPECT_EQ(wizard::LoadBitmapSurface(s.dir.str() + "templates/T/template00.bmp"), pixels);
    EXPECT_TRUE(wizard::LoadBitmapSurface(s.dir.str() + "templates/T/mask00.bmp").IsEmpty());
    EXPECT_TRUE(wizard::LoadBitmapSurface(s.dir.str() + "templates/T/none.bmp").IsEmpty());
}

TEST(LoadBlendSources, MixSurfaceStartsAsTheLayoutImageAtItsOwnSize) {
    Studio s;
    // The size differs from the 240 by 294 page and the red pixel sits in column 319, so a mix
    // cropped or scaled to the page would not compare equal.
    Surface layout(320, 240, Rgb(10, 20, 30));
    layout.SetPixel(319, 0, Rgb(200, 0, 0));
    const Surface mask(240, 294, Rgb(128, 128, 128));
    s.TemplateFile("template00.bmp", layout);
    s.TemplateFile("mask00.bmp", mask);
    wizard::LoadBlendSources(s.workspace);
    EXPECT_EQ(s.workspace.m_dcTemplate, layout);
    EXPECT_EQ(s.workspace.m_dcMix, layout);
    EXPECT_EQ(s.workspace.m_dcMask, mask);
}

TEST(LoadBlendSources, WithoutLayoutImageTheMixIsAWhitePageAndNoMaskIsEmpty) {
    Studio s;
    // These stand for surfaces left from an earlier page: a file that is not found must clear
    // them, or the next page would be blended with the wrong layout or mask.
    s.workspace.m_dcTemplate = Surface(5, 5);
    s.workspace.m_dcMask = Surface(5, 5);
    wizard::LoadBlendSources(s.workspace);
    EXPECT_TRUE(s.workspace.m_dcTemplate.IsEmpty());
    EXPECT_TRUE(s.workspace.m_dcMask.IsEmpty());
    EXPECT_EQ(s.workspace.m_dcMix, Surface(240, 294, Rgb(255, 255, 255)));
}

TEST(WriteMixedPage, WritesTheStagedPageAtTheChosenDepth) {
    Studio s;
    std::filesystem::create_directories(s.dir.path() / "temp123");
    s.workspace.m_dcMix = Surface(240, 294, Rgb(8, 16, 248));
    s.workspace.m_nPageIndex = 1;
    ASSERT_TRUE(wizard::WriteMixedPage(s.workspace, 24));
    const imaging::DecodeResult read = imaging::ReadBmpFile(s.dir.str() + "temp123/S07.bmp");
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.image.pixels, s.workspace.m_dcMix);
    ASSERT_TRUE(wizard::WriteMixedPage(s.workspace, 16));
    // The second write replaces the 24-bit file under the same name. At 16 bits a row takes 240 ·
    // 2 = 480 bytes, a multiple of four that needs no padding, so 294 rows make 141120 bytes on
    // top of the 66 in front of them.
    EXPECT_EQ(std::filesystem::file_size(s.dir.path() / "temp123" / "S07.bmp"),
              66u + 240u * 2u * 294u);
}

TEST(WriteMixedPage, FailsWithoutStagingFolderOrWithAFolderInTheFilesPlace) {
    Studio s;
    s.workspace.m_dcMix = Surface(240, 294);
    EXPECT_FALSE(wizard::WriteMixedPage(s.workspace, 16)) << "no staging folder";
    // This makes temp123 as well, so the second call fails because the name is taken and no longer
    // because the staging folder is missing.
    std::filesystem::create_directories(s.dir.path() / "temp123" / "S00.bmp");
    EXPECT_FALSE(wizard::WriteMixedPage(s.workspace, 16)) << "a folder named S00.bmp";
}

// A template copied from a file system that ignores case: "Templates/Loud/MASK00.BMP" and the
// like. Every page file is found, and the page replaces the staged layout image of its case.
TEST(PageFiles, TemplateFilesInAnotherLetterCaseAreFoundAndTheirPageReplaced) {
    TempDir dir;
    const std::filesystem::path folder = dir.path() / "Templates" / "Loud";
    std::filesystem::create_directories(folder);
    const Surface layout(240, 294, Rgb(10, 20, 30));
    const Surface mask(240, 294, Rgb(255, 255, 255));
    WriteBmp24(folder / "TEMPLATE00.BMP", layout);
    WriteBmp24(folder / "MASK00.BMP", mask);
    testing_support::WriteTextFile(folder / "TEXT00.TXT", "000,000,000");

    skin::SkinWorkspace workspace;
    workspace.m_strAppDir = dir.str();
    workspace.m_strTemplateDir = wizard::TemplateDirOf(dir.str(), "Loud");
    EXPECT_EQ(workspace.m_strTemplateDir, dir.str() + "Templates/Loud/");
    testing_support::ScriptedPrompter prompter;
    ASSERT_EQ(wizard::StageAndTell(workspace, "S", prompter), wizard::StepNext);
    EXPECT_TRUE(prompter.Messages().empty());

    EXPECT_EQ(wizard::LoadBitmapSurface(dir.str() + "templates/loud/template00.bmp"), layout);
    wizard::LoadBlendSources(workspace);
    EXPECT_EQ(workspace.m_dcTemplate, layout);
    EXPECT_EQ(workspace.m_dcMask, mask);

    workspace.m_dcMix = Surface(240, 294, Rgb(200, 100, 0));
    ASSERT_TRUE(wizard::WriteMixedPage(workspace, 24));
    // On a case-sensitive file system a page saved as S00.bmp would leave the staged layout
    // S00.BMP beside it; a single bitmap in the list shows that the write found and replaced the
    // existing name.
    EXPECT_EQ(testing_support::EntryNames(dir.path() / "temp123"),
              (std::vector<std::string>{"S00.BMP", "S00.TXT"}));
    const imaging::DecodeResult written = imaging::ReadBmpFile(dir.str() + "temp123/S00.BMP");
    ASSERT_TRUE(written.ok());
    EXPECT_EQ(written.image.pixels, workspace.m_dcMix);

    // The command line's composer takes the paths as the wizard spells them.
    skin::SkinWorkspace cli;
    cli.m_strAppDir = dir.str();
    // The result tests false while both surfaces come out loaded, so false is the good outcome
    // here.
    EXPECT_FALSE(wizard::ComposePage(cli, dir.str() + "templates/Loud/template00.bmp",
                                     dir.str() + "templates/Loud/mask00.bmp", {}));
    EXPECT_EQ(cli.m_dcTemplate, layout);
    EXPECT_EQ(cli.m_dcMask, mask);
}

struct AdvanceCase {
    const char* name;
    std::int16_t count;
    std::int16_t index;
    std::int16_t expectedCode;
};

TEST(AdvancePageIndex, GoesToThePicturePageUntilTheLastPageIsWritten) {
    const AdvanceCase cases[] = {
        {"first of three", 3, 0, wizard::StepNextPage},
        {"second of three", 3, 1, wizard::StepNextPage},
        {"last of three", 3, 2, wizard::StepNext},
        {"only page", 1, 0, wizard::StepNext},
        {"no pages: ends after one", 0, 0, wizard::StepNext},
        {"already past the count", 2, 5, wizard::StepNext},
        {"count beyond the recorded numbers", 30, skin::kMaxPages - 1, wizard::StepNext},
    };
    for (const AdvanceCase& row : cases) {
        skin::SkinWorkspace workspace;
        workspace.m_nPageCount = row.count;
        workspace.m_nPageIndex = row.index;
        EXPECT_EQ(wizard::AdvancePageIndex(workspace), row.expectedCode) << row.name;
        // The index moves on even when the pages are done: with count 3 and index 2 it becomes 3
        // and the code is StepNext. The limit is the smaller of the count and kMaxPages, so a
        // count of 30 cannot send the wizard to a page without a recorded number.
        EXPECT_EQ(workspace.m_nPageIndex, row.index + 1) << row.name;
    }
}

}  // namespace
