/*
 * Each test builds a small tree in its own temporary folder, calls one or more of the platform
 * file functions on it, and compares both the returned result and what is then on the disk. The
 * second half matters as much as the first: a refused copy or move must leave both files as they
 * were. Fixtures are written with their real spelling through the path object, while the calls
 * often use dir.str() plus a differently cased name, so resolving the case is tested along with
 * the operation itself.
 */
#include "platform/FileOps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/System.h"
#include "support/FileFixture.h"
#include "support/SystemFixtures.h"
#include "support/TestSupport.h"

namespace {

using platform::FileResult;
using testing_support::EntryNames;
using testing_support::ReadTextFile;
using testing_support::TempDir;
using testing_support::WriteTextFile;

// The one-pass listing: every entry once, "." and ".." never, a folder and a link to one marked
// as folders, a link to a file or to nothing not; a folder that is not there cannot be read.
TEST(FileOpsTest, ReadingAFolderGivesEachEntryAndWhetherItIsAFolder) {
    TempDir dir;
    WriteTextFile(dir.path() / "a.bmp");
    WriteTextFile(dir.path() / ".hidden~n");
    std::filesystem::create_directory(dir.path() / "sub");
    // A trailing slash marks a folder, the same mark the callback below adds, so one list of
    // strings checks both names and kinds.
    std::vector<std::string> expected = {".hidden~n", "a.bmp", "sub/"};
    // Where the first link cannot be made the chain stops there, and the three plain entries are
    // still checked.
    if (testing_support::MakeSymlink(dir.path() / "sub", dir.path() / "toSub", true) &&
        testing_support::MakeSymlink(dir.path() / "a.bmp", dir.path() / "toFile", false) &&
        testing_support::MakeSymlink(dir.path() / "none", dir.path() / "gone", false))
        expected.insert(expected.end(), {"gone", "toFile", "toSub/"});
    // Both lists are sorted before they are compared, so the test does not depend on the order in
    // which the folder is read.
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> read;
    EXPECT_TRUE(platform::ReadFolderNames(dir.path(), [&read](std::string_view name, bool folder) {
        // The name is copied into a string because a view need not outlast the callback.
        read.push_back(std::string(name) + (folder ? "/" : ""));
    }));
    std::sort(read.begin(), read.end());
    EXPECT_EQ(read, expected);
    EXPECT_FALSE(platform::ReadFolderNames(dir.path() / "missing", [](std::string_view, bool) {}));
}

TEST(FileOpsTest, CopyReplacesAndReachesCaseVariant) {
    TempDir dir;
    WriteTextFile(dir.path() / "src.txt", "new");
    WriteTextFile(dir.path() / "temp123" / "SKY00.txt", "old");
    // Both paths are misspelt in case: SRC.TXT has to find src.txt, and Temp123/sky00.txt has to
    // land on temp123/SKY00.txt.
    EXPECT_EQ(platform::CopyFileReplacing(dir.str() + "SRC.TXT", dir.str() + "Temp123/sky00.txt"),
              FileResult::Ok);
    EXPECT_EQ(ReadTextFile(dir.path() / "temp123" / "SKY00.txt"), "new");
    // A single entry under the old spelling shows that the existing file was replaced, with no
    // second file beside it that differs only in case.
    EXPECT_EQ(EntryNames(dir.path() / "temp123"), std::vector<std::string>{"SKY00.txt"});
}

TEST(FileOpsTest, CopyRefusesFoldersAndMissingSources) {
    TempDir dir;
    // The folder has a name like a text file's, so the refusal must come from what is on the disk
    // and not from the extension.
    std::filesystem::create_directory(dir.path() / "text05.txt");
    EXPECT_EQ(platform::CopyFileReplacing(dir.str() + "text05.txt", dir.str() + "x.txt"),
              FileResult::IsFolder);
    EXPECT_EQ(platform::CopyFileReplacing(dir.str() + "none.txt", dir.str() + "x.txt"),
              FileResult::NotFound);
    // The source has to exist here, or the answer would be NotFound as above and the missing
    // target folder would not be what is tested.
    WriteTextFile(dir.path() / "a.txt");
    EXPECT_EQ(platform::CopyFileReplacing(dir.str() + "a.txt", dir.str() + "nofolder/x.txt"),
              FileResult::NoFolder);
}

TEST(FileOpsTest, MoveNeverReplaces) {
    TempDir dir;
    WriteTextFile(dir.path() / "temp123" / "sky00.bmp", "staged");
    WriteTextFile(dir.path() / "archive" / "SKY00.BMP", "archived");
    // The target differs from the archived file in the case of both folder and name. A check for
    // the exact spelling alone would miss SKY00.BMP and let the move go ahead.
    EXPECT_EQ(platform::MoveFileNoReplace(dir.str() + "temp123/sky00.bmp",
                                          dir.str() + "Archive/sky00.bmp"),
              FileResult::AlreadyExists);
    EXPECT_EQ(ReadTextFile(dir.path() / "archive" / "SKY00.BMP"), "archived");
    EXPECT_EQ(ReadTextFile(dir.path() / "temp123" / "sky00.bmp"), "staged");
}

// An archive on another disk (a mount point, or a link to one): the move copies, makes the copy
// durable under a temporary name, renames it and only then deletes the staged file.
TEST(FileOpsTest, MoveWorksAcrossFileSystemsAndStillNeverReplaces) {
    const auto base = testing_support::OtherFileSystemBase();
    if (!base)
        GTEST_SKIP() << "no second file system to move to";
    // Only the archive is placed under the other base, so each move has to cross from one file
    // system to the other.
    TempDir staging, archive(*base);
    WriteTextFile(staging.path() / "sky00.bmp", "new page");
    WriteTextFile(staging.path() / "sky01.bmp", "second");
    WriteTextFile(archive.path() / "sky01.bmp", "kept");
    EXPECT_EQ(platform::MoveFileNoReplace(staging.str() + "sky00.bmp", archive.str() + "sky00.bmp"),
              FileResult::Ok);
    EXPECT_EQ(ReadTextFile(archive.path() / "sky00.bmp"), "new page");
    EXPECT_FALSE(std::filesystem::exists(staging.path() / "sky00.bmp"));
    // A move that copies needs its own guard against an existing target, so the refusal is checked
    // again on this route.
    EXPECT_EQ(platform::MoveFileNoReplace(staging.str() + "sky01.bmp", archive.str() + "sky01.bmp"),
              FileResult::AlreadyExists);
    EXPECT_EQ(ReadTextFile(archive.path() / "sky01.bmp"), "kept");
    EXPECT_EQ(ReadTextFile(staging.path() / "sky01.bmp"), "second");
    // Exactly two names means that neither the finished move nor the refused one left a temporary
    // copy behind.
    EXPECT_EQ(EntryNames(archive.path()), (std::vector<std::string>{"sky00.bmp", "sky01.bmp"}));
}

TEST(FileOpsTest, MoveIntoCaseVariantFolder) {
    TempDir dir;
    WriteTextFile(dir.path() / "temp123" / "sky00.bmp", "staged");
    std::filesystem::create_directory(dir.path() / "archive");
    // Only the folder's case differs, and the file must arrive in the existing archive folder
    // under the name it was given.
    EXPECT_EQ(platform::MoveFileNoReplace(dir.str() + "temp123/sky00.bmp",
                                          dir.str() + "Archive/sky00.bmp"),
              FileResult::Ok);
    EXPECT_EQ(ReadTextFile(dir.path() / "archive" / "sky00.bmp"), "staged");
    EXPECT_TRUE(EntryNames(dir.path() / "temp123").empty());
    // The archive folder exists, so NotFound can only be about the source; the last case below
    // turns this round, with a good source and no target folder.
    EXPECT_EQ(platform::MoveFileNoReplace(dir.str() + "temp123/gone.bmp", dir.str() + "archive/g"),
              FileResult::NotFound);
    WriteTextFile(dir.path() / "temp123" / "b.bmp");
    EXPECT_EQ(platform::MoveFileNoReplace(dir.str() + "temp123/b.bmp", dir.str() + "nope/b.bmp"),
              FileResult::NoFolder);
}

// The steps share one folder and depend on their order: it is created, filled, refused removal
// while a.txt is in it, emptied, and then removed. Most calls spell it differently to show that
// each finds the same folder.
TEST(FileOpsTest, DeleteCreateAndRemoveFolder) {
    TempDir dir;
    EXPECT_EQ(platform::CreateFolder(dir.str() + "temp123"), FileResult::Ok);
    EXPECT_EQ(platform::CreateFolder(dir.str() + "TEMP123"), FileResult::AlreadyExists);
    EXPECT_TRUE(platform::IsFolder(dir.str() + "Temp123"));
    WriteTextFile(dir.path() / "temp123" / "a.txt");
    EXPECT_EQ(platform::RemoveEmptyFolder(dir.str() + "temp123"), FileResult::NotEmpty);
    // Deleting a file must refuse a folder, or the steps after this one would have nothing to work
    // on.
    EXPECT_EQ(platform::DeleteSingleFile(dir.str() + "temp123"), FileResult::IsFolder);
    EXPECT_EQ(platform::DeleteSingleFile(dir.str() + "Temp123/A.TXT"), FileResult::Ok);
    EXPECT_EQ(platform::DeleteSingleFile(dir.str() + "temp123/a.txt"), FileResult::NotFound);
    EXPECT_EQ(platform::RemoveEmptyFolder(dir.str() + "TEMP123"), FileResult::Ok);
    EXPECT_FALSE(platform::PathExists(dir.str() + "temp123"));
}

TEST(FileOpsTest, ReadFileStartReadsAtMostTheAskedBytes) {
    TempDir dir;
    WriteTextFile(dir.path() / "d.txt", "0123456789");
    // The file holds ten bytes: asking for 4 gives the first four, and asking for 100 gives the
    // ten there are, without padding or an error.
    EXPECT_EQ(platform::ReadFileStart(dir.str() + "D.TXT", 4),
              (std::vector<std::uint8_t>{'0', '1', '2', '3'}));
    EXPECT_EQ(platform::ReadFileStart(dir.str() + "d.txt", 100)->size(), 10u);
    // A missing file and a folder both give no value, which a caller can tell apart from an empty
    // list of bytes.
    EXPECT_FALSE(platform::ReadFileStart(dir.str() + "none.txt", 4));
    EXPECT_FALSE(platform::ReadFileStart(dir.str(), 4));
}

TEST(FileOpsTest, ReadFileStartDoesNotHangOnAFifo) {
    TempDir dir;
    if (!testing_support::MakeFifo(dir.path() / "pipe.txt"))
        GTEST_SKIP() << "no FIFOs on this system";
    // Opening a FIFO for reading normally waits for a writer, and none comes here. The call has to
    // return without a value; a plain blocking open would hang the whole test run.
    EXPECT_FALSE(platform::ReadFileStart(dir.str() + "pipe.txt", 4));
}

TEST(FileOpsTest, OverwriteFileStartKeepsTheRest) {
    TempDir dir;
    WriteTextFile(dir.path() / "a.txt", "abcdefghijklmnop");
    WriteTextFile(dir.path() / "short.txt", "ab");
    // Two bytes written over sixteen change only the first two, and the length stays sixteen; the
    // file must not be truncated on opening.
    EXPECT_EQ(platform::OverwriteFileStart(dir.str() + "a.txt", {'X', 'Y'}), FileResult::Ok);
    EXPECT_EQ(ReadTextFile(dir.path() / "a.txt"), "XYcdefghijklmnop");
    // When the new bytes outrun the file it grows: four bytes over "ab" leave "1234".
    EXPECT_EQ(platform::OverwriteFileStart(dir.str() + "short.txt", {'1', '2', '3', '4'}),
              FileResult::Ok);
    EXPECT_EQ(ReadTextFile(dir.path() / "short.txt"), "1234");
    // Overwriting must not create the file, so the path is checked again after the refusal.
    EXPECT_EQ(platform::OverwriteFileStart(dir.str() + "none.txt", {'1'}), FileResult::NotFound);
    EXPECT_FALSE(platform::PathExists(dir.str() + "none.txt"));
}

TEST(FileOpsTest, OverwriteFileStartRefusedWhileAnotherHoldsIt) {
    TempDir dir;
    WriteTextFile(dir.path() / "a.txt", "abc");
    {
        // The hold lives only inside this block, so it is released before the content is read back
        // below.
        const testing_support::FileHold hold(dir.path() / "a.txt");
        // Without a real hold the overwrite could succeed and the test would prove nothing, so it
        // stops here.
        ASSERT_TRUE(hold.Held());
        EXPECT_EQ(platform::OverwriteFileStart(dir.str() + "a.txt", {'X'}), FileResult::Failed);
    }
    EXPECT_EQ(ReadTextFile(dir.path() / "a.txt"), "abc");
}

}  // namespace
