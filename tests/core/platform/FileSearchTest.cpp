/*
 * These tests run a search from a folder and name pattern to its end, calling Next with one entry
 * object until it returns false. They fix what callers may rely on: the order of the results, the
 * folder flag and size, folder names found in any case, and a list that does not change while the
 * caller deletes files. The pattern matching is also tested by itself, without a disk.
 */
#include "platform/FileSearch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/FileFixture.h"
#include "support/TestSupport.h"

namespace {

using testing_support::TempDir;
using testing_support::WriteTextFile;

// Runs a search to its end and returns the names in the order they were reported; withFolders set
// to false leaves the folders out. The entry is reused for each step, so its name is copied out
// before the next call.
std::vector<std::string> Found(const std::string& pattern, bool withFolders = true) {
    platform::FileSearch search(pattern);
    std::vector<std::string> names;
    platform::FoundEntry entry;
    while (search.Next(entry))
        if (withFolders || !entry.isFolder)
            names.push_back(entry.name);
    return names;
}

// The wildcards themselves are the name rules' (WindowsNamesTest); the desktop search adds that
// "*.*" asks for every name, one without a dot too.
TEST(MatchesPatternTest, StarDotStarMatchesEveryName) {
    // The rows also show that case is ignored, as SKY00.BMP fits *00.bmp, and that only "*.*" is
    // special: README has no dot and still fails *.txt.
    struct Row {
        const char* name;
        const char* pattern;
        bool matches;
    } rows[] = {
        {"README", "*.*", true},    {"a.txt", "*.*", true},         {"", "*.*", true},
        {"README", "*.txt", false}, {"SKY00.BMP", "*00.bmp", true}, {"sky01.bmp", "*00.bmp", false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(platform::MatchesPattern(row.name, row.pattern), row.matches)
            << row.name << " ~ " << row.pattern;
}

TEST(FileSearchTest, SortsByUpperCasedNameAndFlagsFolders) {
    TempDir dir;
    for (const char* name : {"mask01.bmp", "Mask00.bmp", "mask10.bmp", "mask_a.bmp", "b.txt"})
        WriteTextFile(dir.path() / name);
    // This folder's name fits the pattern, so it must be reported in its sorted place among the
    // files, told apart only by its flag. b.txt is there to be left out.
    std::filesystem::create_directory(dir.path() / "mask99.bmp");

    platform::FileSearch search(dir.str() + "MASK*.BMP");
    std::vector<std::pair<std::string, bool>> seen;
    platform::FoundEntry entry;
    while (search.Next(entry))
        seen.emplace_back(entry.name, entry.isFolder);
    // '_' sorts after the digits and letters once names are upper-cased, as NTFS keeps them.
    std::vector<std::pair<std::string, bool>> expected = {{"Mask00.bmp", false},
                                                          {"mask01.bmp", false},
                                                          {"mask10.bmp", false},
                                                          {"mask99.bmp", true},
                                                          {"mask_a.bmp", false}};
    EXPECT_EQ(seen, expected);
}

TEST(FileSearchTest, NeverReportsDotEntries) {
    TempDir dir;
    WriteTextFile(dir.path() / "a.txt");
    // By name alone "." and ".." would fit both patterns, so the search itself has to drop them.
    EXPECT_EQ(Found(dir.str() + "*.*"), std::vector<std::string>{"a.txt"});
    EXPECT_EQ(Found(dir.str() + "*"), std::vector<std::string>{"a.txt"});
}

TEST(FileSearchTest, ResolvesFolderWithoutRegardToCase) {
    TempDir dir;
    WriteTextFile(dir.path() / "archive" / "sky00.bmp");
    platform::FileSearch search(dir.str() + "Archive/*00.bmp");
    // The folder comes back as spelt on the disk and with its closing slash, so a found name can
    // be appended to it directly.
    EXPECT_EQ(search.Folder(), dir.str() + "archive/");
    EXPECT_EQ(Found(dir.str() + "ARCHIVE/*00.bmp"), std::vector<std::string>{"sky00.bmp"});
}

TEST(FileSearchTest, MissingFolderFindsNothing) {
    TempDir dir;
    // The archive folder was not made; the search can still be constructed and simply ends at the
    // first Next.
    EXPECT_TRUE(Found(dir.str() + "archive/*00.bmp").empty());
}

TEST(FileSearchTest, SnapshotSurvivesDeletionDuringWalk) {
    TempDir dir;
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        WriteTextFile(dir.path() / name);
    platform::FileSearch search(dir.str() + "*.txt");
    std::vector<std::string> names;
    platform::FoundEntry entry;
    while (search.Next(entry)) {
        names.push_back(entry.name);
        // The whole folder goes after the first result, yet b.txt and c.txt must still follow.
        // This holds only if the names were gathered by the first Next at the latest; later rounds
        // find nothing left to remove.
        std::filesystem::remove_all(dir.path());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "b.txt", "c.txt"}));
}

TEST(FileSearchTest, ReportsFileSize) {
    TempDir dir;
    WriteTextFile(dir.path() / "a.txt", "12345");
    // A pattern without wildcards works as a lookup of one file: one result, then the end.
    platform::FileSearch search(dir.str() + "a.txt");
    platform::FoundEntry entry;
    ASSERT_TRUE(search.Next(entry));
    EXPECT_EQ(entry.size, 5u);
    EXPECT_FALSE(search.Next(entry));
}

}  // namespace
