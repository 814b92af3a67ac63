// Windows keeps deleted files in the Recycle Bin; the shell moves them there for us.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "library/ArchiveCatalogue.h"
#include "platform/System.h"
#include "support/FileFixture.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using testing_support::EntryNames;
using testing_support::WriteTextFile;

TEST(RecycleBin, TheFilesLeaveTheirFolderAndNothingElseDoes) {
    testing_support::TempDir folder;
    // A name beyond ASCII reaches the shell as the UTF-16 it is.
    const fs::path page = folder.path() / "Sky 2.000.bmp";
    const fs::path text = folder.path() / fs::path(u8"Himmel \u00e9t\u00e900.txt");
    WriteTextFile(page, "page");
    WriteTextFile(text, "text");
    // The notes share the beginning "Sky 2.0" with the page, so they would go too if the move
    // worked on a pattern and not on the exact paths.
    WriteTextFile(folder.path() / "Sky 2.0 notes.txt", "kept");
    EXPECT_EQ(platform::MoveFilesToTrash({page, text}), "");
    EXPECT_EQ(EntryNames(folder.path()), (std::vector<std::string>{"Sky 2.0 notes.txt"}));
}

TEST(RecycleBin, AnArchiveSkinGoesWholeAndIsCounted) {
    testing_support::TempDir app;
    const fs::path archive = app.path() / "archive";
    for (const char* name : {"Sky00.bmp", "sky00.txt", "sky99.txt", "skyline00.bmp"})
        WriteTextFile(archive / name, name);
    // The skin's name is matched without regard to letter case, and its two digits must follow at
    // once: "Sky00.bmp" goes with "sky", while "skyline00.bmp" stays. A nullopt result means there
    // is no problem to report.
    EXPECT_EQ(library::TrashArchiveSkinFiles(app.str(), "sky"), std::nullopt);
    EXPECT_EQ(EntryNames(archive), (std::vector<std::string>{"skyline00.bmp"}));
    EXPECT_EQ(library::TrashedText("sky", 3), "Moved the skin \"sky\" (3 files) to the trash.");
}

TEST(RecycleBin, NoFilesIsNothingToDo) {
    // An empty list gives the same empty string as a move that went through, so callers need no
    // check of their own.
    EXPECT_EQ(platform::MoveFilesToTrash({}), "");
}

}  // namespace
