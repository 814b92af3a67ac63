/*
 * Checks that a picture's format is told from its leading bytes and that DecodePicture hands the
 * data to the matching decoder. A table drives the sniffing tests, one named test for each row.
 * The decoding tests use made-up bytes for the refusals and real files from the corpus for the
 * successes, and those that need the corpus are skipped where it is not there.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "imaging/decoders/PictureDecoder.h"
#include "support/TestSupport.h"

using imaging::DecodePicture;
using imaging::ImageError;
using imaging::PictureFormat;
using imaging::SniffPictureFormat;
using testing_support::Bytes;

namespace {

struct SniffCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    PictureFormat expected;
};

// The near misses mark how much of each signature is needed: two bytes are enough for a bitmap, a
// JPEG needs the third, and a GIF needs a known version after its first letters. Case counts too.
const SniffCase kSniffCases[] = {
    {"Empty", {}, PictureFormat::Unknown},
    {"Bmp", Bytes("BM\x36\0\0\0"), PictureFormat::Bmp},
    {"BmpMagicAlone", Bytes("BM"), PictureFormat::Bmp},
    {"Jpeg", {0xFF, 0xD8, 0xFF, 0xE0}, PictureFormat::Jpeg},
    {"JpegWithoutThirdByte", {0xFF, 0xD8}, PictureFormat::Unknown},
    {"Gif87a", Bytes("GIF87a"), PictureFormat::Gif},
    {"Gif89a", Bytes("GIF89a\x01\0"), PictureFormat::Gif},
    {"GifOfUnknownVersion", Bytes("GIF90a"), PictureFormat::Unknown},
    {"Png", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}, PictureFormat::Png},
    {"Text", Bytes("hello"), PictureFormat::Unknown},
    {"LowerCaseBmp", Bytes("bm\0\0"), PictureFormat::Unknown},
};

// GoogleTest finds this by the argument's type, so it must stay in the same namespace as
// SniffCase. Failures then show the row's name in place of a dump of the struct.
void PrintTo(const SniffCase& row, std::ostream* os) {
    *os << row.name;
}

class Sniff : public testing::TestWithParam<SniffCase> {};

TEST_P(Sniff, RecognisesTheFormatFromItsFirstBytes) {
    EXPECT_EQ(SniffPictureFormat(GetParam().bytes), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Bytes, Sniff, testing::ValuesIn(kSniffCases),
                         [](const testing::TestParamInfo<SniffCase>& info) {
                             // The name becomes part of the test's name, so names in the table
                             // must be unique and made of letters, digits and underscores only.
                             return std::string(info.param.name);
                         });

TEST(DecodePicture, NothingToDecodeIsAnUnknownFormat) {
    EXPECT_EQ(DecodePicture({}).error, ImageError::UnknownFormat);
}

TEST(DecodePicture, RandomBytesAreAnUnknownFormat) {
    // A fixed seed gives the same bytes on every run and platform, so a failure can be repeated.
    std::mt19937 random(12345);
    std::vector<std::uint8_t> bytes(4096);
    for (auto& b : bytes)
        b = static_cast<std::uint8_t>(random());
    // None of the signatures in the table above starts with zero, so the random data cannot pass
    // for a picture by chance.
    bytes[0] = 0x00;
    const auto result = DecodePicture(bytes);
    EXPECT_EQ(result.error, ImageError::UnknownFormat);
    EXPECT_TRUE(result.image.pixels.IsEmpty());
}

// The first bytes tell the type, never the name.
TEST(DecodePicture, PngNamedJpgIsDecodedAsThePngItIs) {
    auto corpus = testing_support::CorpusDir();
    if (!corpus)
        GTEST_SKIP() << "no corpus";
    const auto bytes =
        testing_support::ReadFileBytes(*corpus / "jpeg/bad/jpeg-decoder_jpg-size-6x6.jpg");
    // Stops here if the file could not be read, so that a gap in the corpus is not taken for a
    // decoding failure.
    ASSERT_FALSE(bytes.empty());
    const auto result = DecodePicture(bytes);
    EXPECT_EQ(result.error, ImageError::None);
    EXPECT_EQ(result.image.pixels.Width(), 6);
    EXPECT_EQ(result.image.pixels.Height(), 6);
}

TEST(DecodePicture, DecodesEachFormatFromItsBytes) {
    auto corpus = testing_support::CorpusDir();
    if (!corpus)
        GTEST_SKIP() << "no corpus";
    const auto gif =
        DecodePicture(testing_support::ReadFileBytes(*corpus / "gif/good/pillow_hopper.gif"));
    const auto jpeg =
        DecodePicture(testing_support::ReadFileBytes(*corpus / "jpeg/good/pillow_hopper.jpg"));
    const auto bmp = DecodePicture(testing_support::ReadFileBytes(*corpus / "bmp/good/rgb24.bmp"));
    ASSERT_TRUE(gif.ok());
    ASSERT_TRUE(jpeg.ok());
    ASSERT_TRUE(bmp.ok());
    EXPECT_EQ(gif.image.pixels.Width(), 128);
    EXPECT_EQ(jpeg.image.pixels.Width(), 128);
    EXPECT_EQ(bmp.image.pixels.Width(), 127);
}

// These bytes are fewer than the 54 of a bitmap's headers, so decoding must fail. The exact error
// is left open; it only may not be one that says the format was unknown or that another decoder
// was chosen.
TEST(DecodePicture, BitmapMagicGoesToTheBitmapReader) {
    const auto result = DecodePicture(Bytes("BM and nothing else"));
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error, ImageError::UnknownFormat);
    EXPECT_NE(result.error, ImageError::JpegCorrupt);
    EXPECT_NE(result.error, ImageError::GifCorrupt);
}

}  // namespace
