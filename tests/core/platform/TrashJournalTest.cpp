// A move to the trash is noted before its first file moves, so a kill at any step leaves a note the
// next start finishes from; a failing step takes every file back.
#include "platform/TrashJournal.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "library/ArchiveCatalogue.h"
#include "library/RecoverChanges.h"
#include "platform/TrashInfo.h"
#include "support/FileFixture.h"
#include "support/TestSupport.h"
#include "support/TrashHome.h"
#include "support/TrashNote.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;
using testing_support::EntryNames;
using testing_support::NotedTrashFile;
using testing_support::PutInTrash;
using testing_support::ReadTextFile;
using testing_support::WriteTextFile;
using testing_support::WriteTrashNote;

const Strings kSkinFiles{"sky00.bmp", "sky00.txt", "sky99.txt"};

class TrashJournalTest : public ::testing::Test {
  protected:
    void SetUp() override { MakeArchive(); }
    void MakeArchive() const {
        for (const std::string& name : kSkinFiles)
            WriteTextFile(Archive() / name, "bytes of " + name);
        WriteTextFile(Archive() / "moon00.bmp", "another skin");
    }
    fs::path Trash() const { return m_data.path() / "Trash"; }
    fs::path Archive() const { return m_app.path() / "archive"; }
    fs::path Note() const { return Archive() / platform::kTrashNoteName; }
    std::vector<fs::path> SkinPaths() const {
        std::vector<fs::path> paths;
        for (const std::string& name : kSkinFiles)
            paths.push_back(Archive() / name);
        return paths;
    }
    std::vector<NotedTrashFile> Noted() const {
        std::vector<NotedTrashFile> files;
        for (const std::string& name : kSkinFiles)
            files.push_back({Archive() / name, name});
        return files;
    }
    Strings Recover() const { return library::RecoverArchive(m_app.str()); }
    std::string Finished() const {
        return "finished an interrupted move of the skin \"sky\" (3 files) to the trash " +
               Trash().string();
    }
    // Every file of the skin in the trash, whole, with a .trashinfo that says where it was.
    void ExpectAllInTrash() const {
        EXPECT_EQ(EntryNames(Archive()), Strings{"moon00.bmp"});
        EXPECT_EQ(EntryNames(Trash() / "files"), kSkinFiles);
        for (const std::string& name : kSkinFiles) {
            EXPECT_EQ(ReadTextFile(Trash() / "files" / name), "bytes of " + name);
            EXPECT_TRUE(
                platform::TrashInfoNames(ReadTextFile(Trash() / "info" / (name + ".trashinfo")),
                                         (Archive() / name).string()))
                << name;
        }
        EXPECT_EQ(EntryNames(Trash() / "info").size(), kSkinFiles.size());
    }

    testing_support::TrashHome m_data;
    testing_support::TempDir m_app;
};

// A kill (SIGKILL: nothing of the process runs after it) before each step of the move, in a child
// process; the next start finishes the move, whichever step it was.
TEST_F(TrashJournalTest, AKillAtAnyStepIsFinishedByTheNextStart) {
    struct Row {
        const char* name;
        bool beforeNote;
        std::size_t file;
        bool moving;
    };
    const Row rows[] = {
        {"before the note is written", true, 0, false},
        {"before the first .trashinfo", false, 0, false},
        {"between the first .trashinfo and its file", false, 0, true},
        {"before the second .trashinfo", false, 1, false},
        {"between the second .trashinfo and its file", false, 1, true},
        {"between the last .trashinfo and its file", false, 2, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(Trash());
        for (const std::string& name : kSkinFiles)
            WriteTextFile(Archive() / name, "bytes of " + name);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            platform::TrashHooks hooks;
            hooks.planned = [&row](const fs::path&, const std::vector<platform::TrashPlace>&) {
                if (row.beforeNote)
                    ::raise(SIGKILL);
                return true;
            };
            hooks.step = [&row](std::size_t file, bool moving) {
                if (file == row.file && moving == row.moving)
                    ::raise(SIGKILL);
                return true;
            };
            (void)platform::MoveFilesToTrashNoted(SkinPaths(), Note(), "sky", hooks);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        if (row.beforeNote) {
            EXPECT_FALSE(fs::exists(Note()));
            EXPECT_EQ(Recover(), Strings{});
            EXPECT_EQ(EntryNames(Archive()).size(), kSkinFiles.size() + 1);
            EXPECT_TRUE(EntryNames(Trash() / "info").empty());
            continue;
        }
        ASSERT_TRUE(fs::exists(Note()));
        EXPECT_EQ(Recover(), Strings{Finished()});
        ExpectAllInTrash();
        EXPECT_EQ(Recover(), Strings{}) << "settled once";
    }
}

// A step the system refuses brings every file moved before it back, and the note goes.
TEST_F(TrashJournalTest, AFailingStepTakesEveryFileBack) {
    const std::pair<std::size_t, bool> steps[] = {
        {0, false}, {0, true}, {1, true}, {2, false}, {2, true}};
    for (const auto& [failing, moving] : steps) {
        SCOPED_TRACE(std::to_string(failing) + (moving ? " moving" : " info"));
        platform::TrashHooks hooks;
        hooks.step = [failing = failing, moving = moving](std::size_t file, bool move) {
            return !(file == failing && move == moving);
        };
        const platform::TrashMoveReport report =
            platform::MoveFilesToTrashNoted(SkinPaths(), Note(), "sky", hooks);
        EXPECT_NE(report.problem.find(kSkinFiles[failing]), std::string::npos) << report.problem;
        EXPECT_FALSE(report.halfway);
        for (const std::string& name : kSkinFiles)
            EXPECT_EQ(ReadTextFile(Archive() / name), "bytes of " + name);
        EXPECT_FALSE(fs::exists(Note()));
        EXPECT_TRUE(EntryNames(Trash() / "files").empty());
        EXPECT_TRUE(EntryNames(Trash() / "info").empty());
    }
}

// A file the undo cannot bring back (another took its name meanwhile) keeps the note; the next
// start finishes the move and keeps both files of that name.
TEST_F(TrashJournalTest, AnUndoThatCannotBringAFileBackLeavesTheNoteForTheNextStart) {
    platform::TrashHooks hooks;
    hooks.step = [this](std::size_t file, bool moving) {
        if (file == 2 && moving)
            WriteTextFile(Archive() / "sky00.bmp", "a new page by that name");
        return !(file == 2 && moving);
    };
    const platform::TrashMoveReport report =
        platform::MoveFilesToTrashNoted(SkinPaths(), Note(), "sky", hooks);
    EXPECT_TRUE(report.halfway);
    ASSERT_TRUE(fs::exists(Note()));
    EXPECT_EQ(ReadTextFile(Trash() / "files" / "sky00.bmp"), "bytes of sky00.bmp");
    const Strings lines = Recover();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(": sky00.bmp is both in " + Archive().string() +
                            " and in the trash; both stay"),
              std::string::npos)
        << lines[0];
    EXPECT_EQ(ReadTextFile(Archive() / "sky00.bmp"), "a new page by that name");
    EXPECT_EQ(ReadTextFile(Trash() / "files" / "sky00.bmp"), "bytes of sky00.bmp");
    EXPECT_EQ(EntryNames(Archive()), (Strings{"moon00.bmp", "sky00.bmp"}));
    EXPECT_EQ(EntryNames(Trash() / "files"), kSkinFiles) << "the rest of the move is finished";
    EXPECT_FALSE(fs::exists(Note()));
}

// A note left in the middle, made by hand: one file moved, one with only its .trashinfo written,
// one not begun, one moved whose .trashinfo a power loss took, and one whose .trashinfo a kill cut
// while it was written. All end in the trash, each with its whole .trashinfo.
TEST_F(TrashJournalTest, ANoteLeftInTheMiddleIsFinished) {
    const Strings names{"sky00.bmp", "sky00.txt", "sky01.bmp", "sky01.txt", "sky99.txt"};
    std::vector<NotedTrashFile> files;
    for (const std::string& name : names) {
        WriteTextFile(Archive() / name, "bytes of " + name);
        files.push_back({Archive() / name, name});
    }
    WriteTrashNote(Note(), "sky", Trash(), files);
    PutInTrash(Trash(), files[0], true, true);
    PutInTrash(Trash(), files[1], true, false);
    PutInTrash(Trash(), files[3], false, true);
    WriteTextFile(Trash() / "info" / "sky01.bmp.trashinfo",
                  platform::TrashInfoText(files[2].from.string()).substr(0, 20));
    EXPECT_EQ(Recover(),
              Strings{"finished an interrupted move of the skin \"sky\" (5 files) to the trash " +
                      Trash().string()});
    EXPECT_EQ(EntryNames(Archive()), Strings{"moon00.bmp"});
    EXPECT_EQ(EntryNames(Trash() / "files"), names);
    for (const NotedTrashFile& file : files) {
        EXPECT_EQ(ReadTextFile(Trash() / "files" / file.stem), "bytes of " + file.stem);
        EXPECT_TRUE(platform::TrashInfoNames(
            ReadTextFile(Trash() / "info" / (file.stem + ".trashinfo")), file.from.string()))
            << file.stem;
    }
    EXPECT_EQ(EntryNames(Trash() / "info").size(), names.size());
}

// A .trashinfo is told from its beginning alone: a kill while it is written leaves one of ours.
TEST(TrashInfoTest, ABeginningOfOursIsToldFromAnothersInfo) {
    const std::string whole = platform::TrashInfoText("/a/sky 00.bmp");
    const struct {
        std::string text;
        platform::TrashInfoKind kind;
    } rows[] = {
        {whole, platform::TrashInfoKind::Whole},
        {"", platform::TrashInfoKind::CutShort},
        {whole.substr(0, 25), platform::TrashInfoKind::CutShort},
        {whole.substr(0, whole.size() - 1), platform::TrashInfoKind::CutShort},
        {platform::TrashInfoText("/a/sky 01.bmp"), platform::TrashInfoKind::Other},
        {"[Trash Info]\nPath=/a/sky%2000.bmp.old\n", platform::TrashInfoKind::Other},
        {whole + "Extra=1\n", platform::TrashInfoKind::Other},
    };
    for (const auto& row : rows)
        EXPECT_EQ(platform::TrashInfoFor(row.text, "/a/sky 00.bmp"), row.kind) << row.text;
}

// What a note cannot finish stays where it is, is told of, and nothing is deleted; the rest of the
// move is finished.
TEST_F(TrashJournalTest, WhatCannotBeFinishedStaysAndIsToldOf) {
    struct Row {
        const char* name;
        void (*arrange)(const fs::path& archive, const fs::path& trash,
                        const std::vector<NotedTrashFile>& files);
        Strings archive;  // what the archive holds afterwards
        Strings trash;    // and the trash's files/
        std::string told;
    };
    const Row rows[] = {
        {"a file changed since it was noted",
         [](const fs::path& archive, const fs::path&, const std::vector<NotedTrashFile>&) {
             WriteTextFile(archive / "sky00.txt", "written again, longer than before");
         },
         {"moon00.bmp", "sky00.txt"},
         {"sky00.bmp", "sky99.txt"},
         "sky00.txt was changed since and stays in "},
        {"another file at a file's place in the trash",
         [](const fs::path&, const fs::path& trash, const std::vector<NotedTrashFile>&) {
             WriteTextFile(trash / "files" / "sky99.txt", "someone else's");
         },
         {"moon00.bmp", "sky99.txt"},
         {"sky00.bmp", "sky00.txt", "sky99.txt"},
         "sky99.txt is both in "},
        {"a moved file gone from the trash too",
         [](const fs::path&, const fs::path& trash, const std::vector<NotedTrashFile>& files) {
             PutInTrash(trash, files[0], true, true);
             fs::remove(trash / "files" / "sky00.bmp");
         },
         {"moon00.bmp"},
         {"sky00.txt", "sky99.txt"},
         "sky00.bmp is neither in "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(Trash());
        fs::remove_all(Archive());
        MakeArchive();
        fs::create_directories(Trash() / "files");
        fs::create_directories(Trash() / "info");
        WriteTrashNote(Note(), "sky", Trash(), Noted());
        row.arrange(Archive(), Trash(), Noted());
        const Strings lines = Recover();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind("could not finish an interrupted move of the skin \"sky\"", 0), 0u)
            << lines[0];
        EXPECT_NE(lines[0].find(row.told), std::string::npos) << lines[0];
        EXPECT_EQ(EntryNames(Archive()), row.archive);
        EXPECT_EQ(EntryNames(Trash() / "files"), row.trash);
        // An info of ours whose file is in neither place goes; every other file has its own.
        for (const std::string& name : row.trash)
            EXPECT_TRUE(fs::exists(Trash() / "info" / (name + ".trashinfo")) || name == "sky99.txt")
                << name;
        EXPECT_FALSE(fs::exists(Trash() / "info" / "sky00.bmp.trashinfo") &&
                     !fs::exists(Trash() / "files" / "sky00.bmp"));
    }
}

// The trash the note names is gone: every file stays in the archive, no trash is made anew.
TEST_F(TrashJournalTest, ANoteForATrashThatIsGoneLeavesTheFiles) {
    const fs::path gone = m_data.path() / "EarlierTrash";
    WriteTrashNote(Note(), "sky", gone, Noted());
    EXPECT_EQ(Recover(),
              Strings{"could not finish an interrupted move of the skin \"sky\" (3 files) to the "
                      "trash " +
                      gone.string() + ": the trash is gone, and the 3 files that had not moved " +
                      "stay in " + Archive().string()});
    EXPECT_EQ(EntryNames(Archive()),
              (Strings{"moon00.bmp", "sky00.bmp", "sky00.txt", "sky99.txt"}));
    EXPECT_FALSE(fs::exists(gone));
}

// A note a kill cut while it was written: nothing had moved yet, so only the note goes.
TEST_F(TrashJournalTest, ACutNoteGoesAndNothingMoves) {
    WriteTrashNote(Note(), "sky", Trash(), Noted(), /*whole=*/false);
    EXPECT_EQ(Recover(), Strings{"deleted the note of an interrupted move of the skin \"sky\" to "
                                 "the trash, cut short before any file moved"});
    EXPECT_EQ(EntryNames(Archive()),
              (Strings{"moon00.bmp", "sky00.bmp", "sky00.txt", "sky99.txt"}));
    EXPECT_TRUE(EntryNames(Trash() / "files").empty());
}

// The delete of the library window and the command line goes through the note and leaves none;
// a note an earlier killed move left is finished before the next move begins.
TEST_F(TrashJournalTest, TheArchiveDeleteFinishesAnEarlierNoteFirstAndLeavesNone) {
    WriteTrashNote(Note(), "sky", Trash(), Noted());
    PutInTrash(Trash(), Noted()[0], true, true);
    EXPECT_EQ(library::TrashArchiveSkinFiles(m_app.str(), "moon"), std::nullopt);
    EXPECT_TRUE(EntryNames(Archive()).empty());
    EXPECT_EQ(EntryNames(Trash() / "files"),
              (Strings{"moon00.bmp", "sky00.bmp", "sky00.txt", "sky99.txt"}));
}

}  // namespace
