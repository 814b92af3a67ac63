/*
 * Checks the GIF decoder on a folder of sample files and on small GIFs made in memory. Good
 * samples are compared with their reference images, damaged ones with a table of recorded
 * outcomes. MakeGif drives giflib's encoder, while GifHeader writes raw bytes for headers the
 * encoder refuses. Either way the bytes go to DecodeGif, whose error, pixels and transparency mask
 * are then checked; an empty mask stands for a fully opaque picture.
 */
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "imaging/decoders/PictureDecoder.h"
#include "support/PictureCorpus.h"
#include "support/TestSupport.h"

using imaging::DecodeGif;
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

// giflib's raw reference: 8-bit RGB, rows top to bottom, the logical screen's size.
std::optional<platform::Surface> ReadRgb(const std::filesystem::path& path, int width, int height) {
    // The size comes from the caller, so a byte count other than width × height × 3 gives no
    // surface, which also keeps the indexing below inside the buffer. The cast comes first so that
    // the product is not computed in int.
    const auto bytes = ReadFileBytes(path);
    if (bytes.size() != std::size_t(width) * height * 3)
        return std::nullopt;
    platform::Surface s(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = &bytes[(std::size_t(y) * width + x) * 3];
            s.SetPixel(x, y, Rgb(p[0], p[1], p[2]));
        }
    }
    return s;
}

std::vector<std::uint8_t> OpaqueOf(const imaging::DecodedImage& image) {
    // Starting all opaque covers the empty mask. A mask longer than the pixel count would write
    // past the end, so the corpus test asserts equal sizes before calling this.
    std::vector<std::uint8_t> opaque(std::size_t(image.pixels.Width()) * image.pixels.Height(), 1);
    for (std::size_t i = 0; i < image.transparent.size(); ++i) {
        opaque[i] = image.transparent[i] == 0;
    }
    return opaque;
}

// giflib 5.2.1 cannot read this one (unusual LZW code sizes); refusing it cleanly is all we ask.
const std::set<std::string> kBeyondGiflib = {"pillow_issue_2811.gif"};
// The reference paints every frame over the first and maps all pixels through the last frame's
// colour map, so it does not show the first frame.
const std::set<std::string> kAllFramesReference = {"giflib_fire.gif", "giflib_welcome2.gif"};

class GifGoodCorpus : public testing::TestWithParam<std::filesystem::path> {};

TEST_P(GifGoodCorpus, DecodesTheFirstFrameToItsReference) {
    const std::string name = GetParam().filename().string();
    const auto result = DecodeGif(ReadFileBytes(GetParam()));
    // A listed file may fail, but only with GifCorrupt. If giflib does decode it, the full
    // comparison below applies to it as well.
    if (kBeyondGiflib.count(name) != 0 && !result.ok()) {
        EXPECT_EQ(result.error, ImageError::GifCorrupt);
        return;
    }
    ASSERT_EQ(result.error, ImageError::None) << imaging::ImageErrorName(result.error);
    const auto& image = result.image;
    ASSERT_FALSE(image.pixels.IsEmpty());
    if (!image.transparent.empty()) {
        ASSERT_EQ(image.transparent.size(),
                  std::size_t(image.pixels.Width()) * image.pixels.Height());
    }
    // References are optional: without one, a file is checked only for decoding without error and
    // for a mask of the right length.
    if (auto png = ReferenceFor(GetParam(), ".png")) {
        auto expected = ReadPng(*png);
        ASSERT_TRUE(expected);
        ASSERT_EQ(image.pixels.Width(), expected->pixels.Width());
        ASSERT_EQ(image.pixels.Height(), expected->pixels.Height());
        // Transparent exactly where the reference is, and the same colour everywhere else.
        std::vector<std::uint8_t> referenceOpaque;
        for (std::uint8_t a : expected->alpha)
            referenceOpaque.push_back(a != 0);
        EXPECT_EQ(OpaqueOf(image), referenceOpaque);
        // Colours are compared only where the picture is opaque. GIF keeps palette colours without
        // loss, so no difference is allowed.
        EXPECT_EQ(MaxChannelDifference(image.pixels, expected->pixels, OpaqueOf(image)), 0);
    }
    if (auto rgb = ReferenceFor(GetParam(), ".rgb"); rgb && kAllFramesReference.count(name) == 0) {
        auto expected = ReadRgb(*rgb, image.pixels.Width(), image.pixels.Height());
        ASSERT_TRUE(expected) << "reference size differs from the screen";
        EXPECT_EQ(MaxChannelDifference(image.pixels, *expected, OpaqueOf(image)), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, GifGoodCorpus, testing::ValuesIn(CorpusFiles("gif/good")),
                         CaseName);
// With no sample files there are no parameters, which GoogleTest reports as a failure unless the
// suite is marked like this.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(GifGoodCorpus);

// What each damaged file gives; only the first frame is ever read.
const testing_support::RecordedOutcomes kBadOutcomes = {
    {"image-rs_zero-loop-count.gif", ImageError::GifCorrupt},
    {"pillow_background_outside_palette.gif", ImageError::None},
    {"pillow_decompression_bomb.gif", ImageError::DimensionsTooLarge},
    {"pillow_decompression_bomb_extents.gif", ImageError::None},  // the huge frame is not first
    {"pillow_no_palette.gif", ImageError::GifNoColorMap},
    {"pillow_zero_width.gif", ImageError::DimensionsZero},
    {"wuffs_empty-palette.gif", ImageError::None},  // the frame without colours is not first
    {"wuffs_frame-out-of-bounds.gif", ImageError::None},
    {"wuffs_hippopotamus.interlaced.truncated.gif", ImageError::GifCorrupt},
    {"wuffs_no-frames.gif", ImageError::GifNoFrames},
    {"wuffs_pixel-data-none.gif", ImageError::GifCorrupt},
    {"wuffs_pixel-data-not-enough.gif", ImageError::GifCorrupt},
    {"wuffs_pixel-data-too-much-bad-lzw.gif", ImageError::None},
    {"wuffs_zero-width-frame.gif", ImageError::DimensionsZero},
};

class GifBadCorpus : public testing::TestWithParam<std::filesystem::path> {};

TEST_P(GifBadCorpus, IsRefusedOrClipped) {
    const auto result = DecodeGif(ReadFileBytes(GetParam()));
    // For some damaged files success is the recorded outcome, such as the one with a frame out of
    // bounds, so a decoder that became stricter would fail here too.
    EXPECT_TRUE(testing_support::HasRecordedOutcome(kBadOutcomes, GetParam(), result));
}

INSTANTIATE_TEST_SUITE_P(Corpus, GifBadCorpus, testing::ValuesIn(CorpusFiles("gif/bad")), CaseName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(GifBadCorpus);

// Fixtures written with giflib's encoder.

struct Frame {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool interlace = false;
    std::vector<std::uint8_t> indexes;  // row-major, in picture order
    // With this default no graphics control block is written; any other value is the palette index
    // to treat as transparent.
    int transparent = NO_TRANSPARENT_COLOR;
    bool localMap = false;
};

int WriteToVector(GifFileType* gif, const GifByteType* data, int count) {
    // UserData is the pointer that was given to EGifOpen. giflib takes a short count as a write
    // error, so the full count is returned.
    auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + count);
    return count;
}

struct MapDeleter {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

// Four colours: red, green, blue, white.
std::unique_ptr<ColorMapObject, MapDeleter> FourColours() {
    const GifColorType colours[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    // giflib copies the array, so it may be local. It makes no map unless the number of colours is
    // a power of two.
    return std::unique_ptr<ColorMapObject, MapDeleter>(GifMakeMapObject(4, colours));
}
// The colours expected for indexes 0 to 3; the order must match FourColours.
constexpr Color kPalette[4] = {Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 255), Rgb(255, 255, 255)};

std::vector<std::uint8_t> MakeGif(int screenWidth, int screenHeight, bool globalMap,
                                  const Frame& frame) {
    std::vector<std::uint8_t> out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, WriteToVector, &error);
    // The checks here are non-fatal because GoogleTest's ASSERT macros cannot be used in a
    // function that returns a value.
    EXPECT_NE(gif, nullptr);
    EGifSetGifVersion(gif, true);
    auto map = FourColours();
    EXPECT_EQ(
        EGifPutScreenDesc(gif, screenWidth, screenHeight, 2, 0, globalMap ? map.get() : nullptr),
        GIF_OK);
    // The extension applies to the image that follows it, so it must be written before the image
    // descriptor.
    if (frame.transparent != NO_TRANSPARENT_COLOR) {
        GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, frame.transparent};
        GifByteType block[4];
        EGifGCBToExtension(&control, block);
        EXPECT_EQ(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, block), GIF_OK);
    }
    EXPECT_EQ(EGifPutImageDesc(gif, frame.left, frame.top, frame.width, frame.height,
                               frame.interlace, frame.localMap ? map.get() : nullptr),
              GIF_OK);
    std::vector<int> rows;
    if (frame.interlace) {
        // The encoder stores lines in the order given, so the interlace passes are built here:
        // starts 0, 4, 2, 1 with steps 8, 8, 4, 2. Start 0 needs its own case, as doubling it
        // would give a step of 0 and an endless loop. Eleven rows come out as 0 8, 4, 2 6 10, 1 3
        // 5 7 9.
        for (int start : {0, 4, 2, 1}) {
            const int step = start == 0 ? 8 : start * 2;
            for (int y = start; y < frame.height; y += step)
                rows.push_back(y);
        }
    } else {
        for (int y = 0; y < frame.height; ++y)
            rows.push_back(y);
    }
    for (int y : rows) {
        // Copied because EGifPutLine takes a pointer to non-const pixels. The indexes must hold
        // width × height entries, or the slice runs past their end.
        std::vector<GifPixelType> line(frame.indexes.begin() + std::ptrdiff_t(y) * frame.width,
                                       frame.indexes.begin() + std::ptrdiff_t(y + 1) * frame.width);
        EXPECT_EQ(EGifPutLine(gif, line.data(), frame.width), GIF_OK);
    }
    // Closing writes the trailer and frees the handle, so the bytes are complete only after this
    // call.
    EXPECT_EQ(EGifCloseFile(gif, &error), GIF_OK);
    return out;
}

std::vector<std::uint8_t> Pattern(int width, int height) {
    std::vector<std::uint8_t> indexes;
    // Neighbouring rows differ by two colours: row 0 starts 0 1 2, row 1 starts 2 3 0, and row 2
    // is like row 0 again. An 11-row interlaced frame left in stored order would show row 8 in
    // place of row 1 and be noticed.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            indexes.push_back(std::uint8_t((x + 2 * y) % 4));
    }
    return indexes;
}

TEST(GifDecoder, InterlacedFrameDecodesLikeTheSameFrameStoredInOrder) {
    Frame frame{0, 0, 3, 11, false, Pattern(3, 11)};
    const auto plain = DecodeGif(MakeGif(3, 11, true, frame));
    frame.interlace = true;
    const auto interlaced = DecodeGif(MakeGif(3, 11, true, frame));
    ASSERT_TRUE(plain.ok());
    ASSERT_TRUE(interlaced.ok());
    EXPECT_EQ(interlaced.image.pixels, plain.image.pixels);
    // Comparing one of the two with the palette rules out that both are wrong in the same way.
    for (int y = 0; y < 11; ++y) {
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(plain.image.pixels.GetPixel(x, y), kPalette[(x + 2 * y) % 4]);
        }
    }
    EXPECT_TRUE(plain.image.transparent.empty());
}

TEST(GifDecoder, FramePastTheScreenIsClippedAndUncoveredPixelsAreTransparent) {
    // A 3 × 3 frame at (2, 1) on a 4 × 3 screen: columns 2–3 of rows 1–2 show.
    const Frame frame{2, 1, 3, 3, false, Pattern(3, 3)};
    const auto result = DecodeGif(MakeGif(4, 3, true, frame));
    ASSERT_TRUE(result.ok()) << imaging::ImageErrorName(result.error);
    ASSERT_EQ(result.image.pixels.Width(), 4);
    ASSERT_EQ(result.image.pixels.Height(), 3);
    // The mask has one entry per screen pixel, not per frame pixel: 4 × 3 = 12, of which the
    // clipped frame covers 4.
    ASSERT_EQ(result.image.transparent.size(), 12u);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            const bool covered = x >= 2 && y >= 1;
            EXPECT_EQ(result.image.transparent[std::size_t(y) * 4 + x] == 0, covered)
                << x << "," << y;
            if (covered) {
                // Turns screen coordinates back into frame coordinates: (3, 2) is (1, 1) in the
                // frame, so its index is (1 + 2) % 4 = 3, white.
                EXPECT_EQ(result.image.pixels.GetPixel(x, y), kPalette[(x - 2 + 2 * (y - 1)) % 4]);
            }
        }
    }
}

TEST(GifDecoder, TransparentIndexIsMarkedAndOtherPixelsStayOpaque) {
    const Frame frame{0, 0, 4, 2, false, {0, 1, 2, 3, 3, 2, 1, 0}, 2};
    const auto result = DecodeGif(MakeGif(4, 2, true, frame));
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.image.transparent, (std::vector<std::uint8_t>{0, 0, 1, 0, 0, 1, 0, 0}));
    EXPECT_EQ(result.image.pixels.GetPixel(3, 0), kPalette[3]);
}

TEST(GifDecoder, LocalColourMapServesWithoutAGlobalOne) {
    Frame frame{0, 0, 2, 2, false, {3, 2, 1, 0}};
    frame.localMap = true;
    // The screen has no global map here, so the right colours can come only from the frame's own.
    const auto result = DecodeGif(MakeGif(2, 2, false, frame));
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.image.pixels.GetPixel(0, 0), kPalette[3]);
    EXPECT_EQ(result.image.pixels.GetPixel(1, 1), kPalette[0]);
}

// Bytes by hand, as giflib's encoder refuses to write them: a screen and one frame
// descriptor, then a single pixel of data.
std::vector<std::uint8_t> GifHeader(unsigned screenWidth, unsigned screenHeight,
                                    unsigned frameWidth, unsigned frameHeight,
                                    bool globalMap = true) {
    std::vector<std::uint8_t> b = {'G', 'I', 'F', '8', '9', 'a'};
    // GIF stores numbers low byte first: 32768 becomes 0x00 0x80.
    auto u16 = [&](unsigned v) { b.insert(b.end(), {std::uint8_t(v), std::uint8_t(v >> 8)}); };
    u16(screenWidth);
    u16(screenHeight);
    if (globalMap) {
        b.insert(b.end(), {0x80, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF});  // two colours
    } else {
        b.insert(b.end(), {0x00, 0, 0});
    }
    b.push_back(0x2C);
    u16(0);
    u16(0);
    u16(frameWidth);
    u16(frameHeight);
    // Holds one pixel, whatever size the headers claim. Codes are three bits wide, lowest bits
    // first, so 0x4C 0x01 reads as 4 (clear), 1 (the pixel) and 5 (end).
    b.insert(b.end(), {0x00, 0x02, 0x02, 0x4C, 0x01, 0x00, 0x3B});  // clear, index 1, end
    return b;
}

TEST(GifDecoder, FrameWithoutAnyColourMapIsRefused) {
    EXPECT_EQ(DecodeGif(GifHeader(1, 1, 1, 1, false)).error, ImageError::GifNoColorMap);
}

TEST(GifDecoder, SinglePixelFixtureDecodes) {
    // Shows that the handmade bytes decode at 1 × 1, so the size cases below differ from a working
    // file in their sizes alone.
    const auto result = DecodeGif(GifHeader(1, 1, 1, 1));
    ASSERT_TRUE(result.ok()) << imaging::ImageErrorName(result.error);
    EXPECT_EQ(result.image.pixels.GetPixel(0, 0), Rgb(255, 255, 255));
}

struct SizeCase {
    const char* name;
    unsigned screenWidth, screenHeight, frameWidth, frameHeight;
    ImageError expected;
};

// 10001 × 10000 is 100,010,000 pixels, just over a hundred million, though both sides are below
// 32768. The frame rows keep a 4 × 4 screen, so they pass only if the frame's own size is checked
// as well.
const SizeCase kSizes[] = {
    {"ScreenTooWide", 32768, 1, 1, 1, ImageError::DimensionsTooLarge},
    {"ScreenOverHundredMegapixels", 10001, 10000, 1, 1, ImageError::DimensionsTooLarge},
    {"ScreenZeroHeight", 4, 0, 1, 1, ImageError::DimensionsZero},
    {"FrameTooWide", 4, 4, 40000, 1, ImageError::DimensionsTooLarge},
    {"FrameOverHundredMegapixels", 4, 4, 20000, 20000, ImageError::DimensionsTooLarge},
    {"FrameZeroWidth", 4, 4, 0, 1, ImageError::DimensionsZero},
};

// GoogleTest finds this through the argument's type and prints the row's name in place of its raw
// bytes.
void PrintTo(const SizeCase& row, std::ostream* os) {
    *os << row.name;
}

class GifSizeLimit : public testing::TestWithParam<SizeCase> {};

TEST_P(GifSizeLimit, IsRefusedBeforeAnyPixelIsRead) {
    const SizeCase& c = GetParam();
    const auto result =
        DecodeGif(GifHeader(c.screenWidth, c.screenHeight, c.frameWidth, c.frameHeight));
    // For the oversized frames the single pixel of data would run out, so a size error rather than
    // GifCorrupt shows that the size was checked first.
    EXPECT_EQ(result.error, c.expected) << imaging::ImageErrorName(result.error);
}

INSTANTIATE_TEST_SUITE_P(Limits, GifSizeLimit, testing::ValuesIn(kSizes),
                         [](const testing::TestParamInfo<SizeCase>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so the rows' names must have no spaces and must be unique.
                             return std::string(info.param.name);
                         });

}  // namespace
