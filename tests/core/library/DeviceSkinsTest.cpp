/*
 * Tests listing the skins on the handheld and removing one, against a scripted link that holds
 * files, records calls and fails where told to. A refresh makes sure the link is up, creates the
 * skin folder, searches it for page 00 bitmaps and fills the list. A removal asks the user,
 * deletes the files of the selected skin and then refreshes, so the list shows what is really
 * left. The tests therefore check the files, the list, the messages and the status texts together,
 * and often that no search handle stays open.
 */
#include "library/DeviceSkins.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/RecoverChanges.h"
#include "library/RemoveSkin.h"
#include "support/RecordingStatusSink.h"
#include "support/ScriptedDeviceLink.h"
#include "support/ScriptedPrompter.h"
#include "support/TestSupport.h"

namespace {

using platform::MessageResult;
using testing_support::ScriptedDeviceLink;
using Strings = std::vector<std::string>;

using testing_support::kCard;
using testing_support::kNand;

// Starts with the single entry "Not Updated", so a test can tell a list that was cleared from one
// that was never touched.
struct DeviceSkinsTest : ::testing::Test {
    DeviceSkinsTest() { deviceList.AddString("Not Updated"); }

    void Update(bool nand = true) {
        library::OnUpdateDevice(link, nand, deviceList, status, prompter);
    }
    void Remove(const std::string& entry, bool nand = true) {
        // Adds the entry by hand, so a removal can be tested without a refresh before it;
        // AddString returns the index to select.
        deviceList.SetCurSel(deviceList.AddString(entry));
        library::OnRemoveSkin(appDir.str(), link, nand, deviceList, status, prompter);
    }

    testing_support::TempDir appDir;
    ScriptedDeviceLink link;
    platform::SortedStringList deviceList;
    testing_support::RecordingStatusSink status;
    testing_support::ScriptedPrompter prompter;
};

const platform::Message kLinkDown{"Can not establish communications with your BE300", "",
                                  platform::MessageButtons::Ok, platform::MessageIcon::Exclamation};

TEST_F(DeviceSkinsTest, ListsOneEntryPerSkinInSortedOrder) {
    for (const char* name : {"sky00.bmp", "sky00.txt", "sky99.bmp", "moon00.bmp"})
        link.AddFile(kNand + name);
    Update();
    EXPECT_EQ(deviceList.Entries(), (Strings{"moon", "sky"}));
    EXPECT_EQ(status.m_events, (Strings{"status Updating skin files list...", "hide"}));
    EXPECT_TRUE(prompter.Messages().empty());
    EXPECT_EQ(link.OpenHandles(), 0u);
}

TEST_F(DeviceSkinsTest, CreatesTheChosenFolderThenSearchesIt) {
    struct Row {
        const char* name;
        bool nand;
        std::string folder;
    };
    for (const Row& row : {Row{"Nand", true, kNand}, Row{"CF", false, kCard}}) {
        SCOPED_TRACE(row.name);
        // A new link for each row, so its recorded calls start from none and its folder does not
        // exist yet.
        ScriptedDeviceLink fresh;
        fresh.AddFolder("\\storage card\\my documents");
        library::OnUpdateDevice(fresh, row.nand, deviceList, status, prompter);
        const auto created = fresh.CallsTo("WilCreateDirectory");
        const auto searched = fresh.CallsTo("WilFindFirstFile");
        ASSERT_EQ(created.size(), 1u);
        ASSERT_EQ(searched.size(), 1u);
        // The folder is created by its path without the final backslash, while the search keeps
        // it.
        EXPECT_EQ(created[0].path, row.folder.substr(0, row.folder.size() - 1));
        EXPECT_EQ(searched[0].path, row.folder + "*00.bmp");
        EXPECT_TRUE(fresh.HasFolder(row.folder));
        // A folder that had to be created holds no skins; its search handle -1 is closed too.
        EXPECT_EQ(deviceList.GetCount(), 0);
        EXPECT_EQ(fresh.Ops(), (Strings{"WilRapiChkCeRapi", "WilCreateDirectory",
                                        "WilFindFirstFile", "WilFindClose"}));
    }
}

TEST_F(DeviceSkinsTest, LinkDownShowsTheMessageOnceAndLeavesTheListEmpty) {
    // A check result of 0 means the link is down, and a nonzero result from the start means it
    // could not be brought up. The refresh then ends before touching any folder.
    link.m_chkResult = 0;
    link.m_initResult = 1;
    link.AddFile(kNand + "sky00.bmp");
    Update();
    EXPECT_EQ(prompter.Messages(), std::vector<platform::Message>{kLinkDown});
    EXPECT_EQ(deviceList.GetCount(), 0);  // "Not Updated" is gone as well
    EXPECT_EQ(link.Ops(), (Strings{"WilRapiChkCeRapi", "WilRapiInit"}));
    EXPECT_FALSE(status.m_statusVisible);
}

TEST_F(DeviceSkinsTest, LinkBroughtUpByInitListsWithoutAMessage) {
    link.m_chkResult = 0;
    link.AddFile(kNand + "sky00.bmp");
    Update();
    EXPECT_TRUE(prompter.Messages().empty());
    EXPECT_EQ(deviceList.Entries(), Strings{"sky"});
    // Once up, the link is not started again.
    Update();
    // Still one start after two refreshes: the second finds the link up.
    EXPECT_EQ(link.CallsTo("WilRapiInit").size(), 1u);
}

TEST_F(DeviceSkinsTest, NoStorageCardGivesAnEmptyListWithoutAMessage) {
    Update(false);
    EXPECT_EQ(deviceList.GetCount(), 0);
    EXPECT_TRUE(prompter.Messages().empty());
    // The search failed, but its invalid handle is passed to the close call all the same.
    EXPECT_EQ(link.CallsTo("WilFindClose").at(0).handle, device::kInvalidHandle);
}

TEST_F(DeviceSkinsTest, SearchEndingEarlyKeepsWhatWasFoundAndClosesIt) {
    for (const char* name : {"a00.bmp", "b00.bmp", "c00.bmp"})
        link.AddFile(kNand + name);
    // The first file comes from opening the search and the second from the first step; the second
    // step fails, so c is not seen.
    link.m_failFindNext = 2;
    Update();
    EXPECT_EQ(deviceList.Entries(), (Strings{"a", "b"}));
    EXPECT_EQ(link.OpenHandles(), 0u);
}

TEST_F(DeviceSkinsTest, RemovingSkyLeavesSkylineAndTakesPage99Files) {
    for (const char* name :
         {"sky00.bmp", "sky00.txt", "sky99.bmp", "sky99.txt", "skyline00.bmp", "skyline00.txt"})
        link.AddFile(kNand + name);
    prompter.Answer(MessageResult::Yes);
    Remove("sky");
    EXPECT_EQ(link.FilesIn(kNand), (Strings{"skyline00.bmp", "skyline00.txt"}));
    EXPECT_EQ(deviceList.Entries(), Strings{"skyline"});
    const platform::Message question{
        "The delete skin will no longer be available on your BE.\n\nDo you wish to continue?",
        "Delete Skin", platform::MessageButtons::YesNo, platform::MessageIcon::None};
    EXPECT_EQ(prompter.Messages(), std::vector<platform::Message>{question});
    // Two characters and a dot must follow the name, so this pattern does not reach skyline00.bmp.
    EXPECT_EQ(link.CallsTo("WilFindFirstFile").at(0).path, kNand + "sky??.*");
    EXPECT_EQ(status.StatusTexts(), (Strings{"Deleting skin...", "Updating skin files list..."}));
    EXPECT_FALSE(status.m_statusVisible);
}

TEST_F(DeviceSkinsTest, FilesTheHandheldWouldNotDeleteAreNamed) {
    for (const char* name : {"sky00.bmp", "sky00.txt"})
        link.AddFile(kNand + name);
    // The failure is set by call number, counted from the link's first deletion, hence the number
    // made so far plus one.
    link.m_failDelete = static_cast<int>(link.CallsTo("WilDeleteFile").size()) + 1;  // the next
    prompter.Answer(MessageResult::Yes);
    Remove("sky");
    ASSERT_EQ(link.FilesIn(kNand).size(), 1u);
    // The name is read back, so the check of the message does not depend on the order of deletion.
    // The list check below does: sky is listed only while sky00.bmp is there.
    const std::string kept = link.FilesIn(kNand).front();
    ASSERT_EQ(prompter.Messages().size(), 2u);
    const platform::Message& told = prompter.Messages().back();
    EXPECT_EQ(told.text,
              "These files of the skin \"sky\" could not be deleted from your BE300:\n" + kept);
    EXPECT_EQ(told.icon, platform::MessageIcon::Exclamation);
    EXPECT_EQ(deviceList.Entries(), Strings{"sky"});
}

// Used as a search pattern, "s*" would take in all three files, so each name found has to be
// compared literally before it is deleted.
TEST_F(DeviceSkinsTest, WildcardsInANameNeverWidenTheRemoval) {
    for (const char* name : {"s*00.bmp", "sky00.bmp", "sun00.bmp"})
        link.AddFile(kNand + name);
    prompter.Answer(MessageResult::Yes);
    Remove("s*");
    EXPECT_EQ(link.FilesIn(kNand), (Strings{"sky00.bmp", "sun00.bmp"}));
}

TEST_F(DeviceSkinsTest, RemovalAsksFirstAndDoesNothingOnNoOrWithoutASelection) {
    link.AddFile(kNand + "sky00.bmp");
    deviceList.SetCurSel(-1);
    // Without a selection no question is asked, unlike deletion from the archive, which asks in
    // any case.
    library::OnRemoveSkin(appDir.str(), link, true, deviceList, status, prompter);
    EXPECT_TRUE(prompter.Messages().empty());

    prompter.Answer(MessageResult::No);
    Remove("sky");
    EXPECT_EQ(prompter.Messages().size(), 1u);
    // After a No the link is not even checked, and no status text appears.
    EXPECT_TRUE(link.m_calls.empty());
    EXPECT_TRUE(status.m_events.empty());
    EXPECT_TRUE(link.HasFile(kNand + "sky00.bmp"));
}

TEST_F(DeviceSkinsTest, RemovalWithTheLinkDownStopsBeforeTheRefresh) {
    link.m_chkResult = 0;
    link.m_initResult = 1;
    link.AddFile(kNand + "sky00.bmp");
    prompter.Answer(MessageResult::Yes);
    Remove("sky");
    EXPECT_EQ(prompter.Messages().back(), kLinkDown);
    EXPECT_TRUE(link.HasFile(kNand + "sky00.bmp"));
    // No "Updating skin files list..." follows. The list keeps its old entries, since a refresh
    // would have cleared it and shown the link message again.
    EXPECT_EQ(status.m_events, (Strings{"status Deleting skin...", "hide"}));
    EXPECT_EQ(deviceList.Entries(), (Strings{"Not Updated", "sky"}));
}

TEST_F(DeviceSkinsTest, RemovalSearchEndingEarlyIsClosedAndTheRefreshShowsWhatIsLeft) {
    for (const char* name : {"sky00.bmp", "sky00.txt", "sky01.bmp"})
        link.AddFile(kNand + name);
    // The search yields sky00.bmp and then fails, so only that file is deleted. The other two
    // stay, but without page 00 the refresh no longer lists the skin.
    link.m_failFindNext = 1;
    prompter.Answer(MessageResult::Yes);
    Remove("sky");
    EXPECT_EQ(link.FilesIn(kNand), (Strings{"sky00.txt", "sky01.bmp"}));
    EXPECT_EQ(deviceList.GetCount(), 0);
    EXPECT_EQ(link.OpenHandles(), 0u);
}

// The placeholder is handled like any skin name: no file matches it, and the refresh that follows
// replaces it with the real list.
TEST_F(DeviceSkinsTest, NotUpdatedEntryRemovesOnlyFilesOfThatLiteralName) {
    link.AddFile(kNand + "sky00.bmp");
    prompter.Answer(MessageResult::Yes);
    deviceList.SetCurSel(0);  // "Not Updated"
    library::OnRemoveSkin(appDir.str(), link, true, deviceList, status, prompter);
    EXPECT_TRUE(link.HasFile(kNand + "sky00.bmp"));
    EXPECT_EQ(deviceList.Entries(), Strings{"sky"});
}

// Joined to the folder, "..\x" would point at files outside it. Such a name is turned down before
// any call to the link.
TEST(RemoveDeviceSkinTest, NameWithASeparatorRemovesNothing) {
    ScriptedDeviceLink link;
    link.AddFile("\\nand disk\\my documents\\x00.bmp");
    const auto report = library::RemoveDeviceSkin("", link, kNand, "..\\x");
    EXPECT_TRUE(report.deleted.empty());
    EXPECT_TRUE(link.m_calls.empty());
}

// On a link that renames, a skin goes whole or stays whole: a set-aside the handheld refuses
// half-way brings every file back (named in the message); a deletion it refuses once the skin has
// gone leaves no part of it, and the next change there clears what is left.
TEST_F(DeviceSkinsTest, ARemovalOnALinkThatRenamesGoesWholeOrStaysWhole) {
    link.m_canRename = true;
    // Each file contains its own name, so the test can check that a file brought back still has
    // its own bytes.
    for (const char* name : {"sky00.bmp", "sky00.txt", "sky01.bmp"})
        link.AddFile(kNand + name, name);
    // By then sky00.bmp has been set aside, so it must be renamed back for the skin to be whole.
    link.m_failRename = 2;  // sky00.txt set aside
    prompter.Answer(MessageResult::Yes);
    Remove("sky");
    EXPECT_EQ(link.FilesIn(kNand), (Strings{"sky00.bmp", "sky00.txt", "sky01.bmp"}));
    EXPECT_EQ(link.FileBytes(kNand + "sky00.bmp"), "sky00.bmp");
    EXPECT_EQ(deviceList.Entries(), Strings{"sky"});
    ASSERT_EQ(prompter.Messages().size(), 2u);
    EXPECT_NE(
        prompter.Messages()[1].text.find("sky00.txt\n\nThe skin is kept whole on your BE300."),
        std::string::npos)
        << prompter.Messages()[1].text;

    // 0 switches the failure off, so this time every file can be set aside.
    link.m_failRename = 0;
    link.m_failDelete = static_cast<int>(link.CallsTo("WilDeleteFile").size()) + 1;  // the next
    const library::RemoveReport report =
        library::RemoveDeviceSkin(appDir.str(), link, kNand, "sky");
    // All three count as deleted although the link refused one deletion: they were set aside
    // first, so nothing of the skin is found any more.
    EXPECT_EQ(report.deleted, (Strings{"sky00.bmp", "sky00.txt", "sky01.bmp"}));
    EXPECT_TRUE(library::FindDeviceSkins(link, kNand).empty());
    // Given the same application directory as the removal, recovery reports that it had something
    // to do and clears the leftover file.
    EXPECT_FALSE(library::RecoverDevice(appDir.str(), link).empty());
    EXPECT_TRUE(link.FilesIn(kNand).empty());
}

}  // namespace
