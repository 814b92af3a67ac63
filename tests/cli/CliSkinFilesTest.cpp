// Every command that touches a skin's files takes exactly that skin's files: "Sky 2.000.bmp" is a
// file of "Sky 2.0", never of "Sky". What is no regular file of the archive (a link out of it, a
// FIFO) is never opened.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "imaging/PageBitmapWriter.h"
#include "support/CliRunner.h"
#include "support/FileFixture.h"
#include "support/SystemFixtures.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using testing_support::CliResult;
using testing_support::EntryNames;
using testing_support::ReadTextFile;
using testing_support::WriteTextFile;
using Strings = std::vector<std::string>;

// Each bitmap in the fixture gets a colour of its own, so a file taken from the wrong skin or page
// shows in a comparison of bytes.
std::string Page(platform::Color color) {
    const auto bytes = imaging::EncodePageBitmap(platform::Surface(240, 294, color), 16);
    return std::string(bytes.begin(), bytes.end());
}

// An archive holding "Sky" and "Sky 2.0", a one-page template and a picture; the handheld is the
// app folder's device/.
class CliSkinFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!testing_support::CliAvailable())
            GTEST_SKIP() << "paltrune-cli not built";
        fs::create_directories(Nand());
        // A skin's file is its name, a two-digit page number and an extension. "Sky 2.000.bmp"
        // therefore splits from the end into "Sky 2.0", "00" and ".bmp", while a match on the
        // beginning alone would give it to "Sky" as well. Each skin has a bitmap, a text and a
        // 99.txt.
        m_sky = {{"Sky00.bmp", Page(0x102030)},
                 {"Sky00.txt", "000,128,255 sky"},
                 {"Sky99.txt", "The sky*"}};
        m_other = {{"Sky 2.000.bmp", Page(0x405060)},
                   {"Sky 2.000.txt", "255,255,255 other"},
                   {"Sky 2.099.txt", "The other sky*"}};
        for (const auto& [name, bytes] : m_sky)
            WriteTextFile(Archive() / name, bytes);
        for (const auto& [name, bytes] : m_other)
            WriteTextFile(Archive() / name, bytes);
        // One template page, enough for a build. Its name shares nothing with the skins, so it
        // cannot be confused with them in a listing.
        const fs::path plain = m_app.path() / "templates" / "Plain";
        WriteTextFile(plain / "mask00.bmp", Page(0xFFFFFF));
        WriteTextFile(plain / "template00.bmp", Page(0x808080));
        WriteTextFile(plain / "text00.txt", "000,000,000 built");
        WriteTextFile(Picture(), Page(0x0000FF));
    }
    fs::path Nand() const {
        return m_app.path() / "device" / "nand disk" / "my documents" / "skins";
    }
    fs::path Archive() const { return m_app.path() / "archive"; }
    fs::path Picture() const { return m_app.path() / "picture.bmp"; }
    // Puts the app folder in front of the command and names the handheld's folder, so that a test
    // gives only the command itself, such as {"device", "transfer", "Sky"}.
    CliResult Cli(Strings args) {
        args.insert(args.begin(), {"--app-dir", m_app.str()});
        return testing_support::RunProgram(
            PALTRUNE_CLI, args, {{"PALTRUNE_DEVICE", (m_app.path() / "device").string()}});
    }
    // Whether folder holds "Sky 2.0" exactly as the archive was given it.
    bool OtherSkinIsWhole(const fs::path& folder) const {
        // Compares the three files of "Sky 2.0" by name and bytes and ignores whatever else the
        // folder holds. Tests that must also rule out leftovers compare EntryNames as well.
        for (const auto& [name, bytes] : m_other)
            if (!fs::exists(folder / name) || ReadTextFile(folder / name) != bytes)
                return false;
        return true;
    }
    // Deletes from the disk without the program, so that the next command meets an archive without
    // "Sky". fs::remove does not fail on a missing file, so it also works on a built "Sky" that
    // lacks one of these names.
    void RemoveSky() {
        for (const auto& [name, bytes] : m_sky)
            fs::remove(Archive() / name);
    }

    testing_support::TempDir m_app, m_outside;
    // File name to bytes, for what SetUp wrote. The tests compare against these maps, so they must
    // stay unchanged after SetUp.
    std::map<std::string, std::string> m_sky, m_other;
};

TEST_F(CliSkinFiles, DeleteTakesTheSkinAndLeavesTheOneWhoseNameItBegins) {
    const CliResult deleted = Cli({"delete", "Sky", "--yes"});
    ASSERT_EQ(deleted.exitCode, 0) << deleted.err;
    // Three of the six files in the archive; matching on the beginning of the name would have
    // counted all six.
    EXPECT_EQ(deleted.out, "Deleted Sky (3 files)\n");
    EXPECT_EQ(EntryNames(Archive()), (Strings{"Sky 2.000.bmp", "Sky 2.000.txt", "Sky 2.099.txt"}));
    EXPECT_TRUE(OtherSkinIsWhole(Archive()));
    EXPECT_EQ(Cli({"list"}).out, "Sky 2.0\n");
}

TEST_F(CliSkinFiles, RenameMovesTheSkinsFilesOnly) {
    const CliResult renamed = Cli({"rename", "Sky", "Moon"});
    ASSERT_EQ(renamed.exitCode, 0) << renamed.err;
    EXPECT_EQ(Cli({"list"}).out, "Moon\nSky 2.0\n");
    // substr(3) cuts off "Sky", so "Sky00.bmp" is looked for as "Moon00.bmp" with its bytes
    // unchanged.
    for (const auto& [name, bytes] : m_sky)
        EXPECT_EQ(ReadTextFile(Archive() / ("Moon" + name.substr(3))), bytes) << name;
    EXPECT_TRUE(OtherSkinIsWhole(Archive()));
    // The longer name is no file of the shorter one's, so it is free to be taken.
    const CliResult back = Cli({"rename", "Sky 2.0", "Sky"});
    ASSERT_EQ(back.exitCode, 0) << back.err;
    // "Sky" was freed by the first rename, so the second needs no --yes and ends with two skins
    // again.
    EXPECT_EQ(Cli({"list"}).out, "Moon\nSky\n");
}

TEST_F(CliSkinFiles, BuildAndImportOfTheShorterNameLeaveTheLongerOne) {
    // Without this the build would meet an archived "Sky". Now only "Sky 2.0" is left, and a build
    // without --yes succeeds only if that skin does not count as "Sky".
    RemoveSky();
    // No skin "Sky" is archived: nothing to confirm, nothing replaced.
    const CliResult built =
        Cli({"build", "--template", "Plain", "--name", "Sky", "--picture", Picture().string()});
    ASSERT_EQ(built.exitCode, 0) << built.err;
    EXPECT_TRUE(OtherSkinIsWhole(Archive()));
    EXPECT_TRUE(fs::exists(Archive() / "Sky00.bmp"));
    // Rebuilt over itself with --yes: the other skin is still no part of it.
    const CliResult rebuilt = Cli({"build", "--template", "Plain", "--name", "Sky", "--picture",
                                   Picture().string(), "--yes"});
    ASSERT_EQ(rebuilt.exitCode, 0) << rebuilt.err;
    EXPECT_TRUE(OtherSkinIsWhole(Archive()));

    // The zip holds the "Sky" just built, not the one from SetUp. It is imported once where the
    // name is free and once over itself with --yes; the second is the one that removes old files,
    // and so the one that could take "Sky 2.0" along.
    const std::string zip = (m_outside.path() / "sky.zip").string();
    ASSERT_EQ(Cli({"export", "Sky", "-o", zip}).exitCode, 0);
    RemoveSky();
    const CliResult imported = Cli({"import", zip, "--name", "Sky"});
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    EXPECT_TRUE(OtherSkinIsWhole(Archive()));
    const CliResult reimported = Cli({"import", zip, "--name", "Sky", "--yes"});
    ASSERT_EQ(reimported.exitCode, 0) << reimported.err;
    EXPECT_TRUE(OtherSkinIsWhole(Archive()));
    EXPECT_EQ(Cli({"list"}).out, "Sky\nSky 2.0\n");
}

TEST_F(CliSkinFiles, TransferAndRemoveOnTheHandheldReachTheSkinAlone) {
    // Placed on the handheld directly, without a transfer, so the test does not depend on the
    // command it is about to check. This also puts a 99.txt there, which a transfer would not
    // send.
    for (const auto& [name, bytes] : m_other)
        WriteTextFile(Nand() / name, bytes);
    const CliResult sent = Cli({"device", "transfer", "Sky"});
    ASSERT_EQ(sent.exitCode, 0) << sent.err;
    // Sky99.txt stays in the archive: only the files of the page itself are sent and reported.
    EXPECT_EQ(sent.out, "Sky00.bmp\nSky00.txt\n");
    EXPECT_TRUE(OtherSkinIsWhole(Nand()));

    const CliResult removed = Cli({"device", "remove", "Sky", "--yes"});
    ASSERT_EQ(removed.exitCode, 0) << removed.err;
    EXPECT_EQ(removed.out, "Sky00.bmp\nSky00.txt\n");
    // Nothing of "Sky" is left and all of "Sky 2.0" is, its 99.txt included.
    EXPECT_EQ(EntryNames(Nand()), (Strings{"Sky 2.000.bmp", "Sky 2.000.txt", "Sky 2.099.txt"}));
    EXPECT_TRUE(OtherSkinIsWhole(Nand()));
}

#ifndef _WIN32
// Links and FIFOs: POSIX only.
TEST_F(CliSkinFiles, ALinkOutOfTheArchiveIsNeverExportedOrSent) {
    // The link to this file is named like the text of page 01, so by its name alone it belongs to
    // "Sky".
    WriteTextFile(m_outside.path() / "secret.txt", "private words");
    if (!testing_support::MakeSymlink(m_outside.path() / "secret.txt", Archive() / "Sky01.txt",
                                      false))
        GTEST_SKIP() << "no symbolic links here";
    const fs::path zip = m_outside.path() / "sky.zip";
    const CliResult exported = Cli({"export", "Sky", "-o", zip.string()});
    // An export is all or nothing: one link leading out fails it, and no zip with the remaining
    // files is left.
    EXPECT_EQ(exported.exitCode, 1);
    EXPECT_NE(exported.err.find("Sky01.txt: is a link to a file outside the archive"),
              std::string::npos)
        << exported.err;
    EXPECT_FALSE(fs::exists(zip));

    // A transfer treats the same link differently: it names the file as skipped, sends the others
    // and still exits with 0.
    const CliResult sent = Cli({"--yes", "device", "transfer", "Sky"});
    EXPECT_EQ(sent.exitCode, 0) << sent.err;
    EXPECT_NE(sent.err.find("Sky01.txt: skipped: a link to a file outside the archive"),
              std::string::npos)
        << sent.err;
    EXPECT_EQ(EntryNames(Nand()), (Strings{"Sky00.bmp", "Sky00.txt"}));
}

TEST_F(CliSkinFiles, AFifoNamedLikeAPageBlocksNoCommand) {
    const fs::path fifo = Archive() / "Sky01.bmp";
    // Opening a FIFO for reading waits until something opens it for writing. A command that opened
    // this one like a page would hang, so each one must look at the kind of the entry first.
    ASSERT_TRUE(testing_support::MakeFifo(fifo));
    const testing_support::FifoUnblocker unblocker(fifo);

    const fs::path zip = m_outside.path() / "sky.zip";
    const CliResult exported = Cli({"export", "Sky", "-o", zip.string()});
    EXPECT_EQ(exported.exitCode, 1);
    EXPECT_NE(exported.err.find("Sky01.bmp: is not a regular file"), std::string::npos)
        << exported.err;
    EXPECT_FALSE(fs::exists(zip));

    const CliResult checked = Cli({"check", "Sky"});
    EXPECT_EQ(checked.exitCode, 1);
    EXPECT_NE(checked.out.find("Sky01.bmp: not a regular file; not sent"), std::string::npos)
        << checked.out << checked.err;

    // Showing a skin can do without a page: the FIFO is reported as skipped and the exit code
    // stays 0, where export and check give 1.
    const CliResult shown =
        Cli({"show", "Sky", "--contact-sheet", (m_outside.path() / "sheet.png").string()});
    EXPECT_EQ(shown.exitCode, 0) << shown.err;
    EXPECT_NE(shown.err.find("Sky01.bmp: skipped: not a regular file"), std::string::npos)
        << shown.err;

    const CliResult sent = Cli({"--yes", "device", "transfer", "Sky"});
    // Unlike the skipped link, a FIFO makes the transfer exit with 1, although the files of page
    // 00 have arrived.
    EXPECT_EQ(sent.exitCode, 1);
    EXPECT_NE(sent.err.find("Sky01.bmp: did not reach the handheld"), std::string::npos)
        << sent.err;
    EXPECT_EQ(EntryNames(Nand()), (Strings{"Sky00.bmp", "Sky00.txt"}));

    const CliResult deleted = Cli({"delete", "Sky", "--yes"});
    EXPECT_EQ(deleted.exitCode, 0) << deleted.err;
    // symlink_status reads the entry itself and opens nothing, so this check cannot hang either.
    // Deleting needs no open, which is why the FIFO goes with the rest of the skin.
    EXPECT_FALSE(fs::exists(fs::symlink_status(fifo)));
    EXPECT_TRUE(OtherSkinIsWhole(Archive()));
}
#endif

}  // namespace
