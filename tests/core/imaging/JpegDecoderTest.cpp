/*
 * Runs DecodeJpeg over a corpus of sound and damaged files and over JPEGs built in memory, and
 * checks the error, the size and the pixels. Corpus results are compared with a PNG reference
 * where there is one; built files are compared with the flat colours they were made from. The
 * builders start from a valid JPEG and then edit its bytes, inserting an EXIF segment, rewriting
 * the declared size or repeating a scan, so that each case differs from a good file in one
 * respect. The size and cost tests depend on this: the header claims far more than the data holds.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
// jpeglib.h uses size_t and FILE without including their headers.
#include <jpeglib.h>

#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "imaging/decoders/ExifOrientation.h"
#include "imaging/decoders/PictureDecoder.h"
#include "support/PhotoJpeg.h"
#include "support/PictureCorpus.h"
#include "support/TestSupport.h"

using imaging::DecodeJpeg;
using imaging::ImageError;
using platform::Color;
using platform::Rgb;
using testing_support::CaseName;
using testing_support::CorpusFiles;
using testing_support::MaxChannelDifference;
using testing_support::ReadFileBytes;
using testing_support::ReadPng;
using testing_support::ReferenceFor;

namespace {

// Used for the corpus references; the tests with built pictures set bounds of their own.
constexpr int kTolerance = 2;  // libjpeg builds differ by 1–2 in upsampling and colour conversion

// A JPEG of the surface, 4:4:4 at quality 95, so flat 8 × 8 blocks come back nearly exact.
std::vector<std::uint8_t> CompressSurface(const platform::Surface& surface) {
    return testing_support::EncodeJpeg(surface, {testing_support::Chroma::Full444, 95});
}

// An APP1 segment holding a little- or big-endian EXIF block with one orientation entry.
std::vector<std::uint8_t> ExifSegment(int orientation, bool bigEndian) {
    // Splits a value into two bytes in the chosen order: 0x0112 becomes 01 12 big-endian and 12 01
    // little-endian.
    auto u16 = [&](unsigned v) {
        return bigEndian ? std::vector<std::uint8_t>{std::uint8_t(v >> 8), std::uint8_t(v)}
                         : std::vector<std::uint8_t>{std::uint8_t(v), std::uint8_t(v >> 8)};
    };
    // Joins two 16-bit halves, the high one first for big-endian: 8 becomes 00 00 00 08, or 08 00
    // 00 00 the other way round.
    auto u32 = [&](unsigned v) {
        auto hi = u16(v >> 16);
        auto lo = u16(v & 0xFFFF);
        if (bigEndian) {
            hi.insert(hi.end(), lo.begin(), lo.end());
            return hi;
        }
        lo.insert(lo.end(), hi.begin(), hi.end());
        return lo;
    };
    // These six bytes name the segment and are not part of the TIFF block. Offsets inside the
    // block count from the byte-order mark that follows them.
    std::vector<std::uint8_t> payload = {'E', 'x', 'i', 'f', 0, 0};
    auto add = [&](const std::vector<std::uint8_t>& b) {
        payload.insert(payload.end(), b.begin(), b.end());
    };
    add(bigEndian ? std::vector<std::uint8_t>{'M', 'M'} : std::vector<std::uint8_t>{'I', 'I'});
    add(u16(42));
    // The value 8 is the size of that header: two bytes of byte order, two of the number 42 and
    // four of this offset.
    add(u32(8));       // first IFD right after the header
    add(u16(1));       // one entry
    add(u16(0x0112));  // orientation
    add(u16(3));       // SHORT
    add(u32(1));       // one value
    // A SHORT sits in the first two bytes of the four-byte value field in either byte order, so
    // the padding has to follow it. Writing the orientation as one 32-bit number would misplace it
    // in big-endian files.
    add(u16(unsigned(orientation)));
    add(u16(0));  // padding of the value field
    add(u32(0));  // no next IFD
    // A JPEG segment length counts its own two bytes but not the marker. The payload is 6 + 8 + 2
    // + 12 + 4 = 32 bytes, so the length is 34, written high byte first whatever the order inside
    // the EXIF block.
    const std::size_t length = payload.size() + 2;
    std::vector<std::uint8_t> segment = {0xFF, 0xE1, std::uint8_t(length >> 8),
                                         std::uint8_t(length)};
    segment.insert(segment.end(), payload.begin(), payload.end());
    return segment;
}

std::vector<std::uint8_t> WithSegmentAfterSoi(std::vector<std::uint8_t> jpeg,
                                              const std::vector<std::uint8_t>& segment) {
    // The first two bytes are the start-of-image marker, which must stay in front. The copy taken
    // by value is what gets edited, so the caller's bytes do not change.
    jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
    return jpeg;
}

// Overwrites the frame size in the first start-of-frame marker of the given kind (0xC0 baseline,
// 0xC2 progressive).
std::vector<std::uint8_t> WithFrameSize(std::vector<std::uint8_t> jpeg, unsigned width,
                                        unsigned height, std::uint8_t sof = 0xC0) {
    // From the marker on come two marker bytes, two of length and one of precision, so the height
    // is at 5 and the width at 7, both big-endian. A height of 10000 is written as 27 10. The
    // bound keeps the last byte written inside the data.
    for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == sof) {
            jpeg[i + 5] = std::uint8_t(height >> 8);
            jpeg[i + 6] = std::uint8_t(height);
            jpeg[i + 7] = std::uint8_t(width >> 8);
            jpeg[i + 8] = std::uint8_t(width);
            return jpeg;
        }
    }
    // ADD_FAILURE records the error without leaving the function, which an ASSERT could not do
    // here because the function returns a value. The unchanged bytes go back and the test is
    // already marked as failed.
    ADD_FAILURE() << "no start-of-frame marker 0x" << std::hex << int(sof);
    return jpeg;
}

// 32 × 16: four flat 16 × 8 quadrants, so every turn and mirror is told apart.
platform::Surface Quadrants() {
    // The quadrant edges fall on multiples of 8, so no 8 × 8 block mixes two colours and
    // compression leaves the areas flat.
    platform::Surface s(32, 16);
    s.FillRect(0, 0, 16, 8, Rgb(255, 0, 0));
    s.FillRect(16, 0, 32, 8, Rgb(0, 255, 0));
    s.FillRect(0, 8, 16, 16, Rgb(0, 0, 255));
    s.FillRect(16, 8, 32, 16, Rgb(255, 255, 255));
    return s;
}

// Decoded pixels must carry zero in the top byte; one pixel with anything there is enough to fail.
bool AllTopBytesClear(const platform::Surface& s) {
    for (Color c : s.Pixels()) {
        if ((c & 0xFF000000u) != 0)
            return false;
    }
    return true;
}

// The ASSERTs leave this helper but not the test that called it. Equal sizes are established
// before the pixels are compared.
void ExpectMatchesReference(const imaging::DecodeResult& result,
                            const std::filesystem::path& file) {
    // A file without a reference is not a failure: its error code and the caller's other checks
    // then have to suffice.
    auto reference = ReferenceFor(file, ".png");
    if (!reference)
        return;
    auto expected = ReadPng(*reference);
    ASSERT_TRUE(expected) << *reference;
    ASSERT_EQ(result.image.pixels.Width(), expected->pixels.Width());
    ASSERT_EQ(result.image.pixels.Height(), expected->pixels.Height());
    EXPECT_LE(MaxChannelDifference(result.image.pixels, expected->pixels), kTolerance);
}

class JpegGoodCorpus : public testing::TestWithParam<std::filesystem::path> {};

TEST_P(JpegGoodCorpus, DecodesToItsReference) {
    const auto result = DecodeJpeg(ReadFileBytes(GetParam()));
    if (GetParam().filename() == "libjpeg-turbo_monkey12.jpg") {
        // 12-bit samples need libjpeg-turbo's separate 12-bit interface, which we do not use.
        EXPECT_EQ(result.error, ImageError::JpegUnsupported);
        EXPECT_TRUE(result.image.pixels.IsEmpty());
        return;
    }
    ASSERT_EQ(result.error, ImageError::None) << imaging::ImageErrorName(result.error);
    EXPECT_FALSE(result.image.pixels.IsEmpty());
    // JPEG stores no transparency, so the mask has to stay empty.
    EXPECT_TRUE(result.image.transparent.empty());
    EXPECT_TRUE(AllTopBytesClear(result.image.pixels));
    ExpectMatchesReference(result, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Corpus, JpegGoodCorpus, testing::ValuesIn(CorpusFiles("jpeg/good")),
                         CaseName);
// If the corpus folder yields no files, the suite has no instances, which GoogleTest reports as a
// failure unless it is allowed here.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(JpegGoodCorpus);

// What each damaged file gives. Warning-level damage decodes as libjpeg-turbo pads it.
const testing_support::RecordedOutcomes kBadOutcomes = {
    {"image-rs_oss-fuzz-36829.jpeg", ImageError::DimensionsTooLarge},
    {"jpeg-decoder_dc-predictor-overflow.jpg", ImageError::None},
    {"jpeg-decoder_derive-huffman-codes-overflow.jpg", ImageError::JpegCorrupt},
    {"jpeg-decoder_empty.jpg", ImageError::UnknownFormat},
    {"jpeg-decoder_extraneous-data.jpg", ImageError::None},
    {"jpeg-decoder_invalid-dimensions.jpg", ImageError::DimensionsZero},
    {"jpeg-decoder_invalid-prediction-shift.jpg", ImageError::JpegUnsupported},
    {"jpeg-decoder_jpg-size-6x6.jpg", ImageError::JpegCorrupt},  // a PNG: not JPEG data
    {"jpeg-decoder_max_size.jpg", ImageError::DimensionsTooLarge},
    {"jpeg-decoder_missing-frame-image-1410.jpg", ImageError::JpegCorrupt},
    {"jpeg-decoder_missing-sof.jpg", ImageError::JpegTruncated},
    {"jpeg-decoder_missing-sos.jpg", ImageError::JpegCorrupt},
    {"jpeg-decoder_null_height.jpg", ImageError::DimensionsZero},
    {"jpeg-decoder_partial_progressive.jpg", ImageError::None},
    {"jpeg-decoder_progressive-missing-dc.jpg", ImageError::None},
    {"jpeg-decoder_subtract-with-overflow.jpg", ImageError::None},
    {"pillow_truncated_app14.jpg", ImageError::None},
    {"pillow_truncated_jpeg.jpg", ImageError::None},
    {"wuffs_peacock.default.truncated.jpeg", ImageError::None},
    {"wuffs_peacock.progressive.truncated.jpeg", ImageError::None},
};

class JpegBadCorpus : public testing::TestWithParam<std::filesystem::path> {};

TEST_P(JpegBadCorpus, IsRefusedOrDecodesAsPadded) {
    const auto result = DecodeJpeg(ReadFileBytes(GetParam()));
    // The outcome has to be the recorded one, so a file that starts to decode, or to fail in
    // another way, is noticed even if the new result looks reasonable.
    ASSERT_TRUE(testing_support::HasRecordedOutcome(kBadOutcomes, GetParam(), result));
    if (result.ok()) {
        EXPECT_TRUE(AllTopBytesClear(result.image.pixels));
        ExpectMatchesReference(result, GetParam());
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, JpegBadCorpus, testing::ValuesIn(CorpusFiles("jpeg/bad")),
                         CaseName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(JpegBadCorpus);

// The size is that of the upright picture: 32 × 16 as stored, 16 × 32 where the orientation swaps
// the sides.
struct OrientationCase {
    int orientation;
    int width;
    int height;
    // Upright colours at the corners: top-left, top-right, bottom-left, bottom-right.
    Color corners[4];
};

constexpr Color kR = Rgb(255, 0, 0);
constexpr Color kG = Rgb(0, 255, 0);
constexpr Color kB = Rgb(0, 0, 255);
constexpr Color kW = Rgb(255, 255, 255);

// The stored rows are red, green above blue, white. Orientation 6 turns them a quarter clockwise,
// so blue comes to the top left and red to the top right: blue, red above white, green. The values
// 0 and 9 lie outside 1 to 8 and must change nothing.
const OrientationCase kOrientations[] = {
    {1, 32, 16, {kR, kG, kB, kW}}, {2, 32, 16, {kG, kR, kW, kB}}, {3, 32, 16, {kW, kB, kG, kR}},
    {4, 32, 16, {kB, kW, kR, kG}}, {5, 16, 32, {kR, kB, kG, kW}}, {6, 16, 32, {kB, kR, kW, kG}},
    {7, 16, 32, {kW, kG, kB, kR}}, {8, 16, 32, {kG, kW, kR, kB}}, {0, 32, 16, {kR, kG, kB, kW}},
    {9, 32, 16, {kR, kG, kB, kW}},  // out of range: as stored
};

void PrintTo(const OrientationCase& row, std::ostream* os) {
    *os << "orientation " << row.orientation;
}

class JpegOrientation : public testing::TestWithParam<OrientationCase> {};

TEST_P(JpegOrientation, DecodesUprightInBothByteOrders) {
    const OrientationCase& c = GetParam();
    for (bool bigEndian : {false, true}) {
        // The segment is built anew for each byte order, so a reader that ignores the byte-order
        // mark would fail one of the two passes.
        const auto jpeg = WithSegmentAfterSoi(CompressSurface(Quadrants()),
                                              ExifSegment(c.orientation, bigEndian));
        const auto result = DecodeJpeg(jpeg);
        ASSERT_TRUE(result.ok()) << imaging::ImageErrorName(result.error);
        const platform::Surface& s = result.image.pixels;
        ASSERT_EQ(s.Width(), c.width);
        ASSERT_EQ(s.Height(), c.height);
        // Samples are taken one pixel in from the edges, well inside the flat quadrants and away
        // from the borders between colours.
        const Color corners[4] = {s.GetPixel(1, 1), s.GetPixel(c.width - 2, 1),
                                  s.GetPixel(1, c.height - 2),
                                  s.GetPixel(c.width - 2, c.height - 2)};
        for (int i = 0; i < 4; ++i) {
            // Single colours are wrapped in 1 × 1 surfaces so that the same channel comparison
            // serves here; a difference of up to 4 is left for the lossy encoding.
            platform::Surface got(1, 1, corners[i]);
            platform::Surface want(1, 1, c.corners[i]);
            EXPECT_LE(MaxChannelDifference(got, want), 4) << "corner " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Exif, JpegOrientation, testing::ValuesIn(kOrientations),
                         [](const testing::TestParamInfo<OrientationCase>& info) {
                             return "Orientation" + std::to_string(info.param.orientation);
                         });

// Averages the absolute difference over three channels and the pixels of the first picture. That
// picture must not be empty, or the division is by zero, and the second must be at least as large.
// Channels become int before subtracting, so that a darker first pixel gives a negative number and
// not a wrapped one.
double MeanChannelDifference(const platform::Surface& a, const platform::Surface& b) {
    double sum = 0;
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            const Color p = a.GetPixel(x, y);
            const Color q = b.GetPixel(x, y);
            sum += std::abs(int(platform::RedOf(p)) - int(platform::RedOf(q))) +
                   std::abs(int(platform::GreenOf(p)) - int(platform::GreenOf(q))) +
                   std::abs(int(platform::BlueOf(p)) - int(platform::BlueOf(q)));
        }
    }
    return sum / (3.0 * a.Width() * a.Height());
}

// The photograph stores the picture turned a quarter anticlockwise; upright it is the plain
// photograph again, up to the noise of its own JPEG encoding.
TEST(JpegOrientation, PhotographWithOrientationSixDecodesUpright) {
    // This test reads corpus files by name, so without a corpus it is skipped and does not fail.
    auto corpus = testing_support::CorpusDir();
    if (!corpus)
        GTEST_SKIP() << "no corpus";
    const auto turned =
        DecodeJpeg(ReadFileBytes(*corpus / "jpeg/good/pillow_hopper_orientation_6.jpg"));
    const auto plain = DecodeJpeg(ReadFileBytes(*corpus / "jpeg/good/pillow_hopper.jpg"));
    ASSERT_TRUE(turned.ok());
    ASSERT_TRUE(plain.ok());
    ASSERT_EQ(turned.image.pixels.Width(), plain.image.pixels.Width());
    ASSERT_EQ(turned.image.pixels.Height(), plain.image.pixels.Height());
    const double upright = MeanChannelDifference(turned.image.pixels, plain.image.pixels);
    // Orientation 8 is the reverse turn of 6, so this rebuilds the picture as it lies in the file,
    // to show what leaving out the turn would look like.
    const double asStored =
        MeanChannelDifference(imaging::OrientUpright(turned.image.pixels, 8), plain.image.pixels);
    // Two bounds are needed: the first says the upright picture is close, the second that the
    // measure can tell a turn at all. With an upright difference of 2, the picture as stored must
    // differ by more than 6.
    EXPECT_LT(upright, 8.0);
    EXPECT_GT(asStored, 3 * upright);
}

struct SizeCase {
    const char* name;
    unsigned width;
    unsigned height;
    ImageError expected;
};

// The sides and the area are limited separately. 32767 × 1 passes and one pixel more on either
// side does not, while 10001 × 10000 has permitted sides but 100,010,000 pixels, just over the
// hundred million. 65535 is the most a 16-bit size field can hold.
const SizeCase kSizes[] = {
    {"WidestAllowed", 32767, 1, ImageError::None},
    {"TooWide", 32768, 1, ImageError::DimensionsTooLarge},
    {"TooTall", 1, 32768, ImageError::DimensionsTooLarge},
    {"OverHundredMegapixels", 10001, 10000, ImageError::DimensionsTooLarge},
    {"LargestDeclarable", 65535, 65535, ImageError::DimensionsTooLarge},
};

void PrintTo(const SizeCase& row, std::ostream* os) {
    *os << row.name;
}

class JpegSizeLimit : public testing::TestWithParam<SizeCase> {};

// The data is only 8 × 8 pixels: a refused size never gets to allocate, and the allowed one
// decodes padded under the damage policy.
TEST_P(JpegSizeLimit, HeaderSizeIsCheckedBeforeDecoding) {
    const SizeCase& c = GetParam();
    // The header is rewritten after encoding, so the scan data still covers one 8 × 8 block
    // whatever size is claimed.
    const auto jpeg =
        WithFrameSize(CompressSurface(platform::Surface(8, 8, kR)), c.width, c.height);
    const auto result = DecodeJpeg(jpeg);
    EXPECT_EQ(result.error, c.expected) << imaging::ImageErrorName(result.error);
    // A decode that succeeds must have the full claimed size, not the size the data would fill.
    if (result.ok()) {
        EXPECT_EQ(result.image.pixels.Width(), int(c.width));
        EXPECT_EQ(result.image.pixels.Height(), int(c.height));
    }
}

INSTANTIATE_TEST_SUITE_P(Limits, JpegSizeLimit, testing::ValuesIn(kSizes),
                         [](const testing::TestParamInfo<SizeCase>& info) {
                             return std::string(info.param.name);
                         });

// A JPEG from libjpeg itself, every row of the same samples (three a pixel for RGB, four for
// CMYK); `configure` changes what it likes after the defaults.
template <typename Configure>
std::vector<std::uint8_t> FlatLibjpeg(unsigned width, unsigned height,
                                      const std::vector<JSAMPLE>& row, Configure configure) {
    // The number of channels follows from the row length, so the row must be an exact multiple of
    // the width: 32 samples over 8 pixels give 4, taken as CMYK.
    const int components = int(row.size() / width);
    jpeg_compress_struct info{};
    jpeg_error_mgr error{};
    // The error handler must be in place before the compressor is created, since creating it can
    // already report errors. The standard handler ends the process on a fatal error, so callers
    // have to pass valid settings.
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    // Starting from a null pointer, libjpeg allocates the buffer itself and may replace it as it
    // grows. The pointer and size can be relied on once compression has finished.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = components;
    // The input colour space has to be set before the defaults, which are chosen from it.
    info.in_color_space = components == 4 ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&info);
    // Keeping CMYK in the file means the stored samples are the ones passed in, with no colour
    // transform between.
    if (components == 4)
        jpeg_set_colorspace(&info, JCS_CMYK);
    // The caller's changes come after the defaults, which would overwrite them, and before
    // compression starts, when the settings are put to use.
    configure(info);
    jpeg_start_compress(&info, TRUE);
    // The library advances next_scanline as rows are written, so one row serves for the whole
    // height. The cast is there because libjpeg's row type is not const, though the compressor
    // only reads the samples.
    while (info.next_scanline < height) {
        JSAMPROW rows[1] = {const_cast<JSAMPLE*>(row.data())};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The bytes are copied out before the buffer is released. Destroying the compressor does not
    // free it, so it takes a separate call to free.
    std::vector<std::uint8_t> bytes(out, out + size);
    std::free(out);
    return bytes;
}

// An 8 × 8 CMYK JPEG of one stored sample value, with or without Adobe's APP14 marker.
std::vector<std::uint8_t> CmykJpeg(const std::uint8_t (&cmyk)[4], bool adobeMarker) {
    std::vector<JSAMPLE> row;
    for (int x = 0; x < 8; ++x)
        row.insert(row.end(), std::begin(cmyk), std::end(cmyk));
    return FlatLibjpeg(8, 8, row, [adobeMarker](jpeg_compress_struct& info) {
        // Quality 100 keeps the flat samples nearly exact, which the narrow tolerance of the
        // colour check relies on.
        jpeg_set_quality(&info, 100, TRUE);
        // Choosing CMYK switches this marker on by itself, so the plain case has to switch it off
        // here, after the colour space is set.
        info.write_Adobe_marker = adobeMarker ? TRUE : FALSE;
        info.write_JFIF_header = FALSE;
    });
}

// The same stored bytes mean opposite inks with and without the marker. Adobe's {255, 255, 255,
// 128} has no colour ink and about half black, giving grey 128; plain {255, 0, 0, 0} is full cyan,
// which takes away red and gives (0, 255, 255).
struct CmykCase {
    const char* name;
    std::uint8_t stored[4];
    bool adobeMarker;
    Color expected;
};

// Adobe's encoders store ink inverted (255 = none); without the marker, 255 is full ink.
const CmykCase kCmykCases[] = {
    {"AdobeCyan", {0, 255, 255, 255}, true, Rgb(0, 255, 255)},
    {"AdobeNoInk", {255, 255, 255, 255}, true, Rgb(255, 255, 255)},
    {"AdobeHalfBlack", {255, 255, 255, 128}, true, Rgb(128, 128, 128)},
    {"PlainCyan", {255, 0, 0, 0}, false, Rgb(0, 255, 255)},
    {"PlainNoInk", {0, 0, 0, 0}, false, Rgb(255, 255, 255)},
    {"PlainFullBlack", {0, 0, 0, 255}, false, Rgb(0, 0, 0)},
};

void PrintTo(const CmykCase& row, std::ostream* os) {
    *os << row.name;
}

class JpegCmyk : public testing::TestWithParam<CmykCase> {};

TEST_P(JpegCmyk, ConvertsToRgb) {
    const CmykCase& c = GetParam();
    const auto result = DecodeJpeg(CmykJpeg(c.stored, c.adobeMarker));
    ASSERT_TRUE(result.ok()) << imaging::ImageErrorName(result.error);
    EXPECT_LE(MaxChannelDifference(result.image.pixels, platform::Surface(8, 8, c.expected)), 2);
}

INSTANTIATE_TEST_SUITE_P(Inks, JpegCmyk, testing::ValuesIn(kCmykCases),
                         [](const testing::TestParamInfo<CmykCase>& info) {
                             return std::string(info.param.name);
                         });

// A flat progressive JPEG of the usual scan script, from libjpeg itself.
std::vector<std::uint8_t> ProgressiveJpeg(unsigned width, unsigned height, int components) {
    // The width is widened before the multiplication, so the row length is computed as size_t. One
    // flat value compresses to very little, which keeps the files small however large the picture.
    const std::vector<JSAMPLE> row(std::size_t{width} * unsigned(components), 100);
    return FlatLibjpeg(width, height, row,
                       [](jpeg_compress_struct& info) { jpeg_simple_progression(&info); });
}

// The last scan (a refinement of every AC coefficient) sent again and again before EOI: each
// copy is a few dozen bytes, yet libjpeg walks every block of the picture for it.
std::vector<std::uint8_t> WithLastScanRepeated(const std::vector<std::uint8_t>& jpeg, int times) {
    // Each scan header found replaces the one before, so the last remains. Inside coded data a
    // 0xFF byte is followed by a stuffed zero or a restart marker, so 0xFF 0xDA does not turn up
    // there by chance.
    std::size_t last = 0;
    for (std::size_t i = 2; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA)
            last = i;
    // Relies on the file ending exactly with its two-byte end marker, which is cut off here and
    // put back after the copies.
    const std::size_t eoi = jpeg.size() - 2;
    std::vector<std::uint8_t> out(jpeg.begin(), jpeg.begin() + std::ptrdiff_t(eoi));
    // The copies come on top of the original scan, so 150 repeats make 151 passes. They begin at
    // the scan header, and the Huffman tables defined earlier stay in force for them.
    for (int k = 0; k < times; ++k)
        out.insert(out.end(), jpeg.begin() + std::ptrdiff_t(last),
                   jpeg.begin() + std::ptrdiff_t(eoi));
    out.insert(out.end(), {0xFF, 0xD9});
    return out;
}

// A function and not the bytes themselves, so that the larger pictures are encoded when their test
// runs and not while the table is set up.
struct CostCase {
    const char* name;
    std::vector<std::uint8_t> (*make)();
    ImageError expected;
};

// The memory figure is 100 million pixels × 4 channels × 2 bytes a coefficient. The repeated scans
// add up to 1350 megapixels of walking from a small file. The last two rows keep the limits
// honest: ordinary progressive pictures, one of 16 megapixels and one in CMYK, must still decode.
const CostCase kCostCases[] = {
    // 701 bytes claiming 100 megapixels of CMYK: 800 MB of coefficients beside the picture.
    {"ProgressiveCmykClaimingHundredMegapixels",
     [] { return WithFrameSize(ProgressiveJpeg(16, 16, 4), 10000, 10000, 0xC2); },
     ImageError::JpegTooMuchMemory},
    // About 0.1 MB whose 150 repeated scans each walk 9 megapixels.
    {"HundredsOfScansOverNineMegapixels",
     [] { return WithLastScanRepeated(ProgressiveJpeg(3000, 3000, 3), 150); },
     ImageError::JpegTooMuchWork},
    {"ProgressivePhotographOfSixteenMegapixels", [] { return ProgressiveJpeg(4000, 4000, 3); },
     ImageError::None},
    {"ProgressiveCmyk", [] { return ProgressiveJpeg(640, 480, 4); }, ImageError::None},
};

void PrintTo(const CostCase& row, std::ostream* os) {
    *os << row.name;
}

class JpegCost : public testing::TestWithParam<CostCase> {};

TEST_P(JpegCost, IsBoundedBeforeAndWhileDecoding) {
    const CostCase& c = GetParam();
    const auto result = DecodeJpeg(c.make());
    EXPECT_EQ(result.error, c.expected) << imaging::ImageErrorName(result.error);
    // Success and pixels go together: a decode stopped midway for its cost must not hand out the
    // part it had finished.
    EXPECT_EQ(result.ok(), !result.image.pixels.IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Limits, JpegCost, testing::ValuesIn(kCostCases),
                         [](const testing::TestParamInfo<CostCase>& info) {
                             return std::string(info.param.name);
                         });

// Twenty bytes hold the start marker and at most a plain JFIF segment, 2 + 18, so no frame size is
// known and there is nothing to pad. That sets it apart from the corpus files cut within their
// image data, which decode.
TEST(JpegDecoder, CutAfterTheHeaderIsRefusedAsTruncated) {
    auto jpeg = CompressSurface(Quadrants());
    jpeg.resize(20);
    EXPECT_EQ(DecodeJpeg(jpeg).error, ImageError::JpegTruncated);
}

}  // namespace
