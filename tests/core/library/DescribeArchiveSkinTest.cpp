/*
 * Checks that DescribeArchiveSkin stores a description in the skin's page 99 text file and refuses
 * names that are not archived skins. The tests prepare an archive folder, make the call, then look
 * at the bytes written and the names in the folder. An empty result means success; otherwise it
 * holds the message for the user.
 */
#include "library/DescribeArchiveSkin.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "library/ArchiveCatalogue.h"
#include "support/FileFixture.h"
#include "support/TestSupport.h"

namespace {

using testing_support::EntryNames;
using testing_support::ReadTextFile;
using testing_support::TempDir;
using testing_support::WriteTextFile;

TEST(DescribeArchiveSkinTest, WritesTheFileWholeInTheDescriptionFormat) {
    TempDir dir;
    WriteTextFile(dir.path() / "archive" / "sky00.bmp");
    // The old file is 405 characters long, far more than the new text, so any tail left by a
    // partial overwrite would show.
    WriteTextFile(dir.path() / "archive" / "sky99.txt", std::string(400, 'o') + "*old*");
    EXPECT_EQ(library::DescribeArchiveSkin(dir.str(), "sky", "Clouds * over the bay"),
              std::nullopt);
    EXPECT_EQ(ReadTextFile(dir.path() / "archive" / "sky99.txt"), "Clouds * over the bay*");
    // The star inside the text survives the round trip because reading stops at the last star, the
    // one added on writing.
    EXPECT_EQ(library::ReadArchiveDescription(dir.str(), "sky"), "Clouds * over the bay");
    // The full listing also shows that writing leaves no extra file behind.
    EXPECT_EQ(EntryNames(dir.path() / "archive"),
              (std::vector<std::string>{"sky00.bmp", "sky99.txt"}));
}

TEST(DescribeArchiveSkinTest, CreatesTheFileAndKeepsItsSpelling) {
    TempDir dir;
    WriteTextFile(dir.path() / "archive" / "sky00.bmp");
    WriteTextFile(dir.path() / "archive" / "moon00.bmp");
    // A description file that already exists is reused under its upper-case name, while sky gets a
    // new lower-case one.
    WriteTextFile(dir.path() / "archive" / "MOON99.TXT", "old*");
    EXPECT_EQ(library::DescribeArchiveSkin(dir.str(), "sky", "new"), std::nullopt);
    EXPECT_EQ(library::DescribeArchiveSkin(dir.str(), "moon", "full"), std::nullopt);
    EXPECT_EQ(ReadTextFile(dir.path() / "archive" / "sky99.txt"), "new*");
    EXPECT_EQ(ReadTextFile(dir.path() / "archive" / "MOON99.TXT"), "full*");
}

TEST(DescribeArchiveSkinTest, RefusesWhatIsNotAnArchivedSkin) {
    TempDir dir;
    WriteTextFile(dir.path() / "archive" / "sky00.bmp");
    // With this file in place "../other" would lead to a real page 00 outside the archive, so the
    // refusal cannot come from a missing file.
    WriteTextFile(dir.path() / "other00.bmp");
    // Taken as patterns, "s?y" and "*" would both match sky; taken literally, neither names a
    // skin.
    for (const char* name : {"sun", "../other", "s?y", "*"}) {
        const auto message = library::DescribeArchiveSkin(dir.str(), name, "text");
        ASSERT_TRUE(message) << name;
        EXPECT_NE(message->find("is not in the skin Archive"), std::string::npos) << *message;
    }
    EXPECT_EQ(EntryNames(dir.path() / "archive"), (std::vector<std::string>{"sky00.bmp"}));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "other99.txt"));
}

}  // namespace
