/*
 * Runs the command-line program's build command as a child process and checks its exit code, its
 * output and the files it leaves behind. The fixture lays out a small app folder in a temporary
 * folder, Build merges a test's options into a base command line and runs it, and Expected works
 * out a page through the imaging and wizard calls, so that pages are compared byte for byte
 * without stored reference files. The tests of failing builds look mostly at what must survive:
 * the archived skin, and no leftover temp123 staging folder. The last test builds the shipped
 * templates and runs the check command over the results.
 */
#include <gtest/gtest.h>
#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "imaging/CLoadedPicture.h"
#include "imaging/PageBitmapWriter.h"
#include "imaging/PageMixer.h"
#include "imaging/PageSize.h"
#include "imaging/decoders/BmpReader.h"
#include "platform/System.h"
#include "support/CliRunner.h"
#include "support/FileFixture.h"
#include "support/SystemFixtures.h"
#include "support/TestSupport.h"
#include "wizard/ComposeCanvas.h"

namespace {

namespace fs = std::filesystem;
using imaging::kMixBufferElements;
using imaging::kPageHeight;
using imaging::kPageWidth;
using platform::Rgb;
using platform::Surface;
using testing_support::CliAvailable;
using testing_support::CliResult;
using testing_support::ReadFileBytes;
using testing_support::RunCli;
using testing_support::RunCliOnTerminal;
using testing_support::TempDir;

// The settings of one page. The defaults are what a build without options is expected to use, so
// an empty brace list means a plain build. Tests fill it by position, so the field order matters:
// {130, 40, 50, 150, 16} is scale 130, hpos 40, vpos 50, blend 150, depth 16.
struct Page {
    int scale = 100, hpos = 50, vpos = 50, blend = 100, depth = 16;
};

// An app folder with an archive and a two-page template "Plain" (pages 00 and 01, a preview and
// a description), and two pictures.
class CliBuild : public ::testing::Test {
  protected:
    void SetUp() override {
        // A skip in SetUp keeps the test body from running too, so the tests need no check of
        // their own for the program.
        if (!CliAvailable())
            GTEST_SKIP() << "paltrune-cli not built";
        fs::create_directories(m_dir.path() / "archive");
        fs::create_directories(m_dir.path() / "templates" / "Plain");
        for (int page = 0; page < 2; ++page) {
            Surface layout(kPageWidth, kPageHeight), mask(kPageWidth, kPageHeight);
            for (int y = 0; y < kPageHeight; ++y) {
                for (int x = 0; x < kPageWidth; ++x) {
                    // Red is shifted by 10 on page 01, so the two layouts differ and a build that
                    // mixed up the pages would show.
                    layout.SetPixel(x, y, Rgb(x + 10 * page, y % 256, 60));
                    // The mask is black in the top 40 rows. Below them red rises and green falls
                    // with x, and blue is 0 on page 00 and 255 on page 01, so the two masks differ
                    // as well.
                    mask.SetPixel(x, y, y < 40 ? 0 : Rgb(x, 255 - x, page ? 255 : 0));
                }
            }
            // The zero is fixed, so this gives a two-digit number only for pages below 10.
            const std::string nn = "0" + std::to_string(page);
            ASSERT_EQ(imaging::WritePageBitmap(TemplatePath("template" + nn + ".bmp"), layout, 24),
                      imaging::PageWriteError::None);
            ASSERT_EQ(imaging::WritePageBitmap(TemplatePath("mask" + nn + ".bmp"), mask, 24),
                      imaging::PageWriteError::None);
            // The two texts start with different colours, which lets a test tell whose colour was
            // stamped into a built page.
            Write("templates/Plain/text" + nn + ".txt",
                  (page ? "200,100,050 page " : "000,128,255 page ") + nn);
        }
        // Page 99 gets a preview and a text but no mask, and the builds below count this template
        // as two pages.
        ASSERT_EQ(imaging::WritePageBitmap(TemplatePath("template99.bmp"), Surface(4, 4), 24),
                  imaging::PageWriteError::None);
        Write("templates/Plain/text99.txt", "A plain template*");
        // The pictures differ in colouring: the second letter of the name, n or w, picks the
        // formula. x runs to 319 and is wrapped to fit a channel, so x = 300 gives 44; y stays
        // below 200 and needs no wrap.
        for (const char* name : {"one.bmp", "two.bmp"}) {
            Surface picture(320, 200);
            for (int y = 0; y < 200; ++y)
                for (int x = 0; x < 320; ++x)
                    picture.SetPixel(x, y,
                                     name[1] == 'n' ? Rgb(x % 256, y, 128) : Rgb(y, 99, x % 256));
            ASSERT_EQ(imaging::WritePageBitmap(Path(name), picture, 24),
                      imaging::PageWriteError::None);
        }
    }

    // Joined by plain concatenation, so it depends on the folder's string ending in a separator.
    std::string Path(const std::string& rel) const { return m_dir.str() + rel; }
    std::string TemplatePath(const std::string& name) const {
        return Path("templates/Plain/" + name);
    }
    void Write(const std::string& rel, const std::string& bytes) {
        testing_support::WriteTextFile(m_dir.path() / rel, bytes);
    }
    std::string Text(const std::string& rel) const {
        return testing_support::ReadTextFile(m_dir.path() / rel);
    }

    CliResult Build(const std::vector<std::string>& extra) { return RunCli(Args(extra)); }
    // Options in extra that the base arguments hold replace their values; the rest follow.
    std::vector<std::string> Args(const std::vector<std::string>& extra) const {
        // Indexes 0 to 2 hold the app folder option, its value and the command; the options a test
        // may replace start at index 3.
        std::vector<std::string> args = {"--app-dir",  m_dir.str(), "build",
                                         "--template", "Plain",     "--name",
                                         "dusk",       "--picture", Path("one.bmp")};
        std::size_t i = 0;
        // Walks the leading option and value pairs only. It stops at --page, since what follows
        // belongs to that page, or at the first option the base does not hold. With {--scale, fit}
        // it stops at once and both words are appended; with {--template, Bare} the value Plain is
        // overwritten and nothing is left to append. An option the base holds is therefore
        // replaced only when it comes before all others.
        for (; i + 1 < extra.size() && extra[i] != "--page"; i += 2) {
            // Starting past the command keeps the app folder out of reach of a replacement.
            auto at = std::find(args.begin() + 3, args.end(), extra[i]);
            if (at == args.end())
                break;
            at[1] = extra[i + 1];
        }
        // Everything from the stopping point on goes in unchanged and in order, including a single
        // flag such as --yes, which never forms a pair.
        args.insert(args.end(), extra.begin() + static_cast<std::ptrdiff_t>(i), extra.end());
        return args;
    }
    // The old skin a rebuild is to replace, and whether the archive still holds exactly it.
    void ArchiveOldSkin() {
        // Each file holds its own name after "old ", so swapped or rewritten files are noticed.
        // There is no dusk01.txt or dusk99.bmp, which a new build would add.
        for (const char* name : {"dusk00.bmp", "dusk00.txt", "dusk01.bmp", "dusk99.txt"})
            Write(std::string("archive/") + name, std::string("old ") + name);
    }
    bool OldSkinIsWhole() const {
        // The listing is compared as a whole and in order: a missing file fails it, and so does an
        // extra one such as a dusk01.txt from a half-placed new skin.
        if (testing_support::EntryNames(m_dir.path() / "archive") !=
            std::vector<std::string>{"dusk00.bmp", "dusk00.txt", "dusk01.bmp", "dusk99.txt"})
            return false;
        for (const char* name : {"dusk00.bmp", "dusk00.txt", "dusk01.bmp", "dusk99.txt"})
            if (Text(std::string("archive/") + name) != std::string("old ") + name)
                return false;
        return true;
    }

    // The page the wizard writes for these settings, through the same core calls.
    std::vector<std::uint8_t> Expected(const std::string& nn, const std::string& picture,
                                       const Page& p) const {
        imaging::CLoadedPicture loaded;
        // EXPECT and not ASSERT, because ASSERT returns without a value and so works only in
        // functions returning void.
        EXPECT_TRUE(loaded.LoadFromFile(Path(picture)));
        // White, so whatever ComposeCanvas leaves undrawn is white in the expected page.
        Surface canvas(kPageWidth, kPageHeight, 0xFFFFFF);
        wizard::ComposeCanvas(canvas, loaded, static_cast<std::int16_t>(p.scale),
                              static_cast<std::int16_t>(p.hpos), static_cast<std::int16_t>(p.vpos),
                              nullptr);
        // Layout and mask are read back from the template's files instead of being drawn again, so
        // the expectation starts from the same bytes as the build.
        auto layout = imaging::ReadBmpFile(TemplatePath("template" + nn + ".bmp"));
        auto mask = imaging::ReadBmpFile(TemplatePath("mask" + nn + ".bmp"));
        // The buffers go to PrepareMixBuffers as bare pointers without a length, so they must have
        // their full size beforehand.
        std::vector<float> w(kMixBufferElements);
        std::vector<platform::Color> pc(kMixBufferElements), tc(kMixBufferElements);
        platform::NullProgress none;
        imaging::PrepareMixBuffers(mask.image.pixels, canvas, layout.image.pixels, w.data(),
                                   pc.data(), tc.data(), none);
        // The mix starts as the layout, so pixels MixPage does not write keep the layout's colour.
        Surface mix = layout.image.pixels;
        imaging::MixPage(imaging::BalanceFromBlendPos(p.blend), w.data(), pc.data(), tc.data(),
                         mix);
        // Encoded in memory, header included, so the result can be compared with a whole file.
        return imaging::EncodePageBitmap(mix, p.depth);
    }

    bool Exists(const std::string& rel) const { return fs::exists(m_dir.path() / rel); }

    // GoogleTest makes a new fixture object for each test, so a test may remove or damage what it
    // likes in here without touching the next one.
    TempDir m_dir;
};

TEST_F(CliBuild, BuildsEveryPageAsTheWizardWould) {
    const auto result = Build({"--scale", "130", "--hpos", "40", "--blend", "150"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // vpos and depth were not given and take their defaults, 50 and 16.
    const Page page{130, 40, 50, 150, 16};
    EXPECT_EQ(ReadFileBytes(m_dir.path() / "archive/dusk00.bmp"), Expected("00", "one.bmp", page));
    EXPECT_EQ(ReadFileBytes(m_dir.path() / "archive/dusk01.bmp"), Expected("01", "one.bmp", page));
    // The preview is carried over unchanged, not mixed with the picture or encoded again.
    EXPECT_EQ(ReadFileBytes(m_dir.path() / "archive/dusk99.bmp"),
              ReadFileBytes(TemplatePath("template99.bmp")));
    // Every page takes the colour of the template's page 00.
    EXPECT_EQ(Text("archive/dusk00.txt"), "000,128,255 page 00");
    // text01.txt began with 200,100,050. Only those eleven characters are replaced; the words
    // after them stay the page's own.
    EXPECT_EQ(Text("archive/dusk01.txt"), "000,128,255 page 01");
    EXPECT_EQ(Text("archive/dusk99.txt"), "A plain template*");
    EXPECT_FALSE(Exists("temp123"));
    EXPECT_EQ(result.err, "");
}

TEST_F(CliBuild, PageSettingsApplyToTheirPageAlone) {
    // Options before --page hold for the whole skin, those after it for that page. Page 01 thus
    // keeps blend 120 from the front and takes its own picture, scale and depth, while page 00
    // sees none of the three.
    const auto result = Build({"--blend", "120", "--page", "01", "--picture", Path("two.bmp"),
                               "--scale", "200", "--depth", "24"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(ReadFileBytes(m_dir.path() / "archive/dusk00.bmp"),
              Expected("00", "one.bmp", Page{100, 50, 50, 120, 16}));
    EXPECT_EQ(ReadFileBytes(m_dir.path() / "archive/dusk01.bmp"),
              Expected("01", "two.bmp", Page{200, 50, 50, 120, 24}));
}

// Pages of one picture share its drawing only where they show the same part of it.
TEST_F(CliBuild, PagesOfOnePictureEachShowTheirOwnPartOfIt) {
    // Both pages draw one.bmp at scale 100 and differ only in position. If page 01 reused the
    // drawing of page 00 it would show the part at 50, 50 instead of 0, 100.
    const auto result = Build({"--page", "01", "--hpos", "0", "--vpos", "100"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(ReadFileBytes(m_dir.path() / "archive/dusk00.bmp"),
              Expected("00", "one.bmp", Page{100, 50, 50, 100, 16}));
    EXPECT_EQ(ReadFileBytes(m_dir.path() / "archive/dusk01.bmp"),
              Expected("01", "one.bmp", Page{100, 0, 100, 100, 16}));
}

TEST_F(CliBuild, FontColourGoesIntoPagesBelowThirty) {
    // Given without leading zeros to show that each channel is written with three digits: 0
    // becomes 000 and 7 becomes 007. The text of page 99 has no colour and must stay as it was.
    const auto result = Build({"--font-color", "255,0,7"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(Text("archive/dusk00.txt"), "255,000,007 page 00");
    EXPECT_EQ(Text("archive/dusk01.txt"), "255,000,007 page 01");
    EXPECT_EQ(Text("archive/dusk99.txt"), "A plain template*");
}

// "suggest" measures the built pages (whole pages here: the text files give no areas) and stamps
// the colour that reads best: on a pale page black, on a dark one white.
TEST_F(CliBuild, SuggestedFontColourReadsOnTheBuiltPages) {
    struct Row {
        const char* name;
        platform::Color picture;
        const char* colour;
    } rows[] = {{"pale", Rgb(235, 240, 250), "000,000,000"},
                {"dark", Rgb(20, 30, 60), "255,255,255"}};
    for (const Row& r : rows) {
        // The same file is rewritten for each row, and --yes lets the second row replace the skin
        // built by the first.
        ASSERT_EQ(imaging::WritePageBitmap(Path("flat.bmp"), Surface(320, 400, r.picture), 24),
                  imaging::PageWriteError::None);
        // --font-color is not in the base arguments, so Args appends all of this and the command
        // line holds --picture twice. The two rows expect different colours from otherwise equal
        // commands, so they pass together only if the later picture, flat.bmp, is the one used.
        const auto result = Build(
            {"--font-color", "suggest", "--picture", Path("flat.bmp"), "--blend", "200", "--yes"});
        ASSERT_EQ(result.exitCode, 0) << r.name << ": " << result.err;
        EXPECT_NE(result.out.find(std::string("Font colour: ") + r.colour + " (suggested)\n"),
                  std::string::npos)
            << result.out;
        EXPECT_EQ(Text("archive/dusk00.txt"), std::string(r.colour) + " page 00") << r.name;
        EXPECT_EQ(Text("archive/dusk01.txt"), std::string(r.colour) + " page 01") << r.name;
    }
}

TEST_F(CliBuild, DitherSmoothsSixteenBitPagesOnly) {
    const auto plain = Build({});
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    // Kept in memory because the next build overwrites the file.
    const auto undithered = ReadFileBytes(m_dir.path() / "archive/dusk00.bmp");
    const auto dithered = Build({"--dither", "--yes"});
    ASSERT_EQ(dithered.exitCode, 0) << dithered.err;
    const auto smooth = ReadFileBytes(m_dir.path() / "archive/dusk00.bmp");
    EXPECT_EQ(smooth.size(), undithered.size());
    EXPECT_NE(smooth, undithered);
    // Reading the dithered page and encoding it again at 16 bits without dithering must give the
    // same bytes. That shows the dithered pixels are already colours a 16-bit page can hold, and
    // that the file is laid out as the page encoder does it.
    const auto read = imaging::ReadBmp(smooth);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(smooth, imaging::EncodePageBitmap(read.image.pixels, 16));
    // At 24 bits the flag must change nothing, so the page equals the one computed without
    // dithering.
    ASSERT_EQ(Build({"--dither", "--depth", "24", "--yes"}).exitCode, 0);
    EXPECT_EQ(ReadFileBytes(m_dir.path() / "archive/dusk00.bmp"),
              Expected("00", "one.bmp", Page{100, 50, 50, 100, 24}));
}

TEST_F(CliBuild, TheDescriptionGoesIntoPageNinetyNine) {
    // The second row shows that a star inside the words is kept and only the closing one is added.
    // In the third, 258 letters and a two-byte character make 260 bytes; a cut at 259 would split
    // the character, so it is dropped whole and the file ends as 258 letters and the star, 259
    // bytes.
    struct Row {
        const char* name;
        std::vector<std::string> extra;
        std::string file;  // dusk99.txt afterwards
    } rows[] = {
        {"the template's when none is given", {}, "A plain template*"},
        {"the given one, closed by a star",
         {"--description", "Dusk * over the hills"},
         "Dusk * over the hills*"},
        {"cut to 259 bytes on a character",
         {"--description", std::string(258, 'd') + "\xC3\xA9"},
         std::string(258, 'd') + "*"},
    };
    for (const Row& r : rows) {
        auto extra = r.extra;
        // From the second row on, the archive already holds the skin of the row before.
        extra.push_back("--yes");
        const auto result = Build(extra);
        ASSERT_EQ(result.exitCode, 0) << r.name << ": " << result.err;
        EXPECT_EQ(Text("archive/dusk99.txt"), r.file) << r.name;
    }
}

TEST_F(CliBuild, ATemplateWithoutPageNinetyNineKeepsNoDescription) {
    fs::remove(m_dir.path() / "templates/Plain/text99.txt");
    // A description with nowhere to go is no failure: the build succeeds, says so on the error
    // stream and makes no text file for page 99.
    const auto result = Build({"--description", "Words"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.err.find("keeps no description"), std::string::npos) << result.err;
    EXPECT_FALSE(Exists("archive/dusk99.txt"));
}

// The picture is 320 × 200: its fit scale is ceil(100 · 320 / 240) = 134, below 800.
TEST_F(CliBuild, ScaleFitShowsTheWholePicture) {
    const auto result = Build({"--scale", "fit"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(ReadFileBytes(m_dir.path() / "archive/dusk00.bmp"),
              Expected("00", "one.bmp", Page{134, 50, 50, 100, 16}));
}

TEST_F(CliBuild, AnArchivedSkinIsReplacedOnlyWithYes) {
    // One file of that name is enough for the skin to count as archived.
    Write("archive/dusk00.bmp", "old");
    const auto refused = Build({});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("--yes"), std::string::npos) << refused.err;
    EXPECT_EQ(Text("archive/dusk00.bmp"), "old");
    EXPECT_FALSE(Exists("temp123"));

    const auto replaced = Build({"--yes"});
    ASSERT_EQ(replaced.exitCode, 0) << replaced.err;
    // The size of a whole 16-bit page file, against the three bytes of "old".
    EXPECT_EQ(fs::file_size(m_dir.path() / "archive/dusk00.bmp"), 141'186u);
}

TEST_F(CliBuild, AtATerminalTheUserIsAskedBeforeTheSkinIsReplaced) {
    if (!CliAvailable() || !testing_support::TerminalAvailable())
        GTEST_SKIP() << "no terminal to type at";
    Write("archive/dusk00.bmp", "old");
    // Written out without --yes, since that option would settle the question before it is asked.
    std::vector<std::string> args = {"--app-dir", m_dir.str(),     "build",  "--template", "Plain",
                                     "--picture", Path("one.bmp"), "--name", "dusk"};
    const auto kept = RunCliOnTerminal(args, "n\n");
    EXPECT_EQ(kept.exitCode, 1);
    // The question goes to the error stream, and its full wording is fixed here. Answering n ends
    // with code 1, like the refusal without a terminal.
    EXPECT_NE(kept.err.find("already exists in the skin Archive.\nDo you want to delete the old "
                            "skin? [y/N] "),
              std::string::npos)
        << kept.err;
    EXPECT_EQ(Text("archive/dusk00.bmp"), "old");
    EXPECT_FALSE(Exists("temp123"));

    const auto replaced = RunCliOnTerminal(args, "y\n");
    ASSERT_EQ(replaced.exitCode, 0) << replaced.err;
    EXPECT_EQ(ReadFileBytes(m_dir.path() / "archive/dusk00.bmp"), Expected("00", "one.bmp", {}));
}

TEST_F(CliBuild, WithoutTheTemplatesColourAWarningAndBlack) {
    // The skin's colour comes from this file. text01.txt still has a colour of its own,
    // 200,100,050, but it must not be used instead: page 01 is expected in black.
    fs::remove(TemplatePath("text00.txt"));
    const auto result = Build({});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The whole error stream is compared, so a second warning or any change of wording fails the
    // test.
    EXPECT_EQ(result.err, "paltrune-cli: warning: Can't extract font color from template00.txt\n");
    EXPECT_EQ(Text("archive/dusk01.txt"), "000,000,000 page 01");
    // With a colour on the command line the template's is not needed, so the warning must be gone
    // as well.
    const auto given = Build({"--font-color", "1,2,3", "--yes"});
    ASSERT_EQ(given.exitCode, 0) << given.err;
    EXPECT_EQ(given.err, "");
    EXPECT_EQ(Text("archive/dusk01.txt"), "001,002,003 page 01");
}

TEST_F(CliBuild, BadUsageExitsTwoAndChangesNothing) {
    // Marks the archive: if any row got as far as replacing the skin, this text would be lost.
    Write("archive/dusk00.bmp", "old");
    // In the row with a control character the literal is split before the b, because a hex escape
    // takes in all hex digits that follow and would swallow it. The message must show that byte as
    // the four characters of an escape, not raw. The last row needs no name of its own, as the
    // base arguments already carry one and a folder of pictures does not go with it.
    struct Row {
        const char* name;
        std::vector<std::string> extra;
        const char* said;
    } rows[] = {
        {"name with a slash", {"--name", "a/b"}, "a/b: A skin name cannot contain"},
        {"name with a wildcard", {"--name", "a*b"}, "a*b: A skin name cannot contain"},
        {"name with a control character",
         {"--name",
          "a\x1b"
          "b"},
         "a\\x1bb: A skin name cannot"},
        {"empty name", {"--name", ""}, "empty"},
        {"page not in the template", {"--page", "07", "--blend", "0"}, "no page 07"},
        {"page twice", {"--page", "01", "--page", "01"}, "twice"},
        {"font colour out of range", {"--font-color", "256,0,0"}, "R,G,B"},
        {"font colour malformed", {"--font-color", "1,2"}, "R,G,B"},
        {"scale out of range on a page", {"--page", "01", "--scale", "801"}, "801"},
        {"hpos out of range", {"--hpos", "101"}, "101"},
        {"depth 8", {"--depth", "8"}, "16,24"},
        {"a value with control characters", {"--blend", "\x1b[2J\x07"}, "[2J"},
        {"a folder of pictures with a name", {"--picture", Path("templates")}, "--name cannot"},
    };
    for (const Row& r : rows) {
        auto extra = r.extra;
        // With --yes the archived dusk is no obstacle, so code 2 can only come from the usage
        // error, not from the refusal to replace, which ends with 1.
        extra.push_back("--yes");
        const auto result = Build(extra);
        EXPECT_EQ(result.exitCode, 2) << r.name << ": " << result.err;
        EXPECT_NE(result.err.find(r.said), std::string::npos) << r.name << ": " << result.err;
        // One newline means one message, even for a value that contains control characters.
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        // No raw control byte may reach the user's terminal by way of a quoted argument. The cast
        // matters where char is signed: bytes from 0x80 up would count as negative and fail the
        // comparison.
        for (char c : result.err)
            EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << r.name;
        EXPECT_EQ(Text("archive/dusk00.bmp"), "old") << r.name;
    }
    // Run directly, because Args would supply a picture.
    const auto noPicture =
        RunCli({"--app-dir", m_dir.str(), "build", "--template", "Plain", "--name", "dusk"});
    EXPECT_EQ(noPicture.exitCode, 2) << noPicture.err;
}

TEST_F(CliBuild, FailuresExitOneNamingTheFile) {
    Write("notes.txt", "not a picture");
    // An empty folder: the template exists but has no masks.
    fs::create_directories(m_dir.path() / "templates" / "Bare");
    // These command lines are well formed but their input is not usable, hence code 1 instead of
    // 2. The path ../templates/Plain leads from the templates folder back to a template that does
    // exist, so it is the path itself that is refused. A missing picture for page 01 alone must
    // also stop page 00 from being archived.
    struct Row {
        const char* name;
        std::vector<std::string> extra;
        std::string named;
    } rows[] = {
        {"unknown template", {"--template", "Fancy"}, "Fancy"},
        {"template outside the folder", {"--template", "../templates/Plain"}, "../templates/Plain"},
        {"missing picture", {"--picture", Path("none.jpg")}, Path("none.jpg")},
        {"missing page picture", {"--page", "01", "--picture", Path("gone.gif")}, Path("gone.gif")},
        {"picture not a picture",
         {"--picture", Path("notes.txt")},
         Path("notes.txt") + ": is not a BMP, JPEG, GIF, PNG, WebP, HEIC or AVIF picture"},
        {"template without masks", {"--template", "Bare"}, "templates/Bare/: no page masks"},
    };
    for (const Row& r : rows) {
        // No --yes is needed, as no row gets a skin into the archive.
        const auto result = Build(r.extra);
        EXPECT_EQ(result.exitCode, 1) << r.name;
        EXPECT_NE(result.err.find(r.named), std::string::npos) << r.name << ": " << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_FALSE(Exists("archive/dusk00.bmp")) << r.name;
        EXPECT_FALSE(Exists("temp123")) << r.name;
    }
}

TEST_F(CliBuild, AMissingLayoutImageStopsTheBuild) {
    // The mask of page 01 stays, so the page still belongs to the template and cannot be passed
    // over. Page 00 is complete, yet it must not be archived alone.
    fs::remove(TemplatePath("template01.bmp"));
    const auto result = Build({});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("template01.bmp"), std::string::npos) << result.err;
    EXPECT_FALSE(Exists("archive/dusk00.bmp"));
    EXPECT_FALSE(Exists("temp123"));
}

// A template file that cannot be read fails the build: a skin without its page text is not built
// as if it were whole.
TEST_F(CliBuild, ATemplateTextFileThatCannotBeReadStopsTheBuild) {
    fs::remove(TemplatePath("text01.txt"));
    // The name exists but is no regular file, so it differs from a missing text. With no writer on
    // the FIFO, a plain open for reading would wait.
    if (!testing_support::MakeFifo(TemplatePath("text01.txt")))
        GTEST_SKIP() << "no FIFOs here";
    ArchiveOldSkin();
    const auto result = Build({"--yes"});
    EXPECT_EQ(result.exitCode, 1) << result.out;
    EXPECT_EQ(result.out.find("Built"), std::string::npos) << result.out;
    EXPECT_NE(result.err.find("text01.txt"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("cannot be copied"), std::string::npos) << result.err;
    EXPECT_TRUE(OldSkinIsWhole());
    EXPECT_FALSE(Exists("temp123"));
}

// The new skin is built and staged whole before the old one goes, so a rebuild that fails keeps
// the skin it was to replace.
TEST_F(CliBuild, ARebuildThatFailsKeepsTheOldSkinWhole) {
    // A folder in the staging area under a page's file name makes writing that page fail; a
    // removed layout makes the build fail on its input. Each row uses one of the two ways and
    // leaves the other null.
    struct Row {
        const char* name;
        const char* folderInTheWay;  // made in the app folder before the build, removed after
        const char* templateFileGone;
        const char* told;
    };
    const Row rows[] = {
        {"page that cannot be written", "temp123/dusk01.bmp", nullptr, "dusk01.bmp"},
        {"missing layout image", nullptr, "template01.bmp", "template01.bmp"},
    };
    // Archived once for both rows, so the second row also relies on the first having left the skin
    // alone.
    ArchiveOldSkin();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.folderInTheWay)
            fs::create_directories(m_dir.path() / row.folderInTheWay);
        // The template file is not put back. A row added after this one would fail for the missing
        // file too, so such rows belong at the end.
        if (row.templateFileGone)
            fs::remove(TemplatePath(row.templateFileGone));
        const auto result = Build({"--yes"});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.err.find(row.told), std::string::npos) << result.err;
        EXPECT_TRUE(OldSkinIsWhole());
        // Clears the obstacle so that the next row fails for its own reason.
        if (row.folderInTheWay)
            fs::remove_all(m_dir.path() / "temp123");
    }
}

#ifndef _WIN32
// Signals to another process: POSIX only.
// Ctrl-C in the middle of a rebuild: the build is frozen once its staging has begun, signalled,
// and let go; the archive then holds the old skin, whole.
TEST_F(CliBuild, AnInterruptedRebuildKeepsTheOldSkinWhole) {
    ArchiveOldSkin();
    bool caught = false;
    // Hitting the build between staging and archiving is a matter of timing, so it is tried up to
    // 20 times; the checks at the end of the loop run only for an attempt that hit.
    for (int attempt = 0; attempt < 20 && !caught; ++attempt) {
        // The callback works on the running child. It is stopped before the folders are looked at,
        // so that the build does not move on between the look and the interrupt. The SIGINT sent
        // to the stopped process stays pending and takes effect when SIGCONT lets it run again.
        const CliResult result = testing_support::RunCliDuring(Args({"--yes"}), [&](int pid) {
            // Polls every 200 microseconds until staging appears or the child is gone. Signal 0
            // only asks whether the process exists, which is still true of a finished child nobody
            // has waited for; waitpid with WNOHANG returns 0 only while it runs.
            while (!Exists("temp123") && ::kill(pid, 0) == 0 &&
                   ::waitpid(pid, nullptr, WNOHANG) == 0)
                ::usleep(200);
            ::kill(pid, SIGSTOP);
            // Caught mid-build only while no page of the new skin has reached the archive.
            caught = OldSkinIsWhole() && Exists("temp123");
            ::kill(pid, SIGINT);
            ::kill(pid, SIGCONT);
        });
        if (!caught) {
            // A missed build may have replaced the skin, so the old one is set up afresh. The
            // folder goes too, and writing the first file has to make it again.
            fs::remove_all(m_dir.path() / "archive");
            ArchiveOldSkin();
            continue;
        }
        EXPECT_EQ(result.exitCode, 1) << result.err;
        EXPECT_NE(result.err.find("interrupted"), std::string::npos) << result.err;
        EXPECT_TRUE(OldSkinIsWhole());
        EXPECT_FALSE(Exists("temp123"));
    }
    // A build too quick to be caught proves nothing either way, so the test is skipped, not
    // failed.
    if (!caught)
        GTEST_SKIP() << "the build always ended before it could be stopped";
}
#endif

// A second build in the same app folder stops at once, and the staging folder the first one
// holds is left alone.
TEST_F(CliBuild, ASecondBuildInTheAppFolderStopsAtOnce) {
    platform::FileLock::Outcome outcome{};
    // The test plays the first build by holding the lock itself. The variable lives until the end
    // of the test, so the lock is held while the second build runs.
    const auto held = platform::FileLock::TryLock(m_dir.path() / "temp123.lock", outcome);
    ASSERT_TRUE(held);
    testing_support::WriteTextFile(m_dir.path() / "temp123" / "other00.bmp",
                                   "the first build's page");
    const auto result = Build({});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("Another build is running in this app folder"), std::string::npos)
        << result.err;
    // A build that cleared the staging folder before asking for the lock would have deleted this.
    EXPECT_EQ(Text("temp123/other00.bmp"), "the first build's page");
    EXPECT_FALSE(Exists("archive/dusk00.bmp"));
}

TEST_F(CliBuild, AStagingFolderThatIsALinkIsRefusedAndWhatItLeadsToKept) {
    TempDir elsewhere;
    testing_support::WriteTextFile(elsewhere.path() / "precious.txt", "mine");
    // If the build followed the link when clearing its staging folder, it would delete files
    // outside the app folder.
    if (!testing_support::MakeSymlink(elsewhere.path(), m_dir.path() / "temp123", true))
        GTEST_SKIP() << "no symbolic links on this system";
    const auto result = Build({});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("temp123"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("is not a folder"), std::string::npos) << result.err;
    EXPECT_EQ(testing_support::ReadTextFile(elsewhere.path() / "precious.txt"), "mine");
    // is_symlink looks at the link itself, while Exists would follow it to the folder behind.
    EXPECT_TRUE(fs::is_symlink(m_dir.path() / "temp123"));
}

TEST_F(CliBuild, AnArchiveOnAnotherDiskTakesTheSkin) {
    const auto base = testing_support::OtherFileSystemBase();
    if (!base)
        GTEST_SKIP() << "no second file system";
    TempDir disk(*base);
    fs::remove_all(m_dir.path() / "archive");
    // A rename cannot cross file systems, so with the archive linked to another one the pages
    // cannot simply be renamed into place from the staging folder.
    fs::create_directory_symlink(disk.path(), m_dir.path() / "archive");
    const auto result = Build({});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The full listing also shows that no temporary file is left beside the skin.
    EXPECT_EQ(testing_support::EntryNames(disk.path()),
              (std::vector<std::string>{"dusk00.bmp", "dusk00.txt", "dusk01.bmp", "dusk01.txt",
                                        "dusk99.bmp", "dusk99.txt"}));
    EXPECT_EQ(fs::file_size(disk.path() / "dusk00.bmp"), 141'186u);
}

// The old skin cannot be replaced: said so, and it stays whole.
TEST_F(CliBuild, ARebuildIntoAnUnchangeableArchiveSaysTheOldSkinIsKept) {
    ArchiveOldSkin();
    // Locked only after the old skin is written, since no file could be added to the folder
    // afterwards.
    const testing_support::UnchangeableFolder locked(m_dir.path() / "archive");
    if (!locked.Active())
        GTEST_SKIP() << "cannot make a folder unchangeable here";
    const auto result = Build({"--yes"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("could not be placed whole"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("the archived skin dusk is kept"), std::string::npos) << result.err;
    // The old skin's files are there, as --yes allows, so their presence must not be given as the
    // reason for the failure.
    EXPECT_EQ(result.err.find("already there"), std::string::npos) << result.err;
    EXPECT_TRUE(OldSkinIsWhole());
}

TEST_F(CliBuild, WithoutAnArchiveFolderTheBuildFails) {
    fs::remove_all(m_dir.path() / "archive");
    const auto result = Build({});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("archive"), std::string::npos) << result.err;
    // The build must not make up for the missing folder by creating one.
    EXPECT_FALSE(Exists("archive"));
    EXPECT_FALSE(Exists("temp123"));
}

TEST_F(CliBuild, AnArchiveSpelledInCapitalsIsTheArchive) {
    // In two steps: a rename that only changes letter case is none where case is ignored.
    fs::rename(m_dir.path() / "archive", m_dir.path() / "renamed");
    fs::rename(m_dir.path() / "renamed", m_dir.path() / "ARCHIVE");
    // Where the file system tells letter case apart, no folder called archive exists now, so
    // success means the other spelling was accepted.
    const auto result = Build({});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(Exists("ARCHIVE/dusk00.bmp"));
    // The listing, not a lookup: where any spelling finds the folder, only it shows that no
    // second one was made.
    const std::vector<std::string> names = testing_support::EntryNames(m_dir.path());
    EXPECT_EQ(std::count(names.begin(), names.end(), "archive"), 0);
}

TEST_F(CliBuild, AFileThatCannotBePlacedInTheArchiveIsNamed) {
    // A folder is never deleted with the old skin, so the page bitmap cannot take its place.
    fs::create_directories(m_dir.path() / "archive" / "dusk01.bmp");
    const auto result = Build({"--yes"});
    EXPECT_EQ(result.exitCode, 1);
    // The bracket after the name opens the reason, so the message must give both.
    EXPECT_NE(result.err.find("dusk01.bmp ("), std::string::npos) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    // A skin is in the archive whole or not at all.
    EXPECT_NE(result.err.find("could not be placed whole"), std::string::npos) << result.err;
    // Nothing stood in the way of page 00, but it must not stay behind without page 01.
    EXPECT_FALSE(Exists("archive/dusk00.bmp"));
    EXPECT_FALSE(Exists("temp123"));
}

// A folder of pictures: one skin per picture, named after its file, the settings applied to
// every one; a broken picture is reported and the others are built all the same.
TEST_F(CliBuild, AFolderOfPicturesBuildsOneSkinPerPicture) {
    fs::create_directories(m_dir.path() / "pics");
    fs::copy_file(Path("one.bmp"), Path("pics/lake.bmp"));
    fs::copy_file(Path("two.bmp"), Path("pics/dusk sky.dib"));
    // Starts like a bitmap but holds none, so it counts as one of the three pictures and fails,
    // unlike notes.txt, which is skipped.
    Write("pics/broken.bmp", "BM this is no bitmap");
    Write("pics/notes.txt", "not a picture, skipped");
    Write("archive/lake00.bmp", "old");
    // Not made through Args, whose --name is refused together with a folder of pictures.
    const std::vector<std::string> args = {"--app-dir", m_dir.str(), "build",      "--template",
                                           "Plain",     "--picture", Path("pics"), "--depth",
                                           "24",        "--blend",   "150"};
    // Without --yes only lake is refused, because it is archived already; dusk sky is new and gets
    // built in the same run.
    const auto refused = RunCli(args);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(Text("archive/lake00.bmp"), "old");
    EXPECT_NE(refused.err.find("broken.bmp"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("--yes"), std::string::npos) << refused.err;
    // The number in brackets is the picture's place among all three, so the failed ones leave
    // gaps: broken would be 1 and lake 3. Failures go to the error stream and appear here only in
    // the closing line.
    EXPECT_EQ(refused.out,
              "(2/3) Built dusk sky: 2 pages in the archive\n"
              "Built 1 of 3 skins; failed: broken, lake; 1 file in the folder not a picture, "
              "skipped\n");

    auto withYes = args;
    withYes.push_back("--yes");
    // Now dusk sky is in the archive as well, from the first run, and --yes has to replace both
    // skins.
    const auto result = RunCli(withYes);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out,
              "(2/3) Built dusk sky: 2 pages in the archive\n"
              "(3/3) Built lake: 2 pages in the archive\n"
              "Built 2 of 3 skins; failed: broken; 1 file in the folder not a picture, skipped\n");
    const Page page{100, 50, 50, 150, 24};
    EXPECT_EQ(ReadFileBytes(m_dir.path() / "archive/lake01.bmp"),
              Expected("01", "pics/lake.bmp", page));
    EXPECT_EQ(ReadFileBytes(m_dir.path() / "archive/dusk sky00.bmp"),
              Expected("00", "pics/dusk sky.dib", page));
    EXPECT_FALSE(Exists("archive/broken00.bmp"));
    EXPECT_FALSE(Exists("temp123"));

    // With the broken picture gone the code is 0, although notes.txt is still there: a skipped
    // file is no failure.
    fs::remove(Path("pics/broken.bmp"));
    const auto allBuilt = RunCli(withYes);
    EXPECT_EQ(allBuilt.exitCode, 0) << allBuilt.err;
}

TEST_F(CliBuild, AFolderPictureWhoseNameBreaksTheRulesFailsAlone) {
#ifdef _WIN32
    // Windows does not allow a star in a file name.
    GTEST_SKIP() << "such a file name cannot be made here";
#else
    fs::create_directories(m_dir.path() / "pics");
    fs::copy_file(Path("one.bmp"), Path("pics/a*b.bmp"));
    fs::copy_file(Path("one.bmp"), Path("pics/fine.bmp"));
    const auto result = RunCli(
        {"--app-dir", m_dir.str(), "build", "--template", "Plain", "--picture", Path("pics")});
    EXPECT_EQ(result.exitCode, 1);
    // The skin name comes from the file name and must obey the same rules as one given with
    // --name, but here breaking them costs only that one skin.
    EXPECT_NE(result.err.find("a*b: A skin name cannot contain"), std::string::npos) << result.err;
    EXPECT_TRUE(Exists("archive/fine00.bmp"));
    // The path leads to the templates folder, which holds no pictures directly, only a folder; a
    // folder without pictures is a failure, not an empty success.
    const auto empty = RunCli({"--app-dir", m_dir.str(), "build", "--template", "Plain",
                               "--picture", Path("archive/../templates")});
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_NE(empty.err.find("no BMP, JPEG"), std::string::npos) << empty.err;
#endif
}

}  // namespace

namespace {

// The shipped templates with the sample picture, as the README's first build: every one builds,
// and the new ones' font colours read on their text areas, so check gives no warning.
TEST(CliShippedTemplates, EveryTemplateBuildsAndTheNewOnesCheckWithoutWarnings) {
    if (!testing_support::CliAvailable())
        GTEST_SKIP() << "paltrune-cli not built";
    // Three steps up from this file: tests/cli, tests, then the root of the source tree. The test
    // therefore needs the sources at the path they were compiled from.
    const fs::path source = fs::path(__FILE__).parent_path().parent_path().parent_path();
    TempDir app;
    fs::create_directories(app.path() / "archive");
    // The folder tree of a device, made up in the temporary folder and named to the check command
    // through its environment variable.
    fs::create_directories(app.path() / "device" / "nand disk" / "my documents" / "skins");
    fs::copy(source / "templates", app.path() / "templates", fs::copy_options::recursive);
    const std::string picture = (source / "resources" / "landscape.jpg").string();
    std::vector<std::string> listed;
    // The names come from the folder, so a newly added template is tested without a change here.
    // The fixed list below catches the opposite case, a template that has gone missing.
    for (const auto& entry : fs::directory_iterator(source / "templates"))
        listed.push_back(entry.path().filename().string());
    for (const char* name : {"Classic", "Horizon", "Tiles", "Nightfall", "Frame", "Clockface"})
        EXPECT_NE(std::find(listed.begin(), listed.end(), name), listed.end()) << name;
    for (const std::string& name : listed) {
        const std::string skin = "s" + name;
        const CliResult built = RunCli({"--app-dir", app.str(), "build", "--template", name,
                                        "--name", skin, "--picture", picture});
        ASSERT_EQ(built.exitCode, 0) << name << ": " << built.err;
        // RunProgram is used in place of RunCli because this call has to set an environment
        // variable for the child.
        const CliResult checked =
            testing_support::RunProgram(PALTRUNE_CLI, {"--app-dir", app.str(), "check", skin},
                                        {{"PALTRUNE_DEVICE", (app.path() / "device").string()}});
        EXPECT_EQ(checked.exitCode, 0) << name << ": " << checked.out;
        EXPECT_EQ(checked.out, skin + " is ready for the BE300\n");
        // Classic and Horizon must pass the check too, but their error output is not looked at.
        // Any template added later falls under the strict rule unless it is named here.
        if (name != "Classic" && name != "Horizon") {
            EXPECT_EQ(checked.err, "") << name;
        }
    }
}

}  // namespace
