// `build` takes a PNG, WebP, HEIC or AVIF picture as it takes a bitmap: the pages built from it
// are the very bytes of the pages built from its decoded pixels saved as a BMP.
#include <gtest/gtest.h>
#include <webp/encode.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ClassicAppFolder.h"
#include "imaging/PngWriter.h"
#include "imaging/decoders/PictureDecoder.h"
#include "platform/Surface.h"
#include "support/CliRunner.h"
#include "support/FileFixture.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// The mask by 255 wraps each channel into a byte: pixel (100, 50) has red 850 & 255 = 82, green
// 5000 & 255 = 136 and blue 86.
platform::Surface Pattern() {
    platform::Surface picture(613, 411);
    for (int x = 0; x < 613; ++x)
        for (int y = 0; y < 411; ++y)
            picture.SetPixel(x, y,
                             platform::Rgb((x * 7 + y * 3) & 255, (x * y) & 255, (x ^ y) & 255));
    return picture;
}

// Packs the pixels as RGB rows from the top without padding, so the stride is width * 3, or 1839
// bytes for 613 pixels. Lossy coding alters the pixels, which is why the test compares with the
// decoded picture and not with Pattern.
std::vector<std::uint8_t> LossyWebp(const platform::Surface& s) {
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            for (unsigned c :
                 {platform::RedOf(s.GetPixel(x, y)), platform::GreenOf(s.GetPixel(x, y)),
                  platform::BlueOf(s.GetPixel(x, y))})
                rgb.push_back(static_cast<std::uint8_t>(c));
    std::uint8_t* out = nullptr;
    const std::size_t size =
        WebPEncodeRGB(rgb.data(), s.Width(), s.Height(), s.Width() * 3, 75, &out);
    // The encoder allocates the buffer, so the bytes are copied before WebPFree releases it. A
    // failed encode has size 0 and gives an empty vector.
    std::vector<std::uint8_t> bytes(out, out + size);
    WebPFree(out);
    return bytes;
}

void Write(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    // The temporary stream is closed at the end of this statement, so the file is complete when
    // the function returns.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// The archived pages of a build of picture under name.
std::vector<std::vector<std::uint8_t>> BuildPages(const testing_support::TempDir& app,
                                                  const fs::path& picture, const std::string& name,
                                                  const std::vector<std::string>& settings) {
    std::vector<std::string> args = {"--app-dir", app.str(),   "build",          "--template",
                                     "Classic",   "--picture", picture.string(), "--name",
                                     name,        "--yes"};
    args.insert(args.end(), settings.begin(), settings.end());
    const testing_support::CliResult result = testing_support::RunCli(args);
    EXPECT_EQ(result.exitCode, 0) << picture << ": " << result.err;
    std::vector<std::vector<std::uint8_t>> pages;
    // A page is the name, two more characters and ".bmp", hence size + 6. The exact length keeps
    // names apart that begin alike: for "f1" it takes the 8 characters of "f100.bmp" but not the 9
    // of "f1000.bmp", a page of "f10".
    for (const std::string& entry : testing_support::EntryNames(app.path() / "archive"))
        if (entry.rfind(name, 0) == 0 && entry.size() == name.size() + 6 && entry.ends_with(".bmp"))
            pages.push_back(testing_support::ReadFileBytes(app.path() / "archive" / entry));
    return pages;
}

TEST(CliPictureFormats, PagesFromEachFormatAreThePagesFromItsPixelsAsABitmap) {
    testing_support::TempDir app;
    if (!testing_support::MakeClassicAppFolder(app.path()))
        GTEST_SKIP() << "paltrune-cli or its Classic template not built";

    const platform::Surface pattern = Pattern();
    Write(app.path() / "pattern.png", imaging::EncodePng(pattern));
    Write(app.path() / "pattern.webp", LossyWebp(pattern));
    const fs::path fixtures = testing_support::PictureFixtures();
    const fs::path pictures[] = {app.path() / "pattern.png", app.path() / "pattern.webp",
                                 fixtures / "webp-alpha-lossy.webp", fixtures / "heic-alpha.heic",
                                 fixtures / "avif-irot-imir-exif.avif"};
    // Reductions at both depths, and the picture's own size at its top, where a PNG or WebP is
    // decoded only down to the rows the pages show.
    const std::vector<std::vector<std::string>> settings = {
        {"--scale", "137", "--hpos", "30", "--vpos", "70", "--blend", "130"},
        {"--scale", "800", "--blend", "57", "--depth", "24"},
        {"--scale", "100", "--hpos", "20", "--vpos", "0"},
    };
    // Counts builds across all pictures, not pictures. With three settings each, the bitmaps are
    // same0, same3, same6 and so on, and no build reuses an earlier name in the shared archive.
    int n = 0;
    for (const fs::path& picture : pictures) {
        // The test decodes the picture itself and saves those pixels as the bitmap, while the
        // command gets the original file and has to decode it on its own.
        const imaging::DecodeResult decoded =
            imaging::DecodePicture(testing_support::ReadFileBytes(picture));
        ASSERT_TRUE(decoded.ok()) << picture;
        const fs::path bmp = app.path() / ("same" + std::to_string(n) + ".bmp");
        testing_support::WriteBmp24(bmp, decoded.image.pixels);
        for (const auto& s : settings) {
            // The two names differ only in their first letter, so both sets of pages can lie in
            // one archive and be listed in matching order.
            const std::string a = "f" + std::to_string(n), b = "b" + std::to_string(n);
            ++n;
            const auto fromFormat = BuildPages(app, picture, a, s);
            const auto fromBitmap = BuildPages(app, bmp, b, s);
            // Two empty lists would compare equal, so at least one page has to exist before the
            // comparison means anything.
            ASSERT_FALSE(fromFormat.empty()) << picture;
            // Compares the number of pages as well as every byte of each, headers included.
            EXPECT_EQ(fromFormat, fromBitmap) << picture;
        }
    }
}

}  // namespace
