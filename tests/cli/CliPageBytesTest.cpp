// The page files a build writes are the same bytes on every system and compiler: the crop's
// resampling and the blend's mixing round every double operation as IEEE doubles (32-bit x86
// with x87 registers would not). The digests were taken from the Linux build.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ClassicAppFolder.h"
#include "imaging/PageBitmapWriter.h"
#include "platform/Surface.h"
#include "support/CliRunner.h"
#include "support/FileFixture.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// The 64-bit FNV-1a hash: each byte is mixed in by exclusive or before the multiplication, which
// wraps modulo 2^64. Swapping the two steps would change every digest. Empty input returns the
// starting value.
std::uint64_t Fnv1a(const std::vector<std::uint8_t>& bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (std::uint8_t b : bytes)
        hash = (hash ^ b) * 0x100000001b3ull;
    return hash;
}

TEST(CliPageBytes, BuiltPagesHaveTheSameBytesEverywhere) {
    testing_support::TempDir app;
    if (!testing_support::MakeClassicAppFolder(app.path()))
        GTEST_SKIP() << "paltrune-cli or its Classic template not built";
    // A picture of odd size whose every pixel differs from its neighbours.
    platform::Surface picture(613, 411);
    for (int x = 0; x < 613; ++x)
        for (int y = 0; y < 411; ++y)
            picture.SetPixel(x, y,
                             platform::Rgb((x * 7 + y * 3) & 255, (x * y) & 255, (x ^ y) & 255));
    const std::vector<std::uint8_t> bmp = imaging::EncodePageBitmap(picture, 24);
    ASSERT_FALSE(bmp.empty());
    std::ofstream(app.path() / "picture.bmp", std::ios::binary)
        .write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));

    // A reduction, an enlargement, both blend directions, both depths.
    const std::vector<std::vector<std::string>> builds = {
        {"--name", "odd", "--scale", "137", "--hpos", "30", "--vpos", "70", "--blend", "130"},
        {"--name", "deep", "--scale", "263", "--blend", "57", "--depth", "24"},
    };
    for (const std::vector<std::string>& settings : builds) {
        std::vector<std::string> args = {"--app-dir",
                                         app.str(),
                                         "build",
                                         "--template",
                                         "Classic",
                                         "--picture",
                                         (app.path() / "picture.bmp").string(),
                                         "--yes"};
        args.insert(args.end(), settings.begin(), settings.end());
        const testing_support::CliResult result = testing_support::RunCli(args);
        ASSERT_EQ(result.exitCode, 0) << result.err;
    }
    std::string digests;
    for (const std::string& name : testing_support::EntryNames(app.path() / "archive")) {
        if (name.size() < 4 || name.substr(name.size() - 4) != ".bmp")
            continue;
        char line[64];
        std::snprintf(line, sizeof line, "%s %016llx\n", name.c_str(),
                      static_cast<unsigned long long>(
                          Fnv1a(testing_support::ReadFileBytes(app.path() / "archive" / name))));
        digests += line;
    }
    EXPECT_EQ(digests,
              "deep00.bmp 4c4982b28d8e9460\n"
              "deep01.bmp 5d5228ef1df3a8da\n"
              "deep02.bmp 26ee6b7c52f7c6be\n"
              "deep99.bmp 3c006b03780267ab\n"
              "odd00.bmp c53ea2069606c31a\n"
              "odd01.bmp 324665cd3ab3aa95\n"
              "odd02.bmp 8910cc445c0a38d2\n"
              "odd99.bmp 4419abd76a2d4263\n");
}

}  // namespace
