/*
 * Runs the compose subcommand as a separate program on bitmaps in a temporary folder and compares
 * the page it writes, byte for byte, with one made in-process by the imaging functions. Expected
 * prepares the mix buffers, mixes them over a copy of the layout image and encodes the result; the
 * scaling tests first build the canvas with ComposeCanvas. The tests therefore prove that the
 * program and those functions agree, not that the arithmetic itself is right. The error tests hold
 * the program to exit code 2 for bad usage and 1 for files it cannot use, with no output file left
 * behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "imaging/CLoadedPicture.h"
#include "imaging/Dither16.h"
#include "imaging/PageBitmapWriter.h"
#include "imaging/PageMixer.h"
#include "imaging/PageSize.h"
#include "support/CliRunner.h"
#include "support/SystemFixtures.h"
#include "support/TestSupport.h"
#include "wizard/ComposeCanvas.h"

namespace {

using imaging::kMixBufferElements;
using imaging::kPageHeight;
using imaging::kPageWidth;
using platform::Rgb;
using platform::Surface;
using testing_support::CliAvailable;
using testing_support::ReadFileBytes;
using testing_support::RunCli;
using testing_support::TempDir;

// A layout image, a mask and a picture of the page's size, written as 24-bit bitmaps.
class ComposeFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!CliAvailable())
            GTEST_SKIP() << "paltrune-cli not built";
        for (int y = 0; y < kPageHeight; ++y) {
            for (int x = 0; x < kPageWidth; ++x) {
                m_template.SetPixel(x, y, Rgb(x, 255 - y, 90));
                // The mask is plain white over the left 120 columns and graded beyond them, so
                // both a constant and a changing mask are covered. The page has more than 256
                // rows, hence the wrap of y to stay within one colour component.
                m_mask.SetPixel(x, y, x < 120 ? Rgb(255, 255, 255) : Rgb(x, x, y % 256));
                m_picture.SetPixel(x, y, Rgb(y % 256, x, 200));
            }
        }
        // The files are written at 24 bits so that they hold the same colours as the surfaces in
        // memory. At 16 bits the colours would be rounded, and Expected, which works from the
        // surfaces, would no longer match. A failed ASSERT in SetUp also keeps the test body from
        // running.
        ASSERT_EQ(imaging::WritePageBitmap(Path("template00.bmp"), m_template, 24),
                  imaging::PageWriteError::None);
        ASSERT_EQ(imaging::WritePageBitmap(Path("mask00.bmp"), m_mask, 24),
                  imaging::PageWriteError::None);
        ASSERT_EQ(imaging::WritePageBitmap(Path("picture.bmp"), m_picture, 24),
                  imaging::PageWriteError::None);
    }

    // The name is appended as it is, with no separator put in between.
    std::string Path(const std::string& name) const { return m_dir.str() + name; }

    // This is a complete, valid command, with the extra options at the end. A usage test that adds
    // one bad option can therefore be sure that this option is what gets refused.
    std::vector<std::string> Args(std::vector<std::string> extra) const {
        std::vector<std::string> args = {
            "compose",          "--template", Path("template00.bmp"), "--mask",
            Path("mask00.bmp"), "--picture",  Path("picture.bmp"),    "-o",
            Path("out.bmp")};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }

    // The arguments with one option's value replaced.
    std::vector<std::string> ArgsWith(const std::string& option, const std::string& value) const {
        auto args = Args({});
        // The loop stops one short of the end because it writes to the element after the match. An
        // option that is not in the list leaves the arguments unchanged.
        for (std::size_t i = 0; i + 1 < args.size(); ++i)
            if (args[i] == option)
                args[i + 1] = value;
        return args;
    }

    // What the blend page writes for this canvas.
    std::vector<std::uint8_t> Expected(const Surface& canvas, int blend, int depth) const {
        std::vector<float> w(kMixBufferElements);
        std::vector<platform::Color> p(kMixBufferElements), t(kMixBufferElements);
        platform::NullProgress none;
        imaging::PrepareMixBuffers(m_mask, canvas, m_template, w.data(), p.data(), t.data(), none);
        // MixPage writes into the surface it is given, so it gets a copy, and m_template stays as
        // it was for the next call.
        Surface mix = m_template;
        imaging::MixPage(imaging::BalanceFromBlendPos(blend), w.data(), p.data(), t.data(), mix);
        return imaging::EncodePageBitmap(mix, depth);
    }

    TempDir m_dir;
    Surface m_template{kPageWidth, kPageHeight}, m_mask{kPageWidth, kPageHeight},
        m_picture{kPageWidth, kPageHeight};
};

TEST_F(ComposeFixture, WritesThePageTheBlendPageWould) {
    // An empty canvas stands for m_picture, which has the page's size. In the row with --hpos 0
    // the picture lies wholly off the page, so the expected canvas is plain white.
    struct Row {
        const char* name;
        std::vector<std::string> options;
        int blend, depth;
        Surface canvas;  // empty: the picture, which fills the page at the defaults
    } rows[] = {
        {"defaults", {}, 100, 16, Surface()},
        {"24 bits at 130", {"--blend", "130", "--depth", "24"}, 130, 24, Surface()},
        {"picture off the page",
         {"--hpos", "0", "--blend", "200"},
         200,
         16,
         Surface(kPageWidth, kPageHeight, 0xFFFFFF)},
        {"layout alone", {"--blend", "0", "--depth", "24"}, 0, 24, Surface()},
    };
    for (const Row& r : rows) {
        const auto result = RunCli(Args(r.options));
        // This has to be an ASSERT: all rows write to the same out.bmp, so after a failed run the
        // checks below would read the page of the row before.
        ASSERT_EQ(result.exitCode, 0) << r.name << ": " << result.err;
        const auto bytes = ReadFileBytes(Path("out.bmp"));
        // At 24 bits, 240 pixels take 720 bytes a row, and 294 rows plus 54 bytes of headers make
        // 211,734. At 16 bits the rows take 480 bytes and the headers 66, which makes 141,186.
        EXPECT_EQ(bytes.size(), r.depth == 16 ? 141'186u : 211'734u) << r.name;
        EXPECT_EQ(bytes, Expected(r.canvas.IsEmpty() ? m_picture : r.canvas, r.blend, r.depth))
            << r.name;
    }
}

// The bytes are those of the core's error diffusion over the mix, so the wizard, which calls
// the same, writes them too; at 24 bits --dither changes nothing.
TEST_F(ComposeFixture, DitherDiffusesTheSixteenBitError) {
    const auto dithered = RunCli(Args({"--dither"}));
    ASSERT_EQ(dithered.exitCode, 0) << dithered.err;
    std::vector<float> w(kMixBufferElements);
    std::vector<platform::Color> p(kMixBufferElements), t(kMixBufferElements);
    platform::NullProgress none;
    imaging::PrepareMixBuffers(m_mask, m_picture, m_template, w.data(), p.data(), t.data(), none);
    // The steps of Expected are repeated here because the dithering has to come between the mix
    // and the encoding, where Expected offers no way in.
    Surface mix = m_template;
    imaging::MixPage(imaging::BalanceFromBlendPos(100), w.data(), p.data(), t.data(), mix);
    EXPECT_EQ(ReadFileBytes(Path("out.bmp")),
              imaging::EncodePageBitmap(imaging::DitherTo16(mix), 16));
    // This shows that dithering really changes the page for these pictures; without it, the
    // comparison above could hold even if the option did nothing.
    EXPECT_NE(ReadFileBytes(Path("out.bmp")), Expected(m_picture, 100, 16));
    ASSERT_EQ(RunCli(Args({"--dither", "--depth", "24"})).exitCode, 0);
    EXPECT_EQ(ReadFileBytes(Path("out.bmp")), Expected(m_picture, 100, 24));
}

TEST_F(ComposeFixture, ScaledAndMovedAsTheCropPageComposes) {
    const auto result = RunCli(Args({"--scale", "150", "--hpos", "30", "--vpos", "80"}));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The picture is loaded from the same file the program reads, and the canvas starts out white,
    // which is what stays wherever the moved picture does not cover the page. The numbers 150, 30
    // and 80 are the scale, hpos and vpos of the command.
    imaging::CLoadedPicture picture;
    ASSERT_TRUE(picture.LoadFromFile(Path("picture.bmp")));
    Surface canvas(kPageWidth, kPageHeight, 0xFFFFFF);
    wizard::ComposeCanvas(canvas, picture, 150, 30, 80, nullptr);
    EXPECT_EQ(ReadFileBytes(Path("out.bmp")), Expected(canvas, 100, 16));
}

TEST_F(ComposeFixture, BadUsageExitsTwoAndWritesNothing) {
    struct Row {
        const char* name;
        // Most rows step just past a limit: 99 and 801 for the scale, 101 and -1 for the position,
        // 201 for the blend. The upper scale limit depends on the picture: it is 800 for this one
        // of page size, but 1000 for the wide one in the last test.
        std::vector<std::string> args;
    } rows[] = {
        {"scale below range", Args({"--scale", "99"})},
        {"scale above range", Args({"--scale", "801"})},
        {"hpos above range", Args({"--hpos", "101"})},
        {"vpos below range", Args({"--vpos", "-1"})},
        {"blend above range", Args({"--blend", "201"})},
        {"depth 32", Args({"--depth", "32"})},
        {"scale not a number", Args({"--scale", "big"})},
        {"unknown option", Args({"--sharpen"})},
        {"missing picture option",
         {"compose", "--template", Path("template00.bmp"), "--mask", Path("mask00.bmp"), "-o",
          Path("out.bmp")}},
        {"no subcommand", {}},
        {"unknown subcommand", {"squash"}},
    };
    for (const Row& r : rows) {
        const auto result = RunCli(r.args);
        EXPECT_EQ(result.exitCode, 2) << r.name << ": " << result.err;
        EXPECT_FALSE(result.err.empty()) << r.name;
    }
    // One check after the loop is enough, since nothing deletes out.bmp in between: a page written
    // by any of the rows would still be there.
    EXPECT_FALSE(std::filesystem::exists(Path("out.bmp")));
}

TEST_F(ComposeFixture, FailuresExitOneNamingTheFile) {
    // The temporary stream is destroyed at the end of this statement, so the text is flushed and
    // the file closed before the program opens it.
    std::ofstream(Path("notes.txt")) << "not a picture";
    struct Row {
        const char* name;
        std::string option, value;
    } rows[] = {
        {"missing picture", "--picture", Path("nowhere.jpg")},
        {"picture not an image", "--picture", Path("notes.txt")},
        {"missing layout image", "--template", Path("template07.bmp")},
        {"missing mask", "--mask", Path("mask07.bmp")},
        {"output folder missing", "-o", Path("no-folder/out.bmp")},
    };
    for (const Row& r : rows) {
        auto args = Args({});
        for (std::size_t i = 0; i + 1 < args.size(); ++i)
            if (args[i] == r.option)
                args[i + 1] = r.value;
        const auto result = RunCli(args);
        EXPECT_EQ(result.exitCode, 1) << r.name;
        // The message must hold the path just as it was given, and the newline count below keeps
        // it to a single line.
        EXPECT_NE(result.err.find(r.value), std::string::npos) << r.name << ": " << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    }
    EXPECT_FALSE(std::filesystem::exists(Path("out.bmp")));
}

TEST_F(ComposeFixture, FileNamesReachTheTerminalWithoutControlCharacters) {
    // Some systems, Windows among them, refuse control characters in file names, and there the
    // case cannot arise.
    if (!testing_support::NameAllowed("evil\x1b"))
        GTEST_SKIP() << "no control characters in file names here";
    // The name carries a terminal's set-title sequence, a tab and the lone byte 0x9b, which is not
    // valid UTF-8. The message must show the escape and bell as hex, the tab as \t and the stray
    // byte as a question mark.
    const auto result = RunCli(ArgsWith("--picture", Path("evil\x1b]0;title\x07\tname\x9b.jpg")));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("evil\\x1b]0;title\\x07\\tname?.jpg"), std::string::npos)
        << result.err;
    // The cast matters where char is signed: there, bytes from 0x80 up would be negative and would
    // wrongly fail the comparison. The newline that ends the message is the one control character
    // allowed.
    for (char c : result.err)
        EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20);
}

TEST(Cli, HelpExitsZero) {
    // This test does not use the fixture, so it has to make the check for the program itself.
    if (!CliAvailable())
        GTEST_SKIP() << "paltrune-cli not built";
    // The first element spells out its type so that the list can be deduced as one of string
    // vectors; the second is then converted to match.
    for (const auto& args : {std::vector<std::string>{"--help"}, {"compose", "--help"}}) {
        const auto result = RunCli(args);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_NE(result.out.find("compose"), std::string::npos) << result.out;
    }
}

}  // namespace

namespace {

// A picture far wider than the page reaches its fit scale, and no further.
TEST_F(ComposeFixture, ScaleReachesThePictureFitAndNoFurther) {
    Surface wide(2400, 1000);
    for (int y = 0; y < 1000; ++y)
        for (int x = 0; x < 2400; ++x)
            wide.SetPixel(x, y, Rgb(x % 256, y % 256, (x / 10) % 256));
    ASSERT_EQ(imaging::WritePageBitmap(Path("wide.bmp"), wide, 24), imaging::PageWriteError::None);
    imaging::CLoadedPicture picture;
    ASSERT_TRUE(picture.LoadFromFile(Path("wide.bmp")));
    Surface canvas(kPageWidth, kPageHeight, 0xFFFFFF);
    wizard::ComposeCanvas(canvas, picture, 1000, 50, 50, nullptr);  // ceil(100 · 2400 / 240)
    // The word and the number must give the same page, so fit has to come out as exactly 1000 for
    // this picture, beyond the 800 that a picture of page size is allowed.
    for (const char* scale : {"fit", "1000"}) {
        auto args = ArgsWith("--picture", Path("wide.bmp"));
        args.insert(args.end(), {"--scale", scale});
        const auto result = RunCli(args);
        ASSERT_EQ(result.exitCode, 0) << scale << ": " << result.err;
        EXPECT_EQ(ReadFileBytes(Path("out.bmp")), Expected(canvas, 100, 16)) << scale;
    }
    // The loop above left its page behind. It is removed so that the last check can tell whether
    // the refused run wrote one.
    std::filesystem::remove(Path("out.bmp"));
    auto beyond = ArgsWith("--picture", Path("wide.bmp"));
    beyond.insert(beyond.end(), {"--scale", "1001"});
    const auto refused = RunCli(beyond);
    EXPECT_EQ(refused.exitCode, 2) << refused.err;
    // The message has to name the range that applies to this picture, with its own upper limit.
    EXPECT_NE(refused.err.find("from 100 to 1000"), std::string::npos) << refused.err;
    EXPECT_FALSE(std::filesystem::exists(Path("out.bmp")));
}

}  // namespace
