// libheif is opened on the first HEIF decode. Where it cannot be opened, or lacks a function the
// decoder calls, a HEIC or AVIF picture is refused as a kind this program cannot decode; the
// program itself starts and reads every other format as before.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "imaging/decoders/HeifLibrary.h"
#include "imaging/decoders/PictureDecoder.h"
#include "platform/Surface.h"
#include "support/TestSupport.h"

namespace {

using imaging::DecodeResult;
using imaging::ImageError;
using testing_support::PictureFixtures;
using testing_support::ReadFileBytes;

struct Unloadable {
    const char* name;
    const char* soname;
};

void PrintTo(const Unloadable& row, std::ostream* os) {
    *os << row.name;
}

class HeifWithoutLibrary : public testing::TestWithParam<Unloadable> {
  protected:
    void TearDown() override { imaging::UseHeifLibraryForTesting(""); }
};

TEST_P(HeifWithoutLibrary, HeifPicturesAreUnsupportedAndOthersStillDecode) {
    imaging::UseHeifLibraryForTesting(GetParam().soname);
    for (const char* file : {"heic-opaque.heic", "avif-alpha.avif"}) {
        const std::vector<std::uint8_t> bytes = ReadFileBytes(PictureFixtures() / file);
        ASSERT_FALSE(bytes.empty()) << file;
        const DecodeResult direct = imaging::DecodeHeif(bytes);
        EXPECT_EQ(direct.error, ImageError::HeifUnsupported)
            << file << ": " << imaging::ImageErrorName(direct.error);
        EXPECT_TRUE(direct.image.pixels.IsEmpty());
        EXPECT_EQ(imaging::DecodePicture(bytes).error, ImageError::HeifUnsupported) << file;
    }
    EXPECT_TRUE(imaging::DecodePicture(ReadFileBytes(PictureFixtures() / "webp-lossy.webp")).ok());

    // The build's libheif again: nothing of the failed load stays behind.
    imaging::UseHeifLibraryForTesting("");
    const DecodeResult again =
        imaging::DecodeHeif(ReadFileBytes(PictureFixtures() / "heic-opaque.heic"));
    ASSERT_TRUE(again.ok()) << imaging::ImageErrorName(again.error);
    EXPECT_EQ(again.image.pixels.Width(), 40);
}

// Not installed; and a library that opens but holds none of libheif's functions.
INSTANTIATE_TEST_SUITE_P(Heif, HeifWithoutLibrary,
                         testing::Values(Unloadable{"NotInstalled", "libpaltrune-absent-heif.so.1"},
                                         Unloadable{"FunctionsMissing", "libc.so.6"}),
                         [](const testing::TestParamInfo<Unloadable>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
