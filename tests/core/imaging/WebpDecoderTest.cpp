// WebP pictures made by cwebp, webpmux and img2webp (tests/fixtures/pictures/make-pictures.sh),
// checked against dwebp's rendering of the same files, alpha over white.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "imaging/decoders/PictureDecoder.h"
#include "platform/Surface.h"
#include "support/TestSupport.h"

namespace {

using imaging::DecodeResult;
using imaging::DecodeWebp;
using imaging::ImageError;
using testing_support::PictureFixtures;
using testing_support::ReadFileBytes;

// A reference that can't be read becomes an empty surface, so the comparison with a decoded
// picture fails instead of the test reading through an empty result.
platform::Surface Reference(const std::string& name) {
    const auto ref = testing_support::ReadPam(PictureFixtures() / name);
    return ref ? testing_support::OverWhite(*ref) : platform::Surface{};
}

class WebpKinds : public testing::TestWithParam<const char*> {};

// The parameter is the stem of two files: the picture and, with .ref.pam, its reference.
TEST_P(WebpKinds, DecodeAsDwebpDoesWithAlphaOverWhite) {
    const std::string name = GetParam();
    const DecodeResult result = DecodeWebp(ReadFileBytes(PictureFixtures() / (name + ".webp")));
    ASSERT_TRUE(result.ok()) << imaging::ImageErrorName(result.error);
    const platform::Surface expected = Reference(name + ".ref.pam");
    // Reported by itself, so that a missing reference is not taken for a decoding error.
    ASSERT_FALSE(expected.IsEmpty());
    EXPECT_EQ(result.image.pixels.Width(), 40);
    EXPECT_EQ(result.image.pixels.Height(), 30);
    EXPECT_EQ(result.image.pixels, expected);
}

INSTANTIATE_TEST_SUITE_P(Webp, WebpKinds,
                         testing::Values("webp-lossless", "webp-lossy", "webp-alpha-lossless",
                                         "webp-alpha-lossy"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string n = info.param;
                             // GoogleTest names may not contain hyphens: webp-alpha-lossy becomes
                             // webpalphalossy.
                             std::erase(n, '-');
                             return n;
                         });

// Compared with the source picture itself, as lossless coding must give back its exact pixels; the
// lossy files can be held to a rendering alone.
TEST(WebpDecoder, LosslessGivesTheSourcePixels) {
    const DecodeResult result = DecodeWebp(ReadFileBytes(PictureFixtures() / "webp-lossless.webp"));
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.image.pixels, Reference("source-opaque.pam"));
}

TEST(WebpDecoder, AnExifOrientationTurnsThePictureUpright) {
    const DecodeResult result =
        DecodeWebp(ReadFileBytes(PictureFixtures() / "webp-orientation6.webp"));
    ASSERT_TRUE(result.ok());
    // The reference keeps the stored, unturned layout of 40 x 30, so the turn is checked against
    // pixels that have not been through it.
    const platform::Surface stored = Reference("webp-orientation6.ref.pam");
    ASSERT_EQ(result.image.pixels.Width(), 30);
    ASSERT_EQ(result.image.pixels.Height(), 40);
    // A quarter turn clockwise: the stored bottom-left pixel comes to the top left.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ(result.image.pixels.GetPixel(x, y), stored.GetPixel(y, 29 - x));
}

TEST(WebpDecoder, AnAnimationGivesItsFirstFrame) {
    const DecodeResult result = DecodeWebp(ReadFileBytes(PictureFixtures() / "webp-animated.webp"));
    ASSERT_TRUE(result.ok()) << imaging::ImageErrorName(result.error);
    EXPECT_EQ(result.image.pixels, Reference("source-opaque.pam"));
}

TEST(WebpDecoder, AFileCutShortIsTruncated) {
    for (const char* name : {"webp-lossy.webp", "webp-alpha-lossless.webp", "webp-animated.webp"}) {
        const std::vector<std::uint8_t> whole = ReadFileBytes(PictureFixtures() / name);
        // Keeps the cuts below inside the file, and the last one longer than the first two.
        ASSERT_GT(whole.size(), 40u);
        // 12 bytes are the RIFF header alone, 30 end ten bytes into the first chunk's data, and
        // the last cut loses just the tail.
        for (std::size_t keep : {std::size_t{12}, std::size_t{30}, whole.size() - 10}) {
            const std::vector<std::uint8_t> cut(whole.begin(),
                                                whole.begin() + static_cast<std::ptrdiff_t>(keep));
            const DecodeResult result = DecodeWebp(cut);
            EXPECT_EQ(result.error, ImageError::WebpTruncated) << name << " " << keep;
            EXPECT_TRUE(result.image.pixels.IsEmpty());
        }
    }
}

TEST(WebpDecoder, APictureDeclaredPastTheLimitsIsRefusedBeforeDecoding) {
    // The lossless header's 14-bit width and height, both 16384: 268 megapixels in 70 bytes.
    std::vector<std::uint8_t> bomb = ReadFileBytes(PictureFixtures() / "webp-lossless.webp");
    ASSERT_GT(bomb.size(), 25u);
    // The RIFF header takes 12 bytes and the chunk's type and length 8, so the data starts at 20.
    // The check makes sure that the next four bytes are the size field.
    ASSERT_EQ(bomb[20], 0x2F);  // the VP8L signature
    // Each side is stored less one, so 0x3FFF means 16384. Width takes bits 0 to 13 and height 14
    // to 27; the top four bits, the alpha flag and the version, are kept from the file so that the
    // header stays valid.
    const std::uint32_t bits = 0x3FFFu | 0x3FFFu << 14 | (std::uint32_t{bomb[24]} & 0xF0u) << 24;
    // The field is little-endian. Its length does not change, so the RIFF and chunk sizes still
    // hold.
    for (int i = 0; i < 4; ++i)
        bomb[21 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(bits >> (8 * i));
    const DecodeResult result = DecodeWebp(bomb);
    EXPECT_EQ(result.error, ImageError::DimensionsTooLarge);
    EXPECT_TRUE(result.image.pixels.IsEmpty());
}

TEST(WebpDecoder, DamagedDataIsCorrupt) {
    std::vector<std::uint8_t> bytes = ReadFileBytes(PictureFixtures() / "webp-lossy.webp");
    // The first 40 bytes stay, and with them the container and the frame's header, so the damage
    // is met in the compressed data. The pattern is fixed, which makes each run the same.
    for (std::size_t i = 40; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 29);
    const DecodeResult result = DecodeWebp(bytes);
    // Any error will do here, but no half-decoded picture may come with it.
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.image.pixels.IsEmpty());
}

TEST(WebpDecoder, ThePictureDecoderTellsWebpFromItsHeader) {
    const std::vector<std::uint8_t> bytes = ReadFileBytes(PictureFixtures() / "webp-lossy.webp");
    EXPECT_EQ(imaging::SniffPictureFormat(bytes), imaging::PictureFormat::Webp);
    // A WAVE file starts with RIFF as well, so the format has to be told from bytes 8 to 11.
    EXPECT_EQ(imaging::SniffPictureFormat(testing_support::Bytes("RIFF\x10\0\0\0WAVEfmt ")),
              imaging::PictureFormat::Unknown);
}

}  // namespace
