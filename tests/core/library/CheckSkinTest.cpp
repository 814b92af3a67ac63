/*
 * Covers the check made on an archived skin before it is transferred to the handheld. CheckSkin
 * reads the skin's page files and returns its problems as lines of text, an empty list meaning
 * none; SkinCheckQuestion turns such a list into a question, and ConfirmSkinCheck puts it to the
 * user. The target folder and the free space are plain arguments, so no device link takes part.
 * Most tests write a sound page 00, add what breaks one rule and compare the complete list, so an
 * extra problem fails them as well.
 */
#include "library/CheckSkin.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "imaging/PageBitmapWriter.h"
#include "support/FileFixture.h"
#include "support/ScriptedDeviceLink.h"
#include "support/ScriptedPrompter.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

using testing_support::kNand;

// The bytes of a black page's bitmap file, by default in the size the handheld expects. The string
// is built from a range because the data contains zero bytes.
std::string Page(int depth, int width = 240, int height = 294) {
    const auto bytes = imaging::EncodePageBitmap(platform::Surface(width, height, 0), depth);
    return std::string(bytes.begin(), bytes.end());
}

struct CheckSkinCase {
    const char* label;
    std::vector<std::pair<std::string, std::string>> files;  // besides sky00.bmp and sky00.txt
    std::string folder;
    // Unset when the free space is unknown; no lack of room is reported then.
    std::optional<std::uint64_t> freeBytes;
    Strings problems;
};

TEST(CheckSkinTest, ListsWhatWouldFailOnTheHandheld) {
    // The folder has 14 + 240 + 1 = 255 characters, so with the 9 of sky00.bmp the path reaches
    // 264.
    const std::string longFolder = "\\storage card\\" + std::string(240, 'f') + "\\";
    // Some numbers here follow from the page size. A 24-bit page takes 54 + 720 * 294 = 211,734
    // bytes; with the 11 of its text file that makes 211,745, and exactly that much free space is
    // enough. A 16-bit page has 141,186 bytes, 480 in each row, so dropping 500 cuts into its last
    // two rows.
    const std::vector<CheckSkinCase> cases = {
        {"sound, 16 and 24 bits", {{"sky01.bmp", Page(24)}, {"sky01.txt", "0"}}, kNand, {}, {}},
        {"desktop-only pages are not looked at",
         {{"sky99.txt", "a*"}, {"sky90.bmp", "x"}},
         kNand,
         {},
         {}},
        {"text without bitmap",
         {{"sky01.txt", "0"}},
         kNand,
         {},
         {"sky01.txt: page 01 has no bitmap (sky01.bmp)"}},
        {"bitmap without text",
         {{"sky02.bmp", Page(16)}},
         kNand,
         {},
         {"sky02.bmp: page 02 has no text file (sky02.txt)"}},
        {"wrong size",
         {{"sky01.bmp", Page(24, 240, 320)}, {"sky01.txt", "0"}},
         kNand,
         {},
         {"sky01.bmp: is 240 × 320, not 240 × 294"}},
        {"not a bitmap",
         {{"sky01.bmp", "BM?"}, {"sky01.txt", "0"}},
         kNand,
         {},
         {"sky01.bmp: is not a bitmap we can read (is truncated)"}},
        {"rows cut short",
         {{"sky01.bmp", Page(16).substr(0, 141186 - 500)}, {"sky01.txt", "0"}},
         kNand,
         {},
         {"sky01.bmp: is not a bitmap we can read (is truncated)"}},
        {"path too long",
         {},
         longFolder,
         {},
         {"sky00.bmp: the name is too long for the BE300's paths",
          "sky00.txt: the name is too long for the BE300's paths"}},
        {"no room", {}, kNand, 1000, {"The skin needs 211,745 bytes on the BE300; 1,000 are free"}},
        {"just room", {}, kNand, 211'745, {}},
    };
    for (const CheckSkinCase& c : cases) {
        SCOPED_TRACE(c.label);
        // A new directory for each case keeps the files of one from showing up as problems in the
        // next.
        testing_support::TempDir app;
        const fs::path archive = app.path() / "archive";
        testing_support::WriteTextFile(archive / "sky00.bmp", Page(24));
        testing_support::WriteTextFile(archive / "sky00.txt", "000,000,000");
        for (const auto& [name, bytes] : c.files)
            testing_support::WriteTextFile(archive / name, bytes);
        EXPECT_EQ(library::CheckSkin(app.str(), "sky", c.folder, c.freeBytes), c.problems);
    }
}

// The headers of a 24-bit bitmap of that size, without its rows.
std::string BitmapHeaders(std::uint32_t width, std::uint32_t height) {
    // Borrows the headers of a real 1 × 1 page and then overwrites only the fields that depend on
    // the size.
    std::string bytes = Page(24, 1, 1).substr(0, 54);
    // Writes the low 32 bits of the value, lowest byte first, as the bitmap format stores them.
    const auto put = [&](std::size_t at, std::uint64_t value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    // Rows are padded to a multiple of 4 bytes: a width of 1 gives 4, and 8000 gives 24,000. The
    // product is formed in 64 bits.
    const std::uint64_t image = std::uint64_t((width * 3 + 3) / 4 * 4) * height;
    put(2, 54 + image);
    put(18, width);
    put(22, height);
    put(34, image);
    return bytes;
}

// A bitmap is judged from its headers and its size: a large one is called by its size, not
// "truncated", and a page with a long tail is sound; neither is read whole (the files are sparse).
TEST(CheckSkinTest, LargeBitmapsAreJudgedFromTheirHeadersAndSize) {
    testing_support::TempDir app;
    const fs::path archive = app.path() / "archive";
    testing_support::WriteTextFile(archive / "sky00.bmp", Page(24));
    testing_support::WriteTextFile(archive / "sky00.txt", "000,000,000");
    testing_support::WriteTextFile(archive / "sky01.bmp", BitmapHeaders(8000, 8750));
    // The file gets just the length its headers promise, so the dimensions are the only thing
    // wrong with it.
    fs::resize_file(archive / "sky01.bmp", 54 + 24000ull * 8750);  // 210 MB
    testing_support::WriteTextFile(archive / "sky01.txt", "000,000,000");
    testing_support::WriteTextFile(archive / "sky02.bmp", Page(16));
    // This is 2^32 bytes, a length that would read as 0 if it were kept in 32 bits.
    fs::resize_file(archive / "sky02.bmp", 4ull << 30);
    testing_support::WriteTextFile(archive / "sky02.txt", "000,000,000");
    EXPECT_EQ(library::CheckSkin(app.str(), "sky", kNand, std::nullopt),
              Strings{"sky01.bmp: is 8000 × 8750, not 240 × 294"});
}

TEST(CheckSkinTest, ASkinNotInTheArchiveIsAProblemOfItsOwn) {
    testing_support::TempDir app;
    // Without page 00 there is no skin to check, so this one line replaces those about single
    // pages, such as the missing sky01.txt.
    testing_support::WriteTextFile(app.path() / "archive" / "sky01.bmp", Page(24));
    EXPECT_EQ(library::CheckSkin(app.str(), "sky", kNand, std::nullopt),
              Strings{"sky: no such skin in the archive"});
}

TEST(CheckSkinTest, TheQuestionDefaultsToNoOnlyWhenTheTransferIsCertainToFail) {
    testing_support::TempDir app;
    // A bitmap of the wrong size gives every case at least one problem. The first case shows that
    // this alone keeps Yes as the default; the other two add a problem that makes the transfer
    // impossible.
    testing_support::WriteTextFile(app.path() / "archive" / "sky00.bmp", Page(16, 100, 100));
    testing_support::WriteTextFile(app.path() / "archive" / "sky00.txt", "0");
    const std::string longFolder = "\\storage card\\" + std::string(250, 'f') + "\\";
    const struct {
        const char* label;
        std::string folder;
        std::optional<std::uint64_t> freeBytes;
        bool defaultNo;
    } cases[] = {
        {"a bitmap the handheld may not show", kNand, std::nullopt, false},
        {"no room", kNand, 10, true},
        {"names too long for the handheld", longFolder, std::nullopt, true},
    };
    for (const auto& c : cases) {
        const Strings problems = library::CheckSkin(app.str(), "sky", c.folder, c.freeBytes);
        ASSERT_FALSE(problems.empty()) << c.label;
        EXPECT_EQ(library::SkinCheckQuestion(problems).defaultNo, c.defaultNo) << c.label;
    }
}

TEST(CheckSkinTest, TheUserChoosesToGoOnOrStopOnlyWhenThereIsAProblem) {
    // Answers are used up in this order. The call with no problems must not ask, or it would take
    // the No meant for the second call.
    testing_support::ScriptedPrompter prompter{platform::MessageResult::No,
                                               platform::MessageResult::Yes};
    EXPECT_TRUE(library::ConfirmSkinCheck({}, prompter));
    EXPECT_TRUE(prompter.Messages().empty());
    EXPECT_FALSE(library::ConfirmSkinCheck({"a", "b"}, prompter));
    EXPECT_TRUE(library::ConfirmSkinCheck({"a"}, prompter));
    ASSERT_EQ(prompter.Messages().size(), 2u);
    EXPECT_EQ(prompter.Messages()[0],
              (platform::Message{"This skin may not work on your BE300:\n\na\nb\n\nDo you want to "
                                 "transfer it anyway?",
                                 "Transfer", platform::MessageButtons::YesNo,
                                 platform::MessageIcon::Exclamation}));
}

}  // namespace
