/*
 * Runs the commands that work on the skin archive and the templates against a small library in a
 * temporary app folder. CliLibrary::SetUp writes the files anew for each test, Run() puts that
 * folder in front of the arguments, and a test then compares exit code, output and the files on
 * disk. For contact sheets the expected picture is rendered in the test process by the library's
 * own code and compared with the PNG the program wrote. Later tests lay out what a killed or still
 * running command leaves behind and check how the next command deals with it.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "imaging/FreeTypeSheetText.h"
#include "imaging/PageBitmapWriter.h"
#include "library/PagesSheet.h"
#include "library/SkinPages.h"
#include "platform/PathResolve.h"
#include "platform/System.h"
#include "platform/SystemFont.h"
#include "platform/TrashJournal.h"
#include "platform/Utf8Path.h"
#include "skin/ArchiveLock.h"
#include "skin/SkinTransaction.h"
#include "support/CliRunner.h"
#include "support/FileFixture.h"
#include "support/SystemFixtures.h"
#include "support/TestSupport.h"
#include "support/TrashNote.h"

namespace {

namespace fs = std::filesystem;
using testing_support::CliAvailable;
using testing_support::CliResult;
using testing_support::RunCli;
using testing_support::RunCliOnTerminal;
using testing_support::TempDir;

// An app folder with an archive of a few skins and two templates.
class CliLibrary : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!CliAvailable())
            GTEST_SKIP() << "paltrune-cli not built";
        fs::create_directories(m_dir.path() / "archive");
        // The names are chosen as traps: Sky01.bmp belongs to sky despite its capital, skyline
        // only begins like sky, and readme.txt has no page number and so is no skin.
        for (const char* name : {"sky00.bmp", "sky00.txt", "Sky01.bmp", "sky99.bmp",
                                 "skyline00.bmp", "moon00.bmp", "readme.txt"})
            Write("archive/" + std::string(name), "x");
        // A description ends at the star, so the word after it must not be shown.
        Write("archive/sky99.txt", "Clouds over the bay*ignored");
        fs::create_directories(m_dir.path() / "templates" / "Plain");
        fs::create_directories(m_dir.path() / "templates" / "Empty");
        for (const char* name : {"mask00.bmp", "mask01.bmp", "template00.bmp", "text00.txt"})
            Write("templates/Plain/" + std::string(name), "x");
        Write("templates/notes.txt", "a file, not a template");
    }

    // rel is written with forward slashes and may name folders that do not exist yet: the tests
    // write below device and temp123 without making them first.
    void Write(const std::string& rel, const std::string& bytes) {
        testing_support::WriteTextFile(m_dir.path() / rel, bytes);
    }
    bool Exists(const std::string& rel) const { return fs::exists(m_dir.path() / rel); }

    // Tests that need the option elsewhere, a terminal or another standard output call the RunCli
    // functions themselves and pass --app-dir on their own.
    CliResult Run(std::vector<std::string> args, const std::string& input = {}) {
        args.insert(args.begin(), {"--app-dir", m_dir.str()});
        return RunCli(args, input);
    }

    TempDir m_dir;
};

TEST_F(CliLibrary, ListsTheArchiveSorted) {
    const auto text = Run({"list"});
    EXPECT_EQ(text.exitCode, 0) << text.err;
    EXPECT_EQ(text.out, "moon\nsky\nskyline\n");
    const auto json = Run({"list", "--json"});
    // Parsing the output makes the comparison independent of its spacing and line breaks.
    EXPECT_EQ(nlohmann::json::parse(json.out), nlohmann::json({"moon", "sky", "skyline"}));
}

// Letters beyond ASCII travel as UTF-8 through the arguments, the paths and the output, also
// where the system's own strings are UTF-16.
TEST_F(CliLibrary, NamesBeyondAsciiKeepTheirLetters) {
    const std::string name = "Caf\xC3\xA9 \xE6\x97\xA5";
    const fs::path archive = m_dir.path() / "archive";
    // On Windows a path built from a plain narrow string is read in the system's code page, not as
    // UTF-8, so the name has to go through PathFromUtf8.
    std::ofstream(archive / platform::PathFromUtf8(name + "00.bmp"), std::ios::binary) << "x";
    std::ofstream(archive / platform::PathFromUtf8(name + "99.txt"), std::ios::binary)
        << "Cr\xC3\xA8me*";
    const auto listed = Run({"list"});
    EXPECT_EQ(listed.out, name + "\nmoon\nsky\nskyline\n");
    const auto shown = Run({"show", name, "--json"});
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    EXPECT_NE(shown.out.find("Cr\xC3\xA8me"), std::string::npos) << shown.out;
}

TEST_F(CliLibrary, ListOfAMissingArchiveIsEmpty) {
    // Only the archive goes; the app folder stays. A missing archive counts as one without skins,
    // not as an error.
    fs::remove_all(m_dir.path() / "archive");
    const auto result = Run({"list", "--json"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(nlohmann::json::parse(result.out), nlohmann::json::array());
}

TEST_F(CliLibrary, NamesReachTheTerminalWithoutControlCharacters) {
    if (!testing_support::NameAllowed("bad\x1b"))
        GTEST_SKIP() << "no control characters in file names here";
    // The sequence in this name clears a terminal's screen if it is printed as it is.
    Write("archive/bad\x1b[2Jname00.bmp", "x");
    const auto text = Run({"list"});
    EXPECT_NE(text.out.find("bad\\x1b[2Jname\n"), std::string::npos) << text.out;
    EXPECT_EQ(text.out.find('\x1b'), std::string::npos);
}

#ifndef _WIN32
// A full disk behind standard output fails the command, whichever printed there.
TEST_F(CliLibrary, AFailedWriteToStandardOutputExitsOne) {
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    // device list needs a handheld folder with a skin, or it would fail for want of one instead of
    // for the full disk.
    Write("device/nand disk/my documents/skins/sky00.bmp", "x");
    const std::vector<std::vector<std::string>> commands = {
        {"list"},        {"list", "--json"},        {"templates"},
        {"show", "sky"}, {"show", "sky", "--json"}, {"device", "list"},
        {"--help"},      {"list", "--help"},
    };
    // Each command line is copied, because the app folder is inserted into it below.
    for (std::vector<std::string> args : commands) {
        SCOPED_TRACE(args.front() + " " + args.back());
        args.insert(args.begin(), {"--app-dir", m_dir.str()});
        // The same command must first succeed with ordinary output. Then the 1 from the second run
        // can only come from standard output being full.
        ASSERT_EQ(RunCli(args).exitCode, 0);
        const CliResult full = testing_support::RunCliWithStdout(args, "/dev/full");
        EXPECT_EQ(full.exitCode, 1);
        EXPECT_NE(full.err.find("cannot write to standard output"), std::string::npos) << full.err;
    }
    // A failure keeps its own code; bad usage stays 2.
    const std::vector<std::string> unknown = {"--app-dir", m_dir.str(), "show", "comet"};
    EXPECT_EQ(testing_support::RunCliWithStdout(unknown, "/dev/full").exitCode, 1);
    const std::vector<std::string> usage = {"--app-dir", m_dir.str(), "list", "--bogus"};
    EXPECT_EQ(testing_support::RunCliWithStdout(usage, "/dev/full").exitCode, 2);
}
#endif

// A line break or another control character in a name is shown, not dropped: "a\nb" must not
// look like a skin "ab" that cannot be found.
TEST_F(CliLibrary, ControlCharactersInNamesAreShownAsEscapes) {
    if (!testing_support::NameAllowed("a\nb"))
        GTEST_SKIP() << "no control characters in file names here";
    // Line feed, carriage return and tab have short escapes; the bell and delete are shown as \x
    // and two digits. The last row is one character made of the bytes C2 85, shown by its code
    // point U+0085 and not byte by byte.
    struct Row {
        const char* label;
        std::string name, shown;
    } rows[] = {
        {"line feed", "two\nlines", "two\\nlines"},
        {"carriage return", "back\rhome", "back\\rhome"},
        {"tab", "a\tb", "a\\tb"},
        {"bell", "ring\x07", "ring\\x07"},
        {"delete", "del\x7F", "del\\x7f"},
        {"next line (C1)", "c1\xC2\x85", "c1\\u0085"},
    };
    for (const Row& row : rows)
        Write("archive/" + row.name + "00.bmp", "x");
    const auto text = Run({"list"});
    EXPECT_EQ(text.exitCode, 0) << text.err;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // The line feed put in front lets the first name be found as a whole line, like those
        // after it.
        EXPECT_NE(("\n" + text.out).find("\n" + row.shown + "\n"), std::string::npos) << text.out;
    }
    // The line feed is left out of this list because the output itself ends its lines with it.
    for (const char raw : {'\r', '\t', '\x07', '\x7F'})
        EXPECT_EQ(text.out.find(raw), std::string::npos);
    const auto json = Run({"list", "--json"});
    EXPECT_NE(json.out.find("\"two\\nlines\""), std::string::npos) << json.out;
}

TEST_F(CliLibrary, ShowsFilesPagesAndDescription) {
    const auto result = Run({"show", "sky", "--json"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto json = nlohmann::json::parse(result.out);
    EXPECT_EQ(json["name"], "sky");
    EXPECT_EQ(json["description"], "Clouds over the bay");
    // Pages are counted once however many files they have: sky00.bmp and sky00.txt both give 00,
    // and Sky01.bmp gives 01.
    EXPECT_EQ(json["pages"], nlohmann::json({"00", "01", "99"}));
    std::vector<std::string> files;
    for (const auto& f : json["files"])
        files.push_back(f["name"]);
    // Files keep their spelling on disk but are sorted without regard to case, which puts
    // Sky01.bmp after sky00.txt. EntryNames, used further down, puts capitals first.
    EXPECT_EQ(files, (std::vector<std::string>{"sky00.bmp", "sky00.txt", "Sky01.bmp", "sky99.bmp",
                                               "sky99.txt"}));
    const auto text = Run({"show", "sky"});
    EXPECT_NE(text.out.find("Description: Clouds over the bay\n"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("Pages: 00 01 99\n"), std::string::npos) << text.out;
}

TEST_F(CliLibrary, ADescriptionShowsOnOneLine) {
    // In the text output the carriage return and the line feed each become a space, hence two
    // after Clouds, the tab becomes one, and the escape character is spelled out. JSON gives back
    // the original characters, since its own escaping keeps them harmless to a terminal.
    Write("archive/sky99.txt", "Clouds\r\nover\tthe \x1b[31mbay*");
    const auto text = Run({"show", "sky"});
    EXPECT_NE(text.out.find("Description: Clouds  over the \\x1b[31mbay\n"), std::string::npos)
        << text.out;
    const auto json = Run({"show", "sky", "--json"});
    EXPECT_EQ(nlohmann::json::parse(json.out)["description"], "Clouds\r\nover\tthe \x1b[31mbay");
}

TEST_F(CliLibrary, UnknownSkinsFailNamingTheSkin) {
    // The first list spells out its type because the loop deduces the element type from it; a bare
    // pair of inner braces has none. delete gets --yes so that it fails over the name and not over
    // the unanswered question.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"show", "comet"}, {"delete", "comet", "--yes"}}) {
        const auto result = Run(args);
        EXPECT_EQ(result.exitCode, 1) << args[0];
        EXPECT_NE(result.err.find("comet"), std::string::npos) << result.err;
    }
}

TEST_F(CliLibrary, DeleteAsksAndStopsWhenNobodyCanAnswer) {
    const auto result = Run({"delete", "sky"});
    EXPECT_EQ(result.exitCode, 1);
    // The message has to name the option that would have let the command go on.
    EXPECT_NE(result.err.find("--yes"), std::string::npos) << result.err;
    EXPECT_TRUE(Exists("archive/sky00.bmp"));
}

TEST_F(CliLibrary, DeleteAtATerminalDoesWhatTheUserAnswers) {
    if (!testing_support::TerminalAvailable())
        GTEST_SKIP() << "no terminal to type at";
    // The order counts: the rows share one archive, and y deletes the skin, so it comes last.
    // Enter alone means no, and a declined question exits with 1.
    struct Row {
        const char* typed;
        int exitCode;
        bool kept;
    } rows[] = {{"n\n", 1, true}, {"\n", 1, true}, {"y\n", 0, false}};
    for (const Row& r : rows) {
        const auto result = RunCliOnTerminal({"--app-dir", m_dir.str(), "delete", "sky"}, r.typed);
        EXPECT_EQ(result.exitCode, r.exitCode) << r.typed << result.err;
        // The question goes to standard error, which keeps standard output free for results. The 5
        // files include Sky01.bmp and the two of page 99.
        EXPECT_NE(result.err.find("Delete skin \"sky\" (5 files) from the archive?"),
                  std::string::npos)
            << result.err;
        EXPECT_EQ(Exists("archive/sky00.bmp"), r.kept) << r.typed;
        EXPECT_TRUE(Exists("archive/skyline00.bmp"));
    }
}

TEST_F(CliLibrary, DeleteWithYesRemovesTheSkinAndNothingElse) {
    const auto result = Run({"delete", "sky", "--yes"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The list has the differently spelled Sky01.bmp and the preview and description of page 99,
    // which are as much part of the skin as page 00.
    for (const char* gone : {"sky00.bmp", "sky00.txt", "Sky01.bmp", "sky99.bmp", "sky99.txt"})
        EXPECT_FALSE(Exists("archive/" + std::string(gone))) << gone;
    EXPECT_TRUE(Exists("archive/skyline00.bmp"));
    EXPECT_TRUE(Exists("archive/moon00.bmp"));
}

#ifdef _WIN32
TEST_F(CliLibrary, DeleteTrashMovesTheSkinToTheRecycleBin) {
    // On Windows the test checks the message and that the files have left the archive; it does not
    // look into the Recycle Bin.
    const auto result = Run({"delete", "--trash", "sky", "--yes"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "Moved the skin \"sky\" (5 files) to the trash.\n");
    for (const char* gone : {"sky00.bmp", "sky00.txt", "Sky01.bmp", "sky99.bmp", "sky99.txt"})
        EXPECT_FALSE(Exists("archive/" + std::string(gone))) << gone;
    EXPECT_TRUE(Exists("archive/skyline00.bmp"));
}
#else
TEST_F(CliLibrary, DeleteTrashMovesTheSkinToTheTrashWholeOrSaysWhyNot) {
    // The program inherits XDG_DATA_HOME from the test, so the files go to a Trash folder in here
    // and not to that of the user running the tests.
    TempDir data;
    ::setenv("XDG_DATA_HOME", data.path().string().c_str(), 1);
    const auto result = Run({"delete", "--trash", "sky", "--yes"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "Moved the skin \"sky\" (5 files) to the trash.\n");
    for (const char* gone : {"sky00.bmp", "sky00.txt", "Sky01.bmp", "sky99.bmp", "sky99.txt"}) {
        EXPECT_FALSE(Exists("archive/" + std::string(gone))) << gone;
        // A file in the trash is a pair: the file itself under files, and a .trashinfo of the same
        // name under info that records where it came from.
        EXPECT_TRUE(fs::exists(data.path() / "Trash" / "files" / gone)) << gone;
        EXPECT_TRUE(
            fs::exists(data.path() / "Trash" / "info" / (std::string(gone) + ".trashinfo")));
    }
    EXPECT_TRUE(Exists("archive/skyline00.bmp"));
    // A trash that cannot be made: nothing is deleted.
    testing_support::WriteTextFile(data.path() / "blocked", "a file, not a folder");
    ::setenv("XDG_DATA_HOME", (data.path() / "blocked").string().c_str(), 1);
    // XDG_DATA_HOME now names a plain file, so no Trash folder can be made below it. The command
    // must then fail instead of falling back to deleting.
    const auto refused = Run({"delete", "--trash", "moon", "--yes"});
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("was not moved to the trash, and nothing was deleted"),
              std::string::npos)
        << refused.err;
    EXPECT_TRUE(Exists("archive/moon00.bmp"));
}

// A delete --trash that a kill cut short (its note left, one page moved, the rest still in the
// archive) is finished by the next command, which says so in one line.
TEST_F(CliLibrary, AnInterruptedMoveToTheTrashIsFinishedByTheNextCommand) {
    // XDG_DATA_HOME is not set here. The trash folder stands in the note, and the next command has
    // to finish the move there.
    TempDir data;
    const fs::path trash = data.path() / "Trash";
    const fs::path archive =
        platform::PathFromUtf8(platform::ResolvePath(m_dir.str() + "archive/"));
    // Each entry pairs the file's place in the archive with its name in the trash.
    std::vector<testing_support::NotedTrashFile> files;
    for (const char* name : {"sky00.bmp", "sky00.txt", "Sky01.bmp", "sky99.bmp", "sky99.txt"})
        files.push_back({archive / name, name});
    testing_support::WriteTrashNote(archive / platform::kTrashNoteName, "sky", trash, files);
    // Only the first of the five files is already in the trash. The message still says 5 files, so
    // it counts the whole skin and not just what was left to move.
    testing_support::PutInTrash(trash, files[0], true, true);
    const auto listed = Run({"list"});
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    // sky is missing from this very listing, so the move was finished before the command did its
    // own work.
    EXPECT_EQ(listed.out, "moon\nskyline\n");
    EXPECT_EQ(listed.err,
              "paltrune-cli: finished an interrupted move of the skin \"sky\" (5 files) "
              "to the trash " +
                  trash.string() + "\n");
    EXPECT_EQ(testing_support::EntryNames(trash / "files"),
              (std::vector<std::string>{"Sky01.bmp", "sky00.bmp", "sky00.txt", "sky99.bmp",
                                        "sky99.txt"}));
    // The note has to go as well, or the next command would take the move for unfinished again.
    EXPECT_FALSE(Exists("archive/" + std::string(platform::kTrashNoteName)));
    EXPECT_EQ(Run({"list"}).err, "") << "settled once";
}
#endif

// A skin file that is a link to a file outside the archive is neither read nor shown; deleting
// the skin removes the link and leaves what it pointed to.
TEST_F(CliLibrary, LinksOutOfTheArchiveAreSkippedWithANoteAndNeverFollowed) {
    TempDir outside;
    std::ofstream(outside.path() / "secret.txt", std::ios::binary) << "private words*";
    // The ordinary description file from SetUp has to make way, because the link takes its name.
    fs::remove(m_dir.path() / "archive" / "sky99.txt");
    if (!testing_support::MakeSymlink(outside.path() / "secret.txt",
                                      m_dir.path() / "archive" / "sky99.txt", false))
        GTEST_SKIP() << "no symbolic links on this system";
    const auto shown = Run({"show", "sky"});
    // A link out of the archive does not fail the command: the rest of the skin is shown and the
    // note goes to standard error.
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    EXPECT_EQ(shown.out.find("private words"), std::string::npos) << shown.out;
    EXPECT_NE(shown.err.find("sky99.txt: skipped: a link to a file outside the archive"),
              std::string::npos)
        << shown.err;
    ASSERT_EQ(Run({"delete", "sky", "--yes"}).exitCode, 0);
    // is_symlink looks at the link itself, where exists would follow it to the target.
    EXPECT_FALSE(fs::is_symlink(m_dir.path() / "archive" / "sky99.txt"));
    EXPECT_TRUE(fs::exists(outside.path() / "secret.txt"));
}

TEST_F(CliLibrary, ListsTemplatesWithTheirPages) {
    const auto text = Run({"templates"});
    EXPECT_EQ(text.exitCode, 0) << text.err;
    // Empty is listed although it has no pages, and notes.txt is not, being a file. Plain has page
    // 01 through mask01.bmp alone, without a template01.bmp.
    EXPECT_EQ(text.out, "Empty:\nPlain: 00 01\n");
    const auto json = Run({"templates", "--json"});
    EXPECT_EQ(nlohmann::json::parse(json.out),
              nlohmann::json::parse(R"([{"name":"Empty","pages":[]},
                                        {"name":"Plain","pages":["00","01"]}])"));
}

TEST_F(CliLibrary, CommonOptionsMayFollowTheSubcommand) {
    // Run() would put --app-dir in front, so this test calls RunCli directly.
    const auto result = RunCli({"list", "--app-dir", m_dir.str()});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "moon\nsky\nskyline\n");
}

TEST_F(CliLibrary, DescribeChangesTheDescriptionShown) {
    // A star in the middle of the new words must come back with them, although a star also marks
    // the end of a description in the file.
    const auto result = Run({"describe", "sky", "Stars * at night"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto shown = Run({"show", "sky", "--json"});
    EXPECT_EQ(nlohmann::json::parse(shown.out)["description"], "Stars * at night");
    const auto unknown = Run({"describe", "sun", "words"});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_NE(unknown.err.find("\"sun\" is not in the skin Archive"), std::string::npos)
        << unknown.err;
    // A refused describe must not leave a description file behind that belongs to no skin.
    EXPECT_FALSE(Exists("archive/sun99.txt"));
}

TEST_F(CliLibrary, RenameMovesEveryFileOrRefuses) {
    // MOON clashes with moon, because names are compared without regard to case. The refusal has
    // to come before the first file is renamed.
    const auto taken = Run({"rename", "sky", "MOON"});
    EXPECT_EQ(taken.exitCode, 1);
    EXPECT_NE(taken.err.find("already exists"), std::string::npos) << taken.err;
    EXPECT_TRUE(Exists("archive/sky00.bmp"));
    const auto result = Run({"rename", "sky", "sea"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "Renamed sky to sea\n");
    const auto list = Run({"list"});
    EXPECT_EQ(list.out, "moon\nsea\nskyline\n");
    // The old name is replaced whole in each file, so Sky01.bmp becomes sea01.bmp without its
    // capital, while skyline keeps its name.
    for (const char* name :
         {"sea00.bmp", "sea00.txt", "sea01.bmp", "sea99.bmp", "sea99.txt", "skyline00.bmp"})
        EXPECT_TRUE(Exists("archive/" + std::string(name))) << name;
    // A name with a slash would point into another folder.
    EXPECT_EQ(Run({"rename", "sea", "a/b"}).exitCode, 1);
}

// The contact sheet's font for one test: a font file, or empty for the bitmap font.
class SheetFontChoice {
  public:
    // The choice travels in an environment variable that the programs started afterwards inherit,
    // so the object must live until the last run it is meant for.
    explicit SheetFontChoice(const std::string& file) {
#ifdef _WIN32
        // _putenv_s with an empty value removes the variable, which would mean no choice at all
        // and so the system's font. A space stands for the empty choice instead.
        _putenv_s("PALTRUNE_SHEET_FONT", file.empty() ? " " : file.c_str());
#else
        ::setenv("PALTRUNE_SHEET_FONT", file.c_str(), 1);
#endif
    }
    // The destructor also runs when an ASSERT leaves the test early, so the choice does not carry
    // over into the next test.
    ~SheetFontChoice() {
#ifdef _WIN32
        _putenv_s("PALTRUNE_SHEET_FONT", "");
#else
        ::unsetenv("PALTRUNE_SHEET_FONT");
#endif
    }
    // A copy would clear the variable when it was destroyed, while the other object still counted
    // on it.
    SheetFontChoice(const SheetFontChoice&) = delete;
    SheetFontChoice& operator=(const SheetFontChoice&) = delete;
};

// The sheet is the core's rendering of the archived pages, the view the pages window shows.
TEST_F(CliLibrary, ContactSheetIsOnePngOfEveryPage) {
    // RenderPagesSheet without a layout draws with the bitmap font, so the program has to be held
    // to the same font for the pixels to be comparable.
    const SheetFontChoice bitmapFont("");
    platform::Surface page(240, 294, platform::Rgb(10, 200, 30));
    // A real page takes the place of the one-letter file from SetUp, so the sheet has at least one
    // picture to show.
    ASSERT_EQ(imaging::WritePageBitmap(m_dir.str() + "archive/sky00.bmp", page, 16),
              imaging::PageWriteError::None);
    const std::string png = m_dir.str() + "sheet.png";
    const auto result = Run({"show", "sky", "--contact-sheet", png});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto read = testing_support::ReadPng(png);
    ASSERT_TRUE(read);
    const library::SkinPages pages = library::ReadSkinPages(m_dir.str() + "archive/", "sky");
    // Pages 01 and 99 hold only the letter x and are no bitmaps, yet they count as pages and take
    // part in the comparison.
    ASSERT_EQ(pages.pages.size(), 3u);
    EXPECT_EQ(read->pixels, library::RenderPagesSheet(pages));
    // The folder no does not exist, so the file cannot be written, and the message has to name it.
    const auto unwritable = Run({"show", "sky", "--contact-sheet", m_dir.str() + "no/sheet.png"});
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_NE(unwritable.err.find("sheet.png"), std::string::npos) << unwritable.err;
}

TEST_F(CliLibrary, ContactSheetWithSampleText) {
    const SheetFontChoice bitmapFont("");
    ASSERT_EQ(imaging::WritePageBitmap(m_dir.str() + "archive/sky00.bmp",
                                       platform::Surface(240, 294, platform::Rgb(10, 20, 30)), 16),
              imaging::PageWriteError::None);
    // The settings file gets real lines in place of the letter x from SetUp. It has to be written
    // before ReadSkinPages below, so that the test and the program read the same content.
    testing_support::WriteTextFile(m_dir.path() / "archive" / "sky00.txt",
                                   "000,128,255\nlist=36,32,216,248\n");
    const std::string png = m_dir.str() + "sheet.png";
    const auto result = Run({"show", "sky", "--contact-sheet", png, "--sample-text"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto read = testing_support::ReadPng(png);
    ASSERT_TRUE(read);
    const library::SkinPages pages = library::ReadSkinPages(m_dir.str() + "archive/", "sky");
    library::SheetLayout layout;
    layout.sampleText = true;
    EXPECT_EQ(read->pixels, library::RenderPagesSheet(pages, layout));
    // The sheet must also differ from the one without sample text. Otherwise an option without any
    // effect on either side would pass.
    EXPECT_NE(read->pixels, library::RenderPagesSheet(pages));
    // The option means nothing without a sheet, so this is bad usage, code 2, and the message
    // names the option that is missing.
    const auto alone = Run({"show", "sky", "--sample-text"});
    EXPECT_EQ(alone.exitCode, 2);
    EXPECT_NE(alone.err.find("--contact-sheet"), std::string::npos) << alone.err;
}

// Without a choice the labels are set in the system's sans-serif font, the same bytes each time;
// a font file that does not read leaves the bitmap font.
TEST_F(CliLibrary, ContactSheetLabelsAreSetInTheSystemsFont) {
    const auto font = platform::FindSansFontFile();
    if (!font)
        GTEST_SKIP() << "no sans-serif font on this system";
    ASSERT_EQ(imaging::WritePageBitmap(m_dir.str() + "archive/sky00.bmp",
                                       platform::Surface(240, 294, platform::Rgb(10, 20, 30)), 16),
              imaging::PageWriteError::None);
    const library::SkinPages pages = library::ReadSkinPages(m_dir.str() + "archive/", "sky");
    // text owns the loaded font and the layout only borrows a pointer to it, so text has to stay
    // alive while the sheet is rendered.
    const auto text = imaging::LoadFreeTypeSheetText(*font);
    ASSERT_NE(text, nullptr) << *font;
    library::SheetLayout layout;
    layout.text = text.get();
    const platform::Surface expected = library::RenderPagesSheet(pages, layout);
    // If the system's font gave the same picture as the bitmap font, the comparisons below could
    // not tell which one was used.
    EXPECT_NE(expected, library::RenderPagesSheet(pages));
    // Each run writes a file of its own, so the second result cannot be a leftover of the first.
    for (int run = 0; run < 2; ++run) {
        const std::string png = m_dir.str() + "sheet" + std::to_string(run) + ".png";
        const auto result = Run({"show", "sky", "--contact-sheet", png});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const auto read = testing_support::ReadPng(png);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->pixels, expected) << "run " << run;
    }
    testing_support::WriteTextFile(m_dir.path() / "notafont.ttf", "not a font");
    // The choice is made only now because the runs above must see none. It lasts to the end of the
    // test and so covers the run below.
    const SheetFontChoice broken(m_dir.str() + "notafont.ttf");
    const std::string png = m_dir.str() + "tiny.png";
    ASSERT_EQ(Run({"show", "sky", "--contact-sheet", png}).exitCode, 0);
    const auto read = testing_support::ReadPng(png);
    ASSERT_TRUE(read);
    // An unreadable font is not an error: the command exits with 0 and its sheet equals the one
    // with the bitmap font.
    EXPECT_EQ(read->pixels, library::RenderPagesSheet(pages));
}

}  // namespace

namespace {

// A change a kill interrupted: the mark was written, sky00.bmp was set aside and its new file
// is still prepared; any next command finishes it first and says so on stderr.
TEST_F(CliLibrary, TheNextCommandFinishesAnInterruptedChangeAndSaysSo) {
    fs::rename(m_dir.path() / "archive" / "sky00.bmp",
               m_dir.path() / "archive" / skin::SetAsideName("sky00.bmp"));
    Write("archive/" + skin::PreparedName("sky00.bmp"), "new");
    // This name marks sky00.txt for deletion, so the finished change is one file replaced and one
    // removed, the 2 files of the message.
    Write("archive/" + skin::RemovalName("sky00.txt"), "");
    // The mark decides the direction. With it the change is carried through to the new files; the
    // device test shows a prepared file without one being undone.
    Write("archive/.paltrune-change", "");
    Write("temp123/dusk00.bmp", "a killed build's page");
    // templates has no business with the archive, which shows that settling does not depend on the
    // command given.
    const auto result = Run({"templates"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.err.find("paltrune-cli: finished an interrupted change of 2 files in"),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("emptied the staging folder"), std::string::npos) << result.err;
    // sky00.txt is gone, and neither the mark nor a prepared, set-aside or removal name is left.
    EXPECT_EQ(testing_support::EntryNames(m_dir.path() / "archive"),
              (std::vector<std::string>{"Sky01.bmp", "moon00.bmp", "readme.txt", "sky00.bmp",
                                        "sky99.bmp", "sky99.txt", "skyline00.bmp"}));
    EXPECT_EQ(testing_support::ReadTextFile(m_dir.path() / "archive" / "sky00.bmp"), "new");
    EXPECT_FALSE(Exists("temp123"));
    // Settled once: the command after it has nothing to say.
    EXPECT_EQ(Run({"list"}).err, "");
}

// While another change holds the archive (its lock taken, as a running build or import holds
// it), delete, rename and describe are refused with the build's words and change nothing.
TEST_F(CliLibrary, ChangesWhileAnotherHoldsTheArchiveAreRefused) {
    std::string problem;
    // The test process itself plays the other change. The lock lasts as long as this variable, so
    // it has to stay in scope until the last command has run.
    const auto lock = skin::LockArchive(m_dir.str(), problem);
    ASSERT_TRUE(lock) << problem;
    // The list is taken after locking, so what the lock itself may have added is in both lists.
    const auto before = testing_support::EntryNames(m_dir.path() / "archive");
    for (const std::vector<std::string>& args : {std::vector<std::string>{"delete", "sky", "--yes"},
                                                 {"rename", "sky", "sun"},
                                                 {"describe", "sky", "words"}}) {
        // delete is given --yes, so the lock is what stops it and not the question.
        const auto result = Run(args);
        EXPECT_EQ(result.exitCode, 1) << args.front();
        EXPECT_NE(result.err.find(skin::kBuildRunningText), std::string::npos)
            << args.front() << ": " << result.err;
    }
    EXPECT_EQ(testing_support::EntryNames(m_dir.path() / "archive"), before);
}

// A command killed while writing a file outside the app folder (an export, a contact sheet)
// leaves its unfinished temporary file there and a note of it in the app folder; the next command
// deletes the file, but never that of a writer still at work (its note is locked).
TEST_F(CliLibrary, TheNextCommandDeletesTheUnfinishedFileOfAKilledWriter) {
    TempDir elsewhere;
    // This file and the next differ in the number after 99999, which ties each of them to its own
    // note.
    const fs::path killed = elsewhere.path() / ".paltrune-99999-3-0.tmp";
    const fs::path alive = elsewhere.path() / ".paltrune-99999-4-0.tmp";
    const fs::path mine = elsewhere.path() / "mine.zip";
    for (const fs::path& file : {killed, alive, mine})
        testing_support::WriteTextFile(file, "part of a zip");
    // A note has two lines: the folder, and the beginning of the temporary file's name. The
    // beginning .paltrune-99999-3- fits the killed writer's file, but not the one with 4, nor
    // mine.zip in the same folder.
    Write(".paltrune-writing-99999-3", elsewhere.path().string() + "\n.paltrune-99999-3-");
    Write(".paltrune-writing-99999-4", elsewhere.path().string() + "\n.paltrune-99999-4-");
    platform::FileLock::Outcome outcome{};
    // Holding the lock on the second note makes its writer look alive. It has to be held until the
    // command has ended, and without it the test would prove nothing, hence the ASSERT.
    const auto writing =
        platform::FileLock::TryLock(m_dir.path() / ".paltrune-writing-99999-4", outcome);
    ASSERT_TRUE(writing);
    const auto result = Run({"list"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // Exactly one file is reported: that of the locked note is neither deleted nor counted.
    EXPECT_NE(result.err.find("deleted 1 unfinished file of a command that was interrupted"),
              std::string::npos)
        << result.err;
    EXPECT_FALSE(fs::exists(killed));
    // The note goes together with its file, so there is nothing left for a later command to do.
    EXPECT_FALSE(Exists(".paltrune-writing-99999-3"));
    EXPECT_TRUE(fs::exists(alive));
    EXPECT_TRUE(fs::exists(mine));
}

}  // namespace
