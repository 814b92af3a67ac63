/*
 * Pins down which file names belong to a skin and how those files are listed from a desktop folder
 * or a handheld. The first tests feed names straight to the matching rule; the later ones build
 * real folders or a scripted device link and check that the listings apply the same rule. Listings
 * also carry a kind and a size for each entry, and the page queries work on such a list, so a
 * folder or a link that merely has a fitting name can be told from a page.
 */
#include "skin/SkinFileList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/FileFixture.h"
#include "support/ScriptedDeviceLink.h"
#include "support/SystemFixtures.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using skin::SkinFileKind;
using testing_support::TempDir;
using testing_support::WriteTextFile;

// A file fits when it is the skin's name in any letter case, two more characters, a dot and an
// extension. The extension may be empty, as in "sky00.", but the dot may not be missing.
// "skyline00.bmp" fails for "sky" because after "li" comes "n" where the dot has to be.
TEST(IsSkinFileOfTest, NameTakenLiterally) {
    struct Row {
        const char* file;
        const char* skin;
        bool matches;
    } rows[] = {
        {"sky00.bmp", "sky", true},  {"SKY99.TXT", "sky", true},
        {"sky01.txt", "Sky", true},  {"skyline00.bmp", "sky", false},
        {"sky00bmp", "sky", false},  {"sky0.bmp", "sky", false},
        {"sky00.", "sky", true},     {"moon00.bmp", "sky", false},
        {"s*00.bmp", "s*", true},    {"sun00.bmp", "s*", false},
        {"sky00.bmp", "s?y", false}, {"s?y00.bmp", "s?y", true},
        {"00.bmp", "", true},        {"sky00.bmp", "", false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(skin::IsSkinFileOf(row.file, row.skin), row.matches)
            << row.file << " of " << row.skin;
}

// One skin's name may begin another's: the extension holds no '.', so each file has exactly one
// skin it can belong to.
TEST(IsSkinFileOfTest, ASkinWhoseNameBeginsAnothersKeepsItsFiles) {
    struct Row {
        const char* file;
        bool ofSky;
        bool ofSky20;  // of "Sky 2.0"
    } rows[] = {
        {"Sky 2.000.bmp", false, true},  // "Sky" + " 2" + "." + "000.bmp" would hold a '.'
        {"Sky 2.099.txt", false, true},  {"sky 2.001.BMP", false, true},
        {"Sky00.bmp", true, false},      {"Sky99.txt", true, false},
        {"Sky00.bmp.bak", false, false}, {"Sky0.bmp", false, false},
        {"Sky000.bmp", false, false},    {"Sky 2.0.bmp", false, false},
        {"Sky.0.bmp", true, false},      {"Sky00..bmp", false, false},
        {"Sky 2.000.", false, true},     {"Sky 2.000.b.p", false, false},
    };
    // Each file is put to both skins, so one claimed by both would show up. "Sky.0.bmp" splits
    // into "Sky", ".0" and ".bmp": the two characters after the name need not be digits.
    for (const Row& row : rows) {
        EXPECT_EQ(skin::IsSkinFileOf(row.file, "Sky"), row.ofSky) << row.file;
        EXPECT_EQ(skin::IsSkinFileOf(row.file, "Sky 2.0"), row.ofSky20) << row.file;
    }
}

TEST(IsSkinFileOfTest, WildcardsInTheNameOnlyMatchThemselves) {
    struct Row {
        const char* file;
        const char* skin;
        bool matches;
    } rows[] = {
        {"a*00.bmp", "a*", true},   {"ab00.bmp", "a*", false},       {"abc00.bmp", "a*", false},
        {"a?00.txt", "a?", true},   {"ax00.txt", "a?", false},       {"*00.bmp", "*", true},
        {"moon00.bmp", "*", false}, {"??00.bmp", "??", true},        {"ab00.bmp", "??", false},
        {"*.*00.bmp", "*.*", true}, {"sky.bmp00.bmp", "*.*", false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(skin::IsSkinFileOf(row.file, row.skin), row.matches)
            << row.file << " of " << row.skin;
}

// A name some skin's rule takes is no safe name for a file of our own beside the skins.
TEST(IsSkinFileOfTest, SomeSkinTakesEveryNameWithADotAfterItsSecondCharacter) {
    // The last dot decides: at least two characters must stand before it, and what precedes those
    // two is the skin's name, possibly empty. "Sky00.bmp.replaced" gives up "mp" and leaves
    // "Sky00.b", while in ".Sky00-bmp-old" the one dot comes first, so no skin can take it.
    struct Row {
        const char* file;
        const char* skin;  // the skin that takes it, or null
    } rows[] = {
        {"Sky00.bmp", "Sky"},
        {"Sky00.bmp.replaced", "Sky00.b"},
        {"Sky00.bmp~part", "Sky"},
        {"00.bmp", ""},
        {"ab.", ""},
        {".placing-1234abcd", nullptr},
        {".Sky00-bmp-old", nullptr},
        {".Sky00.bmp-old", ".Sky"},
        {"a.bmp", nullptr},
        {"README", nullptr},
        {"", nullptr},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(skin::BelongsToSomeSkin(row.file), row.skin != nullptr) << row.file;
        if (row.skin) {
            EXPECT_TRUE(skin::IsSkinFileOf(row.file, row.skin)) << row.file;
        }
    }
}

// Keeps the order and spelling of the list, so comparing the result checks both.
std::vector<std::string> Names(const std::vector<skin::SkinFile>& files) {
    std::vector<std::string> names;
    for (const skin::SkinFile& file : files)
        names.push_back(file.name);
    return names;
}

TEST(ListSkinFilesTest, ListsTheSkinsOwnFilesInSearchOrder) {
    TempDir dir;
    for (const char* name : {"Sky01.bmp", "sky00.bmp", "Sky99.txt", "Sky 2.000.bmp",
                             "Sky 2.000.txt", "Sky00.bmp.bak", "Sky0.bmp", "skyline00.bmp"})
        WriteTextFile(dir.path() / name, "abc");
    // The order ignores letter case. Sorted by bytes, "Sky01.bmp" would come before "sky00.bmp",
    // since a capital S is the smaller byte.
    EXPECT_EQ(Names(skin::ListSkinFiles(dir.str(), "sky")),
              (std::vector<std::string>{"sky00.bmp", "Sky01.bmp", "Sky99.txt"}));
    const auto other = skin::ListSkinFiles(dir.str(), "Sky 2.0");
    EXPECT_EQ(Names(other), (std::vector<std::string>{"Sky 2.000.bmp", "Sky 2.000.txt"}));
    ASSERT_EQ(other.size(), 2u);
    EXPECT_EQ(other[0].size, 3u);
    EXPECT_EQ(other[0].kind, SkinFileKind::Regular);
    // A folder that does not exist gives an empty list.
    EXPECT_TRUE(skin::ListSkinFiles(dir.str() + "missing/", "sky").empty());
}

TEST(ListSkinFilesTest, FolderFoundWithoutRegardToCase) {
    TempDir app;
    // The call below gets just the parent folder, so the lookup has to find "Archive" by itself.
    WriteTextFile(app.path() / "Archive" / "sky00.bmp");
    EXPECT_EQ(Names(skin::ArchiveSkinFiles(app.str(), "sky")),
              (std::vector<std::string>{"sky00.bmp"}));
}

// Nothing is opened while listing: a FIFO is named, not read, and a link out of the folder (or
// to nowhere) is told from one that stays inside.
TEST(ListSkinFilesTest, TellsWhatIsNoRegularFileWithoutOpeningIt) {
    TempDir dir, outside;
    const fs::path folder = dir.path() / "archive";
    WriteTextFile(folder / "sky00.bmp", "page");
    // A folder may carry a name that fits the rule; it is listed too and told apart by its kind.
    fs::create_directory(folder / "sky02.bmp");
    WriteTextFile(outside.path() / "secret.txt", "private");
    // The FIFO is made first because sky06.bmp links to it. "gone.bmp" is not created, which
    // leaves sky05.bmp pointing to nothing. The first entry the system refuses to make ends the
    // chain and skips the test.
    if (!testing_support::MakeFifo(folder / "sky01.bmp") ||
        !testing_support::MakeSymlink(outside.path() / "secret.txt", folder / "sky03.txt", false) ||
        !testing_support::MakeSymlink(folder / "sky00.bmp", folder / "sky04.bmp", false) ||
        !testing_support::MakeSymlink(folder / "gone.bmp", folder / "sky05.bmp", false) ||
        !testing_support::MakeSymlink(folder / "sky01.bmp", folder / "sky06.bmp", false))
        GTEST_SKIP() << "no FIFOs or links here";
    const std::string path = folder.string() + "/";
    const auto files = skin::ListSkinFiles(path, "sky");
    // The count has to be right before going on: the loop below indexes the seven kinds by the
    // length of the list.
    ASSERT_EQ(Names(files),
              (std::vector<std::string>{"sky00.bmp", "sky01.bmp", "sky02.bmp", "sky03.txt",
                                        "sky04.bmp", "sky05.bmp", "sky06.bmp"}));
    // A link that stays inside takes the kind of its target, so sky04.bmp is Regular and sky06.bmp
    // is Special like the FIFO. A link to outside and a link to nothing are both LinkOut.
    const SkinFileKind kinds[] = {
        SkinFileKind::Regular, SkinFileKind::Special, SkinFileKind::Folder, SkinFileKind::LinkOut,
        SkinFileKind::Regular, SkinFileKind::LinkOut, SkinFileKind::Special};
    for (std::size_t i = 0; i < files.size(); ++i)
        EXPECT_EQ(files[i].kind, kinds[i]) << files[i].name;
    EXPECT_EQ(files[4].size, 4u) << "a link inside the folder is the file it names";
    // The target outside holds 7 bytes, but its size is not reported.
    EXPECT_EQ(files[3].size, 0u);
    // The FIFO and the links that lead out stay in the result, so FilesOnly does not mean regular
    // files alone.
    EXPECT_EQ(Names(skin::FilesOnly(files)).size(), 6u) << "all but the folder";
    EXPECT_EQ(skin::SkinFileKindOf(path, "sky03.txt"), SkinFileKind::LinkOut);
    EXPECT_EQ(skin::SkinFileKindOf(path, "SKY00.BMP"), SkinFileKind::Regular);
    EXPECT_EQ(skin::SkinFileKindOf(path, "sky07.bmp"), SkinFileKind::LinkOut)
        << "nothing there: nothing to open";
}

TEST(ListSkinFilesTest, PageZeroAndPageNumbersCountFilesOnly) {
    TempDir dir;
    fs::create_directory(dir.path() / "sky00.bmp");
    WriteTextFile(dir.path() / "sky01.bmp");
    WriteTextFile(dir.path() / "sky01.txt");
    const auto files = skin::ListSkinFiles(dir.str(), "sky");
    EXPECT_FALSE(skin::HasPageZero("sky", files)) << "a folder is no page";
    // sky01.bmp and sky01.txt share a number, which is given once; the folder sky00.bmp adds no
    // "00".
    EXPECT_EQ(skin::SkinPageNumbers("sky", files), (std::vector<std::string>{"01"}));
    // On Windows the folder and the file are one name, so the folder goes first.
    fs::remove(dir.path() / "sky00.bmp");
    // Written in capitals to show that page zero is found whatever the letter case.
    WriteTextFile(dir.path() / "SKY00.BMP");
    EXPECT_TRUE(skin::HasPageZero("sky", skin::ListSkinFiles(dir.str(), "sky")));
}

// The handheld's search reads the name's wildcards and may return more than the skin's files; the
// same rule keeps only those.
TEST(DeviceSkinFilesTest, TheRuleSortsWhatTheHandheldsSearchReturns) {
    using testing_support::kNand;
    testing_support::ScriptedDeviceLink link;
    for (const char* name : {"Sky00.bmp", "sky99.txt", "Sky 2.000.bmp", "Sky00.bmp.bak", "Sky0.bmp",
                             "skyline00.bmp", "moon00.bmp"})
        link.AddFile(kNand + name, "abcd");
    // A folder with a fitting name is kept in the handheld's list as well, marked as a Folder.
    link.AddFolder(kNand + "sky01.bmp");
    const auto files = skin::DeviceSkinFiles(link, kNand, "Sky");
    std::vector<std::string> names = Names(files);
    // Sorted here so that the test does not depend on the order of the device list; by bytes,
    // "Sky00.bmp" comes before "sky01.bmp".
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Sky00.bmp", "sky01.bmp", "sky99.txt"}));
    for (const skin::SkinFile& file : files)
        EXPECT_EQ(file.kind,
                  file.name == "sky01.bmp" ? SkinFileKind::Folder : SkinFileKind::Regular)
            << file.name;
    // "Sky 2.000.bmp" fits this pattern too, with " 2" for the question marks and "000.bmp" for
    // the star, so the search alone cannot keep the two skins apart.
    EXPECT_EQ(link.CallsTo("WilFindFirstFile").at(0).path, kNand + "Sky??.*");

    // The earlier files are still on the link, and several begin with an s that "s*" would match
    // as a wildcard; just the file with a real star may come back.
    link.AddFile(kNand + "s*00.bmp");
    EXPECT_EQ(Names(skin::DeviceSkinFiles(link, kNand, "s*")),
              (std::vector<std::string>{"s*00.bmp"}));
    // A backslash separates folders in a handheld path, so a skin name holding one gives no files.
    EXPECT_TRUE(skin::DeviceSkinFiles(link, kNand, "a\\b").empty());
}

}  // namespace
