/*
 * Drives a device link that answers a handheld's file calls from ordinary folders, one serving as
 * the root and one as the storage card, and compares each answer with what std::filesystem sees on
 * disk. Opening or searching gives a handle, or kInvalidHandle on failure, which then goes through
 * reads, writes or further finds until it is closed; the other file calls return zero on failure.
 * Much of it is about staying inside the root, whatever the path, link or spelling, and about
 * finding names without regard to case. Smaller tests pin down the layout of a find record and the
 * text conversion that the helpers here rely on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "device/FindData.h"
#include "device/FolderDeviceLink.h"
#include "device/Utf16.h"
#include "library/TransferSkin.h"
#include "support/FileFixture.h"
#include "support/RecordingStatusSink.h"
#include "support/SystemFixtures.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using device::FolderDeviceLink;
using device::kInvalidHandle;
using testing_support::ReadTextFile;
using testing_support::TempDir;
using testing_support::WriteTextFile;

// The result is a temporary: W(path).c_str() is valid only until the end of the full expression,
// so pass it straight into a call and do not keep the pointer.
std::u16string W(const std::string& text) {
    return device::Utf8ToUtf16(text);
}

class FolderDeviceLinkTest : public ::testing::Test {
  protected:
    // The members are built before this body runs, so m_link is given its folders before they
    // exist. The tests work only because the link looks at the disk when it is called, not when it
    // is constructed.
    FolderDeviceLinkTest() {
        fs::create_directories(Root() / "nand disk" / "my documents" / "skins");
        fs::create_directories(Card());
        fs::create_directories(Outside());
        // Lies beside the root, not in it. Tests read it back to prove that nothing was written
        // through a link.
        WriteTextFile(Outside() / "secret", "keep");
    }
    fs::path Root() const { return m_temp.path() / "device"; }
    fs::path Card() const { return m_temp.path() / "card"; }
    fs::path Outside() const { return m_temp.path() / "outside"; }
    fs::path Skins() const { return Root() / "nand disk" / "my documents" / "skins"; }

    // Opens for writing and empties a file that is already there. The caller owns the handle and
    // closes it with WilCloseHandle.
    device::WilHandle Create(const std::string& path) {
        return m_link.WilCreateFile(W(path).c_str(), device::kGenericWrite, 0, nullptr,
                                    device::kCreateAlways, 0, nullptr);
    }
    // Gives the names in the order in which the link reports them, which the test of the search
    // order relies on. No match and a refused folder both come back as an empty list.
    std::vector<std::string> FindAll(const std::string& pattern) {
        std::vector<std::string> names;
        device::FindData data;
        const device::WilHandle search = m_link.WilFindFirstFile(W(pattern).c_str(), &data);
        if (search != kInvalidHandle) {
            // The first call has already filled data, so the name is taken before asking for the
            // next; a plain while loop would lose the first entry.
            do {
                names.push_back(device::Utf16ToUtf8(device::FindDataName(data)));
            } while (m_link.WilFindNextFile(search, &data));
        }
        // Also reached when the search failed. Closing kInvalidHandle just returns 0, so no
        // separate path is needed.
        m_link.WilFindClose(search);
        return names;
    }

    TempDir m_temp;
    // Must stay below m_temp: members are built in the order of declaration, and Root() and Card()
    // read m_temp.
    FolderDeviceLink m_link{Root(), Card()};
};

TEST_F(FolderDeviceLinkTest, LinkIsUpExactlyWhenTheRootExists) {
    // The two calls report success in opposite ways: the check gives non-zero when the link is up,
    // the init gives 0.
    EXPECT_NE(m_link.WilRapiChkCeRapi(), 0);
    EXPECT_EQ(m_link.WilRapiInit(), 0);
    FolderDeviceLink missing(m_temp.path() / "no such folder");
    EXPECT_EQ(missing.WilRapiChkCeRapi(), 0);
    EXPECT_NE(missing.WilRapiInit(), 0);
}

TEST_F(FolderDeviceLinkTest, ResolvesHandheldPathsWithoutRegardToCaseInsideTheRoot) {
    WriteTextFile(Skins() / "Sky00.bmp");
    struct Row {
        const char* name;
        const char* handheldPath;
        // An empty value means that the path is refused, which is different from a path whose file
        // does not exist yet.
        std::optional<fs::path> expected;
    };
    // A found name comes back as the disk spells it, and a missing last name as it was asked for,
    // since a create needs that path. The first ".." row would climb from device/nand disk past
    // device to "etc" in the temporary folder, outside the root. The row with a single "." leads
    // nowhere outside, yet is refused as well, as are a drive letter and a path without a leading
    // separator.
    const std::vector<Row> rows = {
        {"exact", "\\nand disk\\my documents\\skins\\Sky00.bmp", Skins() / "Sky00.bmp"},
        {"other case", "\\NAND DISK\\My Documents\\SKINS\\sky00.BMP", Skins() / "Sky00.bmp"},
        {"not there yet", "\\nand disk\\my documents\\skins\\moon00.bmp", Skins() / "moon00.bmp"},
        {"storage card", "\\Storage Card\\my documents", Card() / "my documents"},
        {"dot dot", "\\nand disk\\..\\..\\etc", std::nullopt},
        {"dot dot at the end", "\\nand disk\\..", std::nullopt},
        {"dot", "\\nand disk\\.\\my documents", std::nullopt},
        {"drive", "\\nand disk\\c:\\windows", std::nullopt},
        {"relative", "nand disk\\my documents", std::nullopt},
        {"forward slashes split too", "/nand disk/../../etc", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(m_link.Resolve(W(row.handheldPath)), row.expected);
    }
}

TEST_F(FolderDeviceLinkTest, RefusesEverythingThroughASymbolicLinkOutOfTheRoot) {
    if (!testing_support::MakeSymlink(Outside(), Skins() / "out", true))
        GTEST_SKIP() << "no symbolic links on this system";
    // Three kinds of link are set up: to a folder, to a file and to nothing. The last is the
    // easiest to miss, because an existence check that follows links calls it absent, while
    // creating a file through it would make "not yet" outside the root.
    ASSERT_TRUE(
        testing_support::MakeSymlink(Outside() / "secret", Skins() / "secret00.bmp", false));
    ASSERT_TRUE(
        testing_support::MakeSymlink(Outside() / "not yet", Skins() / "dangling00.bmp", false));

    EXPECT_EQ(Create("\\nand disk\\my documents\\skins\\out\\new.bmp"), kInvalidHandle);
    EXPECT_EQ(Create("\\nand disk\\my documents\\skins\\secret00.bmp"), kInvalidHandle);
    EXPECT_EQ(Create("\\nand disk\\my documents\\skins\\dangling00.bmp"), kInvalidHandle);
    EXPECT_EQ(m_link.WilDeleteFile(u"\\nand disk\\my documents\\skins\\out\\secret"), 0);
    EXPECT_EQ(m_link.WilCreateDirectory(u"\\nand disk\\my documents\\skins\\out\\sub", nullptr), 0);
    EXPECT_TRUE(FindAll("\\nand disk\\my documents\\skins\\out\\*").empty());

    // The return values alone would not show a file that was opened or made first and refused
    // afterwards, so the folder outside is checked too.
    EXPECT_EQ(ReadTextFile(Outside() / "secret"), "keep");
    EXPECT_FALSE(fs::exists(Outside() / "new.bmp"));
    EXPECT_FALSE(fs::exists(Outside() / "not yet"));
    EXPECT_FALSE(fs::exists(Outside() / "sub"));
}

TEST_F(FolderDeviceLinkTest, FollowsASymbolicLinkThatStaysInsideTheRoot) {
    // A link is judged by where it leads, not refused for being a link: this target is outside the
    // skins folder but still under the root.
    fs::create_directories(Root() / "elsewhere");
    if (!testing_support::MakeSymlink(Root() / "elsewhere", Skins() / "inside", true))
        GTEST_SKIP() << "no symbolic links on this system";
    const device::WilHandle file = Create("\\nand disk\\my documents\\skins\\inside\\a.txt");
    ASSERT_NE(file, kInvalidHandle);
    m_link.WilCloseHandle(file);
    EXPECT_TRUE(fs::exists(Root() / "elsewhere" / "a.txt"));
}

TEST_F(FolderDeviceLinkTest, CreateAlwaysEmptiesAndWritesAppend) {
    // Thirty old bytes against five new ones: if the open did not empty the file, it would still
    // be thirty bytes long and begin with "abcde".
    WriteTextFile(Skins() / "sky00.bmp", std::string(30, 'o'));
    const device::WilHandle file = Create("\\nand disk\\my documents\\skins\\SKY00.bmp");
    ASSERT_NE(file, kInvalidHandle);
    std::uint32_t written = 0;
    EXPECT_NE(m_link.WilWriteFile(file, "abc", 3, &written, nullptr), 0);
    EXPECT_EQ(written, 3u);
    // The second write continues where the first ended, and written holds the count of this call
    // alone, not the sum.
    EXPECT_NE(m_link.WilWriteFile(file, "de", 2, &written, nullptr), 0);
    EXPECT_EQ(written, 2u);
    EXPECT_NE(m_link.WilCloseHandle(file), 0);
    EXPECT_EQ(ReadTextFile(Skins() / "sky00.bmp"), "abcde");
    // "SKY00.bmp" opened the existing sky00.bmp and did not add a second file, and the old
    // spelling is kept.
    EXPECT_EQ(testing_support::EntryNames(Skins()), std::vector<std::string>{"sky00.bmp"});
}

TEST_F(FolderDeviceLinkTest, CreateFailsWithoutItsFolderAndOnAFolder) {
    EXPECT_EQ(Create("\\nand disk\\missing\\sky00.bmp"), kInvalidHandle);
    EXPECT_EQ(Create("\\nand disk\\my documents\\skins"), kInvalidHandle);
    // Starts at 7 so that the 0 below proves that a failed write sets the count and does not just
    // leave it alone.
    std::uint32_t written = 7;
    EXPECT_EQ(m_link.WilWriteFile(kInvalidHandle, "abc", 3, &written, nullptr), 0);
    EXPECT_EQ(written, 0u);
}

TEST_F(FolderDeviceLinkTest, CreateDirectoryMakesOneMissingFolderAndLeavesAnExistingOne) {
    WriteTextFile(Skins() / "sky00.bmp", "keep");
    // An existing folder gives 0, the same as a real failure, so a caller cannot take 0 to mean
    // that the folder is missing.
    EXPECT_EQ(m_link.WilCreateDirectory(u"\\nand disk\\my documents\\skins", nullptr), 0);
    EXPECT_EQ(ReadTextFile(Skins() / "sky00.bmp"), "keep");
    EXPECT_NE(m_link.WilCreateDirectory(u"\\storage card\\my documents", nullptr), 0);
    EXPECT_TRUE(fs::is_directory(Card() / "my documents"));
    // Only the last part of a path is made. Here "a" is missing too, so the call fails and must
    // not leave "a" behind.
    EXPECT_EQ(m_link.WilCreateDirectory(u"\\storage card\\a\\b", nullptr), 0);
    EXPECT_FALSE(fs::exists(Card() / "a"));
}

TEST_F(FolderDeviceLinkTest, SearchComesInUpperCasedOrderAndMatchesWithoutRegardToCase) {
    for (const char* name : {"sky00.bmp", "Moon00.BMP", "sky00.txt", "_x00.bmp", "a01.bmp"})
        WriteTextFile(Skins() / name);
    // Names are ordered by their upper-case form: M, S, then "_", which comes after "Z" in ASCII.
    // By the raw bytes "_x00.bmp" would stand before "sky00.bmp". The name a01.bmp does not match.
    EXPECT_EQ(FindAll("\\nand disk\\my documents\\skins\\*00.bmp"),
              (std::vector<std::string>{"Moon00.BMP", "sky00.bmp", "_x00.bmp"}));
    // Each "?" stands for one character, here the two digits of the page, and ".*" takes both
    // extensions.
    EXPECT_EQ(FindAll("\\nand disk\\my documents\\skins\\SKY??.*"),
              (std::vector<std::string>{"sky00.bmp", "sky00.txt"}));
    EXPECT_TRUE(FindAll("\\nand disk\\my documents\\skins\\none*").empty());
    EXPECT_TRUE(FindAll("\\nand disk\\missing\\*").empty());
}

// A name without wildcards is the check after each transferred file: it is answered with that
// entry alone, as the listing would give it, whatever else the folder holds.
TEST_F(FolderDeviceLinkTest, ASearchForOneNameGivesThatEntryAloneWithItsSize) {
    // The sizes differ, 5 and 3 bytes, so a record filled from the wrong file would be noticed.
    WriteTextFile(Skins() / "sky00.bmp", "12345");
    WriteTextFile(Skins() / "Moon00.BMP", "123");
    fs::create_directory(Skins() / "sub");
    struct Row {
        const char* pattern;
        const char* found;  // null: nothing
        std::uint64_t size;
        bool folder;
    };
    const Row rows[] = {
        {"sky00.bmp", "sky00.bmp", 5, false},
        {"moon00.bmp", "Moon00.BMP", 3, false},  // spelt otherwise: found as the folder spells it
        {"sub", "sub", 0, true},
        {"none.bmp", nullptr, 0, false},
    };
    for (const Row& row : rows) {
        const std::string path = std::string("\\nand disk\\my documents\\skins\\") + row.pattern;
        device::FindData data;
        const device::WilHandle search = m_link.WilFindFirstFile(W(path).c_str(), &data);
        // Nothing was found, so there is no record to read and no handle to close.
        if (row.found == nullptr) {
            EXPECT_EQ(search, kInvalidHandle) << row.pattern;
            continue;
        }
        ASSERT_NE(search, kInvalidHandle) << row.pattern;
        EXPECT_EQ(device::Utf16ToUtf8(device::FindDataName(data)), row.found);
        EXPECT_EQ(device::FindDataSize(data), row.size) << row.pattern;
        // The comparison is with the whole attribute value, not one bit of it: a folder carries
        // exactly kAttributeDirectory.
        EXPECT_EQ(device::FindDataAttributes(data) == device::kAttributeDirectory, row.folder)
            << row.pattern;
        EXPECT_EQ(m_link.WilFindNextFile(search, &data), 0) << row.pattern << ": one entry";
        EXPECT_NE(m_link.WilFindClose(search), 0);
    }
}

// The listing a change of a handheld folder reads once: every entry, folders marked, found
// through a folder spelt otherwise; a missing or refused folder lists nothing.
TEST_F(FolderDeviceLinkTest, AListingGivesEveryEntryAndWhetherItIsAFolder) {
    WriteTextFile(Skins() / "sky00.bmp", "12345");
    WriteTextFile(Skins() / ".sky01%2Ebmp~n", "new");
    fs::create_directory(Skins() / "sub");
    // The path ends in a separator and its case differs from the disk's; both must still lead to
    // the skins folder.
    const auto listed = m_link.ListFolder(u"\\NAND DISK\\my documents\\Skins\\");
    ASSERT_TRUE(listed.has_value());
    std::vector<std::string> entries;
    // The folder flag is folded into the text as a trailing "/", so one comparison covers both
    // name and kind.
    for (const device::FolderEntryName& entry : *listed)
        entries.push_back(device::Utf16ToUtf8(entry.name) + (entry.folder ? "/" : ""));
    // Sorted here because, unlike for a search, this test expects no particular order of a
    // listing.
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{".sky01%2Ebmp~n", "sky00.bmp", "sub/"}));
    // The ".." path would lead to the fixture's outside folder, which exists and holds "secret",
    // so an empty answer there shows a refusal and not just an empty folder. The result holds a
    // value even then: no entries is not the same as no answer.
    for (const char16_t* folder :
         {u"\\nand disk\\missing\\", u"\\nand disk\\..\\..\\outside\\", u"relative\\"}) {
        const auto none = m_link.ListFolder(folder);
        ASSERT_TRUE(none.has_value());
        EXPECT_TRUE(none->empty()) << device::Utf16ToUtf8(folder);
    }
}

// The names kept for case-blind lookups follow the link's own changes, and a file another hand
// put there since (a later folder time) is found as the folder spells it.
TEST_F(FolderDeviceLinkTest, CaseBlindLookupsSeeTheLinksOwnChangesAndOthers) {
    const std::string skins = "\\nand disk\\my documents\\skins\\";
    // The lambda returns nothing because ASSERT_NE needs a void function; a failure leaves only
    // the lambda, and the test goes on.
    auto write = [this, &skins](const std::string& name, const std::string& text) {
        const device::WilHandle file = Create(skins + name);
        ASSERT_NE(file, kInvalidHandle) << name;
        std::uint32_t written = 0;
        EXPECT_NE(m_link.WilWriteFile(file, text.data(), static_cast<std::uint32_t>(text.size()),
                                      &written, nullptr),
                  0);
        EXPECT_NE(m_link.WilCloseHandle(file), 0);
    };
    write("Sky00.bmp", "one");
    write("SKY00.BMP", "two");  // the same file on the handheld: replaced, not a second one
    EXPECT_EQ(testing_support::EntryNames(Skins()), std::vector<std::string>{"Sky00.bmp"});
    EXPECT_EQ(ReadTextFile(Skins() / "Sky00.bmp"), "two");
    // The source is spelt otherwise than on disk. The rename must drop the old name from the
    // lookup and add the new one, or the next write would create a second file beside Moon00.bmp.
    EXPECT_NE(m_link.RenameFile(W(skins + "sky00.bmp").c_str(), W(skins + "Moon00.bmp").c_str()),
              0);
    write("MOON00.bmp", "three");
    EXPECT_EQ(testing_support::EntryNames(Skins()), std::vector<std::string>{"Moon00.bmp"});
    // Deleting in yet another spelling must find the renamed file.
    EXPECT_NE(m_link.WilDeleteFile(W(skins + "moon00.BMP").c_str()), 0);
    EXPECT_TRUE(testing_support::EntryNames(Skins()).empty());
    // Past the folder time's resolution, so the other hand's change shows in it.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    WriteTextFile(Skins() / "Star00.bmp", "four");
    // The file was made without the link, so names remembered from before do not hold it; the
    // changed folder time must make the link look again.
    EXPECT_EQ(FindAll(skins + "STAR00.BMP"), std::vector<std::string>{"Star00.bmp"});
    write("star00.bmp", "five");
#ifndef _WIN32
    // wine respells a file it creates over one of another spelling; the handheld keeps it.
    EXPECT_EQ(testing_support::EntryNames(Skins()), std::vector<std::string>{"Star00.bmp"});
#endif
    // Holds on every platform: whichever spelling survives, there is one file and not two.
    EXPECT_EQ(testing_support::EntryNames(Skins()).size(), 1u);
    EXPECT_EQ(ReadTextFile(Skins() / "Star00.bmp"), "five");
}

// A search must not depend on the files it has already reported: each one is deleted before the
// next is asked for, and still all three are seen, none twice. Removing a skin in the course of a
// listing needs just this.
TEST_F(FolderDeviceLinkTest, SearchGoesOnWhileItsFilesAreDeleted) {
    for (const char* name : {"sky00.bmp", "sky00.txt", "sky01.bmp"})
        WriteTextFile(Skins() / name);
    std::vector<std::string> seen;
    device::FindData data;
    const device::WilHandle search =
        m_link.WilFindFirstFile(u"\\nand disk\\my documents\\skins\\sky??.*", &data);
    ASSERT_NE(search, kInvalidHandle);
    do {
        const std::string name = device::Utf16ToUtf8(device::FindDataName(data));
        seen.push_back(name);
        EXPECT_NE(m_link.WilDeleteFile(W("\\nand disk\\my documents\\skins\\" + name).c_str()), 0);
    } while (m_link.WilFindNextFile(search, &data));
    EXPECT_NE(m_link.WilFindClose(search), 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"sky00.bmp", "sky00.txt", "sky01.bmp"}));
    EXPECT_TRUE(testing_support::EntryNames(Skins()).empty());
    // A handle that was never opened is refused with 0, which lets FindAll close without checking.
    EXPECT_EQ(m_link.WilFindClose(kInvalidHandle), 0);
}

// Only a file can be deleted. Given a folder, the call returns 0 and the folder stays, even though
// this one is empty.
TEST_F(FolderDeviceLinkTest, DeleteRefusesFoldersAndMissingFiles) {
    EXPECT_EQ(m_link.WilDeleteFile(u"\\nand disk\\my documents\\skins"), 0);
    EXPECT_EQ(m_link.WilDeleteFile(u"\\nand disk\\my documents\\skins\\none.bmp"), 0);
    EXPECT_TRUE(fs::is_directory(Skins()));
}

TEST(FindDataTest, NameSitsAtByte40AsZeroTerminatedUtf16) {
    device::FindData data;
    device::FillFindData(data, u"sky00.bmp", device::kAttributeNormal, 25'000);
    // Each UTF-16 unit takes two bytes, the low one first, so "s" is byte 40 and its zero half
    // byte 41. The nine units of "sky00.bmp" fill bytes 40 to 57 and the terminator starts at 58,
    // which is 40 + 2 * 9.
    EXPECT_EQ(data.bytes[40], 's');
    EXPECT_EQ(data.bytes[41], 0);
    EXPECT_EQ(data.bytes[40 + 2 * 9], 0);
    // The size is also stored low byte first: 25,000 is 97 * 256 + 168, so byte 32 holds 168 and
    // byte 33 holds 97.
    EXPECT_EQ(data.bytes[32] | (data.bytes[33] << 8), 25'000);
    EXPECT_EQ(device::FindDataName(data), u"sky00.bmp");

    // A record without a terminator still gives at most 260 units.
    data.bytes.fill(0x41);
    // Each unit is read from two bytes of 0x41, hence 0x4141. With no zero anywhere, the limit of
    // 260 units is what ends the reading.
    EXPECT_EQ(device::FindDataName(data), std::u16string(260, u'\x4141'));
    // Too long a name is cut to 259 units, which leaves the last of the 260 for the terminator.
    device::FillFindData(data, std::u16string(300, u'a'), 0, 0);
    EXPECT_EQ(device::FindDataName(data), std::u16string(259, u'a'));
}

TEST(Utf16Test, ConvertsBothWaysAndReplacesMalformedText) {
    struct Row {
        const char* name;
        std::string utf8;
        std::u16string utf16;
    };
    // Each row is converted in both directions. In the last, U+1F600 lies beyond 16 bits: less
    // 0x10000 it is 0xF600, whose upper ten bits 0x3D give 0xD83D and whose lower ten 0x200 give
    // 0xDE00.
    const std::vector<Row> rows = {
        {"ascii", "sky00.bmp", u"sky00.bmp"},
        {"two bytes", "caf\xC3\xA9", u"caf\u00E9"},
        {"surrogate pair", "\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(device::Utf8ToUtf16(row.utf8), row.utf16);
        EXPECT_EQ(device::Utf16ToUtf8(row.utf16), row.utf8);
    }
    // The literal is split because "b" is a hex digit and would otherwise be read as part of the
    // escape. The bad byte becomes one replacement character and the text after it is kept.
    EXPECT_EQ(device::Utf8ToUtf16("a\xFF"
                                  "b"),
              u"a\uFFFDb");
    EXPECT_EQ(device::Utf8ToUtf16("\xC0\xAF"), u"\uFFFD\uFFFD");  // overlong '/'
    // A three-byte character cut off after two. Each byte is replaced on its own, so two
    // replacement characters come out, not one for the sequence.
    EXPECT_EQ(device::Utf8ToUtf16("\xE2\x82"), u"\uFFFD\uFFFD");
    // Half a surrogate pair becomes U+FFFD, which is EF BF BD in UTF-8, and the "x" behind it
    // survives.
    EXPECT_EQ(device::Utf16ToUtf8(u"\xD800x"), "\xEF\xBF\xBDx");
}

// The limit is 260 units with the terminator: 259 characters and a zero fit, while 260 would need
// 261. It is the same limit that FillFindData keeps for a name.
TEST(Utf16Test, DevicePathMustFitWithItsTerminator) {
    EXPECT_TRUE(device::ToDevicePath(std::string(259, 'a')));
    EXPECT_FALSE(device::ToDevicePath(std::string(260, 'a')));
}

}  // namespace

namespace {

// A handheld file that is a second name (a hard link) of a file outside the handheld folder: a
// transfer replaces the name and leaves the other file as it was.
TEST_F(FolderDeviceLinkTest, ATransferNeverWritesThroughAHardLink) {
    // Both names now share one file. Opening sky00.bmp and emptying it would empty "secret" as
    // well, so the transfer has to write a new file and put it in place of the name.
    fs::create_hard_link(Outside() / "secret", Skins() / "sky00.bmp");
    TempDir app;
    WriteTextFile(app.path() / "archive" / "sky00.bmp", "new page");
    FolderDeviceLink link(Root());
    testing_support::RecordingStatusSink status;
    const library::TransferReport report =
        library::TransferSkin(app.str(), "sky", link, "\\nand disk\\my documents\\skins\\", status);
    EXPECT_EQ(report.copied, std::vector<std::string>{"sky00.bmp"});
    EXPECT_EQ(ReadTextFile(Outside() / "secret"), "keep");
    EXPECT_EQ(ReadTextFile(Skins() / "sky00.bmp"), "new page");
    // The temporary name the page was written under must be gone once the page has its own.
    EXPECT_FALSE(fs::exists(Skins() / "sky00.bmp.part"));
}

TEST_F(FolderDeviceLinkTest, RenameReplacesInsideTheRootOnly) {
    WriteTextFile(Skins() / "a.part", "whole");
    WriteTextFile(Skins() / "a", "old");
    if (!testing_support::MakeSymlink(Outside(), Skins() / "out", true))
        GTEST_SKIP() << "no symbolic links on this system";
    FolderDeviceLink link(Root());
    EXPECT_TRUE(link.CanRenameFiles());
    const std::string skins = "\\nand disk\\my documents\\skins\\";
    // The refused rename comes first because it has to leave a.part in place; the second then
    // moves that same file over the old "a".
    EXPECT_EQ(link.RenameFile(W(skins + "a.part").c_str(), W(skins + "out\\a").c_str()), 0);
    EXPECT_EQ(link.RenameFile(W(skins + "a.part").c_str(), W(skins + "a").c_str()), 1);
    EXPECT_EQ(ReadTextFile(Skins() / "a"), "whole");
    EXPECT_FALSE(fs::exists(Skins() / "a.part"));
    // Checked on disk as well, since a rename through the link "out" would have put the file here.
    EXPECT_FALSE(fs::exists(Outside() / "a"));
}

// Reading: a regular file's bytes in the chunks asked for, a zero count at its end; a folder, a
// FIFO (never waited on) and a path through a link out of the root do not open.
TEST_F(FolderDeviceLinkTest, ReadsARegularFileAndOpensNothingElse) {
    EXPECT_TRUE(m_link.CanReadFiles());
    WriteTextFile(Skins() / "sky00.txt", "000,128,255 menu");
    const std::string skins = "\\nand disk\\my documents\\skins\\";
    // Reading takes this exact pair, kGenericRead with kOpenExisting, and a missing file is not
    // created.
    const auto open = [this](const std::string& path) {
        return m_link.WilCreateFile(W(path).c_str(), device::kGenericRead, 0, nullptr,
                                    device::kOpenExisting, 0, nullptr);
    };
    const device::WilHandle file = open(skins + "SKY00.TXT");
    ASSERT_NE(file, kInvalidHandle);
    std::string read;
    char chunk[5];
    // Starts at 1 only to enter the loop. The text has 16 bytes, so full chunks of 5 would give 5,
    // 5, 5 and 1, and then a successful read of 0 bytes marks the end.
    for (std::uint32_t got = 1; got != 0;) {
        ASSERT_EQ(m_link.ReadFile(file, chunk, sizeof chunk, &got), 1);
        EXPECT_LE(got, sizeof chunk);
        read.append(chunk, got);
    }
    EXPECT_EQ(read, "000,128,255 menu");
    EXPECT_EQ(m_link.WilCloseHandle(file), 1);
    // Set to 7 so that the 0 below shows the count being cleared when a read on a closed handle
    // fails.
    std::uint32_t got = 7;
    EXPECT_EQ(m_link.ReadFile(file, chunk, sizeof chunk, &got), 0) << "closed";
    EXPECT_EQ(got, 0u);

    EXPECT_EQ(open(skins + "missing.txt"), kInvalidHandle);
    EXPECT_EQ(open("\\nand disk\\my documents\\skins"), kInvalidHandle);
    // An if and not a skip, so that on a system without FIFOs the checks below still run. The same
    // goes for the link.
    if (testing_support::MakeFifo(Skins() / "fifo00.txt")) {
        testing_support::FifoUnblocker unblock(Skins() / "fifo00.txt");
        EXPECT_EQ(open(skins + "fifo00.txt"), kInvalidHandle);
    }
    if (testing_support::MakeSymlink(Outside(), Skins() / "out", true)) {
        EXPECT_EQ(open(skins + "out\\secret"), kInvalidHandle);
    }
    // Reading and writing are the two ways a file opens: no other.
    EXPECT_EQ(m_link.WilCreateFile(W(skins + "sky00.txt").c_str(), device::kGenericRead, 0, nullptr,
                                   device::kCreateAlways, 0, nullptr),
              kInvalidHandle);
    // kCreateAlways would have emptied the file, so its text also shows that the refused open
    // changed nothing.
    EXPECT_EQ(ReadTextFile(Skins() / "sky00.txt"), "000,128,255 menu");
}

// What the handheld never holds is marked in the find data, so nothing opens it: a link leading
// out of the folder searched or to nothing, and an entry that is no file or folder. A link to a
// file of the same folder is that file.
TEST_F(FolderDeviceLinkTest, FindDataMarksLinksOutAndEntriesThatAreNoFiles) {
    WriteTextFile(Skins() / "sky00.bmp", "page");
    WriteTextFile(Root() / "nand disk" / "elsewhere.txt", "in the root, not the folder");
    if (!testing_support::MakeSymlink(Skins() / "sky00.bmp", Skins() / "sky01.bmp", false))
        GTEST_SKIP() << "no symbolic links on this system";
    ASSERT_TRUE(testing_support::MakeSymlink(Outside() / "secret", Skins() / "sky02.bmp", false));
    // Inside the root but not in the folder searched, so it is marked as a link. Opening by path
    // is less strict, and there a link may lead anywhere under the root.
    ASSERT_TRUE(testing_support::MakeSymlink(Root() / "nand disk" / "elsewhere.txt",
                                             Skins() / "sky03.txt", false));
    ASSERT_TRUE(testing_support::MakeSymlink(Outside() / "gone", Skins() / "sky04.txt", false));
    // Remembered and not asserted, so the checks on the links still count where no FIFO can be
    // made.
    const bool fifo = testing_support::MakeFifo(Skins() / "sky05.txt");
    std::map<std::string, std::uint32_t> attributes;
    device::FindData data;
    const device::WilHandle search =
        m_link.WilFindFirstFile(u"\\nand disk\\my documents\\skins\\sky*", &data);
    ASSERT_NE(search, kInvalidHandle);
    do {
        // Keyed by name, so the checks below do not depend on the order in which the search
        // reports the entries.
        attributes[device::Utf16ToUtf8(device::FindDataName(data))] =
            device::FindDataAttributes(data);
    } while (m_link.WilFindNextFile(search, &data));
    m_link.WilFindClose(search);
    EXPECT_EQ(attributes["sky00.bmp"], device::kAttributeNormal);
    // A link to a file of the same folder is reported as a plain file, so a caller treats it like
    // any other page.
    EXPECT_EQ(attributes["sky01.bmp"], device::kAttributeNormal);
    EXPECT_EQ(attributes["sky02.bmp"], device::kAttributeReparsePoint);
    EXPECT_EQ(attributes["sky03.txt"], device::kAttributeReparsePoint);
    EXPECT_EQ(attributes["sky04.txt"], device::kAttributeReparsePoint);
    if (fifo) {
        EXPECT_EQ(attributes["sky05.txt"], device::kAttributeDevice);
    }
}

}  // namespace
