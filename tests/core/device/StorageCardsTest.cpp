/*
 * Checks how storage cards are recognised and chosen, using made-up mount tables and drive lists,
 * so nothing has to be mounted. Mount text is parsed into volumes, the volumes or drives are
 * filtered through a probe of two callbacks, and one folder is then picked from the competing
 * sources. The probes answer from fixed sets, which lets a test decide which places hold documents
 * or are removable. The parsing and the volume tests share one mount text, so changing a line of
 * it affects the expected lists of both.
 */
#include "device/StorageCards.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "device/MountInfo.h"

namespace {

using device::CardState;
using Strings = std::vector<std::string>;

// Lines as the kernel writes them: optional fields before " - ", octal escapes in paths.
constexpr char kMountInfo[] =
    "22 1 259:2 / / rw,relatime shared:1 - ext4 /dev/nvme0n1p2 rw\n"
    "95 22 8:17 / /media/anna/BE300\\040CARD rw,nosuid shared:50 master:3 - vfat /dev/sdb1 rw\n"
    "96 22 8:33 / /run/media/anna/CF rw - vfat /dev/sdc1 rw\n"
    "97 22 0:45 / /mnt/backup rw - nfs server:/backup rw\n"
    "98 22 0:46 / /home/anna/My\\134Documents rw - tmpfs tmpfs rw\n"
    "garbage line without the separator\n"
    "99 22 0:47 / /media/tab\\011name rw - tmpfs none rw";

TEST(MountInfoTest, ReadsEveryWellFormedLineAndUndoesTheEscapes) {
    // Seven lines give six volumes: the one without a separator is dropped, and the last is read
    // although no newline ends it. The lines carry two, one or no optional fields, so the type has
    // to be found from the separator and not by a fixed position.
    const auto volumes = device::ParseMountInfo(kMountInfo);
    Strings points, types;
    for (const auto& volume : volumes)
        points.push_back(volume.mountPoint), types.push_back(volume.fsType);
    // In table order, with \040 turned into a space, \134 into a backslash and \011 into a tab.
    EXPECT_EQ(points, (Strings{"/", "/media/anna/BE300 CARD", "/run/media/anna/CF", "/mnt/backup",
                               "/home/anna/My\\Documents", "/media/tab\tname"}));
    EXPECT_EQ(types, (Strings{"ext4", "vfat", "vfat", "nfs", "tmpfs", "tmpfs"}));
    // Stops the test before volumes[1] is read from a list that is too short.
    ASSERT_GE(volumes.size(), 2u);
    EXPECT_EQ(volumes[1].majorMinor, "8:17");
    EXPECT_EQ(volumes[1].source, "/dev/sdb1");
}

TEST(MountInfoTest, ShortOrEmptyTextGivesNothing) {
    EXPECT_TRUE(device::ParseMountInfo("").empty());
    // The separator is there, but no type or source follows it.
    EXPECT_TRUE(device::ParseMountInfo("1 2 3:4 / /x rw -\n").empty());
    EXPECT_TRUE(device::ParseMountInfo("\\").empty());
}

TEST(StorageCardsTest, CardsAreVolumesUnderTheMountFoldersWithMyDocumentsOrRemovable) {
    // The root and the home folder hold documents too, yet must be left out because they lie
    // outside the mount folders.
    const std::set<std::string> withDocuments = {"/media/anna/BE300 CARD", "/",
                                                 "/home/anna/My\\Documents"};
    // 8:33 is the volume at /run/media, which has no documents and so qualifies by its device
    // alone.
    const std::set<std::string> removable = {"8:33"};
    // The first callback is asked with a mount point, the second with a major:minor number. Both
    // capture the sets by reference, so the sets must outlive the probe.
    const device::CardProbe probe{
        [&](const std::string& point) { return withDocuments.count(point) > 0; },
        [&](const std::string& device) { return removable.count(device) > 0; }};
    EXPECT_EQ(device::FindStorageCards(device::ParseMountInfo(kMountInfo), probe),
              (Strings{"/media/anna/BE300 CARD", "/run/media/anna/CF"}));
}

// Windows gives volumes letters: a card is on a removable drive, or on one holding "My Documents"
// that is not the drive Windows is on (which may hold an old "My Documents" of its own).
TEST(StorageCardsTest, CardDrivesAreRemovableOrHoldMyDocumentsButNeverTheSystemDrive) {
    // The first flag marks a removable drive, the second the system drive. E: is listed twice but
    // expected once, and G: is left out although it is removable.
    const std::vector<platform::DriveRoot> drives = {{"C:/", false, true}, {"D:/", false, false},
                                                     {"E:/", true, false}, {"F:/", false, false},
                                                     {"E:/", true, false}, {"G:/", true, true}};
    const std::set<std::string> withDocuments = {"C:/", "F:/"};
    // Removability comes from the drive's own flag here, so the second callback has nothing to
    // add.
    const device::CardProbe probe{
        [&](const std::string& root) { return withDocuments.count(root) > 0; },
        [](const std::string&) { return false; }};
    EXPECT_EQ(device::FindStorageCards(drives, probe), (Strings{"E:/", "F:/"}));
    // The element type is spelled out to say which overload is meant.
    EXPECT_TRUE(device::FindStorageCards(std::vector<platform::DriveRoot>{}, probe).empty());
}

TEST(StorageCardsTest, TheCardIsChosenInOrderOfPrecedence) {
    struct Case {
        const char* label;
        // The environment comes before the user's choice in the fields and in the call, although
        // the choice outranks it.
        std::string environment, chosen;
        Strings found;
        std::string standIn;
        CardState state;
        std::string folder;
    };
    const std::vector<Case> cases = {
        {"the user's choice first",
         "/env",
         "/chosen",
         {"/media/a", "/media/b"},
         "/stand",
         CardState::Chosen,
         "/chosen"},
        {"then the environment", "/env", "", {"/media/a"}, "/stand", CardState::Chosen, "/env"},
        {"then the one found", "", "", {"/media/a"}, "/stand", CardState::Chosen, "/media/a"},
        {"several: ask", "", "", {"/media/a", "/media/b"}, "/stand", CardState::SeveralCards, ""},
        {"none: the stand-in's", "", "", {}, "/stand", CardState::Chosen, "/stand"},
        {"none at all", "", "", {}, "", CardState::NoCard, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const device::CardChoice choice =
            device::ChooseStorageCard(c.environment, c.chosen, c.found, c.standIn);
        EXPECT_EQ(choice.state, c.state);
        EXPECT_EQ(choice.folder, c.folder);
        // Candidates are filled only when the user has to choose: the first row also finds two
        // cards, but its list must stay empty.
        EXPECT_EQ(choice.candidates, c.state == CardState::SeveralCards ? c.found : Strings{});
    }
}

}  // namespace
