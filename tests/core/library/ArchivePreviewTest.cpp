/*
 * Exercises ShowArchivePreview on real files in a temporary folder, covering which page it shows
 * and what description it leaves. A test writes pictures and text with File, picks a skin name
 * with Select, and calls Show, which hands over the workspace, the list and the description. The
 * outcome is then read from the workspace's preview surface and the description string. Both start
 * with leftover values, so an untouched result can be told from an overwritten one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "library/ArchiveCatalogue.h"
#include "support/FileFixture.h"
#include "support/TestSupport.h"

namespace {

using testing_support::TempDir;
using testing_support::WriteBmp24;
using testing_support::WriteTextFile;

constexpr platform::Color kPage00 = platform::Rgb(10, 20, 30);
constexpr platform::Color kPage99 = platform::Rgb(200, 100, 50);
constexpr platform::Color kEarlier = platform::Rgb(1, 2, 3);

struct PreviewFixture {
    TempDir dir;
    skin::SkinWorkspace workspace;
    platform::SortedStringList list;
    std::string description = "earlier text";

    PreviewFixture() {
        workspace.m_strAppDir = dir.str();
        // No test picture has this size or colour, so finding it after Show proves that the old
        // picture was kept.
        workspace.m_hPreviewDC = platform::Surface(2, 2, kEarlier);
        std::filesystem::create_directory(dir.path() / "archive");
    }
    std::filesystem::path File(const std::string& name) const {
        return dir.path() / "archive" / name;
    }
    void Select(const std::string& skin) {
        list.ResetContent();
        // The list is sorted, so the index has to come from AddString rather than be assumed.
        list.SetCurSel(list.AddString(skin));
    }
    void Show() { library::ShowArchivePreview(workspace, list, description); }
};

TEST(ShowArchivePreviewTest, PageNinetyNineShownWhenThere) {
    PreviewFixture f;
    // The two pages differ in size as well as colour, so the comparison shows which file was
    // loaded.
    WriteBmp24(f.File("sky00.bmp"), platform::Surface(3, 2, kPage00));
    WriteBmp24(f.File("sky99.bmp"), platform::Surface(4, 5, kPage99));
    WriteTextFile(f.File("sky99.txt"), "Clouds over the bay*");
    f.Select("sky");
    f.Show();
    EXPECT_EQ(f.workspace.m_hPreviewDC, platform::Surface(4, 5, kPage99));
    EXPECT_EQ(f.description, "Clouds over the bay");
}

TEST(ShowArchivePreviewTest, PageZeroWithoutPageNinetyNine) {
    PreviewFixture f;
    WriteBmp24(f.File("sky00.bmp"), platform::Surface(3, 2, kPage00));
    // Only the last star ends the description: "a*b*c" gives "a*b", with the first star kept as
    // text.
    WriteTextFile(f.File("sky99.txt"), "a*b*c");
    f.Select("sky");
    f.Show();
    EXPECT_EQ(f.workspace.m_hPreviewDC, platform::Surface(3, 2, kPage00));
    EXPECT_EQ(f.description, "a*b");
}

TEST(ShowArchivePreviewTest, UnloadablePictureKeepsThePreviousOne) {
    PreviewFixture f;
    WriteBmp24(f.File("sky00.bmp"), platform::Surface(3, 2, kPage00));
    WriteTextFile(f.File("sky99.bmp"), "not a bitmap");  // exists, so page 00 is not tried
    WriteTextFile(f.File("sky99.txt"), "Storm*");
    f.Select("sky");
    f.Show();
    EXPECT_EQ(f.workspace.m_hPreviewDC, platform::Surface(2, 2, kEarlier));
    EXPECT_EQ(f.description, "Storm");
}

TEST(ShowArchivePreviewTest, NoDescriptionEmptiesIt) {
    PreviewFixture f;
    WriteBmp24(f.File("sky00.bmp"), platform::Surface(3, 2, kPage00));
    // There is no sky99.txt here, so "earlier text" must be cleared rather than left beside the
    // new picture.
    f.Select("sky");
    f.Show();
    EXPECT_EQ(f.description, "");
}

TEST(ShowArchivePreviewTest, NoSelectionLooksUpTheEmptyName) {
    PreviewFixture f;
    WriteBmp24(f.File("sky00.bmp"), platform::Surface(3, 2, kPage00));
    // Added without SetCurSel, so nothing is selected and the existing sky00.bmp must not be
    // shown.
    f.list.AddString("sky");
    f.Show();
    EXPECT_EQ(f.workspace.m_hPreviewDC, platform::Surface(2, 2, kEarlier));
    EXPECT_EQ(f.description, "");
}

}  // namespace
