/*
 * Runs the program's device commands against folders in a temporary app directory that stand for
 * the handheld, and judges them by exit code, output streams and the files left on disk. A test
 * writes skin files below Nand() or Archive(), then calls Device() or, for copying back, Fetch(),
 * which put the app directory in front of the caller's arguments. CliFetchTest builds on the
 * folders of CliDeviceTest and adds a readable skin. The shared state is m_app, and googletest
 * makes a new fixture object for each test, so one test does not see another's files.
 */
#include <gtest/gtest.h>

#ifndef _WIN32
#include <signal.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "imaging/PageBitmapWriter.h"
#include "skin/SkinTransaction.h"
#include "support/CliRunner.h"
#include "support/FileFixture.h"
#include "support/SystemFixtures.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using testing_support::CliResult;
using testing_support::RunCli;
using testing_support::WriteTextFile;

class CliDeviceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!testing_support::CliAvailable())
            GTEST_SKIP() << "paltrune-cli not built";
        // This makes the parents too, device among them, so a test starts with a reachable but
        // empty handheld. The link-down test works by deleting that folder again.
        fs::create_directories(Nand());
    }
    fs::path Nand() const {
        return m_app.path() / "device" / "nand disk" / "my documents" / "skins";
    }
    fs::path Archive() const { return m_app.path() / "archive"; }
    // On Windows through the cable's library: our stand-in, over the same folder.
    CliResult Device(std::vector<std::string> args) {
        // The option and the command word go in front, so callers give only what follows: {"list",
        // "--card"} runs as --app-dir, the folder, device, list, --card. args is a copy, so the
        // caller's vector stays as it was.
        args.insert(args.begin(), {"--app-dir", m_app.str(), "device"});
#ifdef PALTRUNE_CABLE_CLI
        // The variable names the device folder itself, the parent of both nand disk and storage
        // card, so tests prepare and inspect the same paths in either build.
        return testing_support::RunProgram(PALTRUNE_CABLE_CLI, args,
                                           {{ "PCLADP_ROOT",
                                              (m_app.path() / "device").string() }});
#else
        return RunCli(args);
#endif
    }

    // The archive and the handheld's folder both lie below the directory that --app-dir names,
    // which is why the plain RunCli branch of Device() needs no further option to find the
    // handheld.
    testing_support::TempDir m_app;
};

TEST_F(CliDeviceTest, ListsTheSkinsInSortedOrderAsTextAndJson) {
    // Three files make two skins: sky00.bmp and sky00.txt differ only after the name and must fold
    // into one line.
    for (const char* name : {"sky00.bmp", "sky00.txt", "Moon00.bmp"})
        WriteTextFile(Nand() / name);
    CliResult text = Device({"list"});
    EXPECT_EQ(text.exitCode, 0);
    EXPECT_EQ(text.out, "Moon\nsky\n");
    CliResult json = Device({"list", "--json"});
    EXPECT_EQ(json.exitCode, 0);
    // The searched text holds the line breaks and the indentation, so the printed layout is fixed
    // here as well as the values. A compact array would not match.
    EXPECT_NE(json.out.find("\"skins\": [\n    \"Moon\",\n    \"sky\"\n  ]"), std::string::npos)
        << json.out;
}

TEST_F(CliDeviceTest, CardChoosesTheStorageCardFolder) {
    WriteTextFile(m_app.path() / "device" / "storage card" / "my documents" / "skins" / "cf00.bmp");
    // With a skin on the Nand disk as well, an ignored --card would print nand, and a merged
    // listing would print two lines.
    WriteTextFile(Nand() / "nand00.bmp");
    EXPECT_EQ(Device({"list", "--card"}).out, "cf\n");
}

TEST_F(CliDeviceTest, NamesReachTheTerminalWithoutControlCharacters) {
    if (!testing_support::NameAllowed("a\x1b"))
        GTEST_SKIP() << "no control characters in file names here";
    // The literal is split because a hex escape takes in all the hex digits that follow it: joined
    // to b00, \x07 would be read as one number too large for a char. The sequence between a and b
    // is the one that sets a terminal's title.
    WriteTextFile(Nand() /
                  "a\x1b]0;owned\x07"
                  "b00.bmp");
    CliResult result = Device({"list"});
    EXPECT_EQ(result.out, "a\\x1b]0;owned\\x07b\n");
}

TEST_F(CliDeviceTest, LinkDownExitsWithTheMessage) {
    // An empty folder would be a handheld without skins; a missing one counts as no connection.
    // Standard output has to stay empty so that a script cannot take the failure for an empty
    // list.
    fs::remove_all(m_app.path() / "device");
    CliResult result = Device({"list"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("Can not establish communications with your BE300"),
              std::string::npos);
    EXPECT_EQ(result.out, "");
}

// A change a kill cut short in a handheld folder is settled by the next device command and told
// once, whether the folder is the one every start settles or one named for this command alone.
TEST_F(CliDeviceTest, WhatAKillLeftInTheHandheldFolderIsSettledAndToldOnce) {
    testing_support::TempDir other;
    // --device-folder names the folder that directly holds nand disk, so this path has no device
    // part, unlike Nand().
    const fs::path otherNand = other.path() / "nand disk" / "my documents" / "skins";
    struct Row {
        const char* name;
        fs::path nand;
        std::vector<std::string> options;
    };
    const Row rows[] = {
        {"the app folder's handheld", Nand(), {}},
        {"a handheld named by --device-folder", otherNand, {"--device-folder", other.str()}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WriteTextFile(row.nand / "sky00.bmp", "old");
        // A prepared file holds new content that has not yet taken the place of the old. With no
        // mark beside it saying the change was decided, settling goes backwards: the half file is
        // removed and sky00.bmp stays.
        WriteTextFile(row.nand / skin::PreparedName("sky00.bmp"), "half");
        std::vector<std::string> args = {"list"};
        args.insert(args.end(), row.options.begin(), row.options.end());
        const CliResult result = Device(args);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.out, "sky\n");
        const std::string told = "undid an interrupted change of 1 file";
        const std::size_t first = result.err.find(told);
        EXPECT_NE(first, std::string::npos) << result.err;
        // Searching again from one character past the first hit proves the message comes once. Had
        // the first search failed, npos + 1 wraps to 0 and the whole text is searched again, so
        // this check does not fail as well.
        EXPECT_EQ(result.err.find(told, first + 1), std::string::npos) << result.err;
        EXPECT_EQ(testing_support::EntryNames(row.nand), std::vector<std::string>{"sky00.bmp"});
    }
}

TEST_F(CliDeviceTest, TransferCopiesTheSkinWithoutABarWhenStderrIsNotATerminal) {
    // A real page, so the check before the transfer has nothing to say.
    const auto page = imaging::EncodePageBitmap(platform::Surface(240, 294, 0), 16);
    WriteTextFile(Archive() / "sky00.bmp", std::string(page.begin(), page.end()));
    // Two of these must stay behind: page 99 is not sent to the handheld, and skyline is another
    // skin although its name begins with sky.
    for (const char* name : {"sky00.txt", "sky99.bmp", "skyline00.bmp"})
        WriteTextFile(Archive() / name, std::string(25'000, 'k'));
    CliResult result = Device({"transfer", "sky"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "sky00.bmp\nsky00.txt\n");
    // An empty stderr shows both that no progress bar was drawn and that the check of the page
    // found nothing to report.
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(testing_support::EntryNames(Nand()),
              (std::vector<std::string>{"sky00.bmp", "sky00.txt"}));
    EXPECT_EQ(fs::file_size(Nand() / "sky00.bmp"), page.size());
    EXPECT_EQ(fs::file_size(Nand() / "sky00.txt"), 25'000u);
}

#ifndef _WIN32
// Signals to another process: POSIX only.
// Ctrl-C while a page is on its way: the page that was being written goes, the skin already on
// the handheld stays as it was. The archive's text file is large (and sparse), so the copy is
// still under way when the first chunk of it has arrived.
TEST_F(CliDeviceTest, AnInterruptedTransferLeavesTheHandheldSkinAsItWas) {
    WriteTextFile(Archive() / "sky00.bmp", std::string(25'000, 'n'));
    WriteTextFile(Archive() / "sky00.txt", "t");
    // The one-byte file grows to 2^30 bytes, that is 1,073,741,824. The added part reads as zeros.
    fs::resize_file(Archive() / "sky00.txt", std::uintmax_t{1} << 30);
    WriteTextFile(Nand() / "sky00.bmp", "old page");
    WriteTextFile(Nand() / "sky00.txt", "old text");
    // Device() returns only when the program has ended. RunCliDuring hands the process id to the
    // lambda, so the signal can be sent in the middle of the copy.
    const CliResult r = testing_support::RunCliDuring(
        {"--app-dir", m_app.str(), "--yes", "device", "transfer", "sky"}, [&](int pid) {
            // Wait until a chunk of the text file is on the handheld, then interrupt mid-file.
            const fs::path part = Nand() / skin::PreparedName("sky00.txt");
            // The two size queries can fail independently, so each has its own code: ec for the
            // prepared file, done for the final one.
            std::error_code ec, done;
            // On failure file_size returns the largest possible value, which is not below 10,000.
            // Testing ec as well keeps the loop waiting while the prepared file does not exist
            // yet; it is read second, after the call has set it.
            while (fs::file_size(part, ec) < 10'000 || ec) {
                // "old text" is 8 bytes long, so another size, read without error, means the new
                // file is already in place. Without this way out the loop would wait for a
                // prepared file that is gone.
                if (fs::file_size(Nand() / "sky00.txt", done) != 8 && !done)
                    return;  // all there already: the checks below say so
                ::usleep(200);
            }
            ::kill(pid, SIGINT);
        });
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("interrupted; the skin on the handheld is as it was"), std::string::npos)
        << r.err;
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(Nand()))
        left.push_back(entry.path().filename().string());
    // directory_iterator gives no fixed order, so the names are sorted before the comparison. The
    // exact list also catches a prepared or set-aside file left behind.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"sky00.bmp", "sky00.txt"}));
    EXPECT_EQ(testing_support::ReadTextFile(Nand() / "sky00.bmp"), "old page");
    EXPECT_EQ(testing_support::ReadTextFile(Nand() / "sky00.txt"), "old text");
}
#endif

TEST_F(CliDeviceTest, TransferOfASkinNotInTheArchiveOrNotANameFails) {
    WriteTextFile(Archive() / "sky00.bmp");
    // moon is a proper name that is not there, ../archive/sky would reach the existing sky00.bmp
    // if it were simply joined to the archive's path, and the last name holds an escape character.
    for (const char* skin : {"moon", "../archive/sky", "s\x1b"}) {
        SCOPED_TRACE(skin);
        CliResult result = Device({"transfer", skin});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.err.find('\x1b'), std::string::npos);
    }
    EXPECT_TRUE(testing_support::EntryNames(Nand()).empty());
}

TEST_F(CliDeviceTest, RemoveNeedsYesWhenStdinIsNotATerminal) {
    for (const char* name : {"sky00.bmp", "sky99.txt", "skyline00.bmp"})
        WriteTextFile(Nand() / name);
    // Without --yes there is nobody to ask, so the command must stop before the first deletion:
    // all three files are still counted.
    CliResult refused = Device({"remove", "sky"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(testing_support::EntryNames(Nand()).size(), 3u);

    CliResult removed = Device({"remove", "sky", "--yes"});
    EXPECT_EQ(removed.exitCode, 0) << removed.err;
    // Unlike transfer, remove also takes the files of page 99.
    EXPECT_EQ(removed.out, "sky00.bmp\nsky99.txt\n");
    EXPECT_EQ(testing_support::EntryNames(Nand()), std::vector<std::string>{"skyline00.bmp"});

    EXPECT_EQ(Device({"remove", "sky", "--yes"}).exitCode, 1);  // no longer there
}

// A skin on the handheld back into the archive. Through a folder standing for the handheld on
// every system: the cable cannot read (CliCableTest).
class CliFetchTest : public CliDeviceTest {
  protected:
    void SetUp() override {
        // The base makes the folders the files below go into, so it has to run first.
        CliDeviceTest::SetUp();
        // GTEST_SKIP returns only from the base's SetUp, not from this one, so the skip has to be
        // asked for here.
        if (IsSkipped())
            return;
        // The archive exists but is empty, so a refused fetch can be checked by listing it and
        // finding nothing.
        fs::create_directories(Archive());
        WriteTextFile(Nand() / "sky00.bmp", Page());
        WriteTextFile(Nand() / "sky00.txt", "000,128,255 menu");
        WriteTextFile(Nand() / "skyline00.bmp", Page());
    }
    static std::string Page() {
        const std::vector<std::uint8_t> bytes =
            imaging::EncodePageBitmap(platform::Surface(240, 294, 0x336699), 16);
        // Building the string from iterators keeps the zero bytes of a bitmap, where a C string
        // would end at the first.
        return {bytes.begin(), bytes.end()};
    }
    // The caller's arguments go between the command and --device-folder. An empty list therefore
    // still gives a full command line that lacks just the name, which one of the refusal cases
    // needs.
    CliResult Fetch(std::vector<std::string> args) {
        args.insert(args.begin(), {"--app-dir", m_app.str(), "device", "fetch"});
        args.insert(args.end(), {"--device-folder", (m_app.path() / "device").string()});
        return RunCli(args);
    }
};

TEST_F(CliFetchTest, CopiesTheSkinWithAPreviewAndTheDateItWasCopied) {
    const CliResult result = Fetch({"SKY"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // SKY finds the skin whatever its letter case, and the copy takes the handheld's spelling. The
    // 4 files are the two copied ones, sky00.bmp and sky00.txt, and the two made for the archive,
    // sky99.bmp and sky99.txt.
    EXPECT_EQ(result.out, "Copied sky from the BE300 to the archive as sky (4 files)\n");
    EXPECT_EQ(testing_support::EntryNames(Archive()),
              (std::vector<std::string>{"sky00.bmp", "sky00.txt", "sky99.bmp", "sky99.txt"}));
    const std::string description = testing_support::ReadTextFile(Archive() / "sky99.txt");
    // The date changes from day to day, so only its form is matched. The closing star is the
    // character that ends a description in the file.
    EXPECT_TRUE(std::regex_match(description,
                                 std::regex(R"(Copied from the BE300 on \d{4}-\d\d-\d\d\.\*)")))
        << description;
    EXPECT_EQ(testing_support::ReadFileBytes(Archive() / "sky99.bmp"),
              testing_support::ReadFileBytes(Nand() / "sky00.bmp"));
    EXPECT_TRUE(fs::exists(Nand() / "sky00.bmp"));
}

TEST_F(CliFetchTest, AnArchivedSkinIsReplacedWithYesOrKeptBesideOneOfAnotherName) {
    WriteTextFile(Archive() / "sky00.bmp", "old");
    const CliResult refused = Fetch({"sky"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err,
              "paltrune-cli: sky: a skin of that name is in the archive; replace it with --yes or "
              "choose another with --name\n");
    EXPECT_EQ(testing_support::ReadTextFile(Archive() / "sky00.bmp"), "old");

    // Another name avoids the clash without --yes, and the page number follows it directly, as in
    // sky copy00.bmp. The skin already there must keep its old content.
    const CliResult other = Fetch({"sky", "--name", "sky copy", "--json"});
    EXPECT_EQ(other.exitCode, 0) << other.err;
    EXPECT_NE(other.out.find("\"archived\": \"sky copy\""), std::string::npos) << other.out;
    EXPECT_TRUE(fs::exists(Archive() / "sky copy00.bmp"));
    EXPECT_EQ(testing_support::ReadTextFile(Archive() / "sky00.bmp"), "old");

    const CliResult replaced = Fetch({"sky", "--yes"});
    EXPECT_EQ(replaced.exitCode, 0) << replaced.err;
    EXPECT_EQ(testing_support::ReadFileBytes(Archive() / "sky00.bmp"),
              testing_support::ReadFileBytes(Nand() / "sky00.bmp"));
}

TEST_F(CliFetchTest, BadInputIsRefusedWithItsReasonAndNothingIsWritten) {
    // One unreadable page is enough to refuse the whole skin, although its sky00.bmp is good: a
    // fetch copies everything or nothing.
    WriteTextFile(Nand() / "sky01.bmp", "BM not a page");
    struct Case {
        std::vector<std::string> args;
        std::string err;  // part of the one line on stderr
    };
    // The bad page is in place for all the cases, so the a:b case also shows that a forbidden new
    // name is reported ahead of it.
    const std::vector<Case> cases = {
        {{"moon"}, "paltrune-cli: moon: no such skin on the handheld\n"},
        {{"../sky"}, "not a skin name"},
        {{"sky"}, "paltrune-cli: sky01.bmp: is not a bitmap we can read"},
        {{"sky", "--name", "a:b"}, "paltrune-cli: a:b: "},
        {{"sky", "--name", ""}, "paltrune-cli: sky01.bmp: "},
        {{}, "NAME is required"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const CliResult result = Fetch(c.args);
        // Only a non-zero code is asked for, since a missing name is bad usage while the other
        // cases are failures.
        EXPECT_NE(result.exitCode, 0);
        EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
        EXPECT_TRUE(testing_support::EntryNames(Archive()).empty());
    }
    EXPECT_NE(Fetch({"sky"}).err.find("; nothing was copied to the archive\n"), std::string::npos);
}

TEST_F(CliFetchTest, CardFetchesFromTheStorageCardFolder) {
    // Only the page goes; sky00.txt stays on the Nand disk and does not make a skin that can be
    // fetched by itself.
    fs::remove(Nand() / "sky00.bmp");
    const fs::path card = m_app.path() / "card";
    // These folders are spelled with capitals, unlike the lower case of Nand(), and lie directly
    // below the card's folder with no storage card part.
    fs::create_directories(card / "My Documents" / "Skins");
    WriteTextFile(card / "My Documents" / "Skins" / "sky00.bmp", Page());
    EXPECT_EQ(Fetch({"sky"}).exitCode, 1) << "not on the Nand disk";
    const CliResult result = Fetch({"sky", "--card", card.string()});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(fs::exists(Archive() / "sky00.bmp"));
}

}  // namespace
