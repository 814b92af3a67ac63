/*
 * Runs library::FetchDeviceSkin against real temporary folders and checks what reaches the
 * archive. The fixture lays out an archive holding an unrelated skin and a folder tree that stands
 * for the handheld, and its Fetch helper passes both to the call with a scripted prompter and a
 * recording status sink. A test adds files, queues an answer before a fetch that will ask, then
 * compares the archive's listing and bytes with what it expects. Other links can take the folder
 * link's place to hide sizes or to be unable to read, and a wrapper around the archive's file
 * operations makes a chosen step fail.
 */
#include "library/FetchDeviceSkin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "device/FindData.h"
#include "device/FolderDeviceLink.h"
#include "imaging/PageBitmapWriter.h"
#include "imaging/decoders/BmpHeader.h"
#include "imaging/decoders/BmpReader.h"
#include "library/ZipLimits.h"
#include "platform/System.h"
#include "skin/ExistingSkinQuestion.h"
#include "skin/SkinFiles.h"
#include "skin/SkinNameRules.h"
#include "skin/SkinTransaction.h"
#include "support/FaultyFolderFiles.h"
#include "support/FileFixture.h"
#include "support/RecordingStatusSink.h"
#include "support/ScriptedDeviceLink.h"
#include "support/ScriptedPrompter.h"
#include "support/SystemFixtures.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using platform::MessageResult;
using testing_support::EntryNames;
using testing_support::ReadFileBytes;
using testing_support::WriteTextFile;
using Bytes = std::vector<std::uint8_t>;
using Strings = std::vector<std::string>;

// The same folder as Skins() below, written as a path on the handheld; the folder link maps one
// onto the other, so the two must change together.
constexpr char kNand[] = "\\nand disk\\my documents\\skins\\";
// A fixed date keeps the generated description text the same on every run.
constexpr char kDate[] = "2027-01-02";

// The default size is a full page. At 16 bits the file has 240 × 2 × 294 = 141,120 pixel bytes and
// a 66-byte header, 141,186 in all; at 24 bits it has 211,680 + 54 = 211,734. The read counts in
// the tests below rest on these sizes.
Bytes Page(int depth, platform::Color colour = 0x336699, int width = 240, int height = 294) {
    return imaging::EncodePageBitmap(platform::Surface(width, height, colour), depth);
}

// Built from iterators, so zero bytes inside a bitmap are kept and do not end the string.
std::string AsText(const Bytes& bytes) {
    return {bytes.begin(), bytes.end()};
}

// Every entry below the folder, hidden ones included, but the archive's lock file, which stays
// as a build's does.
Strings Tree(const fs::path& root) {
    // Paths are taken relative to the root, so trees under different roots, or of one root at
    // different times, compare as plain lists.
    Strings names;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.path().filename() != "temp123.lock")
            names.push_back(fs::relative(entry.path(), root).string());
    // Directory iteration has no set order; without sorting, two equal trees could compare as
    // different.
    std::sort(names.begin(), names.end());
    return names;
}

// The archive starts with a skin of another name, so any test can see whether a fetch touches what
// it should leave alone. The handheld's sky skin has two pages with a text file each, one bitmap
// spelled in capitals, and a neighbour whose name merely begins with sky.
struct FetchDeviceSkinTest : ::testing::Test {
    FetchDeviceSkinTest() {
        fs::create_directories(Archive());
        fs::create_directories(Skins());
        WriteTextFile(Archive() / "moon00.bmp", "moon");
        // A skin as a transfer leaves it: no page 99.
        WriteHand("sky00.bmp", AsText(Page(16)));
        WriteHand("sky00.txt", "000,128,255\r\nMenu\r\n");
        // The capitals check two things: that files are matched without regard to case, and that
        // the archived copy takes the spelling of the skin that was asked for.
        WriteHand("SKY01.bmp", AsText(Page(24, 0x204080)));
        WriteHand("sky01.txt", "255,255,255 rest");
        // A search for names that start with sky finds this file too, so the fetch has to tell the
        // two skins apart by more than the prefix.
        WriteHand("skyline00.bmp", AsText(Page(16)));
    }
    fs::path Archive() const { return app.path() / "archive"; }
    fs::path Skins() const {
        return app.path() / "device" / "nand disk" / "my documents" / "skins";
    }
    void WriteHand(const std::string& name, const std::string& bytes) {
        WriteTextFile(Skins() / name, bytes);
    }
    // Goes through the folder link unless a test passes its own. The options are taken by value,
    // so filling in the date does not change the caller's copy.
    library::ImportReport Fetch(const std::string& skin, library::FetchOptions options = {},
                                device::DeviceLink* through = nullptr) {
        if (options.date.empty())
            options.date = kDate;
        return library::FetchDeviceSkin(app.str(), through ? *through : link, kNand, skin, options,
                                        prompter, status);
    }

    // The link is built from app.path(), so app has to be declared before it. Members are
    // destroyed in reverse order, so the folder also outlives the link.
    testing_support::TempDir app, outside;
    device::FolderDeviceLink link{app.path() / "device"};
    testing_support::ScriptedPrompter prompter;
    testing_support::RecordingStatusSink status;
};

TEST_F(FetchDeviceSkinTest, CopiesTheSkinWithAPreviewFromPageZeroAndADescription) {
    const library::ImportReport report = Fetch("sky");
    ASSERT_EQ(report.outcome, library::ImportOutcome::Imported) << report.refusal->reason;
    EXPECT_EQ(report.skinName, "sky");
    EXPECT_EQ(EntryNames(Archive()), (Strings{"moon00.bmp", "sky00.bmp", "sky00.txt", "sky01.bmp",
                                              "sky01.txt", "sky99.bmp", "sky99.txt"}))
        << "one spelling for every file; skyline is another skin";
    for (const char* name : {"sky00.bmp", "sky00.txt", "sky01.txt"})
        EXPECT_EQ(ReadFileBytes(Archive() / name), ReadFileBytes(Skins() / name)) << name;
    // Compared apart from the loop because the two sides spell the name differently, which matters
    // where file names are case-sensitive.
    EXPECT_EQ(ReadFileBytes(Archive() / "sky01.bmp"), ReadFileBytes(Skins() / "SKY01.bmp"));
    EXPECT_EQ(testing_support::ReadTextFile(Archive() / "sky99.txt"),
              "Copied from the BE300 on 2027-01-02.*");

    // The preview: page 00's picture, at page 00's depth.
    const Bytes preview = ReadFileBytes(Archive() / "sky99.bmp");
    const imaging::BmpHeaderResult header = imaging::ParseBmpHeader(preview);
    ASSERT_EQ(header.error, imaging::ImageError::None);
    EXPECT_EQ(header.header.bitCount, 16);
    const imaging::DecodeResult shown = imaging::ReadBmp(preview);
    const imaging::DecodeResult page = imaging::ReadBmp(ReadFileBytes(Skins() / "sky00.bmp"));
    ASSERT_TRUE(shown.ok() && page.ok());
    // Copies the decoded pixels into vectors, which compare by value. Comparing pixels and not
    // file bytes leaves the preview's encoding free to differ from the page's.
    const auto pixels = [](const imaging::DecodeResult& d) {
        return std::vector<platform::Color>(d.image.pixels.Pixels().begin(),
                                            d.image.pixels.Pixels().end());
    };
    EXPECT_EQ(pixels(shown), pixels(page));

    EXPECT_TRUE(prompter.Messages().empty());
    EXPECT_TRUE(fs::exists(Skins() / "sky00.bmp")) << "the handheld keeps its skin";
}

// Progress as a transfer shows it: the file's name, then the bar advanced before every read of
// at most 10,000 bytes against the transfer's maximum.
TEST_F(FetchDeviceSkinTest, ShowsEveryFileAndItsProgress) {
    ASSERT_EQ(Fetch("sky").outcome, library::ImportOutcome::Imported);
    // The texts show the handheld's own spelling, SKY01.bmp, though the archive stores sky01.bmp.
    // The generated preview and description get no line, as they are not copied from the handheld.
    EXPECT_EQ(status.StatusTexts(),
              (Strings{"Copying file: sky00.bmp", "Copying file: sky00.txt",
                       "Copying file: SKY01.bmp", "Copying file: sky01.txt"}));
    // 141,186 bytes: 15 reads with bytes and the one that finds the end, of a maximum of 16.
    Strings first(status.m_events.begin(),
                  std::find(status.m_events.begin(), status.m_events.end(), "progress hide") + 1);
    // Only the first file's events are compared. Its 141,186 bytes make 14 full reads and one of
    // 1,186 bytes, and the bar is stepped once more before the read that returns nothing, which
    // gives 16 steps.
    Strings expected{"status Copying file: sky00.bmp", "progress show", "range 0 16", "pos 0",
                     "step 1"};
    expected.insert(expected.end(), 16, "stepit");
    expected.push_back("progress hide");
    EXPECT_EQ(first, expected);
    EXPECT_FALSE(status.m_progressVisible);
}

TEST_F(FetchDeviceSkinTest, APreviewOrDescriptionOnTheHandheldIsKept) {
    WriteHand("sky99.txt", "Made elsewhere*");
    // Green at 24 bits, so it cannot be mistaken for a preview made from page 00, which is
    // blue-grey at 16 bits.
    WriteHand("sky99.bmp", AsText(Page(24, 0x00ff00)));
    ASSERT_EQ(Fetch("sky").outcome, library::ImportOutcome::Imported);
    EXPECT_EQ(testing_support::ReadTextFile(Archive() / "sky99.txt"), "Made elsewhere*");
    EXPECT_EQ(ReadFileBytes(Archive() / "sky99.bmp"), ReadFileBytes(Skins() / "sky99.bmp"));
}

// Four fetches run in turn on one archive: declined, sent back for another name, stored under a
// free name, and accepted as a replacement. The first three must leave the old files as they were,
// so their order matters to the checks.
TEST_F(FetchDeviceSkinTest, AnArchivedSkinOfTheNameIsAskedAboutAsAnImportIs) {
    // Spelled with a capital, so the clash with sky is found only if the archive is searched
    // without regard to case.
    WriteTextFile(Archive() / "Sky00.bmp", "old page");
    // The handheld's skin has no page 02. If a replacement merely overwrote files of the same
    // name, this page would be left behind in the new skin.
    WriteTextFile(Archive() / "sky02.bmp", "old extra page");
    const Strings old = EntryNames(Archive());

    prompter.Answer(MessageResult::No);
    EXPECT_EQ(Fetch("sky").outcome, library::ImportOutcome::Kept);
    ASSERT_EQ(prompter.Messages().size(), 1u);
    EXPECT_EQ(prompter.Messages()[0].text, skin::ExistingSkinQuestion("sky").text);
    EXPECT_TRUE(prompter.Messages()[0].defaultNo) << "Enter keeps the archived skin";
    EXPECT_EQ(EntryNames(Archive()), old);

    // The window's question: Replace, Import as… and Cancel.
    library::FetchOptions window;
    window.offerOtherName = true;
    // Choosing another name ends this call with OtherName and writes nothing; the new name comes
    // in a later call through newName, as the next step does.
    prompter.Answer(MessageResult::Rename);
    EXPECT_EQ(Fetch("sky", window).outcome, library::ImportOutcome::OtherName);
    EXPECT_EQ(prompter.Messages()[1].buttons, platform::MessageButtons::ReplaceRenameCancel);
    EXPECT_TRUE(prompter.Messages()[1].defaultNo);
    EXPECT_EQ(EntryNames(Archive()), old);

    library::FetchOptions other;
    other.newName = "Evening sky";
    EXPECT_EQ(Fetch("sky", other).outcome, library::ImportOutcome::Imported);
    // The count is still two, from the two earlier questions.
    EXPECT_EQ(prompter.Messages().size(), 2u) << "a free name asks nothing";
    EXPECT_TRUE(fs::exists(Archive() / "Evening sky01.bmp"));
    EXPECT_EQ(testing_support::ReadTextFile(Archive() / "Sky00.bmp"), "old page");

    prompter.Answer(MessageResult::Yes);
    EXPECT_EQ(Fetch("sky").outcome, library::ImportOutcome::Imported);
    EXPECT_FALSE(fs::exists(Archive() / "sky02.bmp")) << "the old skin goes whole";
    EXPECT_EQ(ReadFileBytes(Archive() / "sky00.bmp"), ReadFileBytes(Skins() / "sky00.bmp"));
}

TEST_F(FetchDeviceSkinTest, ANewNameThatBreaksTheNameRulesIsRefusedBeforeAnythingIsRead) {
    library::FetchOptions options;
    options.newName = "a/b";
    const library::ImportReport report = Fetch("sky", options);
    EXPECT_EQ(report.outcome, library::ImportOutcome::Refused);
    ASSERT_TRUE(report.refusal);
    EXPECT_EQ(report.refusal->entry, "a/b");
    // No status event means that no file had begun to copy when the name was refused.
    EXPECT_TRUE(status.m_events.empty());
}

// One way to spoil a good copy of the skin, with the refusal it must lead to.
struct HostileHandheld {
    const char* label;
    // Gets the case's own skins folder, already filled with the good files, and a folder outside
    // the handheld for links to point at. False means that this platform cannot make the case.
    std::function<bool(const fs::path& skins, const fs::path& outside)> make;  // false: skip
    // What the refusal must name: the offending file, or the skin itself when a page is missing.
    std::string entry;
    std::string reason;  // part of the reason given
};

TEST_F(FetchDeviceSkinTest, RefusesHostileHandheldFilesNamingTheFileAndWritesNothing) {
    const auto file = [](const char* name, std::string bytes) {
        // Captures by value because the returned function is stored in the table and called after
        // file() has returned.
        return [name, bytes](const fs::path& skins, const fs::path&) {
            if (!testing_support::NameAllowed(name))
                return false;
            WriteTextFile(skins / name, bytes);
            return true;
        };
    };
    const std::vector<HostileHandheld> cases = {
        {"small page", file("sky02.bmp", AsText(Page(24, 0, 100, 50))), "sky02.bmp",
         "is 100 × 50, not 240 × 294"},
        {"not a bitmap", file("sky02.bmp", "BMnonsense"), "sky02.bmp", "not a bitmap"},
        {"no font colour", file("sky02.txt", "red,green,blue"), "sky02.txt", "font colour"},
        {"other file", file("sky02.exe", "MZ"), "sky02.exe", "not a skin file"},
        {"colon", file("sky:1.bmp", AsText(Page(24))), "sky:1.bmp", "cannot store"},
        {"oversized", file("sky05.txt", std::string(library::kMaxSkinZipBytes + 1, 'x')),
         "sky05.txt", "larger than 16 MiB"},
        {"twice",
         [](const fs::path& skins, const fs::path&) {
             // Where names ignore case, SKY00.TXT would overwrite sky00.txt and there would be no
             // second file to find.
             if (platform::NamesIgnoreCase())
                 return false;
             WriteTextFile(skins / "SKY00.TXT", "000,000,000");
             return true;
         },
         "sky00.txt", "twice"},
        {"link out",
         [](const fs::path& skins, const fs::path& outside) {
             WriteTextFile(outside / "secret.txt", "000,000,000 secret");
             return testing_support::MakeSymlink(outside / "secret.txt", skins / "sky02.txt",
                                                 false);
         },
         "sky02.txt", "is a link to a file outside"},
        {"link to nothing",
         [](const fs::path& skins, const fs::path& outside) {
             return testing_support::MakeSymlink(outside / "gone.txt", skins / "sky02.txt", false);
         },
         "sky02.txt", "is a link to a file outside"},
        {"FIFO",
         [](const fs::path& skins, const fs::path&) {
             return testing_support::MakeFifo(skins / "sky02.txt");
         },
         "sky02.txt", "is not a regular file"},
        {"no page 00",
         [](const fs::path& skins, const fs::path&) {
             // Nothing is wrong with any file that remains, so the refusal names the skin, sky,
             // and not a file.
             fs::remove(skins / "sky00.bmp");
             return true;
         },
         "sky", "has no page 00 bitmap"},
    };
    const Strings before = Tree(app.path() / "archive");
    for (const HostileHandheld& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case gets fresh folders, so one bad file cannot cause the refusal expected of the
        // next.
        testing_support::TempDir hand, elsewhere;
        const fs::path skins = hand.path() / "nand disk" / "my documents" / "skins";
        fs::create_directories(skins);
        for (const auto& entry : fs::directory_iterator(Skins()))
            fs::copy_file(entry.path(), skins / entry.path().filename());
        if (!c.make(skins, elsewhere.path()))
            continue;
        device::FolderDeviceLink hostile(hand.path());
        const library::ImportReport report = Fetch("sky", {}, &hostile);
        EXPECT_EQ(report.outcome, library::ImportOutcome::Refused);
        ASSERT_TRUE(report.refusal);
        // A listing of case-distinct names says either first.
        if (std::string(c.label) != "twice") {
            EXPECT_EQ(report.refusal->entry, c.entry);
        }
        EXPECT_NE(report.refusal->reason.find(c.reason), std::string::npos)
            << report.refusal->reason;
        // Compares the whole tree, hidden entries included, so a leftover working file would also
        // count as something written.
        EXPECT_EQ(Tree(app.path() / "archive"), before);
    }
    // The archive has no skin named sky, and a refused skin must not lead to a question either.
    EXPECT_TRUE(prompter.Messages().empty());
}

// Forwards to a folder link but lists every file as empty, as a link that reports no sizes does:
// only the bytes counted as they come can stop a skin too large.
class UnsizedLink final : public device::DeviceLink {
  public:
    explicit UnsizedLink(device::DeviceLink& inner) : m_inner(inner) {}
    std::int32_t WilRapiChkCeRapi() override { return m_inner.WilRapiChkCeRapi(); }
    std::int32_t WilRapiInit() override { return m_inner.WilRapiInit(); }
    std::int32_t WilCreateDirectory(const char16_t* path, void* security) override {
        return m_inner.WilCreateDirectory(path, security);
    }
    device::WilHandle WilFindFirstFile(const char16_t* pattern, device::FindData* data) override {
        const device::WilHandle search = m_inner.WilFindFirstFile(pattern, data);
        Unsize(*data);
        return search;
    }
    std::int32_t WilFindNextFile(device::WilHandle search, device::FindData* data) override {
        const std::int32_t more = m_inner.WilFindNextFile(search, data);
        Unsize(*data);
        return more;
    }
    std::int32_t WilFindClose(device::WilHandle search) override {
        return m_inner.WilFindClose(search);
    }
    device::WilHandle WilCreateFile(const char16_t* path, std::uint32_t access,
                                    std::uint32_t shareMode, void* security, std::uint32_t creation,
                                    std::uint32_t flags, void* templateFile) override {
        const device::WilHandle file =
            m_inner.WilCreateFile(path, access, shareMode, security, creation, flags, templateFile);
        // Adds one only for a valid handle. Failed opens have nothing to close, so leaving them
        // out lets the test demand that opened equals closed.
        opened += file != device::kInvalidHandle;
        return file;
    }
    std::int32_t WilWriteFile(device::WilHandle file, const void* data, std::uint32_t count,
                              std::uint32_t* written, void* overlapped) override {
        return m_inner.WilWriteFile(file, data, count, written, overlapped);
    }
    std::int32_t WilCloseHandle(device::WilHandle file) override {
        ++closed;
        return m_inner.WilCloseHandle(file);
    }
    std::int32_t WilDeleteFile(const char16_t* path) override {
        return m_inner.WilDeleteFile(path);
    }
    bool CanReadFiles() const override { return true; }
    std::int32_t ReadFile(device::WilHandle file, void* data, std::uint32_t count,
                          std::uint32_t* read) override {
        ++reads;
        return m_inner.ReadFile(file, data, count, read);
    }

    int reads = 0;
    int opened = 0;
    int closed = 0;

  private:
    // Writes the entry back with the same name and attributes but a size of 0, so file matching
    // works as before and only the size is lost.
    static void Unsize(device::FindData& data) {
        const std::u16string name = device::FindDataName(data);
        device::FillFindData(data, name, device::FindDataAttributes(data), 0);
    }
    device::DeviceLink& m_inner;
};

TEST_F(FetchDeviceSkinTest, ASkinTooLargeIsStoppedWhileItIsReadWhenTheListingSaysNothing) {
    // This file alone is exactly at the cap and would pass. The skin's other four files add
    // 352,955 bytes, so the fetch must count the total over all files and not each file by itself.
    WriteHand("sky05.txt", std::string(library::kMaxSkinZipBytes, 'x'));
    UnsizedLink unsized(link);
    const library::ImportReport report = Fetch("sky", {}, &unsized);
    EXPECT_EQ(report.outcome, library::ImportOutcome::Refused);
    ASSERT_TRUE(report.refusal);
    EXPECT_NE(report.refusal->reason.find("larger than 16 MiB"), std::string::npos)
        << report.refusal->entry << ": " << report.refusal->reason;
    EXPECT_EQ(EntryNames(Archive()), Strings{"moon00.bmp"});
    // Stopped at the cap, not at the file's end.
    EXPECT_LT(unsized.reads, static_cast<int>(library::kMaxSkinZipBytes / 10'000) + 20);
    EXPECT_EQ(unsized.opened, 5) << "the five files of sky";
    // The handle that was open when the cap was passed has to be closed as well, not just those of
    // the files read to their end.
    EXPECT_EQ(unsized.closed, unsized.opened);
}

TEST_F(FetchDeviceSkinTest, TheCableCannotReadAndIsNotAskedTo) {
    testing_support::ScriptedDeviceLink cable;
    // The page exists on the cable's side, so the refusal cannot come from a missing skin.
    cable.AddFile(std::string(kNand) + "sky00.bmp", AsText(Page(16)));
    const library::ImportReport report = Fetch("sky", {}, &cable);
    EXPECT_EQ(report.outcome, library::ImportOutcome::Refused);
    ASSERT_TRUE(report.refusal);
    EXPECT_EQ(report.refusal->reason,
              "The link cable cannot read files from the BE300; put its CF card in a card reader");
    // The refusal comes before the link is even initialised or searched.
    EXPECT_TRUE(cable.m_calls.empty());
    EXPECT_EQ(EntryNames(Archive()), Strings{"moon00.bmp"});
}

TEST_F(FetchDeviceSkinTest, AStopWhileReadingCopiesNothing) {
    int asked = 0;
    library::FetchOptions options;
    // The first 20 questions let the fetch go on and the 21st stops it. With one question per
    // read, 18 go to the two sky00 files; SKY01.bmp takes 23 reads, so the stop falls in the
    // middle of a file.
    options.stop = [&asked] { return ++asked > 20; };
    const library::ImportReport report = Fetch("sky", options);
    EXPECT_EQ(report.outcome, library::ImportOutcome::Refused);
    ASSERT_TRUE(report.refusal);
    EXPECT_EQ(report.refusal->entry, "SKY01.bmp") << "after sky00.bmp's 16 reads and sky00.txt's 2";
    EXPECT_EQ(report.refusal->reason, "interrupted");
    // sky00.bmp had been read in full by then, yet it is not in the archive: files are placed only
    // after the whole skin has been read.
    EXPECT_EQ(EntryNames(Archive()), Strings{"moon00.bmp"});
}

// A change of the archive that fails at any of its steps, or is killed there, leaves the old skin
// whole, or once the mark is written and the next start has settled it, the new one whole:
// never a mix.
TEST_F(FetchDeviceSkinTest, APlacementFailedOrKilledAtAnyStepLeavesOneSkinWhole) {
    WriteTextFile(Archive() / "sky00.bmp", "old page");
    WriteTextFile(Archive() / "sky02.bmp", "old extra page");
    const Strings before = Tree(Archive());
    // Works on the archive without injected faults. The loop wraps it for each fetch and then uses
    // it bare for recovery, as a fresh start of the program would.
    std::unique_ptr<skin::FolderFiles> files = skin::DesktopFolderFiles(Archive().string() + "/");
    std::size_t steps = 0;
    {
        // Counted on a copy, so the archive itself stays as it was.
        testing_support::TempDir spare;
        for (const auto& entry : fs::directory_iterator(Archive()))
            fs::copy_file(entry.path(), spare.path() / entry.path().filename());
        std::unique_ptr<skin::FolderFiles> spareFiles = skin::DesktopFolderFiles(spare.str());
        testing_support::FaultyFolderFiles counting(*spareFiles);
        library::FetchOptions options;
        // Sends the archive's file operations to the spare folder, although Fetch still passes the
        // usual application folder.
        options.archive = &counting;
        prompter.Answer(MessageResult::Yes);
        ASSERT_EQ(Fetch("sky", options).outcome, library::ImportOutcome::Imported);
        // The spare holds the same files as the archive, so its step count covers each step that
        // the fetches in the loop can reach.
        steps = counting.steps.size();
    }
    // Guards the test itself: with few or no steps recorded, the loop below would pass while
    // checking almost nothing.
    ASSERT_GT(steps, 10u);
    // In the order Tree sorts, so the lists can be compared directly. Page 02 is missing because
    // the old skin goes whole.
    const Strings after = {"moon00.bmp", "sky00.bmp", "sky00.txt", "sky01.bmp",
                           "sky01.txt",  "sky99.bmp", "sky99.txt"};
    for (std::size_t at = 0; at < steps; ++at) {
        // After a failed step the running code can still undo its work; after a kill it cannot,
        // and only recovery can settle the folder.
        for (const bool kill : {false, true}) {
            SCOPED_TRACE((kill ? "killed at step " : "failed at step ") + std::to_string(at));
            testing_support::FaultyFolderFiles faulty(*files);
            if (kill)
                faulty.killAt = static_cast<int>(at);
            else
                faulty.failAt = {static_cast<int>(at)};
            library::FetchOptions options;
            options.archive = &faulty;
            // One answer for each run. The archive holds the old skin whenever an iteration
            // begins, so the replace question is asked each time.
            prompter.Answer(MessageResult::Yes);
            const library::ImportReport report = Fetch("sky", options);
            // A failed step may still end in Imported, when it comes after the change was already
            // decided, so only a refusal has to show the old tree at once. A kill is left out
            // because its leftovers wait for recovery.
            if (!kill && report.outcome == library::ImportOutcome::Refused) {
                EXPECT_EQ(Tree(Archive()), before) << "taken back at once";
            }
            // A change whose mark is written stands; only a set-aside file may wait.
            EXPECT_TRUE(skin::RecoverFolder(*files).Settled());
            const Strings now = Tree(Archive());
            // A fetch that reported success must be found complete after recovery. The reverse is
            // not required: a killed run may report a refusal and still be completed by recovery.
            if (report.outcome == library::ImportOutcome::Imported) {
                EXPECT_EQ(now, after);
            }
            EXPECT_TRUE(now == before || now == after) << testing::PrintToString(now);
            if (now == after) {
                // sky00.bmp is in both the old and the new listing, so its bytes are checked to
                // show that the page itself was replaced.
                EXPECT_EQ(ReadFileBytes(Archive() / "sky00.bmp"),
                          ReadFileBytes(Skins() / "sky00.bmp"));
                // Back to the old skin for the next step.
                for (const auto& entry : fs::directory_iterator(Archive()))
                    fs::remove(entry.path());
                // Without this reset the next step would replace the new skin, and both its steps
                // and the tree to expect after an undo would differ from those counted above.
                WriteTextFile(Archive() / "moon00.bmp", "moon");
                WriteTextFile(Archive() / "sky00.bmp", "old page");
                WriteTextFile(Archive() / "sky02.bmp", "old extra page");
            } else {
                // This page belongs to the old skin alone, and reading it shows that its contents
                // came back along with its name.
                EXPECT_EQ(testing_support::ReadTextFile(Archive() / "sky02.bmp"), "old extra page");
            }
        }
    }
}

}  // namespace
