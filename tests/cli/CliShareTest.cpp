
/*
 * Runs the command-line program against a throwaway app folder and judges it by its exit code, its
 * output and error streams and the files it leaves. The fixture archives a two-page skin, "sky",
 * and names a folder inside the same app folder as the handheld, so a device command only moves
 * files within one temporary tree. Zips and storage cards sit in a second temporary folder that
 * the program learns of by argument or environment variable. What one run passes to the next lies
 * on disk, so the order of the calls within a test matters.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "imaging/PageBitmapWriter.h"
#include "support/CliRunner.h"
#include "support/FileFixture.h"
#include "support/TestSupport.h"
#include "support/ZipFixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::Bytes;
using testing_support::CliResult;
using testing_support::EntryNames;
using testing_support::ReadFileBytes;
using testing_support::WriteTextFile;
using Strings = std::vector<std::string>;

// Built from the iterator range because encoded bitmaps hold zero bytes, at which a C string would
// end. The two pages of "sky" differ in depth (16 and 24), so their bytes differ and a comparison
// after an import would show them swapped.
std::string Page(int depth) {
    const auto bytes = imaging::EncodePageBitmap(platform::Surface(240, 294, 0x123456), depth);
    return std::string(bytes.begin(), bytes.end());
}

class CliShareTest : public ::testing::Test {
  protected:
    // A skip in SetUp also keeps the test body from running, so no test needs to ask again whether
    // the program was built.
    void SetUp() override {
        if (!testing_support::CliAvailable())
            GTEST_SKIP() << "paltrune-cli not built";
        fs::create_directories(Nand());
        WriteTextFile(Archive() / "sky00.bmp", Page(16));
        WriteTextFile(Archive() / "sky00.txt", "000,128,255 menu");
        WriteTextFile(Archive() / "sky01.bmp", Page(24));
        WriteTextFile(Archive() / "sky01.txt", "255,255,255 menu");
        // Part of the skin in the archive, but not sent to a device: an export of "sky" holds five
        // files, a transfer only the four of pages 00 and 01.
        WriteTextFile(Archive() / "sky99.txt", "Clouds*");
    }
    fs::path Nand() const {
        return m_app.path() / "device" / "nand disk" / "my documents" / "skins";
    }
    fs::path Archive() const { return m_app.path() / "archive"; }
    // Takes the arguments by value so that the global option can be put in front: {"check", "sky"}
    // runs as --app-dir <folder> check sky. Without it the program would choose an archive of its
    // own instead of the fixture's.
    CliResult Cli(std::vector<std::string> args) {
        args.insert(args.begin(), {"--app-dir", m_app.str()});
        // The handheld is the app folder's device/, also where the cable would be the default.
        return testing_support::RunProgram(
            PALTRUNE_CLI, args, {{"PALTRUNE_DEVICE", (m_app.path() / "device").string()}});
    }

    testing_support::TempDir m_app, m_outside;
};

TEST_F(CliShareTest, EveryNewCommandHasHelp) {
    for (const Strings& command :
         {Strings{"export"}, Strings{"import"}, Strings{"check"}, Strings{"device", "cards"}}) {
        // The list's elements are const, so the option is added to a copy. "device cards" stays
        // two arguments, as a shell would pass it.
        Strings args = command;
        args.push_back("--help");
        const CliResult result = testing_support::RunCli(args);
        EXPECT_EQ(result.exitCode, 0) << command.front();
        EXPECT_NE(result.out.find("Usage:"), std::string::npos) << result.out;
    }
}

TEST_F(CliShareTest, ExportThenImportUnderAnotherNameGivesTheSameFiles) {
    const std::string zip = (m_outside.path() / "sky.zip").string();
    const CliResult exported = Cli({"export", "sky", "-o", zip});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    const CliResult imported = Cli({"import", zip, "--name", "cloud"});
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    // Two pages of two files each, and the 99.txt.
    EXPECT_EQ(imported.out, "Imported cloud (5 files)\n");
    // Only the part after the skin's name is compared by name; the bytes must be equal, so a
    // rename on import may not re-encode or rewrite anything.
    for (const char* page : {"00.bmp", "00.txt", "01.bmp", "01.txt", "99.txt"})
        EXPECT_EQ(ReadFileBytes(Archive() / ("cloud" + std::string(page))),
                  ReadFileBytes(Archive() / ("sky" + std::string(page))))
            << page;
    // Both names are listed, so the import added a skin and left its source alone.
    EXPECT_EQ(Cli({"list"}).out, "cloud\nsky\n");
}

TEST_F(CliShareTest, AnImportOverAnArchivedSkinNeedsYes) {
    const std::string zip = (m_outside.path() / "sky.zip").string();
    ASSERT_EQ(Cli({"export", "sky", "-o", zip}).exitCode, 0);
    // Added after the export, so the zip does not hold it. It must survive the refused import, and
    // it must be gone after the one with --yes: replacing a skin removes its old files and does
    // not just lay the new ones over them.
    WriteTextFile(Archive() / "sky02.bmp", Page(24));
    const CliResult kept = Cli({"import", zip});
    EXPECT_EQ(kept.exitCode, 1);
    EXPECT_NE(kept.err.find("sky: a skin of that name is in the archive; replace it with --yes"),
              std::string::npos)
        << kept.err;
    EXPECT_TRUE(fs::exists(Archive() / "sky02.bmp"));
    EXPECT_EQ(Cli({"import", zip, "--yes"}).exitCode, 0);
    EXPECT_FALSE(fs::exists(Archive() / "sky02.bmp"));
}

TEST_F(CliShareTest, AHostileZipIsRefusedByEntryWithNothingWritten) {
    // Names only, taken once before the first case; each refused import must leave exactly this
    // list.
    const Strings before = EntryNames(Archive());
    struct Case {
        std::vector<testing_support::ZipEntry> entries;
        std::string said;
    };
    // In the first case a good page stands before the bad entry, so an importer that wrote entries
    // as it met them would leave moon00.bmp behind. In the second the name is fine and only the
    // entry's mode makes it a link, with the bytes as its target.
    const std::vector<Case> cases = {
        {{{"moon00.bmp", Bytes(Page(24)), {}}, {"../x", Bytes("x"), {}}},
         "paltrune-cli: ../x: leads out of the folder (..); nothing was imported\n"},
        {{{"moon00.bmp", Bytes("/etc/passwd"), testing_support::kZipLinkMode}},
         "paltrune-cli: moon00.bmp: is a link; nothing was imported\n"},
    };
    for (const Case& c : cases) {
        const fs::path zip = m_outside.path() / "moon.zip";
        testing_support::WriteZip(zip, c.entries);
        const CliResult result = Cli({"import", zip.string()});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.err, c.said);
        EXPECT_EQ(EntryNames(Archive()), before);
    }
    // Unpacked from archive/, the entry "../x" would land here, one level up in the app folder.
    EXPECT_FALSE(fs::exists(m_app.path() / "x"));
}

TEST_F(CliShareTest, CheckExitsZeroWhenSoundAndOneWithTheList) {
    const CliResult sound = Cli({"check", "sky"});
    EXPECT_EQ(sound.exitCode, 0) << sound.err;
    EXPECT_EQ(sound.out, "sky is ready for the BE300\n");
    // The two changes break the pairing in both directions: page 01 keeps a bitmap without text,
    // page 02 gets a text without a bitmap. The findings come on the output stream, in page order.
    fs::remove(Archive() / "sky01.txt");
    WriteTextFile(Archive() / "sky02.txt", "000,000,000");
    const CliResult broken = Cli({"check", "sky"});
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_EQ(broken.out,
              "sky01.bmp: page 01 has no text file (sky01.txt)\n"
              "sky02.txt: page 02 has no bitmap (sky02.bmp)\n");
}

// White text on a white page: a warning on the error stream, and still ready; beside a fault,
// both are told and the exit is 1.
TEST_F(CliShareTest, CheckWarnsOfAPageHardToReadAndStillExitsZero) {
    // Both pages now have white text, so the background alone decides. Page 00 is 0x123456 and
    // passes; page 01 is white on white, and two equal colours have a contrast of 1 : 1, below the
    // 4.5 : 1 named in the warning.
    WriteTextFile(Archive() / "sky00.txt", "255,255,255 menu");  // reads on the dark page 00
    const auto white = imaging::EncodePageBitmap(platform::Surface(240, 294, 0xFFFFFF), 16);
    WriteTextFile(Archive() / "sky01.bmp", std::string(white.begin(), white.end()));
    const CliResult warned = Cli({"check", "sky"});
    EXPECT_EQ(warned.exitCode, 0) << warned.err;
    EXPECT_EQ(warned.out, "sky is ready for the BE300\n");
    EXPECT_EQ(warned.err,
              "paltrune-cli: warning: sky01.bmp: the font colour 255,255,255 is hard to read "
              "here: 1.0 : 1 (4.5 : 1 on 0 % of the text areas)\n");
    const CliResult json = Cli({"check", "sky", "--json"});
    EXPECT_EQ(json.exitCode, 0);
    EXPECT_NE(json.out.find("\"warnings\""), std::string::npos) << json.out;
    EXPECT_NE(json.out.find("sky01.bmp: the font colour 255,255,255"), std::string::npos)
        << json.out;
    // Gives page 00 a real fault while page 01 keeps its warning: the fault goes to the output
    // stream and sets the exit code, the warning stays on the error stream.
    fs::remove(Archive() / "sky00.txt");
    const CliResult broken = Cli({"check", "sky"});
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_EQ(broken.out, "sky00.bmp: page 00 has no text file (sky00.txt)\n");
    EXPECT_NE(broken.err.find("warning: sky01.bmp"), std::string::npos) << broken.err;
}

TEST_F(CliShareTest, ATransferListsHardToReadPagesOnlyBesideFaults) {
    const auto white = imaging::EncodePageBitmap(platform::Surface(240, 294, 0xFFFFFF), 16);
    // The fixture's sky01.txt is already white, so this page alone makes the skin hard to read. It
    // has no fault, so the transfer must go through without a word about it.
    WriteTextFile(Archive() / "sky01.bmp", std::string(white.begin(), white.end()));
    const CliResult sent = Cli({"device", "transfer", "sky"});
    EXPECT_EQ(sent.exitCode, 0) << sent.err;
    EXPECT_EQ(sent.err.find("hard to read"), std::string::npos) << sent.err;
}

TEST_F(CliShareTest, ATransferTheCheckFaultsStopsUnlessYes) {
    fs::remove(Archive() / "sky01.txt");
    const CliResult stopped = Cli({"device", "transfer", "sky"});
    EXPECT_EQ(stopped.exitCode, 1);
    EXPECT_NE(stopped.err.find("sky: sky01.bmp: page 01 has no text file (sky01.txt)"),
              std::string::npos)
        << stopped.err;
    // The refusal comes before the first file is sent, so not even the sound page 00 has arrived.
    EXPECT_TRUE(EntryNames(Nand()).empty());
    const CliResult forced = Cli({"device", "transfer", "sky", "--yes"});
    EXPECT_EQ(forced.exitCode, 0) << forced.err;
    // With --yes the lone bitmap of page 01 goes along with the complete page 00.
    EXPECT_EQ(EntryNames(Nand()), (Strings{"sky00.bmp", "sky00.txt", "sky01.bmp"}));
}

TEST_F(CliShareTest, CardTakesTheFolderGivenOrSaysThereIsNone) {
    const fs::path card = m_outside.path() / "CARD";
    WriteTextFile(card / "My Documents" / "Skins" / "cf00.bmp");
    const CliResult listed = Cli({"device", "list", "--card", card.string()});
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_EQ(listed.out, "cf\n");
    // A path that was given but does not exist is an error; the program does not go on to look for
    // another card.
    const CliResult missing = Cli({"device", "list", "--card", (card / "nope").string()});
    EXPECT_EQ(missing.exitCode, 1);
    // The stand-in has no storage card folder; a card mounted on this machine (a real one, or
    // the mount test's) would be found instead.
    if (!Cli({"device", "cards"}).out.empty())
        GTEST_SKIP() << "a CF card is mounted on this machine";
    // With no path after it, --card leaves the program to find a card itself, which is why the
    // test first makes sure that none is mounted.
    const CliResult none = Cli({"device", "list", "--card"});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_NE(none.err.find("no CF card found"), std::string::npos) << none.err;
}

TEST_F(CliShareTest, CardPathWinsOverTheStorageCardVariable) {
    const fs::path named = m_outside.path() / "NAMED";
    const fs::path standing = m_outside.path() / "STANDING";
    fs::create_directories(named / "My Documents" / "Skins");
    WriteTextFile(standing / "My Documents" / "Skins" / "other00.bmp");
    const testing_support::Environment env = {
        {"PALTRUNE_DEVICE", (m_app.path() / "device").string()},
        {"PALTRUNE_STORAGE_CARD", standing.string()}};
    // Stands in for Cli because these runs need a second variable. It also adds the word device,
    // so {"list", "--card"} runs as --app-dir <folder> device list --card.
    auto run = [&](Strings args) {
        args.insert(args.begin(), {"--app-dir", m_app.str(), "device"});
        return testing_support::RunProgram(PALTRUNE_CLI, args, env);
    };
    const CliResult sent = run({"transfer", "sky", "--card", named.string(), "--yes"});
    EXPECT_EQ(sent.exitCode, 0) << sent.err;
    EXPECT_EQ(EntryNames(named / "My Documents" / "Skins"),
              (Strings{"sky00.bmp", "sky00.txt", "sky01.bmp", "sky01.txt"}));
    // The folder named by the variable keeps just its own skin: the path on the command line takes
    // its place and is not used in addition to it.
    EXPECT_EQ(EntryNames(standing / "My Documents" / "Skins"), Strings{"other00.bmp"});
    EXPECT_EQ(run({"list", "--card", named.string()}).out, "sky\n");
    // Without a path the variable still names the card.
    EXPECT_EQ(run({"list", "--card"}).out, "other\n");
}

}  // namespace
