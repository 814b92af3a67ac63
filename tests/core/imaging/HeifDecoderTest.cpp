// HEIC and AVIF pictures made by heif-enc and avifenc (tests/fixtures/pictures/make-pictures.sh),
// checked against heif-convert's rendering of the same files, alpha over white.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "imaging/decoders/PictureDecoder.h"
#include "platform/Surface.h"
#include "support/TestSupport.h"

namespace {

using imaging::DecodeHeif;
using imaging::DecodeResult;
using imaging::ImageError;
using testing_support::PictureFixtures;
using testing_support::ReadFileBytes;

// A reference that cannot be read comes back as an empty surface, so a caller has to look at
// IsEmpty before it trusts a comparison. Readable ones are laid over white here, since that is how
// the decoder is expected to hand out pictures with alpha.
platform::Surface Reference(const std::string& name) {
    const auto ref = testing_support::ReadPam(PictureFixtures() / name);
    return ref ? testing_support::OverWhite(*ref) : platform::Surface{};
}

// Width and height are those of the finished picture after its own turns, which is why the irot
// and imir row says 30 × 40 where the others say 40 × 30.
struct Case {
    const char* file;
    int width;
    int height;
};

// GoogleTest finds this through the namespace of Case, so the two must stay together; a failure
// then names the file instead of dumping bytes.
void PrintTo(const Case& row, std::ostream* os) {
    *os << row.file;
}

class HeifKinds : public testing::TestWithParam<Case> {};

TEST_P(HeifKinds, DecodeAsHeifConvertDoesWithAlphaOverWhite) {
    const std::string file = GetParam().file;
    const DecodeResult result = DecodeHeif(ReadFileBytes(PictureFixtures() / file));
    ASSERT_TRUE(result.ok()) << imaging::ImageErrorName(result.error);
    // Cutting at the last dot drops just the extension: heic-alpha.heic is checked against
    // heic-alpha.ref.pam.
    const platform::Surface expected = Reference(file.substr(0, file.rfind('.')) + ".ref.pam");
    ASSERT_FALSE(expected.IsEmpty());
    // The size is checked apart from the pixels, so that a turn left out shows as two swapped
    // numbers and not merely as unequal surfaces.
    EXPECT_EQ(result.image.pixels.Width(), GetParam().width);
    EXPECT_EQ(result.image.pixels.Height(), GetParam().height);
    EXPECT_EQ(result.image.pixels, expected);
}

// The two-image file gives its primary (first) image; the turned AVIF stands as its irot and
// imir boxes put it, its EXIF orientation 6 left unapplied (which would turn it once more).
INSTANTIATE_TEST_SUITE_P(
    Heif, HeifKinds,
    testing::Values(Case{"heic-opaque.heic", 40, 30}, Case{"heic-alpha.heic", 40, 30},
                    Case{"heic-two-images.heic", 40, 30}, Case{"heic-10bit.heic", 40, 30},
                    Case{"avif-opaque.avif", 40, 30}, Case{"avif-alpha.avif", 40, 30},
                    Case{"avif-irot-imir-exif.avif", 30, 40}),
    [](const testing::TestParamInfo<Case>& info) {
        // GoogleTest accepts letters, digits and underscores in a test name, so dashes and dots
        // go: heic-10bit.heic becomes heic10bitheic.
        std::string n = info.param.file;
        std::erase_if(n, [](char c) { return c == '-' || c == '.'; });
        return n;
    });

TEST(HeifDecoder, ThePrimaryImageIsThePictureNearlyAsEncoded) {
    // Lossy, so near: on average every channel within a few steps of the source.
    const DecodeResult result = DecodeHeif(ReadFileBytes(PictureFixtures() / "heic-opaque.heic"));
    ASSERT_TRUE(result.ok());
    // This is the picture before encoding, not heif-convert's rendering, so the check does not
    // lean on another decoder.
    const platform::Surface source = Reference("source-opaque.pam");
    long total = 0;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            const platform::Color a = result.image.pixels.GetPixel(x, y);
            const platform::Color b = source.GetPixel(x, y);
            // The shifts pick the three colour bytes and pass over the top one.
            for (int shift : {0, 8, 16})
                total += std::abs(static_cast<int>((a >> shift) & 255) -
                                  static_cast<int>((b >> shift) & 255));
        }
    }
    // 40 × 30 pixels of three channels make 3600 samples. The division drops the remainder, so the
    // check passes for any total below 57600, a mean difference under 16.
    EXPECT_LT(total / (40 * 30 * 3), 16);
}

// Either a 40 × 30 still or one of two refusals will do; another error, such as a truncation,
// fails the test.
TEST(HeifDecoder, AnAvifSequenceGivesItsStillImageOrARefusal) {
    const DecodeResult result = DecodeHeif(ReadFileBytes(PictureFixtures() / "avif-sequence.avif"));
    if (result.ok()) {
        EXPECT_EQ(result.image.pixels.Width(), 40);
        EXPECT_EQ(result.image.pixels.Height(), 30);
    } else {
        EXPECT_TRUE(result.error == ImageError::HeifUnsupported ||
                    result.error == ImageError::HeifCorrupt)
            << imaging::ImageErrorName(result.error);
    }
}

TEST(HeifDecoder, AFileCutShortIsRefused) {
    for (const char* name : {"heic-opaque.heic", "avif-alpha.avif"}) {
        const std::vector<std::uint8_t> whole = ReadFileBytes(PictureFixtures() / name);
        // The cuts leave the first 16 bytes, a third of the file, and all but its last 40 bytes.
        // The subtraction is unsigned, so a fixture must be longer than 40 bytes.
        for (std::size_t keep : {std::size_t{16}, whole.size() / 3, whole.size() - 40}) {
            const std::vector<std::uint8_t> cut(whole.begin(),
                                                whole.begin() + static_cast<std::ptrdiff_t>(keep));
            const DecodeResult result = DecodeHeif(cut);
            // Which of the two errors comes back is left open, but a partly decoded picture is not
            // accepted with either.
            EXPECT_TRUE(result.error == ImageError::HeifTruncated ||
                        result.error == ImageError::HeifCorrupt)
                << name << " " << keep << ": " << imaging::ImageErrorName(result.error);
            EXPECT_TRUE(result.image.pixels.IsEmpty());
        }
    }
}

TEST(HeifDecoder, APictureDeclaredPastTheLimitsIsRefusedBeforeDecoding) {
    for (const char* name : {"heic-opaque.heic", "avif-opaque.avif"}) {
        // By the limits the JPEG tests show, 40000 is too long for a side in itself, while 20000
        // is a permitted side whose square, 400 megapixels, is too large an area.
        for (std::uint32_t side : {40000u, 20000u}) {
            std::vector<std::uint8_t> bomb = ReadFileBytes(PictureFixtures() / name);
            // Every image spatial extent box: version and flags, then width and height.
            static constexpr std::uint8_t kIspe[] = {'i', 's', 'p', 'e'};
            // Counting the boxes guards the test: without a match the file would go to the decoder
            // unchanged and prove nothing about limits.
            int patched = 0;
            // Each search resumes one byte past the previous hit, so the loop moves on and ends
            // when search returns the end of the data.
            for (auto at = bomb.begin(); (at = std::search(at, bomb.end(), std::begin(kIspe),
                                                           std::end(kIspe))) != bomb.end();
                 ++at, ++patched) {
                for (int i = 0; i < 4; ++i) {
                    // Counted from the type letters, four bytes of version and flags put the width
                    // at 8 and the height at 12, both big-endian: 40000 is written as 00 00 9C 40.
                    at[8 + i] = static_cast<std::uint8_t>(side >> (24 - 8 * i));
                    at[12 + i] = static_cast<std::uint8_t>(side >> (24 - 8 * i));
                }
            }
            ASSERT_GT(patched, 0);
            const DecodeResult result = DecodeHeif(bomb);
            EXPECT_EQ(result.error, ImageError::DimensionsTooLarge)
                << name << " " << side << ": " << imaging::ImageErrorName(result.error);
            EXPECT_TRUE(result.image.pixels.IsEmpty());
        }
    }
}

// HEIC and AVIF share one format value. The MP4 bytes are split into two literals because the f of
// ftyp is a hex digit and would otherwise be read as part of the \x18 escape.
TEST(HeifDecoder, ThePictureDecoderTellsHeifFromItsBrand) {
    EXPECT_EQ(imaging::SniffPictureFormat(ReadFileBytes(PictureFixtures() / "heic-opaque.heic")),
              imaging::PictureFormat::Heif);
    EXPECT_EQ(imaging::SniffPictureFormat(ReadFileBytes(PictureFixtures() / "avif-alpha.avif")),
              imaging::PictureFormat::Heif);
    // An MP4 video is an ISO media file too, but no picture.
    EXPECT_EQ(imaging::SniffPictureFormat(testing_support::Bytes("\0\0\0\x18"
                                                                 "ftypisom\0\0\0\0")),
              imaging::PictureFormat::Unknown);
}

}  // namespace
