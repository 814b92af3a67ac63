/*
 * Pins the rules for a skin's files: what the digits in a file name mean, how the font colour
 * prefix of a text file is written and read, and how a description is stored. The name rules look
 * at fixed places counted from the end of the name. Colour and description are tested in both
 * directions, since what the writers store must come back through the readers unchanged, apart
 * from the cut to the size limit.
 */
#include "skin/SkinFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/FileFixture.h"
#include "support/TestSupport.h"

namespace {

using testing_support::Bytes;

// The last six characters, two digits and a four-character extension, are dropped, so "00.bmp"
// leaves an empty name.
TEST(SkinFilesTest, SkinNameFromPageFile) {
    EXPECT_EQ(skin::SkinNameFromPageFile("sky00.bmp"), "sky");
    EXPECT_EQ(skin::SkinNameFromPageFile("X00.bmp"), "X");
    EXPECT_EQ(skin::SkinNameFromPageFile("00.bmp"), "");
}

TEST(SkinFilesTest, DesktopOnlyFiles) {
    // The sixth character from the end decides: '9' marks a desktop file. "99.bmp" is just long
    // enough, its first character being the sixth from the end, while "9.txt" has only five and
    // does not count.
    struct Row {
        const char* name;
        bool desktopOnly;
    } rows[] = {{"sky99.bmp", true},  {"sky90.txt", true}, {"sky09.bmp", false},
                {"sky00.bmp", false}, {"9.txt", false},    {"99.bmp", true}};
    for (const Row& row : rows)
        EXPECT_EQ(skin::IsDesktopOnlyFile(row.name), row.desktopOnly) << row.name;
}

TEST(SkinFilesTest, StampRule) {
    // Here the sixth character from the end must be below '3', so 29 is stamped and 30 is not. The
    // split literal keeps the '0' from being read as part of the \xE9 escape.
    struct Row {
        const char* name;
        bool stamped;
    } rows[] = {
        {"sky00.txt", true},
        {"sky29.txt", true},
        {"sky30.txt", false},
        {"sky99.txt", false},
        {"sky\xE9"
         "0.txt",
         true},            // a byte above 127 is negative
        {"a.txt", false},  // shorter than six: judged by 'a', which is not below '3'
        {"2.txt", true},
        {"9.txt", false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(skin::TakesFontColor(row.name), row.stamped) << row.name;
}

TEST(SkinFilesTest, FontColorPrefixRoundTrip) {
    // The text form is always eleven characters, each channel padded to three digits;
    // WriteFontColor depends on that fixed width to overwrite in place.
    struct Row {
        platform::Color color;
        const char* text;
    } rows[] = {{platform::Rgb(0, 128, 255), "000,128,255"},
                {platform::Rgb(0, 0, 0), "000,000,000"},
                {platform::Rgb(255, 0, 0), "255,000,000"},
                {platform::Rgb(7, 42, 199), "007,042,199"}};
    for (const Row& row : rows) {
        EXPECT_EQ(skin::FormatFontColor(row.color), row.text);
        EXPECT_EQ(skin::ParseFontColor(Bytes(row.text)), row.color) << row.text;
    }
}

TEST(SkinFilesTest, FontColorParseRule) {
    // Each field skips blanks, then reads digits up to the first other character, so "1x2" gives
    // 1. Too large a number is no error: 999 keeps its low byte, 231, and 300 keeps 44.
    struct Row {
        const char* name;
        std::string bytes;
        platform::Color color;
    } rows[] = {
        {"blanks skipped", " 12,  3,  9", platform::Rgb(12, 3, 9)},
        {"stops at non-digit", "1x2,34y,5-6", platform::Rgb(1, 34, 5)},
        {"low 8 bits kept", "999,256,300", platform::Rgb(999 & 0xFF, 0, 300 & 0xFF)},
        {"no digits", "abc,def,ghi", platform::Rgb(0, 0, 0)},
        {"short: missing fields read 0", "010,02", platform::Rgb(10, 2, 0)},
        {"empty", "", platform::Rgb(0, 0, 0)},
        {"trailing text ignored", "001,002,003Hello", platform::Rgb(1, 2, 3)},
    };
    for (const Row& row : rows)
        EXPECT_EQ(skin::ParseFontColor(Bytes(row.bytes)), row.color) << row.name;
}

TEST(SkinFilesTest, WriteFontColorInPlace) {
    testing_support::TempDir dir;
    // The old prefix is as long as the new one, so the line break and the title after it must stay
    // byte for byte.
    testing_support::WriteTextFile(dir.path() / "s00.txt", "255,255,255\r\nTitle=Home\r\n");
    // A file shorter than the prefix grows to hold all eleven characters.
    testing_support::WriteTextFile(dir.path() / "s01.txt", "12");
    EXPECT_EQ(skin::WriteFontColor(dir.str() + "s00.txt", platform::Rgb(0, 128, 255)),
              platform::FileResult::Ok);
    EXPECT_EQ(testing_support::ReadTextFile(dir.path() / "s00.txt"),
              "000,128,255\r\nTitle=Home\r\n");
    EXPECT_EQ(skin::WriteFontColor(dir.str() + "s01.txt", platform::Rgb(1, 2, 3)),
              platform::FileResult::Ok);
    EXPECT_EQ(testing_support::ReadTextFile(dir.path() / "s01.txt"), "001,002,003");
}

TEST(SkinFilesTest, DescriptionText) {
    // Three limits apply: the first 260 bytes, the first zero byte, then the last star before that
    // point. "ab*c\0d*e" shrinks to "ab*c" and then to "ab". The explicit lengths 8 and 6 are
    // needed because a string built from a bare literal would stop at the zero.
    struct Row {
        const char* name;
        std::string bytes;
        std::string shown;
    } rows[] = {
        {"closed by star", "Clouds over the bay*", "Clouds over the bay"},
        {"last star counts", "a*b*c", "a*b"},
        {"no star", "plain words", "plain words"},
        {"zero byte ends it", std::string("ab*c\0d*e", 8), "ab"},
        {"star after zero ignored", std::string("abc\0d*", 6), "abc"},
        {"empty", "", ""},
        {"300 bytes: first 260", std::string(300, 'q'), std::string(260, 'q')},
        {"star beyond 260 ignored", std::string(270, 'q') + "*", std::string(260, 'q')},
    };
    for (const Row& row : rows)
        EXPECT_EQ(skin::DescriptionText(Bytes(row.bytes)), row.shown) << row.name;
}

// What the writer stores must read back, by the library's own rule, as the text typed (cut to fit).
TEST(SkinFilesTest, DescriptionFormat) {
    const std::string euro = "\xE2\x82\xAC";  // three bytes
    // The closing star takes one of the 260 bytes, leaving 259 for text. The cut must not split a
    // UTF-8 character: 257 letters and a three-byte one make 260, so the whole character goes and
    // 257 remain. With 256 letters it ends exactly at 259 and stays, and only the "b" after it is
    // lost.
    struct Row {
        const char* name;
        std::string typed;
        std::string shown;
    } rows[] = {
        {"plain", "My own skin", "My own skin"},
        {"empty", "", ""},
        {"a star of the user's own", "5 * 5 stars*", "5 * 5 stars*"},
        {"259 bytes fit", std::string(259, 'a'), std::string(259, 'a')},
        {"260 bytes lose one", std::string(260, 'a'), std::string(259, 'a')},
        {"a zero byte ends it", std::string("before\0after", 12), "before"},
        {"character across the cut", std::string(257, 'a') + euro, std::string(257, 'a')},
        {"character ending at the cut", std::string(256, 'a') + euro + "b",
         std::string(256, 'a') + euro},
        {"two-byte character across", std::string(258, 'a') + "\xC3\xA9", std::string(258, 'a')},
        {"four-byte character across", std::string(256, 'a') + "\xF0\x9F\x8C\x85",
         std::string(256, 'a')},
    };
    for (const Row& row : rows) {
        const std::vector<std::uint8_t> file = skin::DescriptionFileBytes(row.typed);
        // Must stop the test on failure, since back() on an empty vector is undefined.
        ASSERT_FALSE(file.empty()) << row.name;
        EXPECT_LE(file.size(), skin::kDescriptionBytes) << row.name;
        // The added star is the last one, so stars the user typed survive the reader's last-star
        // rule.
        EXPECT_EQ(file.back(), '*') << row.name;
        EXPECT_EQ(std::count(file.begin(), file.end(), std::uint8_t{0}), 0) << row.name;
        // FitDescription must predict exactly what reading the stored file will show.
        EXPECT_EQ(skin::FitDescription(row.typed), row.shown) << row.name;
        EXPECT_EQ(skin::DescriptionText(file), row.shown) << row.name;
    }
}

}  // namespace
