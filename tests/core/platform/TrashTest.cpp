// The desktop's trash, as the freedesktop.org layout keeps it, in a data folder of the test's own.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "library/ArchiveCatalogue.h"
#include "platform/System.h"
#include "support/FileFixture.h"
#include "support/TestSupport.h"
#include "support/TrashHome.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;
using testing_support::EntryNames;
using testing_support::ReadTextFile;
using testing_support::WriteTextFile;

// GoogleTest builds a new fixture for each test, so every test has its own data folder, whose
// Trash receives the files, and its own folder to delete from.
class TrashTest : public ::testing::Test {
  protected:
    fs::path Trash() const { return m_data.path() / "Trash"; }

    testing_support::TrashHome m_data;
    testing_support::TempDir m_folder;
};

TEST_F(TrashTest, FilesGoWithAnInfoFileEachThatNamesWhereTheyWere) {
    const fs::path page = m_folder.path() / "my sky00.bmp";
    WriteTextFile(page, "page");
    // The name is already taken in files/, with no info file beside it. The newcomer must not
    // overwrite it and gets ".2" after its whole name, and its info file follows that new name.
    WriteTextFile(Trash() / "files" / "my sky00.bmp", "an earlier one");
    EXPECT_EQ(platform::MoveFilesToTrash({page}), "");
    EXPECT_FALSE(fs::exists(page));
    EXPECT_EQ(ReadTextFile(Trash() / "files" / "my sky00.bmp.2"), "page") << "a name of its own";
    const std::string info = ReadTextFile(Trash() / "info" / "my sky00.bmp.2.trashinfo");
    // The info file holds the path percent-encoded, so the space in the file's name becomes %20,
    // while files/ keeps the plain name.
    const std::string path = (m_folder.path() / "my%20sky00.bmp").string();
    EXPECT_EQ(info.rfind("[Trash Info]\nPath=" + path + "\nDeletionDate=", 0), 0u) << info;
    // The deletion date changes with every run, so only its length is checked: any date of the
    // form shown has 19 characters, and nothing may follow its line break.
    EXPECT_EQ(info.size(),
              std::string("[Trash Info]\nPath=\nDeletionDate=2027-01-02T03:04:05\n").size() +
                  path.size());
}

TEST_F(TrashTest, OneFileThatWillNotGoKeepsThemAll) {
    const fs::path first = m_folder.path() / "sky00.bmp";
    WriteTextFile(first, "page");
    const fs::path missing = m_folder.path() / "sky00.txt";
    // The first file could move and the second does not exist. The batch is all or nothing, so the
    // first must be in its folder afterwards, with neither a file nor an info file left in the
    // trash.
    const std::string problem = platform::MoveFilesToTrash({first, missing});
    EXPECT_NE(problem.find("sky00.txt"), std::string::npos) << problem;
    EXPECT_EQ(ReadTextFile(first), "page");
    EXPECT_TRUE(EntryNames(Trash() / "files").empty());
    EXPECT_TRUE(EntryNames(Trash() / "info").empty());
}

TEST_F(TrashTest, AFileOfAnotherFileSystemIsRefusedAndNothingMoves) {
    // /dev/shm is a tmpfs on Linux; the test's data folder is not always elsewhere.
    struct stat shm {
    }, data{};
    // The test needs a writable folder on a device other than the data folder's; equal st_dev
    // values mean one file system, where the refusal could not be seen.
    if (::stat("/dev/shm", &shm) != 0 || ::stat(m_data.path().c_str(), &data) != 0 ||
        shm.st_dev == data.st_dev || ::access("/dev/shm", W_OK) != 0)
        GTEST_SKIP() << "no second file system to write to";
    const fs::path here = m_folder.path() / "sky00.bmp";
    WriteTextFile(here, "page");
    // The process id keeps test runs going on at the same time from sharing this file.
    const fs::path other = fs::path("/dev/shm") / ("paltrune-trash-" + std::to_string(::getpid()));
    WriteTextFile(other, "other page");
    const std::string problem = platform::MoveFilesToTrash({here, other});
    EXPECT_NE(problem.find("another file system"), std::string::npos) << problem;
    EXPECT_TRUE(fs::exists(here));
    EXPECT_TRUE(fs::exists(other));
    // This file lies outside the fixture's temporary folders, so the test must remove it itself.
    // The checks above are EXPECT and not ASSERT, so a failed one still gets here.
    fs::remove(other);
}

TEST_F(TrashTest, AnArchiveSkinGoesWholeAndNoOtherSkinWithIt) {
    const fs::path archive = m_folder.path() / "archive";
    for (const char* name :
         {"Sky00.bmp", "sky00.txt", "sky99.txt", "Sky 2.000.bmp", "skyline00.bmp"})
        WriteTextFile(archive / name, name);
    EXPECT_EQ(library::TrashArchiveSkinFiles(m_folder.str(), "sky"), std::nullopt);
    // "Sky 2.000.bmp" is page 00 of a skin named "Sky 2.0", so it must not go with "sky" although
    // it begins the same way.
    EXPECT_EQ(EntryNames(archive), (Strings{"Sky 2.000.bmp", "skyline00.bmp"}));
    EXPECT_EQ(EntryNames(Trash() / "files"), (Strings{"Sky00.bmp", "sky00.txt", "sky99.txt"}));
    EXPECT_EQ(EntryNames(Trash() / "info").size(), 3u);
    EXPECT_EQ(library::TrashedText("sky", 3), "Moved the skin \"sky\" (3 files) to the trash.");
    const auto none = library::TrashArchiveSkinFiles(m_folder.str(), "moon");
    // A skin without files is reported as a problem, unlike the empty list given to
    // MoveFilesToTrash.
    ASSERT_TRUE(none);
    EXPECT_NE(none->find("no files"), std::string::npos);
}

}  // namespace
