#include "library/RenameArchiveSkin.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "skin/ArchiveLock.h"
#include "skin/SkinTransaction.h"
#include "support/FaultyFolderFiles.h"
#include "support/FileFixture.h"
#include "support/TestSupport.h"

namespace {

using platform::FileResult;
using testing_support::EntryNames;
using testing_support::ReadTextFile;
using testing_support::TempDir;
using testing_support::WriteTextFile;
using Names = std::vector<std::string>;

struct Archive {
    TempDir dir;
    // Storing the first name as the content lets a test follow a file through a rename and prove
    // which one it was.
    explicit Archive(std::initializer_list<const char*> files) {
        std::filesystem::create_directory(dir.path() / "archive");
        for (const char* name : files)
            WriteTextFile(dir.path() / "archive" / name, name);  // each file holds its first name
    }
    Names Files() const { return EntryNames(dir.path() / "archive"); }
};

TEST(RenameArchiveSkinTest, EveryFileTakesTheNewNameAndKeepsItsBytes) {
    // SKY01.bmp belongs to the skin despite its case, while skyline00.bmp only shares the first
    // letters and must stay.
    Archive a({"sky00.bmp", "sky00.txt", "SKY01.bmp", "sky99.txt", "skyline00.bmp", "moon00.bmp"});
    EXPECT_EQ(library::RenameArchiveSkin(a.dir.str(), "sky", "Evening glow"), std::nullopt);
    EXPECT_EQ(a.Files(), (Names{"Evening glow00.bmp", "Evening glow00.txt", "Evening glow01.bmp",
                                "Evening glow99.txt", "moon00.bmp", "skyline00.bmp"}));
    // The content is still the old upper-case name, so the file was moved with its bytes intact
    // and not written anew.
    EXPECT_EQ(ReadTextFile(a.dir.path() / "archive" / "Evening glow01.bmp"), "SKY01.bmp");
}

TEST(RenameArchiveSkinTest, RefusalsChangeNothing) {
    struct Row {
        const char* name;
        const char* from;
        const char* to;
        const char* message;  // a part of it
    } rows[] = {
        {"empty new name", "sky", "", "You must enter a name"},
        {"wildcard", "sky", "s*", "cannot contain"},
        {"separator", "sky", "../sky", "cannot contain"},
        {"too long", "sky", nullptr, "too long"},
        {"new name taken", "sky", "moon", "\"moon\" already exists"},
        {"taken in another case", "sky", "MOON", "already exists"},
        {"own name in another case", "sky", "Sky", "already exists"},
        {"same name", "sky", "sky", "already exists"},
        {"no such skin", "sun", "star", "\"sun\" is not in the skin Archive"},
        {"wildcard reaches nothing", "*", "star", "is not in the skin Archive"},
    };
    for (const Row& row : rows) {
        // Built anew for each row, so a rename that wrongly went through could not affect the rows
        // after it. The skin moon is there to make a target name already taken.
        Archive a({"sky00.bmp", "sky01.bmp", "moon00.bmp", "MOON99.txt"});
        const Names before = a.Files();
        // A null target stands for a name of 300 characters, which is too long for a file name.
        const std::string to = row.to ? row.to : std::string(300, 'n');
        const auto message = library::RenameArchiveSkin(a.dir.str(), row.from, to);
        ASSERT_TRUE(message) << row.name;
        EXPECT_NE(message->find(row.message), std::string::npos) << row.name << ": " << *message;
        EXPECT_EQ(a.Files(), before) << row.name;
    }
}

// The steps of renaming sky00.bmp, sky01.bmp and sky02.bmp: each new name prepared and each old
// one marked (0 ... 5), the change mark (6), then for each file the new name put in place (7, 9,
// 11) and the old one set aside (8, 10, 12).
struct FaultyArchive {
    Archive a{"sky00.bmp", "sky01.bmp", "sky02.bmp"};
    std::unique_ptr<skin::FolderFiles> files =
        skin::DesktopFolderFiles((a.dir.path() / "archive").string() + "/");
    testing_support::FaultyFolderFiles faulty{*files};
};

// A step refused half-way (setting the second old file aside) puts the first one back.
TEST(RenameArchiveSkinTest, FailureHalfWayLeavesEveryOldName) {
    FaultyArchive f;
    const Names before = f.a.Files();
    f.faulty.failAt = {10};
    const auto message = library::RenameArchiveSkin(f.a.dir.str(), "sky", "sea", f.faulty);
    ASSERT_TRUE(message);
    EXPECT_NE(message->find("Every file keeps its old name"), std::string::npos) << *message;
    EXPECT_NE(message->find("sky01.bmp: the disk is full"), std::string::npos) << *message;
    EXPECT_EQ(f.a.Files(), before);
}

// When neither the way back nor the way on can be gone (from the second file on, nothing can be
// renamed any more), the message names the files caught between, and the next start finishes
// the renaming.
TEST(RenameArchiveSkinTest, FailedUndoNamesTheStrandedFile) {
    FaultyArchive f;
    f.faulty.killAt = 9;
    const auto message = library::RenameArchiveSkin(f.a.dir.str(), "sky", "sea", f.faulty);
    ASSERT_TRUE(message);
    EXPECT_NE(message->find("could not get their old names back"), std::string::npos) << *message;
    EXPECT_NE(message->find("sea00.bmp"), std::string::npos) << *message;
    EXPECT_TRUE(skin::RecoverFolder(*f.files).Settled());
    EXPECT_EQ(f.a.Files(), (Names{"sea00.bmp", "sea01.bmp", "sea02.bmp"}));
}

// While another change holds the archive, a renaming is refused with the build's words.
TEST(RenameArchiveSkinTest, AnotherChangeHoldingTheArchiveRefusesIt) {
    Archive a({"sky00.bmp"});
    std::string problem;
    const auto lock = skin::LockArchive(a.dir.str(), problem);
    ASSERT_TRUE(lock);
    // The lock is per opening, so this process's second taking is refused as another's would be.
    EXPECT_EQ(library::RenameArchiveSkin(a.dir.str(), "sky", "sea"),
              std::string(skin::kBuildRunningText));
    EXPECT_EQ(a.Files(), Names{"sky00.bmp"});
}

}  // namespace
