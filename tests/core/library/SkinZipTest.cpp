
/*
 * Exercises moving a skin between the archive folder and a zip file, in both directions. Import
 * tests build a zip in a folder outside the app, run the import against an app folder whose
 * archive starts with one unrelated skin, and judge the report: its outcome, the entry a refusal
 * names and the reason given. They then list the folders again, because a refused import must
 * leave the archive as it was. A prompter with prepared answers stands in for the user when a skin
 * of the same name is already archived. The last test runs an import and a build from inside
 * another import's question, to show that the archive is held meanwhile.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "imaging/PageBitmapWriter.h"
#include "library/ImportSkinZip.h"
#include "library/SkinZip.h"
#include "skin/ArchiveLock.h"
#include "skin/SkinWorkspace.h"
#include "support/FileFixture.h"
#include "support/ScriptedPrompter.h"
#include "support/SystemFixtures.h"
#include "support/TestSupport.h"
#include "support/ZipFixture.h"
#include "wizard/StageSkinFiles.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFileBytes;
using testing_support::ZipEntry;
using Bytes = std::vector<std::uint8_t>;
using Strings = std::vector<std::string>;

// The default size is the one an import demands, so a caller overrides it just to be refused:
// Page(24, 100, 50) gives "is 100 × 50, not 240 × 294".
Bytes Page(int depth, int width = 240, int height = 294) {
    platform::Surface surface(width, height, 0x336699);
    return imaging::EncodePageBitmap(surface, depth);
}

// Copies the characters without a closing zero byte, so Text("x") is an entry of exactly one byte.
Bytes Text(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// A sound skin of two pages, a description and a 16-bit and a 24-bit page.
std::vector<ZipEntry> SkyEntries() {
    // sky00.bmp has to stay first, because the replacing test compares the archived page with
    // SkyEntries()[0]. There is no page 02, which leaves sky02 free for the entries the refusal
    // cases add. The " rest" after the colour in sky01.txt shows that text following the font
    // colour is accepted.
    return {{"sky00.bmp", Page(16), {}},
            {"sky00.txt", Text("000,128,255\r\nMenu\r\n"), {}},
            {"sky01.bmp", Page(24), {}},
            {"sky01.txt", Text("255,255,255 rest"), {}},
            {"sky99.txt", Text("Clouds over the bay*"), {}}};
}

// Every entry below the app folder, hidden ones included, so a stray working folder shows.
Strings Tree(const fs::path& root) {
    Strings names;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        names.push_back(fs::relative(entry.path(), root).string());
    // A directory iterator promises no order, so two listings can be compared only once sorted.
    // The listing holds names, not contents; a test that cares about bytes has to read them as
    // well.
    std::sort(names.begin(), names.end());
    return names;
}

struct SkinZipTest : ::testing::Test {
    SkinZipTest() {
        fs::create_directories(app.path() / "archive");
        // A skin that no import here touches: the listings expect it to survive both refusals and
        // replacements. Its content is no real bitmap, which does not matter as it is not
        // imported.
        testing_support::WriteTextFile(app.path() / "archive" / "moon00.bmp", "moon");
    }
    // An empty name keeps the one the zip's files carry, so sky00.bmp arrives as sky00.bmp; with
    // "cloud" it arrives as cloud00.bmp.
    library::ImportReport Import(const fs::path& zip, const std::string& name = "") {
        return library::ImportSkinZip(app.str(), zip.string(), name, prompter);
    }
    // The path is the same for each call, so a test has one such zip at a time. It lies outside
    // the app folder, otherwise the zip itself would show up in Tree(app.path()).
    fs::path Zip(const std::vector<ZipEntry>& entries) {
        const fs::path path = outside.path() / "skin.zip";
        testing_support::WriteZip(path, entries);
        return path;
    }

    testing_support::TempDir app, outside;
    testing_support::ScriptedPrompter prompter;
};

// Importing under a second name leaves the exported files in the archive beside the new ones, so
// the two sets can be compared byte for byte. It also avoids the question about replacing a skin,
// hence the check for no messages at the end.
TEST_F(SkinZipTest, ExportThenImportUnderAnotherNameGivesTheSameBytes) {
    for (const ZipEntry& entry : SkyEntries())
        testing_support::WriteTextFile(app.path() / "archive" / entry.name,
                                       std::string(entry.bytes.begin(), entry.bytes.end()));
    const fs::path zip = outside.path() / "sky.zip";
    ASSERT_EQ(library::ExportSkinZip(app.str(), "sky", zip.string()), std::nullopt);

    const library::ImportReport report = Import(zip, "cloud");
    // The streamed text is evaluated only when the assertion fails, so a successful import does
    // not read the refusal.
    ASSERT_EQ(report.outcome, library::ImportOutcome::Imported) << report.refusal->reason;
    EXPECT_EQ(report.skinName, "cloud");
    for (const char* page : {"00.bmp", "00.txt", "01.bmp", "01.txt", "99.txt"})
        EXPECT_EQ(ReadFileBytes(app.path() / "archive" / ("cloud" + std::string(page))),
                  ReadFileBytes(app.path() / "archive" / ("sky" + std::string(page))))
            << page;
    EXPECT_TRUE(prompter.Messages().empty());
}

// The refusal names the skin asked for, as there is no file to name, and no empty zip may be left
// at the target path.
TEST_F(SkinZipTest, ExportOfASkinNotInTheArchiveWritesNothing) {
    const fs::path zip = outside.path() / "none.zip";
    const auto refusal = library::ExportSkinZip(app.str(), "sky", zip.string());
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->entry, "sky");
    EXPECT_FALSE(fs::exists(zip));
}

// One refusal case. The entry must match the report exactly, while the reason need only occur
// within the reported text.
struct HostileZip {
    const char* label;
    std::vector<ZipEntry> entries;
    std::string entry;   // empty: the zip itself
    std::string reason;  // part of the reason given
};

TEST_F(SkinZipTest, RefusesHostileZipsNamingTheEntryAndWritesNothing) {
    const std::uint32_t link = testing_support::kZipLinkMode;
    // Appends the bad entry to a sound skin, so that it is the one cause of the refusal. Coming
    // last, it also catches an import that places files while still reading: the sound pages
    // before it would already be in the archive.
    auto with = [](std::vector<ZipEntry> extra) {
        std::vector<ZipEntry> entries = SkyEntries();
        entries.insert(entries.end(), extra.begin(), extra.end());
        return entries;
    };
    // Two cases do without the sound skin: "no page 00" needs that page missing, and "con.00.bmp"
    // beside the sky files would be a second skin as well. "a/../../sky02.txt" enters one folder
    // and climbs two, ending outside although its last part is a proper page name. "SKY00.TXT"
    // repeats sky00.txt because case does not distinguish entries.
    const std::vector<HostileZip> cases = {
        {"upward", with({{"../x", Text("x"), {}}}), "../x", "leads out"},
        {"upward inside", with({{"a/../../sky02.txt", Text("x"), {}}}), "a/../../sky02.txt",
         "leads out"},
        {"absolute", with({{"/tmp/sky02.txt", Text("x"), {}}}), "/tmp/sky02.txt", "absolute"},
        {"link", with({{"sky02.bmp", Text("/etc/passwd"), link}}), "sky02.bmp", "is a link"},
        {"folder", with({{"pages/", {}, {}}}), "pages/", "is a folder"},
        {"in a folder", with({{"pages/sky02.txt", Text("000,000,000"), {}}}), "pages/sky02.txt",
         "lies in a folder"},
        {"second skin", with({{"moon01.txt", Text("000,000,000"), {}}}), "moon01.txt",
         "belongs to the skin \"moon\""},
        {"small page", with({{"sky02.bmp", Page(24, 100, 50), {}}}), "sky02.bmp",
         "is 100 × 50, not 240 × 294"},
        {"not a bitmap", with({{"sky02.bmp", Text("BMnonsense"), {}}}), "sky02.bmp",
         "not a bitmap"},
        {"no font colour", with({{"sky02.txt", Text("red,green,blue"), {}}}), "sky02.txt",
         "font colour"},
        {"other file", with({{"sky02.exe", Text("MZ"), {}}}), "sky02.exe", "not a skin file"},
        {"twice", with({{"SKY00.TXT", Text("000,000,000"), {}}}), "SKY00.TXT", "twice"},
        {"no page 00",
         {{"sky01.bmp", Page(24), {}}, {"sky01.txt", Text("000,000,000"), {}}},
         "",
         "no page 00"},
        // Page numbers the handheld's FAT and Windows cannot store.
        {"star and question mark", with({{"sky*?.bmp", Page(24), {}}}), "sky*?.bmp",
         "cannot store"},
        {"colon", with({{"sky:1.bmp", Page(24), {}}}), "sky:1.bmp", "cannot store"},
        {"quote", with({{"sky\"1.txt", Text("000,000,000"), {}}}), "sky\"1.txt", "cannot store"},
        {"less and greater", with({{"sky<>.bmp", Page(24), {}}}), "sky<>.bmp", "cannot store"},
        {"bar", with({{"sky|1.bmp", Page(24), {}}}), "sky|1.bmp", "cannot store"},
        {"device name", {{"con.00.bmp", Page(16), {}}}, "con.00.bmp", "cannot be stored"},
    };
    const Strings before = Tree(app.path());
    for (const HostileZip& c : cases) {
        SCOPED_TRACE(c.label);
        const fs::path zip = Zip(c.entries);
        const library::ImportReport report = Import(zip);
        EXPECT_EQ(report.outcome, library::ImportOutcome::Refused);
        // Stops the test here when there is no refusal, since the lines below dereference it.
        ASSERT_TRUE(report.refusal);
        EXPECT_EQ(report.refusal->entry, c.entry.empty() ? zip.string() : c.entry);
        EXPECT_NE(report.refusal->reason.find(c.reason), std::string::npos)
            << report.refusal->reason;
        // Compared without removing temp123.lock, unlike in the placement test: these refusals
        // must come before even the lock file is made.
        EXPECT_EQ(Tree(app.path()), before);
    }
    // An entry "../x" unpacked relative to the app folder would land beside it, where Tree does
    // not look.
    EXPECT_FALSE(fs::exists(app.path().parent_path() / "x"));
    EXPECT_TRUE(prompter.Messages().empty());
}

TEST_F(SkinZipTest, RefusesAZipBombFromItsHeaderAndOneWhoseHeaderLies) {
    const std::uint64_t gigabyte = 1u << 30;
    const Strings before = Tree(app.path());
    // The same 1 GiB of content is declared once truthfully and once as 1,000 bytes. Both must end
    // in the same refusal, so the header may speed up the answer but cannot decide it.
    for (const std::uint32_t declared : {static_cast<std::uint32_t>(gigabyte), 1000u}) {
        SCOPED_TRACE(declared);
        const fs::path zip = outside.path() / "bomb.zip";
        testing_support::WriteZeroBomb(zip, "sky00.bmp", gigabyte, declared);
        // Makes sure the zip itself is small, under 4 MiB, so the case really is about the
        // unpacked size.
        ASSERT_LT(fs::file_size(zip), 4u << 20);
        const library::ImportReport report = Import(zip);
        EXPECT_EQ(report.outcome, library::ImportOutcome::Refused);
        ASSERT_TRUE(report.refusal);
        EXPECT_EQ(report.refusal->entry, "sky00.bmp") << report.refusal->reason;
        EXPECT_EQ(report.refusal->reason, "would unpack to more than 16 MiB");
        EXPECT_EQ(Tree(app.path()), before);
    }
}

TEST_F(SkinZipTest, AZipThatHidesMoreThanTheCapBehindSmallHeadersIsStoppedWhileReading) {
    // 32 MiB behind a header of 1,000 bytes: only counting the bytes as they come finds it.
    const fs::path zip = outside.path() / "liar.zip";
    // Twice the cap of 16 MiB. The reader is called directly because an import's report would not
    // show whether part of the content was handed on.
    testing_support::WriteZeroBomb(zip, "sky00.bmp", 32u << 20, 1000);
    const library::SkinZipRead read = library::ReadSkinZip(zip.string());
    ASSERT_TRUE(read.refusal);
    EXPECT_EQ(read.refusal->entry, "sky00.bmp");
    EXPECT_EQ(read.refusal->reason, "would unpack to more than 16 MiB");
    EXPECT_TRUE(read.content.files.empty());
}

TEST_F(SkinZipTest, AFileThatIsNoZipIsRefusedByItsPath) {
    const fs::path zip = outside.path() / "skin.zip";
    // Starts with the signature of a zip's local file header, so looking at the first four bytes
    // is not enough to refuse it. The space after \x04 is needed: a letter from a to f there would
    // be read as part of the escape.
    testing_support::WriteTextFile(zip, "PK\x03\x04 and then nothing a zip holds");
    const library::ImportReport report = Import(zip);
    ASSERT_TRUE(report.refusal);
    EXPECT_EQ(report.refusal->entry, zip.string());
    EXPECT_NE(report.refusal->reason.find("not a zip"), std::string::npos);
    EXPECT_EQ(testing_support::EntryNames(app.path() / "archive"), Strings{"moon00.bmp"});
}

// Only a regular file is opened as a zip: a FIFO would block the import for ever.
TEST_F(SkinZipTest, AZipThatIsNoRegularFileIsRefusedUnopened) {
    const fs::path fifo = outside.path() / "skin.zip";
    if (!testing_support::MakeFifo(fifo))
        GTEST_SKIP() << "no FIFOs here";
    // The second path is the folder that holds the FIFO; both get the same reason.
    for (const fs::path& path : {fifo, outside.path()}) {
        const library::ImportReport report = Import(path);
        ASSERT_TRUE(report.refusal) << path;
        EXPECT_EQ(report.refusal->reason, "is not a regular file (a folder, a FIFO or a device)");
    }
    EXPECT_EQ(testing_support::EntryNames(app.path() / "archive"), Strings{"moon00.bmp"});
}

TEST_F(SkinZipTest, AnArchivedSkinOfTheNameIsReplacedOnlyWhenTheUserSaysYes) {
    const fs::path archive = app.path() / "archive";
    // The capital S shows that an archived skin is matched whatever its case. sky02.bmp is a page
    // the new skin lacks; it must go too, or the archive would mix pages of both skins.
    testing_support::WriteTextFile(archive / "Sky00.bmp", "old page");
    testing_support::WriteTextFile(archive / "sky02.bmp", "old extra page");
    const fs::path zip = Zip(SkyEntries());

    prompter.Answer(platform::MessageResult::No);
    EXPECT_EQ(Import(zip).outcome, library::ImportOutcome::Kept);
    ASSERT_EQ(prompter.Texts(),
              Strings{"The skin named \"sky\" already exists in the skin Archive.\nDo you want to "
                      "delete the old skin?"});
    EXPECT_EQ(testing_support::EntryNames(archive),
              (Strings{"Sky00.bmp", "moon00.bmp", "sky02.bmp"}));
    EXPECT_TRUE(prompter.Messages()[0].defaultNo) << "Enter keeps the archived skin";

    prompter.Answer(platform::MessageResult::Yes);
    const library::ImportReport report = Import(zip);
    EXPECT_EQ(report.outcome, library::ImportOutcome::Imported);
    EXPECT_EQ(
        testing_support::EntryNames(archive),
        (Strings{"moon00.bmp", "sky00.bmp", "sky00.txt", "sky01.bmp", "sky01.txt", "sky99.txt"}));
    EXPECT_EQ(ReadFileBytes(archive / "sky00.bmp"), SkyEntries()[0].bytes);
}

TEST_F(SkinZipTest, APlacementThatFailsHalfwayPutsTheOldSkinBack) {
    const fs::path archive = app.path() / "archive";
    // Makes the import ask before replacing, which is why a Yes is prepared below; the failure has
    // to come after that answer.
    testing_support::WriteTextFile(archive / "sky00.bmp", "old page");
    // A folder where the last new file must go: every move before it has to be undone.
    fs::create_directories(archive / "sky99.txt");
    const Strings before = Tree(app.path());
    prompter.Answer(platform::MessageResult::Yes);
    const library::ImportReport report = Import(Zip(SkyEntries()));
    EXPECT_EQ(report.outcome, library::ImportOutcome::Refused);
    ASSERT_TRUE(report.refusal);
    EXPECT_NE(report.refusal->reason.find("sky99.txt: a folder is in the way; nothing was changed"),
              std::string::npos)
        << report.refusal->reason;
    // Nothing but the archive's lock file, which stays as a build's does.
    Strings after = Tree(app.path());
    std::erase(after, "temp123.lock");
    EXPECT_EQ(after, before);
    // The new skin has a sky00.bmp too, so equal listings do not prove the old page is back; its
    // bytes do.
    EXPECT_EQ(testing_support::ReadTextFile(archive / "sky00.bmp"), "old page");
}

TEST_F(SkinZipTest, ANewNameThatCannotBeAFileNameIsRefusedBeforeTheZipIsRead) {
    // The zip is sound, so the refusal can only concern the new name, and it names that instead of
    // the zip's path.
    const library::ImportReport report = Import(Zip(SkyEntries()), "a/b");
    EXPECT_EQ(report.outcome, library::ImportOutcome::Refused);
    ASSERT_TRUE(report.refusal);
    EXPECT_EQ(report.refusal->entry, "a/b");
    EXPECT_EQ(testing_support::EntryNames(app.path() / "archive"), Strings{"moon00.bmp"});
}

TEST_F(SkinZipTest, ANewNameThatMakesADeviceNameWithThePageNumberIsRefused) {
    // "sky1..bmp" is a file Windows stores; renamed to "COM" it would be the port COM1.
    std::vector<ZipEntry> entries = SkyEntries();
    // The page number is the two characters before the extension, here "1.", so the skin is still
    // "sky". Under "COM" the file becomes "COM1..txt", whose part before the first dot is COM1.
    entries.push_back({"sky1..txt", Text("000,000,000"), {}});
    const library::ImportReport report = Import(Zip(entries), "COM");
    EXPECT_EQ(report.outcome, library::ImportOutcome::Refused);
    ASSERT_TRUE(report.refusal);
    EXPECT_EQ(report.refusal->entry, "COM1..txt");
    EXPECT_NE(report.refusal->reason.find("keeps for a device"), std::string::npos);
    EXPECT_EQ(testing_support::EntryNames(app.path() / "archive"), Strings{"moon00.bmp"});
    // The same zip passes as "COM10": the file becomes "COM101..txt", and COM101 is no device
    // name.
    EXPECT_EQ(Import(Zip(entries), "COM10").outcome, library::ImportOutcome::Imported);
}

TEST_F(SkinZipTest, WithoutAnArchiveFolderNothingIsPlaced) {
    fs::remove_all(app.path() / "archive");
    const library::ImportReport report = Import(Zip(SkyEntries()));
    EXPECT_EQ(report.outcome, library::ImportOutcome::Refused);
    // An empty app folder means that the import neither created the archive itself nor left a lock
    // file or working folder.
    EXPECT_TRUE(testing_support::EntryNames(app.path()).empty());
}

// Two changes of one skin at once, interleaved without timing: while an import asks whether to
// replace the archived skin (it holds the archive from the question on), a second import of the
// same skin and a build of it are refused with the build's words, and nothing of the old skin is
// lost before the first import replaces it whole.
TEST_F(SkinZipTest, ASecondChangeOfTheSkinWhileAnImportRunsIsRefusedAndNothingIsLost) {
    const fs::path archive = app.path() / "archive";
    for (const char* name : {"sky00.bmp", "sky01.bmp", "sky05.bmp", "sky05.txt"})
        testing_support::WriteTextFile(archive / name, "old");
    const fs::path zip = Zip(SkyEntries());
    // Answers Yes to whatever is asked, but first runs a prepared action, so that action happens
    // exactly while the import waits for its answer.
    struct During final : platform::Prompter {
        std::function<void()> run;
        platform::MessageResult Show(const platform::Message&) override {
            // The action is taken out of run before it is called, so a further question would not
            // start it again.
            if (run)
                std::exchange(run, nullptr)();
            return platform::MessageResult::Yes;
        }
    } first;
    library::ImportReport second;
    std::string buildProblem;
    // Starts as true so that the check below fails if the action never ran.
    bool buildHeld = true;
    Strings whileAsking;
    first.run = [&] {
        whileAsking = testing_support::EntryNames(archive);
        second = library::ImportSkinZip(app.str(), zip.string(), "", prompter);
        skin::SkinWorkspace build;
        build.m_strAppDir = app.str();
        buildHeld = wizard::HoldStagingLock(build, buildProblem);
    };
    const library::ImportReport report = library::ImportSkinZip(app.str(), zip.string(), "", first);
    EXPECT_EQ(second.outcome, library::ImportOutcome::Refused);
    ASSERT_TRUE(second.refusal);
    EXPECT_EQ(second.refusal->reason, skin::kBuildRunningText);
    EXPECT_FALSE(buildHeld);
    EXPECT_EQ(buildProblem, skin::kBuildRunningText);
    // While the question stood open the old skin was still complete under its own names.
    EXPECT_EQ(whileAsking,
              (Strings{"moon00.bmp", "sky00.bmp", "sky01.bmp", "sky05.bmp", "sky05.txt"}));
    EXPECT_EQ(report.outcome, library::ImportOutcome::Imported);
    // The pages 05 are gone although the new skin has none to overwrite them: replacing removes
    // the old skin's files, not just those with a successor.
    EXPECT_EQ(
        testing_support::EntryNames(archive),
        (Strings{"moon00.bmp", "sky00.bmp", "sky00.txt", "sky01.bmp", "sky01.txt", "sky99.txt"}));
}

}  // namespace
