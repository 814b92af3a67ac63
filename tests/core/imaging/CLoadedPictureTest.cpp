/*
 * Fills a picture holder from a file or from decoded pixels, then checks its size and what it
 * draws on a surface in memory. Files are written to a temporary folder, and decoded images are
 * built small enough to work out the expected pixels by hand. A load comes first, LastError and
 * IsEmpty tell how it went, and the draw calls return false when they refuse.
 */
#include "imaging/CLoadedPicture.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <string>
#include <vector>

#include "support/FileFixture.h"
#include "support/TestSupport.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

using imaging::CLoadedPicture;
using imaging::DecodedImage;
using imaging::ImageError;
using imaging::PixelSize;
using platform::Surface;
using testing_support::InkBounds;
using testing_support::WriteBmp24;
using testing_support::WriteTextFile;

namespace {

constexpr platform::Color kWhite = 0xFFFFFF;

// Leaves the transparency mask at its default; tests that need one fill it row by row, one entry
// per pixel. The size is not checked here, so a test can ask for one the holder must refuse.
DecodedImage Solid(int w, int h, platform::Color c) {
    DecodedImage image;
    image.pixels = Surface(w, h, c);
    return image;
}

TEST(CLoadedPicture, EmptyHolderMeasuresNothingAndDrawsNothing) {
    CLoadedPicture picture;
    Surface surface(20, 20, kWhite);
    EXPECT_TRUE(picture.IsEmpty());
    EXPECT_EQ(picture.GetPixelSize(surface), (PixelSize{0, 0}));
    // False sets an empty holder apart from a picture scaled down to nothing, for which DrawScaled
    // returns true.
    EXPECT_FALSE(picture.DrawScaled(surface, 0, 0, 1.0));
    EXPECT_FALSE(picture.DrawInRect(surface, 0, 0, 10, 10));
    EXPECT_EQ(surface, Surface(20, 20, kWhite));
}

TEST(CLoadedPicture, FailedLoadsLeaveTheHolderEmptyWithTheReason) {
    testing_support::TempDir dir;
    WriteTextFile(dir.path() / "empty.jpg", "");
    WriteTextFile(dir.path() / "text.gif", "not a picture at all");
    struct Row {
        const char* name;
        std::string path;
        ImageError error;
    };
    const Row rows[] = {
        {"zero-length file", (dir.path() / "empty.jpg").string(), ImageError::Empty},
        {"missing file", (dir.path() / "none.bmp").string(), ImageError::FileOpen},
        {"folder", dir.path().string(), ImageError::NotAFile},
        {"not a picture", (dir.path() / "text.gif").string(), ImageError::UnknownFormat},
    };
    for (const Row& r : rows) {
        CLoadedPicture picture;
        // A fresh holder is empty anyway, so it takes a picture first; otherwise the IsEmpty check
        // below would not prove that the failed load dropped it.
        ASSERT_TRUE(picture.LoadFromDecoded(Solid(4, 4, 0)));
        // The first picture goes whatever the outcome of the second load.
        EXPECT_FALSE(picture.LoadFromFile(r.path)) << r.name;
        EXPECT_TRUE(picture.IsEmpty()) << r.name;
        EXPECT_EQ(picture.LastError(), r.error) << r.name;
        EXPECT_EQ(picture.GetPixelSize(Surface(1, 1)), (PixelSize{0, 0})) << r.name;
    }
}

#ifndef _WIN32
// Files that are no picture file at all: a pipe would block the open (and the page with it)
// for ever, a device would never end, and a huge file would be read whole before its bytes were
// looked at.
TEST(CLoadedPicture, RefusesPipesDevicesAndHugeFilesWithoutReadingThem) {
    testing_support::TempDir dir;
    // Opening a pipe for reading waits for a writer, and there is none here, so a loader that
    // opened it before checking its type would hang the test.
    const std::string fifo = dir.str() + "picture.jpg";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string huge = dir.str() + "huge.jpg";
    {
        // Begins like a JPEG, so the first bytes alone would not rule the file out and its size
        // must. The inner scope closes the stream before the file is resized by path.
        std::ofstream out(huge, std::ios::binary);
        out.write("\xFF\xD8\xFF\xE0", 4);
    }
    // Sparse: a byte past 256 MiB costs no disk.
    std::filesystem::resize_file(huge, (256ull << 20) + 1);
    // 64 MiB is below the size limit, so here the first bytes decide. They are those of a ZIP
    // archive, whatever the .bmp in the name says.
    const std::string bigGarbage = dir.str() + "garbage.bmp";
    {
        std::ofstream out(bigGarbage, std::ios::binary);
        out.write("PK\x03\x04", 4);
    }
    std::filesystem::resize_file(bigGarbage, 64ull << 20);
    struct Row {
        const char* name;
        std::string path;
        ImageError error;
        const char* message;
    };
    const Row rows[] = {
        {"pipe", fifo, ImageError::NotAFile, "is not a file (a folder, a pipe or a device)"},
        {"endless device", "/dev/zero", ImageError::NotAFile,
         "is not a file (a folder, a pipe or a device)"},
        {"over 256 MiB", huge, ImageError::FileTooLarge,
         "is larger than 256 MB, more than any picture this program can use"},
        {"large but not a picture", bigGarbage, ImageError::UnknownFormat,
         "is not a BMP, JPEG, GIF, PNG, WebP, HEIC or AVIF picture"},
    };
    for (const Row& r : rows) {
        CLoadedPicture picture;
        EXPECT_FALSE(picture.LoadFromFile(r.path)) << r.name;
        EXPECT_EQ(picture.LastError(), r.error) << r.name;
        EXPECT_EQ(imaging::ImageErrorName(picture.LastError()), r.message) << r.name;
    }
}
#endif

TEST(CLoadedPicture, LoadsABitmapFileAndDrawsItUpright) {
    testing_support::TempDir dir;
    // Six different colours make a flipped or mirrored picture fail. Three 24-bit pixels take 9
    // bytes, which BMP pads to 12, so the second row also shows whether the padding is skipped.
    const std::vector<std::vector<platform::Color>> rows = {{0x0000FF, 0x00FF00, 0xFF0000},
                                                            {0x102030, 0x405060, 0x708090}};
    Surface pixels(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            pixels.SetPixel(x, y, rows[y][x]);
    WriteBmp24(dir.path() / "small.bmp", pixels);
    CLoadedPicture picture;
    ASSERT_TRUE(picture.LoadFromFile((dir.path() / "small.bmp").string()));
    EXPECT_EQ(picture.LastError(), ImageError::None);
    EXPECT_EQ(picture.GetPixelSize(Surface(1, 1)), (PixelSize{3, 2}));
    Surface surface(3, 2, kWhite);
    EXPECT_TRUE(picture.DrawScaled(surface, 0, 0, 1.0));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(surface.GetPixel(x, y), rows[y][x]) << x << "," << y;
}

TEST(CLoadedPicture, PicturesWithoutPixelsOrBeyondTheLimitsAreRefused) {
    struct Row {
        int w, h;
        ImageError error;
    };
    // 32767 is the longest side accepted and 32768 the first refused. The last row is the one
    // success, so the checks below are tested both ways.
    for (const Row& r :
         {Row{0, 0, ImageError::DimensionsZero}, Row{32768, 1, ImageError::DimensionsTooLarge},
          Row{1, 32768, ImageError::DimensionsTooLarge}, Row{32767, 1, ImageError::None}}) {
        CLoadedPicture picture;
        EXPECT_EQ(picture.LoadFromDecoded(Solid(r.w, r.h, 0)), r.error == ImageError::None);
        EXPECT_EQ(picture.IsEmpty(), r.error != ImageError::None);
        EXPECT_EQ(picture.LastError(), r.error) << r.w << "x" << r.h;
    }
}

TEST(CLoadedPicture, SizeInPixelsGivesTheDecodedSizeBack) {
    struct Row {
        int w, h;
        std::int32_t naturalW, naturalH;
    };
    // The natural sizes equal pixels × 2540 / 96, rounded to nearest: 641 gives 16959.8, hence
    // 16960. The way back must not truncate either: 291 × 96 / 2540 is 10.998, yet 11 pixels are
    // expected.
    const Row rows[] = {
        {480, 360, 12700, 9525},
        {11, 1, 291, 26},
        {1, 32767, 26, 866960},
        {641, 7, 16960, 185},
    };
    for (const Row& r : rows) {
        CLoadedPicture picture;
        ASSERT_TRUE(picture.LoadFromDecoded(Solid(r.w, r.h, 0)));
        EXPECT_EQ(picture.NaturalWidth(), r.naturalW) << r.w;
        EXPECT_EQ(picture.NaturalHeight(), r.naturalH) << r.h;
        EXPECT_EQ(picture.GetPixelSize(Surface(1, 1)), (PixelSize{r.w, r.h}));
    }
}

TEST(CLoadedPicture, DrawScaledTruncatesTheScaledSize) {
    struct Row {
        const char* name;
        int w, h;
        double scale;
        std::array<int, 4> bounds;
    };
    // Bounds are left, top, right and bottom, the last two just past the final pixel: 5 + 480 ×
    // 0.5 = 245. In the second row 11 × 240/11 is 240 on paper, but the computed size falls just
    // short and is cut to 239, so the right edge is 244.
    const Row rows[] = {
        {"half of 480 x 360", 480, 360, 0.5, {5, 6, 245, 186}},
        {"11 wide at 240/11 is 239 wide", 11, 11, 240.0 / 11, {5, 6, 244, 245}},
        {"unscaled", 30, 20, 1.0, {5, 6, 35, 26}},
    };
    for (const Row& r : rows) {
        CLoadedPicture picture;
        ASSERT_TRUE(picture.LoadFromDecoded(Solid(r.w, r.h, 0)));
        Surface surface(300, 300, kWhite);
        EXPECT_TRUE(picture.DrawScaled(surface, 5, 6, r.scale)) << r.name;
        EXPECT_EQ(InkBounds(surface), r.bounds) << r.name;
    }
}

TEST(CLoadedPicture, DrawInRectPutsTheTopRowAtTheTop) {
    DecodedImage image = Solid(4, 4, 0x00FF00);
    for (int x = 0; x < 4; ++x)
        image.pixels.SetPixel(x, 0, 0x0000FF);
    CLoadedPicture picture;
    ASSERT_TRUE(picture.LoadFromDecoded(std::move(image)));
    Surface surface(8, 8, kWhite);
    EXPECT_TRUE(picture.DrawInRect(surface, 2, 2, 4, 4));
    EXPECT_EQ(surface.GetPixel(3, 2), 0x0000FFu);
    EXPECT_EQ(surface.GetPixel(3, 5), 0x00FF00u);
}

TEST(CLoadedPicture, TransparentPixelsLeaveTheSurfaceAsItWas) {
    DecodedImage image = Solid(3, 2, 0x0000FF);
    // Non-zero means transparent. Entry 1 is pixel (1, 0) and entry 3 is (0, 1); drawn at offset
    // (1, 1) they fall on (2, 1) and (1, 2), which keep the old colour.
    image.transparent = {0, 1, 0, 1, 0, 0};
    CLoadedPicture picture;
    ASSERT_TRUE(picture.LoadFromDecoded(std::move(image)));
    Surface surface(5, 4, 0x333333);
    EXPECT_TRUE(picture.DrawScaled(surface, 1, 1, 1.0));
    const platform::Color r = 0x0000FF, u = 0x333333;
    const platform::Color expected[4][5] = {
        {u, u, u, u, u}, {u, r, u, r, u}, {u, u, r, r, u}, {u, u, u, u, u}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(surface.GetPixel(x, y), expected[y][x]) << x << y;
}

TEST(CLoadedPicture, HalfTransparentBlockReducedBlendsWithWhatLiesBeneath) {
    DecodedImage image = Solid(2, 2, 0x000000);
    // The mask has to be averaged along with the colours: (200 + 0 + 0 + 200) / 4 = 100, or 0x64.
    // Picking a single source pixel would give 0 or 200.
    image.transparent = {1, 0, 0, 1};
    CLoadedPicture picture;
    ASSERT_TRUE(picture.LoadFromDecoded(std::move(image)));
    Surface surface(1, 1, 0xC8C8C8);
    EXPECT_TRUE(picture.DrawInRect(surface, 0, 0, 1, 1));
    EXPECT_EQ(surface.GetPixel(0, 0), 0x646464u);  // half of 200 beneath, half black
}

TEST(CLoadedPicture, TransparentHalfStaysTransparentThroughEveryReduction) {
    // Each size is even, so the border at source column 32 falls between two target columns and no
    // pixel should come out blended. Even at 6, where a target pixel spans about 10.7 source
    // pixels, the border lies exactly at column 3.
    for (int size : {64, 32, 8, 6, 2}) {
        DecodedImage image = Solid(64, 64, 0x0000FF);
        image.transparent.assign(64 * 64, 0);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 32; ++x)
                image.transparent[y * 64 + x] = 1;
        CLoadedPicture picture;
        ASSERT_TRUE(picture.LoadFromDecoded(std::move(image)));
        Surface surface(size, size, 0x00FF00);
        ASSERT_TRUE(picture.DrawInRect(surface, 0, 0, size, size));
        for (int x = 0; x < size; ++x)
            EXPECT_EQ(surface.GetPixel(x, size - 1), x < size / 2 ? 0x00FF00u : 0x0000FFu)
                << size << " at " << x;
    }
}

TEST(CLoadedPicture, NegativeOrHugeExtentsAreRefused) {
    CLoadedPicture picture;
    ASSERT_TRUE(picture.LoadFromDecoded(Solid(10, 10, 0)));
    Surface surface(4, 4, kWhite);
    // A picture is loaded, so false means the extent itself was refused. 10 × 1e300 fits no int,
    // and converting such a double is undefined in C++, so the range must be checked before the
    // conversion.
    EXPECT_FALSE(picture.DrawInRect(surface, 0, 0, -4, 4));
    EXPECT_FALSE(picture.DrawScaled(surface, 0, 0, 1e300));
    EXPECT_TRUE(picture.DrawScaled(surface, 0, 0, 0.01));  // 0 × 0: nothing to draw
    EXPECT_EQ(surface, Surface(4, 4, kWhite));
}

}  // namespace
