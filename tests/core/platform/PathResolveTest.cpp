/*
 * Checks how a path is matched to the spelling on the disk, folder by folder, with the result
 * compared as a whole string.
 */
#include "platform/PathResolve.h"

#include <gtest/gtest.h>

#include "support/FileFixture.h"
#include "support/TestSupport.h"

namespace {

using testing_support::TempDir;
using testing_support::WriteTextFile;

TEST(PathResolveTest, MatchesEachComponentWithoutRegardToCase) {
    TempDir dir;
    WriteTextFile(dir.path() / "archive" / "Sky00.bmp");
    EXPECT_EQ(platform::ResolvePath(dir.str() + "Archive/SKY00.BMP"),
              dir.str() + "archive/Sky00.bmp");
    // A closing slash survives the resolving.
    EXPECT_EQ(platform::ResolvePath(dir.str() + "ARCHIVE/"), dir.str() + "archive/");
    // The missing tail is kept as given.
    EXPECT_EQ(platform::ResolvePath(dir.str() + "Archive/new/x.txt"),
              dir.str() + "archive/new/x.txt");
}

TEST(PathResolveTest, PrefersTheExactSpelling) {
    TempDir dir;
    WriteTextFile(dir.path() / "Archive" / "a");
    WriteTextFile(dir.path() / "archive" / "b");
    // Where case is ignored, the second write lands in the first folder and leaves one entry.
    if (testing_support::EntryNames(dir.path()).size() != 2)
        GTEST_SKIP() << "names that differ only in case are one name here";
    EXPECT_EQ(platform::ResolvePath(dir.str() + "archive/b"), dir.str() + "archive/b");
    EXPECT_EQ(platform::ResolvePath(dir.str() + "Archive/a"), dir.str() + "Archive/a");
    // With no exact match the choice between the two must be fixed: Archive, which comes first in
    // byte order.
    EXPECT_EQ(platform::ResolvePath(dir.str() + "ARCHIVE"), dir.str() + "Archive");
}

}  // namespace
