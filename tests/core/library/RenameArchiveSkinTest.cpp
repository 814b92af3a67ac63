/*
 * Tests renaming an archived skin, which means moving each of its page files to a new name without
 * overwriting another skin. The tests compare the folder listing before and after, since a refused
 * or failed rename must leave the old names in place. RenameArchiveSkin accepts a replacement for
 * the move operation, and the last two tests use it to fail at a chosen call and follow the undo.
 * An empty result means success; a message means that the skin was not renamed.
 */
#include "library/RenameArchiveSkin.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/FileFixture.h"
#include "support/TestSupport.h"

namespace {

using platform::FileResult;
using testing_support::EntryNames;
using testing_support::ReadTextFile;
using testing_support::TempDir;
using testing_support::WriteTextFile;
using Names = std::vector<std::string>;

struct Archive {
    TempDir dir;
    // Storing the first name as the content lets a test follow a file through a rename and prove
    // which one it was.
    explicit Archive(std::initializer_list<const char*> files) {
        std::filesystem::create_directory(dir.path() / "archive");
        for (const char* name : files)
            WriteTextFile(dir.path() / "archive" / name, name);  // each file holds its first name
    }
    Names Files() const { return EntryNames(dir.path() / "archive"); }
};

TEST(RenameArchiveSkinTest, EveryFileTakesTheNewNameAndKeepsItsBytes) {
    // SKY01.bmp belongs to the skin despite its case, while skyline00.bmp only shares the first
    // letters and must stay.
    Archive a({"sky00.bmp", "sky00.txt", "SKY01.bmp", "sky99.txt", "skyline00.bmp", "moon00.bmp"});
    EXPECT_EQ(library::RenameArchiveSkin(a.dir.str(), "sky", "Evening glow"), std::nullopt);
    EXPECT_EQ(a.Files(), (Names{"Evening glow00.bmp", "Evening glow00.txt", "Evening glow01.bmp",
                                "Evening glow99.txt", "moon00.bmp", "skyline00.bmp"}));
    // The content is still the old upper-case name, so the file was moved with its bytes intact
    // and not written anew.
    EXPECT_EQ(ReadTextFile(a.dir.path() / "archive" / "Evening glow01.bmp"), "SKY01.bmp");
}

TEST(RenameArchiveSkinTest, RefusalsChangeNothing) {
    struct Row {
        const char* name;
        const char* from;
        const char* to;
        const char* message;  // a part of it
    } rows[] = {
        {"empty new name", "sky", "", "You must enter a name"},
        {"wildcard", "sky", "s*", "cannot contain"},
        {"separator", "sky", "../sky", "cannot contain"},
        {"too long", "sky", nullptr, "too long"},
        {"new name taken", "sky", "moon", "\"moon\" already exists"},
        {"taken in another case", "sky", "MOON", "already exists"},
        {"own name in another case", "sky", "Sky", "already exists"},
        {"same name", "sky", "sky", "already exists"},
        {"no such skin", "sun", "star", "\"sun\" is not in the skin Archive"},
        {"wildcard reaches nothing", "*", "star", "is not in the skin Archive"},
    };
    for (const Row& row : rows) {
        // Built anew for each row, so a rename that wrongly went through could not affect the rows
        // after it. The skin moon is there to make a target name already taken.
        Archive a({"sky00.bmp", "sky01.bmp", "moon00.bmp", "MOON99.txt"});
        const Names before = a.Files();
        // A null target stands for a name of 300 characters, which is too long for a file name.
        const std::string to = row.to ? row.to : std::string(300, 'n');
        const auto message = library::RenameArchiveSkin(a.dir.str(), row.from, to);
        ASSERT_TRUE(message) << row.name;
        EXPECT_NE(message->find(row.message), std::string::npos) << row.name << ": " << *message;
        EXPECT_EQ(a.Files(), before) << row.name;
    }
}

// A move refused half-way (the third file) puts the two already moved back.
TEST(RenameArchiveSkinTest, FailureHalfWayLeavesEveryOldName) {
    Archive a({"sky00.bmp", "sky00.txt", "sky01.bmp", "sky01.txt", "sky99.txt"});
    const Names before = a.Files();
    int calls = 0;
    const auto move = [&](const std::string& from, const std::string& to) {
        // The counter also runs on during the undo, so only the third call fails and the moves
        // back succeed.
        if (++calls == 3)
            return FileResult::Failed;
        // The other calls really move files, so the listing at the end reflects the undo itself
        // and not just the number of calls.
        return platform::MoveFileNoReplace(from, to);
    };
    const auto message = library::RenameArchiveSkin(a.dir.str(), "sky", "sea", move);
    ASSERT_TRUE(message);
    EXPECT_NE(message->find("Every file keeps its old name"), std::string::npos) << *message;
    EXPECT_EQ(calls, 3 + 2);  // the failed move, then the two moves back
    EXPECT_EQ(a.Files(), before);
}

// When a file cannot get its old name back either, the message names it.
TEST(RenameArchiveSkinTest, FailedUndoNamesTheStrandedFile) {
    Archive a({"sky00.bmp", "sky01.bmp", "sky02.bmp"});
    int calls = 0;
    const auto move = [&](const std::string& from, const std::string& to) {
        ++calls;
        // Calls 1 and 2 move two files, call 3 fails and starts the undo, call 4 fails to bring
        // back sea01.bmp, and call 5 restores the other file.
        if (calls == 3 || calls == 4)  // the third move, then the first move back
            return FileResult::Failed;
        return platform::MoveFileNoReplace(from, to);
    };
    const auto message = library::RenameArchiveSkin(a.dir.str(), "sky", "sea", move);
    ASSERT_TRUE(message);
    EXPECT_NE(message->find("could not get their old names back"), std::string::npos) << *message;
    EXPECT_NE(message->find("sea01.bmp"), std::string::npos) << *message;
    // One failed move back does not stop the undo: sky00.bmp has its name again, sky02.bmp kept
    // its own, and only sea01.bmp is left under the new one.
    EXPECT_EQ(a.Files(), (Names{"sea01.bmp", "sky00.bmp", "sky02.bmp"}));
}

}  // namespace
