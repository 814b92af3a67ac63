#include "library/TransferSkin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "library/RecoverChanges.h"
#include "platform/System.h"
#include "skin/SkinTransaction.h"
#include "support/FileFixture.h"
#include "support/RecordingStatusSink.h"
#include "support/ScriptedDeviceLink.h"
#include "support/ScriptedPrompter.h"
#include "support/SystemFixtures.h"
#include "support/TestSupport.h"

namespace {

using testing_support::ScriptedDeviceLink;
using testing_support::WriteFault;
using Strings = std::vector<std::string>;

using testing_support::kCard;
using testing_support::kNand;

// Bytes that tell their position, so a copy out of order or cut short shows.
std::string Pattern(std::size_t size) {
    // The step of 7 alone would repeat every 26 bytes, and i / 251 shifts the sequence as it goes
    // on. Position 0 gives 'a', position 1 gives 'h', and position 10,000, where the second chunk
    // starts, gives (70,000 + 39) % 26 = 21, so 'v'. Two swapped chunks therefore do not look
    // alike.
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
    return bytes;
}

struct DeviceCallPath {
    std::string path;
};

// Keeps the order of the calls and includes creates for files that were later renamed or deleted,
// which a listing of the device would no longer show under those names.
std::vector<DeviceCallPath> CreatedPaths(const ScriptedDeviceLink& device) {
    std::vector<DeviceCallPath> paths;
    for (const testing_support::DeviceCall& call : device.CallsTo("WilCreateFile"))
        paths.push_back({call.path});
    return paths;
}

struct TransferSkinTest : ::testing::Test {
    // Only the nand skins folder exists at the start. A test that sends to the card has to set up
    // the folders it needs there.
    TransferSkinTest() { link.AddFolder(kNand); }

    void AddArchiveFile(const std::string& name, const std::string& bytes = "x") {
        testing_support::WriteTextFile(appDir.path() / "archive" / name, bytes);
    }
    // Selects the entry by the index AddString returns, because the list is sorted and the new
    // name need not be last. The handler takes the skin from this selection and not from an
    // argument.
    void Transfer(const std::string& skin, bool nand = true) {
        available.SetCurSel(available.AddString(skin));
        library::OnTransfer(appDir.str(), link, nand, available, deviceList, status, prompter);
    }
    Strings ProgressEvents() const {
        Strings events;
        for (const std::string& event : status.m_events)
            if (event.rfind("status", 0) != 0 && event != "hide")
                events.push_back(event);
        return events;
    }

    testing_support::TempDir appDir;
    ScriptedDeviceLink link;
    platform::SortedStringList available;
    platform::SortedStringList deviceList;
    testing_support::RecordingStatusSink status;
    testing_support::ScriptedPrompter prompter;
};

TEST_F(TransferSkinTest, CopiesThePagesButNeverPage9xFilesOrAnotherSkin) {
    // Each file contains its own name, so bytes that ended up under the wrong name would show.
    // skyline00.bmp starts with "sky" too and tells a real match of the skin name from a mere
    // prefix match.
    for (const char* name : {"sky00.bmp", "sky00.txt", "sky01.bmp", "sky01.txt", "sky99.bmp",
                             "sky99.txt", "sky90.txt", "skyline00.bmp", "moon00.bmp"})
        AddArchiveFile(name, name);
    Transfer("sky");
    EXPECT_EQ(link.FilesIn(kNand), (Strings{"sky00.bmp", "sky00.txt", "sky01.bmp", "sky01.txt"}));
    EXPECT_EQ(link.FileBytes(kNand + "sky01.txt"), "sky01.txt");
    EXPECT_EQ(status.StatusTexts(),
              (Strings{"Transfering skin files...", "Transferring file: sky00.bmp",
                       "Transferring file: sky00.txt", "Transferring file: sky01.bmp",
                       "Transferring file: sky01.txt", "Updating skin files list..."}));
    EXPECT_FALSE(status.m_statusVisible);
    // The device list starts out empty, so the entry can only come from the refresh that follows
    // the copy.
    EXPECT_EQ(deviceList.Entries(), Strings{"sky"});
    EXPECT_TRUE(prompter.Messages().empty());
    EXPECT_EQ(link.OpenHandles(), 0u);
}

// The page number is found from the end of the name, the 6th character from it, whatever the
// length of the extension.
TEST_F(TransferSkinTest, ThePage9RuleCountsFromTheEndOfTheName) {
    struct Row {
        const char* name;
        bool copied;
    };
    // In sky90.bmp the 6th character from the end is the 9, so the file is skipped. In sky90.jpeg
    // it is the 0, so the file is copied although its page is 90, while sky09.jpeg has its 9 there
    // and is skipped. In sky99.ab it is the y, so that file is copied too.
    const std::vector<Row> rows = {
        {"sky00.bmp", true},   {"sky90.bmp", false}, {"sky90.jpeg", true},
        {"sky09.jpeg", false}, {"sky99.ab", true},
    };
    Strings expected;
    for (const Row& row : rows) {
        AddArchiveFile(row.name, row.name);
        if (row.copied)
            expected.push_back(row.name);
    }
    Transfer("sky");
    Strings copied = link.FilesIn(kNand);
    // Both lists are sorted because the test is about which files go and not about their order.
    std::sort(copied.begin(), copied.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(copied, expected);
    EXPECT_TRUE(prompter.Messages().empty());
}

TEST_F(TransferSkinTest, ChunksAndProgressFollowTheFileSize) {
    struct Row {
        const char* name;
        std::size_t size;
        std::vector<std::uint32_t> writes;
        int maximum;
        int steps;
    };
    // Data goes out in chunks of 10,000 bytes, and the bar steps once per write and once more at
    // the end: 25,000 bytes take three writes and four steps. The maximum is size / 10,000 + 2, so
    // 20,000 bytes give 4 with only three steps, and the bar need not reach its end. An empty file
    // causes no write but still gets one step.
    const std::vector<Row> rows = {
        {"25,000 bytes", 25'000, {10'000, 10'000, 5'000}, 4, 4},
        {"20,000 bytes", 20'000, {10'000, 10'000}, 4, 3},
        {"one byte", 1, {1}, 2, 2},
        {"empty", 0, {}, 2, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new device and a new sink for each row keep the recorded writes and events from adding
        // up across rows.
        ScriptedDeviceLink device;
        device.AddFolder(kNand);
        testing_support::RecordingStatusSink bar;
        const std::string path = (appDir.path() / "page.bmp").string();
        testing_support::WriteTextFile(path, Pattern(row.size));
        EXPECT_EQ(library::CopyFileToDevice(path, u"\\nand disk\\my documents\\skins\\p00.bmp",
                                            device, bar),
                  library::CopyResult::Copied);
        EXPECT_EQ(device.WriteCounts(), row.writes);
        EXPECT_EQ(device.FileBytes(kNand + "p00.bmp"), Pattern(row.size));
        Strings expected = {"progress show", "range 0 " + std::to_string(row.maximum), "pos 0",
                            "step 1"};
        expected.insert(expected.end(), static_cast<std::size_t>(row.steps), "stepit");
        expected.push_back("progress hide");
        EXPECT_EQ(bar.m_events, expected);
    }
}

TEST(TransferProgressMaximumTest, KeepsTheLow32BitsOfTheSizeAndTheLow16OfTheMaximum) {
    struct Row {
        std::uint64_t size;
        int maximum;
    };
    // The maximum is the size divided by 10,000, plus 2, cut to 16 bits. 655,339,999 gives 65,533
    // + 2 = 65,535, the largest that fits, and one byte more gives 65,536, which wraps to 0. In
    // the last row the size is cut to 32 bits first, so 4 GiB plus 25,000 bytes counts as 25,000.
    for (const Row& row :
         {Row{0, 2}, Row{9'999, 2}, Row{10'000, 3}, Row{25'000, 4}, Row{655'339'999, 65'535},
          Row{655'340'000, 0}, Row{(std::uint64_t{1} << 32) + 25'000, 4}}) {
        SCOPED_TRACE(row.size);
        EXPECT_EQ(library::TransferProgressMaximum(row.size), row.maximum);
    }
}

TEST_F(TransferSkinTest, AReplacedHandheldFileEndsExactlyAsLongAsTheDesktopFile) {
    // The old file is 5,000 bytes longer than the new one. If the create did not empty it, a tail
    // of 'o' would remain after the new bytes.
    link.AddFile(kNand + "sky00.bmp", std::string(30'000, 'o'));
    AddArchiveFile("sky00.bmp", Pattern(25'000));
    Transfer("sky");
    EXPECT_EQ(link.FileBytes(kNand + "sky00.bmp"), Pattern(25'000));
}

TEST_F(TransferSkinTest, AMissingSkinsFolderIsCreatedBeforeCopying) {
    // The parent folder exists but the skins folder below it does not, so a single create call is
    // enough.
    link.AddFolder("\\storage card\\my documents");
    AddArchiveFile("sky00.bmp");
    Transfer("sky", false);
    EXPECT_EQ(link.FilesIn(kCard), Strings{"sky00.bmp"});
    // kCard ends in a separator, and the folder has to be created by its path without it.
    EXPECT_EQ(link.CallsTo("WilCreateDirectory").at(0).path, kCard.substr(0, kCard.size() - 1));
    EXPECT_EQ(deviceList.Entries(), Strings{"sky"});
}

TEST_F(TransferSkinTest, NothingSelectedDoesNothingAtAll) {
    AddArchiveFile("sky00.bmp");
    // The Transfer helper is not used here because it would select the entry it adds.
    available.AddString("sky");
    library::OnTransfer(appDir.str(), link, true, available, deviceList, status, prompter);
    EXPECT_TRUE(link.m_calls.empty());
    EXPECT_TRUE(status.m_events.empty());
    EXPECT_TRUE(prompter.Messages().empty());
}

TEST_F(TransferSkinTest, LinkDownCopiesNothingAndDoesNotRefresh) {
    link.m_chkResult = 0;
    link.m_initResult = 1;
    AddArchiveFile("sky00.bmp");
    // An entry that a refresh would drop, since the device has no such skin. Finding it afterwards
    // shows that the list was left alone.
    deviceList.AddString("Not Updated");
    Transfer("sky");
    EXPECT_EQ(prompter.Texts(), Strings{"Can not establish communications with your BE300"});
    EXPECT_EQ(link.Ops(), (Strings{"WilRapiChkCeRapi", "WilRapiInit"}));
    // The status text appears before the link is tried, so a failed connection has to hide it
    // again.
    EXPECT_EQ(status.m_events, (Strings{"status Transfering skin files...", "hide"}));
    EXPECT_EQ(deviceList.Entries(), Strings{"Not Updated"});
}

TEST_F(TransferSkinTest, WildcardsInTheNameCopyOnlyThatLiteralSkin) {
    if (!testing_support::NameAllowed("s?y00.bmp"))
        GTEST_SKIP() << "no '?' in file names here";
    // Read as a pattern, "s?y" would match sky00.bmp as well. That file is there to show that the
    // name is compared literally.
    for (const char* name : {"s?y00.bmp", "sky00.bmp", "s?y00.txt"})
        AddArchiveFile(name);
    Transfer("s?y");
    EXPECT_EQ(link.FilesIn(kNand), (Strings{"s?y00.bmp", "s?y00.txt"}));
}

// A file that broke off takes the transfer back through the cable: when its create had emptied
// the old page, the rest of the old skin goes too, so the handheld holds no part of a skin; a
// create that failed never touched the old one. The user is told which files did not arrive and
// which skin the handheld holds now.
TEST_F(TransferSkinTest, AFailedTransferTakesBackWhatItWroteAndSaysWhichSkinIsThere) {
    struct Row {
        const char* name;
        int failWrite;
        WriteFault fault;
        int failCreate;
        Strings left;
        const char* now;
    };
    const std::vector<Row> rows = {
        {"second write fails", 2, WriteFault::Error, 0, {}, "the BE300 has no skin \"sky\" now"},
        {"second write is short", 2, WriteFault::Short, 0, {}, "the BE300 has no skin \"sky\" now"},
        {"create fails",
         0,
         WriteFault::Error,
         1,
         {"sky00.bmp", "sky01.bmp"},
         "the BE300 keeps its old skin \"sky\""},
    };
    AddArchiveFile("sky00.bmp", Pattern(25'000));
    AddArchiveFile("sky00.txt", Pattern(300));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedDeviceLink device;
        device.AddFolder(kNand);
        device.AddFile(kNand + "sky00.bmp", "old");
        device.AddFile(kNand + "sky01.bmp", "old");
        device.m_failWrite = row.failWrite;
        device.m_writeFault = row.fault;
        device.m_failCreate = row.failCreate;
        testing_support::ScriptedPrompter messages;
        available.SetCurSel(available.AddString("sky"));
        library::OnTransfer(appDir.str(), device, true, available, deviceList, status, messages);

        EXPECT_EQ(device.FilesIn(kNand), row.left);
        for (const std::string& name : row.left)
            EXPECT_EQ(device.FileBytes(kNand + name), "old");
        ASSERT_EQ(messages.Messages().size(), 1u);
        const platform::Message& told = messages.Messages()[0];
        EXPECT_EQ(told.text,
                  "These files did not reach your BE300:\n\nsky00.bmp\n\nNothing of "
                  "the transfer was kept: " +
                      std::string(row.now) +
                      (row.left.empty() ? "; please transfer it again." : "."));
        EXPECT_EQ(told.caption, "");
        EXPECT_EQ(told.icon, platform::MessageIcon::Exclamation);
        EXPECT_EQ(told.buttons, platform::MessageButtons::Ok);
        EXPECT_EQ(device.OpenHandles(), 0u);
        EXPECT_FALSE(status.m_statusVisible);
    }
}

// The handheld folder fills up half-way through a skin on a link that renames: the old skin stays
// whole, page for page, and nothing of the new one is left beside it; once there is room, the new
// skin replaces it whole, a page the new one lacks included.
TEST_F(TransferSkinTest, AHandheldThatFillsUpKeepsTheOldSkinWholeOnALinkThatRenames) {
    for (const char* page : {"00", "01", "02"}) {
        AddArchiveFile(std::string("sky") + page + ".bmp", Pattern(12'000));
        AddArchiveFile(std::string("sky") + page + ".txt", "new text");
    }
    ScriptedDeviceLink device;
    device.m_canRename = true;
    const Strings old{"sky00.bmp", "sky00.txt", "sky01.bmp", "sky01.txt", "sky05.bmp"};
    for (const std::string& name : old)
        device.AddFile(kNand + name, "old " + name);
    device.m_failWrite = 7;  // the fifth file's first chunk: the folder is full
    device.m_writeFault = WriteFault::Short;
    library::TransferReport report =
        library::TransferSkin(appDir.str(), "sky", device, kNand, status);
    EXPECT_EQ(report.now, library::HandheldSkin::Old);
    EXPECT_EQ(report.failed, Strings{"sky02.bmp"});
    EXPECT_TRUE(report.copied.empty());
    EXPECT_EQ(device.FilesIn(kNand), old);
    for (const std::string& name : old)
        EXPECT_EQ(device.FileBytes(kNand + name), "old " + name);

    device.m_failWrite = 0;
    report = library::TransferSkin(appDir.str(), "sky", device, kNand, status);
    EXPECT_EQ(report.now, library::HandheldSkin::New);
    EXPECT_EQ(device.FilesIn(kNand), (Strings{"sky00.bmp", "sky00.txt", "sky01.bmp", "sky01.txt",
                                              "sky02.bmp", "sky02.txt"}));
    EXPECT_EQ(device.FileBytes(kNand + "sky02.txt"), "new text");
}

// What a killed change left on a link that renames is settled before the old skin's files are
// read: cut off before its mark it is undone, after it finished; either way the transfer then
// replaces the skin that stands, a page only the finished change brought included.
TEST_F(TransferSkinTest, AKilledChangeIsSettledBeforeTheOldSkinIsRead) {
    AddArchiveFile("sky00.bmp", "new 0");
    AddArchiveFile("sky00.txt", "new text");
    for (const bool marked : {false, true}) {
        SCOPED_TRACE(marked ? "killed after its mark" : "killed before its mark");
        ScriptedDeviceLink device;
        device.m_canRename = true;
        device.AddFile(kNand + "sky00.bmp", "old 0");
        device.AddFile(kNand + "sky01.bmp", "old 1");
        device.AddFile(kNand + skin::PreparedName("sky05.bmp"), "earlier 5");
        device.AddFile(kNand + skin::RemovalName("sky01.bmp"));
        if (marked)
            device.AddFile(kNand + skin::kChangeMark);
        const library::TransferReport report =
            library::TransferSkin(appDir.str(), "sky", device, kNand, status);
        EXPECT_EQ(report.now, library::HandheldSkin::New);
        EXPECT_EQ(device.FilesIn(kNand), (Strings{"sky00.bmp", "sky00.txt"}));
        EXPECT_EQ(device.FileBytes(kNand + "sky00.bmp"), "new 0");
    }
}

// The size the handheld lists decides, not what a write call said: a link that reports a write
// as failed although every byte arrived keeps its file.
TEST_F(TransferSkinTest, AWriteReportedAsFailedThatArrivedWholeIsKept) {
    AddArchiveFile("sky00.bmp", Pattern(25'000));
    ScriptedDeviceLink device;
    device.AddFolder(kNand);
    // The second of three writes reports the failure. The whole 25,000 bytes can arrive only if
    // the copy still sends the last 5,000 after it.
    device.m_failWrite = 2;
    device.m_writeFault = WriteFault::FalseAlarm;
    const library::TransferReport report =
        library::TransferSkin(appDir.str(), "sky", device, kNand, status);
    EXPECT_EQ(report.copied, Strings{"sky00.bmp"});
    EXPECT_TRUE(report.failed.empty());
    EXPECT_EQ(device.FileBytes(kNand + "sky00.bmp"), Pattern(25'000));
    EXPECT_TRUE(device.CallsTo("WilDeleteFile").empty());
}

TEST_F(TransferSkinTest, ALinkThatReportsNoSizesKeepsTheFilesAndSaysSoOnce) {
    AddArchiveFile("sky00.bmp", Pattern(25'000));
    AddArchiveFile("sky00.txt", Pattern(300));
    for (const bool renames : {false, true}) {
        SCOPED_TRACE(renames ? "a link that renames" : "the cable");
        ScriptedDeviceLink device;
        device.AddFolder(kNand);
        device.m_canRename = renames;
        device.m_emptyRecords = true;
        const library::TransferReport report =
            library::TransferSkin(appDir.str(), "sky", device, kNand, status);
        EXPECT_TRUE(report.sizesUnreported);
        EXPECT_TRUE(report.failed.empty());
        EXPECT_EQ(device.FilesIn(kNand), (Strings{"sky00.bmp", "sky00.txt"}));
        EXPECT_EQ(device.FileBytes(kNand + "sky00.bmp"), Pattern(25'000));
    }
    link.m_emptyRecords = true;
    Transfer("sky");
    EXPECT_EQ(prompter.Texts(), Strings{library::kSizesUnreportedText}) << "once per transfer";
    EXPECT_EQ(link.FilesIn(kNand), (Strings{"sky00.bmp", "sky00.txt"}));
    // A link that fills the record is judged as before: a short file goes.
    link.m_emptyRecords = false;
    link.m_failWrite = 1;
    link.m_writeFault = WriteFault::Short;
    prompter.Clear();
    Transfer("sky");
    const Strings told = prompter.Texts();
    EXPECT_EQ(std::count(told.begin(), told.end(), std::string(library::kSizesUnreportedText)), 0);
}

// A link that can rename gets every file under a temporary name, renamed only once all arrived.
TEST_F(TransferSkinTest, ARenamingLinkPutsTheFilesInPlaceOnlyWhenAllHaveArrived) {
    AddArchiveFile("sky00.bmp", Pattern(12'000));
    AddArchiveFile("sky00.txt", "text");
    ScriptedDeviceLink device;
    device.m_canRename = true;
    device.AddFile(kNand + "sky00.bmp", "old");
    Strings seenDuringWrites;
    device.m_onWrite = [&](int) {
        for (const std::string& name : device.FilesIn(kNand))
            seenDuringWrites.push_back(name);
    };
    const library::TransferReport report =
        library::TransferSkin(appDir.str(), "sky", device, kNand, status);
    EXPECT_EQ(report.copied, (Strings{"sky00.bmp", "sky00.txt"}));
    EXPECT_EQ(device.FilesIn(kNand), (Strings{"sky00.bmp", "sky00.txt"}));
    EXPECT_EQ(device.FileBytes(kNand + "sky00.bmp"), Pattern(12'000));
    // While writing, the old page was still the one in place.
    EXPECT_EQ(std::count(seenDuringWrites.begin(), seenDuringWrites.end(), "sky00.txt"), 0);
    // Each under its private name, none under a name a skin lists; then the change's mark.
    for (const DeviceCallPath& created : CreatedPaths(device))
        EXPECT_TRUE(created.path.ends_with("~n") || created.path.ends_with(skin::kChangeMark))
            << created.path;
}

// Ctrl-C or a kill in the middle of the second file: nothing of this transfer is left on the
// handheld; on a renaming link the skin that was there stays whole, through the library no part
// of a skin stays.
TEST_F(TransferSkinTest, AStopPartWayLeavesNoFileOfTheTransferBehind) {
    struct Row {
        const char* name;
        bool canRename;
        Strings left;
        Strings removed;
    };
    const std::vector<Row> rows = {
        // The old sky00.bmp was written over, so what was left of the old skin went too.
        {"through the library", false, {}, {"sky00.bmp", "sky01.bmp"}},
        {"through a folder", true, {"sky00.bmp", "sky01.bmp"}, {}},
    };
    AddArchiveFile("sky00.bmp", Pattern(15'000));
    AddArchiveFile("sky00.txt", Pattern(25'000));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedDeviceLink device;
        device.m_canRename = row.canRename;
        device.AddFile(kNand + "sky00.bmp", "old page");
        device.AddFile(kNand + "sky01.bmp", "old page");
        bool stop = false;
        device.m_onWrite = [&](int write) { stop = stop || write == 4; };  // sky00.txt's second
        const library::TransferReport report =
            library::TransferSkin(appDir.str(), "sky", device, kNand, status, [&] { return stop; });
        EXPECT_TRUE(report.interrupted);
        EXPECT_TRUE(report.copied.empty());
        EXPECT_EQ(report.removed, row.removed);
        EXPECT_EQ(device.FilesIn(kNand), row.left);
        if (row.canRename) {
            EXPECT_EQ(device.FileBytes(kNand + "sky00.bmp"), "old page");
        }
        EXPECT_EQ(device.OpenHandles(), 0u);
    }
}

TEST_F(TransferSkinTest, SkinFilesLinkedFromOutsideTheArchiveAreSkippedAndNamed) {
    testing_support::TempDir outside;
    testing_support::WriteTextFile(outside.path() / "secret.txt", "private");
    AddArchiveFile("sky00.bmp", "page");
    // The link lies inside the archive under a proper skin file name, so only looking at where it
    // leads can tell it from a real file.
    if (!testing_support::MakeSymlink(outside.path() / "secret.txt",
                                      appDir.path() / "archive" / "sky00.txt", false))
        GTEST_SKIP() << "no symbolic links on this system";
    Transfer("sky");
    EXPECT_EQ(link.FilesIn(kNand), Strings{"sky00.bmp"});
    ASSERT_EQ(prompter.Messages().size(), 1u);
    EXPECT_EQ(prompter.Messages()[0].text,
              "These files of the skin are links to files outside the skin archive, so they were "
              "not sent to your BE300:\n\nsky00.txt");
}

// A FIFO named like a page would block the copy: it is not opened, the others go, and the window
// names it with the files that did not arrive.
TEST_F(TransferSkinTest, AFifoNamedLikeAPageIsNotOpenedAndNamed) {
    AddArchiveFile("sky00.bmp", "page");
    AddArchiveFile("sky00.txt", "text");
    const std::filesystem::path fifo = appDir.path() / "archive" / "sky01.bmp";
    if (!testing_support::MakeFifo(fifo))
        GTEST_SKIP() << "no FIFOs on this system";
    const testing_support::FifoUnblocker unblocker(fifo);
    Transfer("sky");
    EXPECT_EQ(link.FilesIn(kNand), (Strings{"sky00.bmp", "sky00.txt"}));
    for (const testing_support::DeviceCall& call : link.CallsTo("WilCreateFile"))
        EXPECT_EQ(call.path.find("sky01.bmp"), std::string::npos) << call.path;
    ASSERT_EQ(prompter.Messages().size(), 1u);
    EXPECT_EQ(prompter.Messages()[0].text, "These files did not reach your BE300:\n\nsky01.bmp");
}

TEST_F(TransferSkinTest, CopyOfAMissingDesktopFileCreatesNothing) {
    testing_support::RecordingStatusSink bar;
    EXPECT_EQ(library::CopyFileToDevice((appDir.path() / "none.bmp").string(),
                                        u"\\nand disk\\my documents\\skins\\none.bmp", link, bar),
              library::CopyResult::NotStarted);
    EXPECT_TRUE(link.CallsTo("WilCreateFile").empty());
    // No range event appears, since the range is worked out from the size of a file that could not
    // be opened. The bar is still hidden at the end.
    EXPECT_EQ(bar.m_events, (Strings{"progress show", "pos 0", "step 1", "progress hide"}));
}

TEST_F(TransferSkinTest, ANameThatWouldNotFitOnTheHandheldIsReportedNotCut) {
    // The file name has 246 characters and the skins folder on the device adds 30, which makes
    // 276. The name by itself is short enough for the desktop, so the trouble arises only once the
    // device path is built.
    const std::string longSkin(240, 'l');
    AddArchiveFile(longSkin + "00.bmp");
    Transfer(longSkin);
    EXPECT_TRUE(link.FilesIn(kNand).empty());
    EXPECT_TRUE(link.CallsTo("WilCreateFile").empty());
    ASSERT_EQ(prompter.Messages().size(), 1u);
    EXPECT_NE(prompter.Messages()[0].text.find(longSkin + "00.bmp"), std::string::npos);
}

}  // namespace

namespace {

// A folder opens for reading here but every read fails: the copy ends as if the file had ended
// there, so the handheld keeps the (empty) file, and the caller is told it was cut short.
TEST(CopyFileToDeviceTest, AReadErrorEndsTheCopyAsIfTheFileHadEnded) {
    testing_support::TempDir dir;
    ScriptedDeviceLink link;
    link.AddFolder(kNand);
    link.AddFile(kNand + "sky00.bmp", "old");
    testing_support::RecordingStatusSink bar;
    // Tries whether a folder can be opened at all, as on Linux, where only the read fails.
    // Elsewhere the open itself fails and the case cannot be produced. The pointer closes the
    // probe before the copy starts.
    if (std::unique_ptr<std::FILE, int (*)(std::FILE*)> folder(platform::OpenFile(dir.path(), "rb"),
                                                               std::fclose);
        !folder)
        GTEST_SKIP() << "a folder does not open as a file here";
    EXPECT_EQ(library::CopyFileToDevice(dir.path().string(),
                                        u"\\nand disk\\my documents\\skins\\sky00.bmp", link, bar),
              library::CopyResult::CutShort);
    ASSERT_TRUE(link.HasFile(kNand + "sky00.bmp"));
    // The old content is gone because the create empties the file before the first read. The
    // result value is therefore the only sign that the empty file is not a complete copy.
    EXPECT_EQ(link.FileBytes(kNand + "sky00.bmp"), "");
    EXPECT_TRUE(link.CallsTo("WilDeleteFile").empty());
    EXPECT_EQ(link.OpenHandles(), 0u);
    EXPECT_FALSE(bar.m_progressVisible);
}

}  // namespace

namespace {

// What a kill at a write would leave: the handheld's files and the app folder's cable note.
struct Snapshot {
    std::vector<std::pair<std::string, std::string>> files;
    std::string noteName, note;
};

// A kill at any write of a transfer over the cable, then the next device command: what the
// transfer wrote is taken back, and when a page of the old skin had been written over, the rest
// of the old skin goes too, so the handheld holds the old skin whole or none of it.
TEST_F(TransferSkinTest, AKillDuringACableTransferIsTakenBackByTheNextDeviceCommand) {
    AddArchiveFile("sky00.bmp", Pattern(25'000));
    AddArchiveFile("sky00.txt", Pattern(300));
    AddArchiveFile("sky01.bmp", Pattern(15'000));
    struct Row {
        const char* name;
        Strings old;
        Strings left;
    };
    const std::vector<Row> rows = {
        {"a page of the old skin written over", {"sky00.bmp", "sky05.bmp"}, {}},
        {"the old skin's pages untouched", {"sky07.bmp"}, {"sky07.bmp"}},
    };
    for (const Row& row : rows) {
        for (int kill = 1; kill <= 6; ++kill) {
            SCOPED_TRACE(std::string(row.name) + ", killed at write " + std::to_string(kill));
            ScriptedDeviceLink device;
            device.AddFolder(kNand);
            for (const std::string& name : row.old)
                device.AddFile(kNand + name, "old");
            Snapshot at;
            device.m_onWrite = [&](int write) {
                if (write != kill)
                    return;
                for (const std::string& name : device.FilesIn(kNand))
                    at.files.push_back({name, *device.FileBytes(kNand + name)});
                for (const auto& entry : std::filesystem::directory_iterator(appDir.path()))
                    if (entry.path().extension() == ".note") {
                        at.noteName = entry.path().filename().string();
                        at.note = testing_support::ReadTextFile(entry.path());
                    }
            };
            const library::TransferReport report =
                library::TransferSkin(appDir.str(), "sky", device, kNand, status);
            EXPECT_EQ(report.now, library::HandheldSkin::New);
            ASSERT_FALSE(at.note.empty());

            testing_support::TempDir nextStart;
            testing_support::WriteTextFile(nextStart.path() / at.noteName, at.note);
            ScriptedDeviceLink after;
            after.AddFolder(kNand);
            for (const auto& [name, bytes] : at.files)
                after.AddFile(kNand + name, bytes);
            EXPECT_EQ(library::RecoverDevice(nextStart.str(), after).size(), 1u);
            EXPECT_EQ(after.FilesIn(kNand), row.left);
            EXPECT_TRUE(library::RecoverDevice(nextStart.str(), after).empty());
        }
    }
}

// A kill after every page arrived, while the old pages the new skin lacks were being deleted:
// the next device command deletes the rest of them.
TEST_F(TransferSkinTest, ACableTransferKilledAfterItsLastPageIsFinished) {
    testing_support::WriteTextFile(appDir.path() / ".paltrune-cable-1-0.note",
                                   "paltrune cable transfer\n" + kNand +
                                       "\nsent\nold sky00.bmp\nold sky05.bmp\nold sky06.bmp\n"
                                       "new sky00.bmp\n");
    ScriptedDeviceLink device;
    device.AddFile(kNand + "sky00.bmp", "new");
    device.AddFile(kNand + "sky06.bmp", "old");
    EXPECT_EQ(library::RecoverDevice(appDir.str(), device),
              Strings{"finished an interrupted transfer to the BE300's " + kNand});
    EXPECT_EQ(device.FilesIn(kNand), Strings{"sky00.bmp"});
    EXPECT_TRUE(testing_support::EntryNames(appDir.path()).empty());
}

}  // namespace
