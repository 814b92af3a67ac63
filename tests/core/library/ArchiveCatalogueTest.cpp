/*
 * Exercises listing, previewing, describing and deleting the skins kept as files in a folder named
 * archive under an application directory, on real files in a temporary directory. A skin is a name
 * followed by a two-digit page and an extension: its page 00 bitmap gets it listed, while page 99
 * supplies the preferred picture and the description. The Archive fixture builds the folder and
 * holds the workspace and list that the library functions work on. Deletion goes by the list's
 * selection, so those tests list first, then select, then delete, with the prompter's answers
 * scripted beforehand. The preview tests run from a table.
 */
#include "library/ArchiveCatalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/FileFixture.h"
#include "support/ScriptedPrompter.h"
#include "support/SystemFixtures.h"
#include "support/TestSupport.h"

namespace {

using platform::MessageResult;
using testing_support::EntryNames;
using testing_support::ScriptedPrompter;
using testing_support::TempDir;
using testing_support::WriteBmp24;
using testing_support::WriteTextFile;

// One application directory with its archive folder, and the workspace and list passed to the
// library. Each test or table row builds its own, because deletion and listing change it.
struct Archive {
    TempDir dir;
    skin::SkinWorkspace workspace;
    platform::SortedStringList list;

    // The folder is made even when `files` is empty, so Archive({}) stands for an empty archive
    // and not a missing one. `folder` changes only the spelling on disk; Files() reads "archive"
    // regardless, so on a case-sensitive file system it suits only the default.
    explicit Archive(std::initializer_list<const char*> files, const char* folder = "archive") {
        workspace.m_strAppDir = dir.str();
        std::filesystem::create_directory(dir.path() / folder);
        for (const char* name : files)
            WriteTextFile(dir.path() / folder / name);
    }
    // The tests compare this with lists in byte order, capitals first: "S?Y00.bmp" comes before
    // "s*00.bmp", and that before "sky00.bmp".
    std::vector<std::string> Files() const { return EntryNames(dir.path() / "archive"); }
};

TEST(ListArchiveSkinsTest, OneEntryPerPageZeroInSortedOrder) {
    // Only a page 00 bitmap makes an entry: Sky01.bmp and sun01.bmp are other pages, and
    // moon00.txt adds no second moon. 00.bmp has nothing before its page number, so it gives the
    // empty name, which sorts first.
    Archive archive({"sky00.bmp", "Sky01.bmp", "moon00.bmp", "moon00.txt", "00.bmp", "sun01.bmp"});
    // A folder whose name fits the pattern must not be taken for a skin.
    std::filesystem::create_directory(archive.dir.path() / "archive" / "dir00.bmp");
    // An old entry and a selection are set up so that the test sees both cleared: the list is
    // refilled, not added to, and nothing is selected afterwards.
    archive.list.AddString("stale");
    archive.list.SetCurSel(0);

    library::ListArchiveSkins(archive.workspace, archive.list);

    EXPECT_EQ(archive.list.Entries(), (std::vector<std::string>{"", "moon", "sky"}));
    EXPECT_EQ(archive.list.GetCurSel(), -1);
}

TEST(ListArchiveSkinsTest, ReachesTheArchiveWhateverItsCase) {
    // On a case-sensitive file system this folder is found only if the lookup ignores case.
    Archive archive({"sky00.bmp"}, "ARCHIVE");
    library::ListArchiveSkins(archive.workspace, archive.list);
    EXPECT_EQ(archive.list.Entries(), std::vector<std::string>{"sky"});
}

TEST(ListArchiveSkinsTest, MissingArchiveGivesEmptyList) {
    // The Archive fixture is not used here because it would create the folder.
    TempDir dir;
    skin::SkinWorkspace workspace;
    workspace.m_strAppDir = dir.str();
    platform::SortedStringList list;
    list.AddString("old");
    library::ListArchiveSkins(workspace, list);
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(ArchivePreviewPathTest, PrefersPageNinetyNineByExistence) {
    // sky has both pages and gets 99, moon has only 00 and falls back to it, and SUN99.BMP is
    // found for "sun" but returned as it is spelled on disk.
    Archive archive({"sky00.bmp", "sky99.bmp", "moon00.bmp", "SUN99.BMP"});
    const std::string folder = archive.dir.str() + "archive/";
    EXPECT_EQ(library::ArchivePreviewPath(archive.dir.str(), "sky"), folder + "sky99.bmp");
    EXPECT_EQ(library::ArchivePreviewPath(archive.dir.str(), "moon"), folder + "moon00.bmp");
    EXPECT_EQ(library::ArchivePreviewPath(archive.dir.str(), "sun"), folder + "SUN99.BMP");
}

// The rule itself is tested with DescriptionText; here, that the skin's 99 text file is read and
// shown by it, including past the bytes the rule looks at.
TEST(ReadArchiveDescriptionTest, ShowsTheSkinsPageNinetyNineTextByTheDescriptionRule) {
    Archive archive({});
    WriteTextFile(archive.dir.path() / "archive" / "sky99.txt", "Clouds over the bay*\r\nmore");
    // The star comes after 300 characters, beyond the 260 that are kept, so the text is cut by
    // length and not at the star.
    WriteTextFile(archive.dir.path() / "archive" / "moon99.txt", std::string(300, 'z') + "*");
    WriteTextFile(archive.dir.path() / "archive" / "sun00.txt", "not a description*");
    EXPECT_EQ(library::ReadArchiveDescription(archive.dir.str(), "sky"), "Clouds over the bay");
    EXPECT_EQ(library::ReadArchiveDescription(archive.dir.str(), "moon"), std::string(260, 'z'));
    EXPECT_EQ(library::ReadArchiveDescription(archive.dir.str(), "sun"), "");
}

// Wildcard characters in a skin's name match only themselves, while letters match in either case:
// "s?y" removes S?Y00.bmp and leaves sky00.bmp. "sky" takes its pages but not skyline00.bmp, since
// just two page characters may follow the name. "*" matches none of the ten files, so all of them
// stay.
TEST(DeleteArchiveSkinFilesTest, TakesTheNameLiterally) {
    struct Row {
        const char* skin;
        std::vector<std::string> left;
    } rows[] = {
        {"sky", {"S?Y00.bmp", "s*00.bmp", "skyline00.bmp", "skyline99.txt", "sun00.bmp"}},
        {"s*",
         {"S?Y00.bmp", "sky00.bmp", "sky00.txt", "sky01.bmp", "sky99.bmp", "sky99.txt",
          "skyline00.bmp", "skyline99.txt", "sun00.bmp"}},
        {"s?y",
         {"s*00.bmp", "sky00.bmp", "sky00.txt", "sky01.bmp", "sky99.bmp", "sky99.txt",
          "skyline00.bmp", "skyline99.txt", "sun00.bmp"}},
        {"*",
         {"S?Y00.bmp", "s*00.bmp", "sky00.bmp", "sky00.txt", "sky01.bmp", "sky99.bmp", "sky99.txt",
          "skyline00.bmp", "skyline99.txt", "sun00.bmp"}},
    };
    // Some file systems refuse these characters, and the fixture could not create its files there.
    if (!testing_support::NameAllowed("s*00.bmp") || !testing_support::NameAllowed("S?Y00.bmp"))
        GTEST_SKIP() << "no '*' or '?' in file names here";
    for (const Row& row : rows) {
        Archive archive({"sky00.bmp", "sky00.txt", "sky01.bmp", "sky99.bmp", "sky99.txt",
                         "skyline00.bmp", "skyline99.txt", "s*00.bmp", "S?Y00.bmp", "sun00.bmp"});
        // The result is empty when the deletion went through, and also when no file matched, as in
        // the "*" row.
        EXPECT_EQ(library::DeleteArchiveSkinFiles(archive.dir.str(), row.skin), std::nullopt);
        EXPECT_EQ(archive.Files(), row.left) << row.skin;
    }
}

// Tests compare the whole message, so a change to the wording, caption, buttons or icon in the
// library has to be made here too.
const platform::Message kDeleteQuestion{
    "The delete skin will no longer be available for download.\n\nDo you wish to continue?",
    "Delete Skin", platform::MessageButtons::YesNo, platform::MessageIcon::None};

TEST(OnDeleteSkinTest, AsksFirstAndStopsOnNo) {
    Archive archive({"sky00.bmp"});
    library::ListArchiveSkins(archive.workspace, archive.list);
    archive.list.SetCurSel(0);
    ScriptedPrompter prompter{MessageResult::No};
    EXPECT_FALSE(library::OnDeleteSkin(archive.workspace, archive.list, prompter));
    EXPECT_EQ(prompter.Messages(), std::vector<platform::Message>{kDeleteQuestion});
    EXPECT_EQ(archive.Files(), std::vector<std::string>{"sky00.bmp"});
    EXPECT_EQ(archive.list.GetCount(), 1);
}

// The question is asked even without a selection; the Yes then has nothing to act on, and the call
// returns false.
TEST(OnDeleteSkinTest, NothingSelectedChangesNothing) {
    Archive archive({"sky00.bmp"});
    library::ListArchiveSkins(archive.workspace, archive.list);
    ScriptedPrompter prompter{MessageResult::Yes};
    EXPECT_FALSE(library::OnDeleteSkin(archive.workspace, archive.list, prompter));
    EXPECT_EQ(prompter.Messages().size(), 1u);
    EXPECT_EQ(archive.Files(), std::vector<std::string>{"sky00.bmp"});
    EXPECT_EQ(archive.list.GetCount(), 1);
}

// The selection moves to the entry before the deleted one, but not below 0: index 3 of five
// becomes 2, and 0 stays 0. When the list runs empty it is -1. The skins of each row are in sorted
// order, so `selected` is the same index in the list.
TEST(OnDeleteSkinTest, SelectionAfterDeletion) {
    struct Row {
        const char* name;
        std::vector<std::string> skins;
        int selected;
        int selectedAfter;
    } rows[] = {
        {"first", {"a", "b", "c", "d", "e"}, 0, 0},
        {"fourth", {"a", "b", "c", "d", "e"}, 3, 2},
        {"last", {"a", "b", "c"}, 2, 1},
        {"only", {"a"}, 0, -1},
    };
    for (const Row& row : rows) {
        Archive archive({});
        for (const std::string& skin : row.skins) {
            WriteTextFile(archive.dir.path() / "archive" / (skin + "00.bmp"));
            WriteTextFile(archive.dir.path() / "archive" / (skin + "99.txt"));
        }
        library::ListArchiveSkins(archive.workspace, archive.list);
        archive.list.SetCurSel(row.selected);
        // Read before the deletion, since afterwards the index belongs to another entry or to
        // none.
        const std::string deleted = archive.list.GetText(row.selected);
        ScriptedPrompter prompter{MessageResult::Yes};

        EXPECT_TRUE(library::OnDeleteSkin(archive.workspace, archive.list, prompter)) << row.name;

        EXPECT_EQ(archive.list.GetCurSel(), row.selectedAfter) << row.name;
        EXPECT_EQ(archive.list.GetCount(), static_cast<int>(row.skins.size()) - 1) << row.name;
        for (const std::string& file : archive.Files())
            EXPECT_NE(file.substr(0, deleted.size()), deleted) << row.name << ": " << file;
        // Each skin has two files, so deleting one of five must leave 2 * 4 = 8; this also catches
        // files lost from the other skins.
        EXPECT_EQ(archive.Files().size(), 2 * (row.skins.size() - 1)) << row.name;
    }
}

// The entry goes only with the skin: a file that will not go keeps it listed, and the user is told.
TEST(OnDeleteSkinTest, ASkinThatWillNotGoStaysListedAndIsTold) {
    Archive archive({"moon00.bmp", "sky00.bmp", "sky01.bmp"});
    library::ListArchiveSkins(archive.workspace, archive.list);
    // The list is sorted as moon, sky, so index 1 is sky.
    archive.list.SetCurSel(1);
    // Made after the files are written and listed, and declared after `archive`, so that it is
    // destroyed before the temporary directory is.
    const testing_support::UnchangeableFolder locked(archive.dir.path() / "archive");
    if (!locked.Active())
        GTEST_SKIP() << "cannot make a folder unchangeable here";
    ScriptedPrompter prompter{MessageResult::Yes};
    EXPECT_FALSE(library::OnDeleteSkin(archive.workspace, archive.list, prompter));
    EXPECT_EQ(archive.list.GetCount(), 2);
    EXPECT_EQ(archive.list.GetCurSel(), 1);
    // An assertion that ends the test, because the next lines index the second message.
    ASSERT_EQ(prompter.Messages().size(), 2u);
    const std::string& told = prompter.Messages()[1].text;
    EXPECT_NE(told.find("\"sky\" could not be deleted"), std::string::npos) << told;
    EXPECT_EQ(prompter.Messages()[1].icon, platform::MessageIcon::Exclamation);
}

TEST(OnDeleteSkinTest, EntryGoesEvenWhenNoFileWasThere) {
    Archive archive({"sky00.bmp"});
    library::ListArchiveSkins(archive.workspace, archive.list);
    // The file vanishes after the listing. A deletion that finds nothing to delete still succeeds,
    // so a stale entry can be cleared from the list.
    std::filesystem::remove(archive.dir.path() / "archive" / "sky00.bmp");
    archive.list.SetCurSel(0);
    ScriptedPrompter prompter{MessageResult::Yes};
    EXPECT_TRUE(library::OnDeleteSkin(archive.workspace, archive.list, prompter));
    EXPECT_EQ(archive.list.GetCount(), 0);
}

// ShowArchivePreview: which page is shown and which description, for the files the archive holds.
constexpr platform::Color kPage00 = platform::Rgb(10, 20, 30);
// The three colours differ, as do the sizes used with them, so a comparison tells page 00, page 99
// and the earlier picture apart.
constexpr platform::Color kPage99 = platform::Rgb(200, 100, 50);
constexpr platform::Color kEarlier = platform::Rgb(1, 2, 3);

// A bitmap when `bitmap` is set, else a text file of `text`.
struct ArchiveFile {
    const char* name;
    std::optional<platform::Surface> bitmap;
    const char* text = "";
};

struct PreviewCase {
    // Becomes part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char* name;
    std::vector<ArchiveFile> files;
    bool selected;                             // "sky" selected, or only listed
    std::optional<platform::Surface> preview;  // unset: not looked at
    std::string description;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PreviewCase; without it a failure would print the raw bytes of the row.
void PrintTo(const PreviewCase& row, std::ostream* os) {
    *os << row.name;
}

// The table below copies kSky00 and kShownEarlier. Namespace-scope objects are initialised in
// order of definition, so both must stay above it.
const ArchiveFile kSky00{"sky00.bmp", platform::Surface(3, 2, kPage00)};
const platform::Surface kShownEarlier(2, 2, kEarlier);

// The description runs up to the last star, so "a*b*c" gives "a*b". A missing or unloadable
// picture leaves the earlier one in place, whereas a missing description empties the text.
const PreviewCase kPreviewCases[] = {
    {"PageNinetyNineShownWhenThere",
     {kSky00,
      {"sky99.bmp", platform::Surface(4, 5, kPage99)},
      {"sky99.txt", {}, "Clouds over the bay*"}},
     true,
     platform::Surface(4, 5, kPage99),
     "Clouds over the bay"},
    {"PageZeroWithoutPageNinetyNine",
     {kSky00, {"sky99.txt", {}, "a*b*c"}},
     true,
     platform::Surface(3, 2, kPage00),
     "a*b"},
    // sky99.bmp exists, so page 00 is not tried.
    {"UnloadablePictureKeepsThePreviousOne",
     {kSky00, {"sky99.bmp", {}, "not a bitmap"}, {"sky99.txt", {}, "Storm*"}},
     true,
     kShownEarlier,
     "Storm"},
    {"NoDescriptionEmptiesIt", {kSky00}, true, std::nullopt, ""},
    {"NoSelectionLooksUpTheEmptyName", {kSky00}, false, kShownEarlier, ""},
};

class ShowArchivePreviewTest : public testing::TestWithParam<PreviewCase> {};

TEST_P(ShowArchivePreviewTest, ShowsThePageAndDescriptionOfTheSelection) {
    const PreviewCase& row = GetParam();
    Archive archive({});
    archive.workspace.m_hPreviewDC = kShownEarlier;
    for (const ArchiveFile& file : row.files) {
        const std::filesystem::path path = archive.dir.path() / "archive" / file.name;
        if (file.bitmap)
            WriteBmp24(path, *file.bitmap);
        else
            WriteTextFile(path, file.text);
    }
    // The list is filled by hand, so the entry exists whichever files the row has.
    const int index = archive.list.AddString("sky");
    if (row.selected)
        archive.list.SetCurSel(index);
    // Not empty, so that rows expecting "" prove the text was cleared and not just left alone.
    std::string description = "earlier text";
    library::ShowArchivePreview(archive.workspace, archive.list, description);
    if (row.preview) {
        EXPECT_EQ(archive.workspace.m_hPreviewDC, *row.preview);
    }
    EXPECT_EQ(description, row.description);
}

INSTANTIATE_TEST_SUITE_P(Archive, ShowArchivePreviewTest, testing::ValuesIn(kPreviewCases),
                         [](const testing::TestParamInfo<PreviewCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
