#include "library/RecoverChanges.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "device/FolderDeviceLink.h"
#include "support/FileFixture.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using testing_support::EntryNames;
using testing_support::ReadTextFile;
using testing_support::TempDir;
using testing_support::WriteTextFile;
using Strings = std::vector<std::string>;

// What earlier ways of changing a skin left after a kill is settled too: an old page set aside
// under ".replaced" comes back where its name is free and goes where a page stands there, an
// import's working folder gives back the old pages it held, a half-copied ".moving" goes.
TEST(RecoverChangesTest, LeftoversOfEarlierWaysAreSettled) {
    TempDir app;
    const fs::path archive = app.path() / "archive";
    WriteTextFile(archive / "sky00.bmp.replaced", "old 0");
    WriteTextFile(archive / "sky01.bmp", "new 1");
    WriteTextFile(archive / "sky01.bmp.replaced", "old 1");
    WriteTextFile(archive / "sky02.bmp.moving", "half");
    WriteTextFile(archive / ".placing-1234abcd" / "old" / "moon00.bmp", "old moon");
    WriteTextFile(archive / ".placing-1234abcd" / "moon00.bmp", "new moon, half there");
    const Strings lines = library::RecoverArchive(app.str());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "settled 4 files an interrupted change left in " + app.str() + "archive/");
    EXPECT_EQ(EntryNames(archive), (Strings{"moon00.bmp", "sky00.bmp", "sky01.bmp"}));
    EXPECT_EQ(ReadTextFile(archive / "sky00.bmp"), "old 0");
    EXPECT_EQ(ReadTextFile(archive / "sky01.bmp"), "new 1");
    EXPECT_EQ(ReadTextFile(archive / "moon00.bmp"), "old moon");
}

// On the handheld, the ".part" files older transfers wrote go; a file of the user's that merely
// ends in ".part" stays.
TEST(RecoverChangesTest, OlderTransfersPartFilesGoFromTheHandheld) {
    TempDir app, root;
    const fs::path nand = root.path() / "nand disk" / "my documents" / "skins";
    WriteTextFile(nand / "sky00.bmp.part", "half");
    WriteTextFile(nand / "sky00.bmp", "old");
    WriteTextFile(nand / "readme.part", "the user's");
    device::FolderDeviceLink link(root.path());
    const Strings lines = library::RecoverDevice(app.str(), link);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("deleted 1 file an interrupted transfer left"), std::string::npos)
        << lines[0];
    EXPECT_EQ(EntryNames(nand), (Strings{"readme.part", "sky00.bmp"}));
}

}  // namespace
