/*
 * Checks the two file steps that finish a skin: stamping the chosen font colour into the staged
 * text files, and moving the staged files into the archive. Each test builds a Finish, whose
 * workspace points at a temporary folder with staging under temp123 and the archive beside it,
 * stages files, runs one step and reads the folders back. Stamping carries on past a file it can't
 * write, whereas the move is all or nothing; both report what failed so that the user can be told.
 */
#include "wizard/FinishSkin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/FileFixture.h"
#include "support/ScriptedPrompter.h"
#include "support/SystemFixtures.h"
#include "support/TestSupport.h"

namespace {

using platform::Message;
using testing_support::EntryNames;
using testing_support::ReadTextFile;
using testing_support::ScriptedPrompter;
using testing_support::TempDir;
using testing_support::WriteTextFile;

// The colour fills exactly the first eleven bytes, three digits for each channel and two commas,
// so a stamp can replace it in place without shifting the rest.
const std::string kText = "255,255,255\r\nTitle=Home\r\n";

// A workspace in its own temporary folder, with a prompter that records the messages. Neither
// temp123 nor archive is set up here, so a test that needs one makes it or writes a file into it.
struct Finish {
    TempDir dir;
    skin::SkinWorkspace workspace;
    ScriptedPrompter prompter;

    Finish() { workspace.m_strAppDir = dir.str(); }
    std::filesystem::path Staged(const std::string& name) const {
        return dir.path() / "temp123" / name;
    }
    void Stage(const std::string& name, const std::string& bytes = kText) {
        WriteTextFile(Staged(name), bytes);
    }
    // As the finish page: a box for each file that could not be stamped.
    void Stamp() {
        // The call returns the names of the files it failed to stamp, so an empty result shows no
        // message.
        for (const std::string& name : wizard::StampStagedFontColor(workspace))
            prompter.Show(wizard::FontColorFailureMessage(name));
    }
};

TEST(StampStagedFontColorTest, PagesBelowThirtyOnly) {
    // The number in the name decides: 29 is stamped and 30 is not. The last name has the byte E9
    // in place of its first digit and must still be stamped. Its literal is split because the 5
    // would otherwise be read as part of the hexadecimal escape.
    struct Row {
        const char* file;
        bool stamped;
    } rows[] = {{"S00.txt", true},
                {"S01.txt", true},
                {"S29.txt", true},
                {"S30.txt", false},
                {"S99.txt", false},
                {"S\xE9"
                 "5.txt",
                 true}};
    Finish f;
    f.workspace.m_crFontColor = platform::Rgb(0, 128, 255);
    for (const Row& row : rows)
        f.Stage(row.file);
    // A bitmap with a low page number shows that the extension counts as well; its bytes must stay
    // as they are.
    f.Stage("S00.bmp", "BMbitmap bytes");
    f.Stamp();
    // The expected text keeps its line break and title, so a stamp that rewrote or shortened the
    // file would fail.
    for (const Row& row : rows)
        EXPECT_EQ(ReadTextFile(f.Staged(row.file)),
                  row.stamped ? "000,128,255\r\nTitle=Home\r\n" : kText)
            << row.file;
    EXPECT_EQ(ReadTextFile(f.Staged("S00.bmp")), "BMbitmap bytes");
    EXPECT_TRUE(f.prompter.Messages().empty());
}

// Channels are written red first and padded to three digits, so that each colour takes eleven
// bytes.
TEST(StampStagedFontColorTest, Colours) {
    struct Row {
        platform::Color color;
        const char* prefix;
    } rows[] = {{platform::Rgb(0, 0, 0), "000,000,000"}, {platform::Rgb(255, 0, 0), "255,000,000"}};
    for (const Row& row : rows) {
        Finish f;
        f.workspace.m_crFontColor = row.color;
        f.Stage("S00.txt");
        f.Stamp();
        EXPECT_EQ(ReadTextFile(f.Staged("S00.txt")).substr(0, 11), row.prefix);
    }
}

// The stamp runs past the end of the three bytes and extends the file to eleven; no line break is
// added.
TEST(StampStagedFontColorTest, ShortFileBecomesElevenBytes) {
    Finish f;
    f.Stage("S00.txt", "abc");
    f.Stamp();
    EXPECT_EQ(ReadTextFile(f.Staged("S00.txt")), "000,000,000");
}

TEST(StampStagedFontColorTest, FileInUseNamedAndOthersStillStamped) {
    Finish f;
    f.Stage("S00.txt");
    f.Stage("S01.txt");
    {
        // The hold lasts to the end of this block, so the file is in use during the stamp and free
        // again when its contents are read back below.
        const testing_support::FileHold hold(f.Staged("S00.txt"));
        ASSERT_TRUE(hold.Held());
        f.Stamp();
    }
    const Message told{"S00.txt", "Can't write font color", platform::MessageButtons::Ok,
                       platform::MessageIcon::None};
    EXPECT_EQ(f.prompter.Messages(), std::vector<Message>{told});
    EXPECT_EQ(ReadTextFile(f.Staged("S00.txt")), kText);
    EXPECT_EQ(ReadTextFile(f.Staged("S01.txt")).substr(0, 11), "000,000,000");
}

TEST(StampStagedFontColorTest, NoStagingFolderDoesNothing) {
    Finish f;
    f.Stamp();
    EXPECT_TRUE(f.prompter.Messages().empty());
}

TEST(MoveStagedFilesToArchiveTest, EveryFileReachesTheArchive) {
    Finish f;
    std::filesystem::create_directory(f.dir.path() / "archive");
    // Each file holds its own name, so a file moved under the wrong name would show. Pages from 30
    // on, such as S99, are moved although they are not stamped.
    for (const char* name : {"S00.bmp", "S00.txt", "S01.bmp", "S01.txt", "S99.bmp", "S99.txt"})
        f.Stage(name, name);
    // A folder inside staging is not a file to move: it stays behind, and the report still counts
    // as complete.
    std::filesystem::create_directory(f.Staged("sub"));
    const wizard::ArchiveMoveReport report = wizard::MoveStagedFilesToArchive(f.workspace);
    EXPECT_TRUE(report.Complete());
    const std::vector<std::string> all{"S00.bmp", "S00.txt", "S01.bmp",
                                       "S01.txt", "S99.bmp", "S99.txt"};
    EXPECT_EQ(EntryNames(f.dir.path() / "archive"), all);
    // The report promises no order, so a copy is sorted before the comparison.
    std::vector<std::string> moved = report.moved;
    std::sort(moved.begin(), moved.end());
    EXPECT_EQ(moved, all);
    EXPECT_EQ(ReadTextFile(f.dir.path() / "archive" / "S01.txt"), "S01.txt");
    EXPECT_EQ(EntryNames(f.dir.path() / "temp123"), std::vector<std::string>{"sub"});
}

// The archived file is kept, and no other file of the skin stays in the archive either: a skin is
// there whole or not at all.
TEST(MoveStagedFilesToArchiveTest, ArchivedFileOfTheSameNameIsKeptAndTheUserTold) {
    Finish f;
    // The archived name differs from the staged one in case alone and must still count as the same
    // name, even where the file system tells the two apart.
    WriteTextFile(f.dir.path() / "archive" / "s00.BMP", "archived");
    f.Stage("S00.bmp", "new page");
    f.Stage("S00.txt", "new text");
    const wizard::ArchiveMoveReport report = wizard::MoveStagedFilesToArchive(f.workspace);
    EXPECT_FALSE(report.Complete());
    EXPECT_EQ(ReadTextFile(f.dir.path() / "archive" / "s00.BMP"), "archived");
    EXPECT_EQ(EntryNames(f.dir.path() / "archive"), std::vector<std::string>{"s00.BMP"});
    EXPECT_EQ(EntryNames(f.dir.path() / "temp123"),
              (std::vector<std::string>{"S00.bmp", "S00.txt"}));
    EXPECT_EQ(ReadTextFile(f.dir.path() / "temp123" / "S00.txt"), "new text");
    EXPECT_TRUE(report.moved.empty());
    // Both files stay in staging, but the report names just the one that blocked the move, and so
    // does the message.
    ASSERT_EQ(report.left.size(), 1u);
    EXPECT_EQ(report.left[0].name, "S00.bmp");
    EXPECT_EQ(report.left[0].why, platform::FileResult::AlreadyExists);
    const Message told = wizard::ArchiveMoveFailureMessage(report);
    EXPECT_NE(told.text.find("S00.bmp (a file of that name is already there)"), std::string::npos);
    EXPECT_EQ(told.text.find("S00.txt"), std::string::npos);
    EXPECT_EQ(told.caption, "");
    EXPECT_EQ(told.buttons, platform::MessageButtons::Ok);
    EXPECT_EQ(told.icon, platform::MessageIcon::Exclamation);
}

TEST(MoveStagedFilesToArchiveTest, MissingArchiveFolderIsNeverCreatedAndTheUserTold) {
    Finish f;
    f.Stage("S00.bmp");
    f.Stage("S00.txt");
    const wizard::ArchiveMoveReport report = wizard::MoveStagedFilesToArchive(f.workspace);
    EXPECT_FALSE(report.Complete());
    EXPECT_FALSE(std::filesystem::exists(f.dir.path() / "archive"));
    EXPECT_EQ(EntryNames(f.dir.path() / "temp123"),
              (std::vector<std::string>{"S00.bmp", "S00.txt"}));
    EXPECT_TRUE(report.moved.empty());
    ASSERT_EQ(report.left.size(), 2u);
    // With no folder to move into, no single file is to blame, so each staged file is listed with
    // the same reason.
    for (const wizard::ArchiveMoveReport::LeftStaged& file : report.left)
        EXPECT_EQ(file.why, platform::FileResult::NoFolder) << file.name;
    const std::string text = wizard::ArchiveMoveFailureMessage(report).text;
    EXPECT_NE(text.find("no \"archive\" folder"), std::string::npos);
    // The line breaks on both sides check that each name stands on a line of its own.
    EXPECT_NE(text.find("\nS00.bmp\n"), std::string::npos);
    EXPECT_NE(text.find("\nS00.txt\n"), std::string::npos);
}

TEST(MoveStagedFilesToArchiveTest, NoStagingFolderDoesNothing) {
    Finish f;
    std::filesystem::create_directory(f.dir.path() / "archive");
    const wizard::ArchiveMoveReport report = wizard::MoveStagedFilesToArchive(f.workspace);
    // Having nothing to move counts as success, not as a failure.
    EXPECT_TRUE(report.Complete());
    EXPECT_TRUE(report.moved.empty());
}

}  // namespace
