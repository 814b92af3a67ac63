#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "imaging/BmpReader.h"
#include "imaging/CLoadedPicture.h"
#include "imaging/PageBitmapWriter.h"
#include "imaging/PageMixer.h"
#include "imaging/PageSize.h"
#include "support/CliRunner.h"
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

struct Page {
    int scale = 100, hpos = 50, vpos = 50, blend = 100, depth = 16;
};

// An app folder with an archive and a two-page template "Plain" (pages 00 and 01, a preview and
// a description), and two pictures.
class CliBuild : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!CliAvailable())
            GTEST_SKIP() << "paltrune-cli not built";
        fs::create_directories(m_dir.path() / "archive");
        fs::create_directories(m_dir.path() / "templates" / "Plain");
        for (int page = 0; page < 2; ++page) {
            Surface layout(kPageWidth, kPageHeight), mask(kPageWidth, kPageHeight);
            for (int y = 0; y < kPageHeight; ++y) {
                for (int x = 0; x < kPageWidth; ++x) {
                    layout.SetPixel(x, y, Rgb(x + 10 * page, y % 256, 60));
                    mask.SetPixel(x, y, y < 40 ? 0 : Rgb(x, 255 - x, page ? 255 : 0));
                }
            }
            const std::string nn = "0" + std::to_string(page);
            ASSERT_EQ(imaging::WritePageBitmap(TemplatePath("template" + nn + ".bmp"), layout, 24),
                      imaging::PageWriteError::None);
            ASSERT_EQ(imaging::WritePageBitmap(TemplatePath("mask" + nn + ".bmp"), mask, 24),
                      imaging::PageWriteError::None);
            Write("templates/Plain/text" + nn + ".txt",
                  (page ? "200,100,050 page " : "000,128,255 page ") + nn);
        }
        ASSERT_EQ(imaging::WritePageBitmap(TemplatePath("template99.bmp"), Surface(4, 4), 24),
                  imaging::PageWriteError::None);
        Write("templates/Plain/text99.txt", "A plain template*");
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

    std::string Path(const std::string& rel) const { return m_dir.str() + rel; }
    std::string TemplatePath(const std::string& name) const {
        return Path("templates/Plain/" + name);
    }
    void Write(const std::string& rel, const std::string& bytes) {
        std::ofstream(m_dir.path() / rel, std::ios::binary) << bytes;
    }
    std::string Text(const std::string& rel) const {
        const auto bytes = ReadFileBytes(m_dir.path() / rel);
        return {bytes.begin(), bytes.end()};
    }

    // Options in extra that the base arguments hold replace their values; the rest follow.
    CliResult Build(const std::vector<std::string>& extra) {
        std::vector<std::string> args = {"--app-dir",  m_dir.str(), "build",
                                         "--template", "Plain",     "--name",
                                         "dusk",       "--picture", Path("one.bmp")};
        std::size_t i = 0;
        for (; i + 1 < extra.size() && extra[i] != "--page"; i += 2) {
            auto at = std::find(args.begin() + 3, args.end(), extra[i]);
            if (at == args.end())
                break;
            at[1] = extra[i + 1];
        }
        args.insert(args.end(), extra.begin() + static_cast<std::ptrdiff_t>(i), extra.end());
        return RunCli(args);
    }

    // The page the wizard writes for these settings, through the same core calls.
    std::vector<std::uint8_t> Expected(const std::string& nn, const std::string& picture,
                                       const Page& p) const {
        imaging::CLoadedPicture loaded;
        EXPECT_TRUE(loaded.LoadFromFile(Path(picture)));
        Surface canvas(kPageWidth, kPageHeight, 0xFFFFFF);
        wizard::ComposeCanvas(canvas, loaded, static_cast<std::int16_t>(p.scale),
                              static_cast<std::int16_t>(p.hpos), static_cast<std::int16_t>(p.vpos),
                              nullptr);
        auto layout = imaging::ReadBmpFile(TemplatePath("template" + nn + ".bmp"));
        auto mask = imaging::ReadBmpFile(TemplatePath("mask" + nn + ".bmp"));
        std::vector<float> w(kMixBufferElements);
        std::vector<platform::Color> pc(kMixBufferElements), tc(kMixBufferElements);
        platform::NullProgress none;
        imaging::PrepareMixBuffers(mask.image.pixels, canvas, layout.image.pixels, w.data(),
                                   pc.data(), tc.data(), none);
        Surface mix = layout.image.pixels;
        imaging::MixPage(imaging::BalanceFromBlendPos(p.blend), w.data(), pc.data(), tc.data(),
                         mix);
        return imaging::EncodePageBitmap(mix, p.depth);
    }

    bool Exists(const std::string& rel) const { return fs::exists(m_dir.path() / rel); }

    TempDir m_dir;
};

TEST_F(CliBuild, BuildsEveryPageAsTheWizardWould) {
    const auto result = Build({"--scale", "130", "--hpos", "40", "--blend", "150"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const Page page{130, 40, 50, 150, 16};
    EXPECT_EQ(ReadFileBytes(m_dir.path() / "archive/dusk00.bmp"), Expected("00", "one.bmp", page));
    EXPECT_EQ(ReadFileBytes(m_dir.path() / "archive/dusk01.bmp"), Expected("01", "one.bmp", page));
    EXPECT_EQ(ReadFileBytes(m_dir.path() / "archive/dusk99.bmp"),
              ReadFileBytes(TemplatePath("template99.bmp")));
    // Every page takes the colour of the template's page 00.
    EXPECT_EQ(Text("archive/dusk00.txt"), "000,128,255 page 00");
    EXPECT_EQ(Text("archive/dusk01.txt"), "000,128,255 page 01");
    EXPECT_EQ(Text("archive/dusk99.txt"), "A plain template*");
    EXPECT_FALSE(Exists("temp123"));
    EXPECT_EQ(result.err, "");
}

TEST_F(CliBuild, PageSettingsApplyToTheirPageAlone) {
    const auto result = Build({"--blend", "120", "--page", "01", "--picture", Path("two.bmp"),
                               "--scale", "200", "--depth", "24"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(ReadFileBytes(m_dir.path() / "archive/dusk00.bmp"),
              Expected("00", "one.bmp", Page{100, 50, 50, 120, 16}));
    EXPECT_EQ(ReadFileBytes(m_dir.path() / "archive/dusk01.bmp"),
              Expected("01", "two.bmp", Page{200, 50, 50, 120, 24}));
}

TEST_F(CliBuild, FontColourGoesIntoPagesBelowThirty) {
    const auto result = Build({"--font-color", "255,0,7"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(Text("archive/dusk00.txt"), "255,000,007 page 00");
    EXPECT_EQ(Text("archive/dusk01.txt"), "255,000,007 page 01");
    EXPECT_EQ(Text("archive/dusk99.txt"), "A plain template*");
}

TEST_F(CliBuild, TheDescriptionGoesIntoPageNinetyNine) {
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
        extra.push_back("--yes");
        const auto result = Build(extra);
        ASSERT_EQ(result.exitCode, 0) << r.name << ": " << result.err;
        EXPECT_EQ(Text("archive/dusk99.txt"), r.file) << r.name;
    }
}

TEST_F(CliBuild, ATemplateWithoutPageNinetyNineKeepsNoDescription) {
    fs::remove(m_dir.path() / "templates/Plain/text99.txt");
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
    Write("archive/dusk00.bmp", "old");
    const auto refused = Build({});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("--yes"), std::string::npos) << refused.err;
    EXPECT_EQ(Text("archive/dusk00.bmp"), "old");
    EXPECT_FALSE(Exists("temp123"));

    const auto replaced = Build({"--yes"});
    ASSERT_EQ(replaced.exitCode, 0) << replaced.err;
    EXPECT_EQ(fs::file_size(m_dir.path() / "archive/dusk00.bmp"), 141'186u);
}

TEST_F(CliBuild, AtATerminalTheUserIsAskedBeforeTheSkinIsReplaced) {
    if (!CliAvailable() || !testing_support::TerminalAvailable())
        GTEST_SKIP() << "no terminal to type at";
    Write("archive/dusk00.bmp", "old");
    std::vector<std::string> args = {"--app-dir", m_dir.str(),     "build",  "--template", "Plain",
                                     "--picture", Path("one.bmp"), "--name", "dusk"};
    const auto kept = RunCliOnTerminal(args, "n\n");
    EXPECT_EQ(kept.exitCode, 1);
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
    fs::remove(TemplatePath("text00.txt"));
    const auto result = Build({});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "paltrune-cli: warning: Can't extract font color from template00.txt\n");
    EXPECT_EQ(Text("archive/dusk01.txt"), "000,000,000 page 01");
    const auto given = Build({"--font-color", "1,2,3", "--yes"});
    ASSERT_EQ(given.exitCode, 0) << given.err;
    EXPECT_EQ(given.err, "");
    EXPECT_EQ(Text("archive/dusk01.txt"), "001,002,003 page 01");
}

TEST_F(CliBuild, BadUsageExitsTwoAndChangesNothing) {
    Write("archive/dusk00.bmp", "old");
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
         "ab: A skin name cannot"},
        {"empty name", {"--name", ""}, "empty"},
        {"page not in the template", {"--page", "07", "--blend", "0"}, "no page 07"},
        {"page twice", {"--page", "01", "--page", "01"}, "twice"},
        {"font colour out of range", {"--font-color", "256,0,0"}, "R,G,B"},
        {"font colour malformed", {"--font-color", "1,2"}, "R,G,B"},
        {"scale out of range on a page", {"--page", "01", "--scale", "801"}, "801"},
        {"hpos out of range", {"--hpos", "101"}, "101"},
        {"depth 8", {"--depth", "8"}, "16,24"},
        {"a value with control characters", {"--blend", "\x1b[2J\x07"}, "[2J"},
    };
    for (const Row& r : rows) {
        auto extra = r.extra;
        extra.push_back("--yes");
        const auto result = Build(extra);
        EXPECT_EQ(result.exitCode, 2) << r.name << ": " << result.err;
        EXPECT_NE(result.err.find(r.said), std::string::npos) << r.name << ": " << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        for (char c : result.err)
            EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << r.name;
        EXPECT_EQ(Text("archive/dusk00.bmp"), "old") << r.name;
    }
    const auto noPicture =
        RunCli({"--app-dir", m_dir.str(), "build", "--template", "Plain", "--name", "dusk"});
    EXPECT_EQ(noPicture.exitCode, 2) << noPicture.err;
}

TEST_F(CliBuild, FailuresExitOneNamingTheFile) {
    Write("notes.txt", "not a picture");
    fs::create_directories(m_dir.path() / "templates" / "Bare");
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
         Path("notes.txt") + ": is not a BMP, JPEG or GIF picture"},
        {"picture a folder", {"--picture", Path("templates")}, Path("templates")},
        {"template without masks", {"--template", "Bare"}, "templates/Bare/: no page masks"},
    };
    for (const Row& r : rows) {
        const auto result = Build(r.extra);
        EXPECT_EQ(result.exitCode, 1) << r.name;
        EXPECT_NE(result.err.find(r.named), std::string::npos) << r.name << ": " << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_FALSE(Exists("archive/dusk00.bmp")) << r.name;
        EXPECT_FALSE(Exists("temp123")) << r.name;
    }
}

TEST_F(CliBuild, AMissingLayoutImageStopsTheBuild) {
    fs::remove(TemplatePath("template01.bmp"));
    const auto result = Build({});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("template01.bmp"), std::string::npos) << result.err;
    EXPECT_FALSE(Exists("archive/dusk00.bmp"));
    EXPECT_FALSE(Exists("temp123"));
}

TEST_F(CliBuild, WithoutAnArchiveFolderTheBuildFails) {
    fs::remove_all(m_dir.path() / "archive");
    const auto result = Build({});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("archive"), std::string::npos) << result.err;
    EXPECT_FALSE(Exists("archive"));
    EXPECT_FALSE(Exists("temp123"));
}

TEST_F(CliBuild, AnArchiveSpelledInCapitalsIsTheArchive) {
    fs::rename(m_dir.path() / "archive", m_dir.path() / "ARCHIVE");
    const auto result = Build({});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(Exists("ARCHIVE/dusk00.bmp"));
    EXPECT_FALSE(Exists("archive"));
}

TEST_F(CliBuild, AFileThatCannotBePlacedInTheArchiveIsNamed) {
    // A folder is never deleted with the old skin, so the page bitmap cannot take its place.
    fs::create_directories(m_dir.path() / "archive" / "dusk01.bmp");
    const auto result = Build({"--yes"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("dusk01.bmp ("), std::string::npos) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_TRUE(Exists("archive/dusk00.bmp"));
    EXPECT_FALSE(Exists("temp123"));
}

}  // namespace
