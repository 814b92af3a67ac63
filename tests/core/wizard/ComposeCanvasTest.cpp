/*
 * Holds the composed page first to worked geometry, then to exact pixels. ComputeCanvasGeometry
 * turns a picture size, a scale and two positions into a factor, a drawn size and an offset, and
 * ComposeCanvas paints the picture there on a white page, blacked out where a mask view is black.
 * The later tests load the same bytes into two CLoadedPicture holders, one of them switched to
 * decode on draw before it loads, and ExpectSameCanvasEverywhere compares what the two compose.
 * BusyBmp and BusyRowsFile build bitmap, PNG and WebP files in memory for those tests.
 */
#include "wizard/ComposeCanvas.h"

#include <gtest/gtest.h>
#include <webp/encode.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "imaging/CLoadedPicture.h"
#include "imaging/PageSize.h"
#include "imaging/PngWriter.h"
#include "imaging/decoders/PictureDecoder.h"
#include "support/PhotoJpeg.h"
#include "support/TestSupport.h"

using platform::Color;
using platform::Surface;
using testing_support::InkBounds;
using wizard::ComposeCanvas;
using wizard::ComputeCanvasGeometry;

namespace {

constexpr Color kWhite = 0xFFFFFF;

struct GeometryRow {
    const char* name;
    std::int32_t w, h;
    std::int16_t scale, horz, vert;
    double f;
    std::int16_t sw, sh;
    std::int32_t x, y;
};

// Several rows sit where a different rounding would show. FloatFactorJustBelow: 100 / 103 as a
// float is a little too small, so 103 × f stays just under 100 and is cut to 99.
// MinusHalfBecomesZero: 240 − 481 / 2 = −0.5 becomes 0, not −1. Positions one step outside 0 to
// 100 are not clamped here: −1 gives x = 240 + 8.8, cut to 248.
const GeometryRow kGeometry[] = {
    {"Centred", 640, 480, 100, 50, 50, 1.0, 640, 480, -200, -93},
    {"Half", 640, 480, 200, 50, 50, 0.5, 320, 240, -40, 27},
    {"Eighth", 640, 480, 800, 50, 50, 0.125, 80, 60, 80, 117},
    {"PositionsZero", 640, 480, 100, 0, 0, 1.0, 640, 480, 240, 294},
    {"PositionsHundred", 640, 480, 100, 100, 100, 1.0, 640, 480, -640, -480},
    {"YHalfTruncated", 640, 480, 100, 75, 25, 1.0, 640, 480, -420, 100},
    {"TwoThirds", 1024, 768, 150, 33, 67, 0.6666666865348816, 682, 512, -64, -246},
    {"MinusHalfBecomesZero", 241, 295, 100, 50, 50, 1.0, 241, 295, 0, 0},
    {"FloatFactorJustBelow", 103, 103, 103, 50, 50, 0.9708737730979919, 99, 99, 70, 97},
    {"StepBeyondLeftAndBottom", 640, 480, 100, -1, 101, 1.0, 640, 480, 248, -487},
    {"StepBeyondRightAndTop", 640, 480, 100, 101, -1, 1.0, 640, 480, -648, 301},
    {"PageFits", 240, 294, 100, 50, 50, 1.0, 240, 294, 0, 0},
    {"EmptyPicture", 0, 0, 100, 50, 50, 1.0, 0, 0, 120, 147},
    // At the fit scale, the trackbar's last position, the whole picture lies on the page.
    {"FitLandscape24MP", 6000, 4000, 2500, 50, 50, 0.03999999910593033, 239, 159, 0, 67},
    {"FitPortrait24MP", 4000, 6000, 2041, 50, 50, 0.04899559170007706, 195, 293, 22, 0},
    {"Fit96MP", 12000, 8000, 5000, 50, 50, 0.019999999552965164, 239, 159, 0, 67},
    {"Fit96MPOffTheEdges", 12000, 8000, 5000, 0, 100, 0.019999999552965164, 239, 159, 240, -159},
    {"FitOnePixelOver", 241, 295, 101, 50, 50, 0.9900990128517151, 238, 292, 1, 1},
    {"FitLargestSide", 32767, 32767, 13653, 50, 50, 0.007324397563934326, 239, 239, 0, 27},
};

// GoogleTest finds this overload through the type's namespace and prints the row's name in its
// messages; without it a failing row would be shown as raw bytes.
void PrintTo(const GeometryRow& row, std::ostream* os) {
    *os << row.name;
}

class CanvasGeometryTable : public testing::TestWithParam<GeometryRow> {};

TEST_P(CanvasGeometryTable, MatchesWorkedValues) {
    const GeometryRow& r = GetParam();
    const wizard::CanvasGeometry g = ComputeCanvasGeometry(r.w, r.h, r.scale, r.horz, r.vert);
    // Widening a float to a double is exact, so the table can state the factor to its last bit,
    // and a factor computed and kept in double precision would fail here.
    EXPECT_EQ(static_cast<double>(g.f), r.f);
    EXPECT_EQ(g.sw, r.sw);
    EXPECT_EQ(g.sh, r.sh);
    EXPECT_EQ(g.x, r.x);
    EXPECT_EQ(g.y, r.y);
}

// The row's name becomes the end of the test's name, so names must be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(CropGeometry, CanvasGeometryTable, testing::ValuesIn(kGeometry),
                         [](const auto& info) { return std::string(info.param.name); });

// A picture whose every pixel differs from its neighbours, so any shift shows.
imaging::DecodedImage Pattern(int w, int h) {
    imaging::DecodedImage image;
    image.pixels = testing_support::PatternSurface(w, h);
    return image;
}

// The fill is neither white nor black, so a page pixel that ComposeCanvas left unpainted would
// fail the comparisons with a white page.
Surface Canvas() {
    return Surface(imaging::kPageWidth, imaging::kPageHeight, 0x123456);
}

bool AllWhite(const Surface& s) {
    return std::all_of(s.Pixels().begin(), s.Pixels().end(), [](Color c) { return c == kWhite; });
}

// With a picture of the page's own size the offsets are 240 − 480 / 2 = 0 and 294 − 588 / 2 = 0
// and the factor is 1, so each page pixel must equal the picture's pixel at the same place, with
// no smoothing.
TEST(ComposeCanvas, PagePictureAtDefaultsIsCopiedExactly) {
    imaging::CLoadedPicture picture;
    ASSERT_TRUE(picture.LoadFromDecoded(Pattern(240, 294)));
    Surface canvas = Canvas();
    ComposeCanvas(canvas, picture, 100, 50, 50, nullptr);
    EXPECT_EQ(canvas, Pattern(240, 294).pixels);
}

TEST(ComposeCanvas, UnscaledLargePictureShowsItsCentreBlock) {
    imaging::CLoadedPicture picture;
    ASSERT_TRUE(picture.LoadFromDecoded(Pattern(640, 480)));
    Surface canvas = Canvas();
    ComposeCanvas(canvas, picture, 100, 50, 50, nullptr);  // X = -200, Y = -93
    Surface expected(240, 294);
    // An offset of −200, −93 puts picture pixel 200, 93 at the page's corner, so the expected page
    // is the 240 × 294 block that starts there.
    expected.BitBlt(0, 0, 240, 294, Pattern(640, 480).pixels, 200, 93);
    EXPECT_EQ(canvas, expected);
}

// Position 0 makes the offset equal to the page's side, and 100 makes it minus the drawn side, so
// the picture only touches the page's edge from outside. One axis at an end is enough to leave
// nothing visible, whatever the other says, which is why each end is tried on both axes.
TEST(ComposeCanvas, EndPositionsLeaveTheCanvasWhite) {
    imaging::CLoadedPicture picture;
    ASSERT_TRUE(picture.LoadFromDecoded(Pattern(640, 480)));
    for (std::int16_t scale : {100, 150, 400, 800}) {
        for (std::int16_t end : {0, 100}) {
            for (std::int16_t other : {0, 50, 100}) {
                Surface canvas = Canvas();
                ComposeCanvas(canvas, picture, scale, end, other, nullptr);
                EXPECT_TRUE(AllWhite(canvas)) << scale << " horz " << end << " vert " << other;
                canvas = Canvas();
                ComposeCanvas(canvas, picture, scale, other, end, nullptr);
                EXPECT_TRUE(AllWhite(canvas)) << scale << " horz " << other << " vert " << end;
            }
        }
    }
}

// A holder that was never loaded is a valid argument: nothing is drawn, but the page must still be
// cleared to white.
TEST(ComposeCanvas, EmptyHolderLeavesTheCanvasWhite) {
    imaging::CLoadedPicture picture;
    Surface canvas = Canvas();
    ComposeCanvas(canvas, picture, 100, 50, 50, nullptr);
    EXPECT_TRUE(AllWhite(canvas));
}

// Black all over, so that against the white page the drawn area can be measured to the pixel.
imaging::DecodedImage Black(int w, int h) {
    imaging::DecodedImage image;
    image.pixels = Surface(w, h, 0);
    return image;
}

TEST(ComposeCanvas, ScaledPictureLandsWhereTheGeometrySays) {
    // The bounds are left, top, right and bottom, the last two just outside the drawn area. First
    // row: offset 70, 97 and size 99 give 70 + 99 = 169 and 97 + 99 = 196. In the third row the
    // picture runs from −40 to 280 across, which the page cuts to 0 to 240.
    struct Row {
        int w, h;
        std::int16_t scale, horz, vert;
        std::array<int, 4> bounds;
    };
    const Row rows[] = {
        {103, 103, 103, 50, 50, {70, 97, 169, 196}},  // drawn 99 × 99, not 100 × 100
        {640, 480, 800, 50, 50, {80, 117, 160, 177}},
        {640, 480, 200, 50, 50, {0, 27, 240, 267}},
    };
    for (const Row& r : rows) {
        imaging::CLoadedPicture picture;
        ASSERT_TRUE(picture.LoadFromDecoded(Black(r.w, r.h)));
        Surface canvas = Canvas();
        ComposeCanvas(canvas, picture, r.scale, r.horz, r.vert, nullptr);
        EXPECT_EQ(InkBounds(canvas), r.bounds) << r.w << "x" << r.h << " at " << r.scale;
        // A uniform picture stays uniform under any stretch.
        EXPECT_EQ(canvas.GetPixel(r.bounds[0], r.bounds[1]), 0u);
        EXPECT_EQ(canvas.GetPixel(r.bounds[2] - 1, r.bounds[3] - 1), 0u);
    }
}

// At these settings the picture is copied unchanged, so the pattern itself serves as the
// reference: where the mask is 0 the page must be 0, and elsewhere the mask must leave no trace.
TEST(ComposeCanvas, MaskViewBlacksOutExactlyItsBlackPixels) {
    imaging::CLoadedPicture picture;
    ASSERT_TRUE(picture.LoadFromDecoded(Pattern(240, 294)));
    Surface mask(240, 294, kWhite);
    mask.FillRect(10, 20, 50, 60, 0);
    Surface canvas = Canvas();
    ComposeCanvas(canvas, picture, 100, 50, 50, &mask);
    const Surface pattern = Pattern(240, 294).pixels;
    for (int y = 0; y < 294; ++y)
        for (int x = 0; x < 240; ++x)
            ASSERT_EQ(canvas.GetPixel(x, y), mask.GetPixel(x, y) == 0 ? 0u : pattern.GetPixel(x, y))
                << x << "," << y;
}

}  // namespace

namespace {

struct DecodeOnDrawRow {
    const char* name;
    testing_support::PhotoJpegOptions options;
};

// Composes a picture loaded whole and the same one decoded on draw at every scale (below 200 and
// past 800 included) and position, and expects the two canvases to agree.
void ExpectSameCanvasEverywhere(const imaging::CLoadedPicture& whole,
                                const imaging::CLoadedPicture& onDraw, Surface& canvas,
                                const char* name) {
    // The scales lie on and between the powers of two, so a reduced decode has to be stretched
    // further at some of them and not at others. The last two positions have an axis at an end,
    // where both holders must give a blank page.
    const std::int16_t scales[] = {100, 150, 199, 200, 400, 730, 800, 1600, 2500};
    const std::array<std::int16_t, 2> positions[] = {{50, 50}, {13, 81}, {100, 37}, {0, 100}};
    for (std::int16_t scale : scales) {
        for (const auto& [horz, vert] : positions) {
            // The expected page starts fresh each time, while the other canvas still holds the
            // previous composition. Anything that ComposeCanvas failed to overwrite would
            // therefore make the two differ.
            Surface expected(imaging::kPageWidth, imaging::kPageHeight);
            ComposeCanvas(expected, whole, scale, horz, vert, nullptr);
            ComposeCanvas(canvas, onDraw, scale, horz, vert, nullptr);
            EXPECT_EQ(canvas, expected)
                << name << " at scale " << scale << ", " << horz << ", " << vert;
            // With decoding put off until the draw, a failure can arise as late as this call, so
            // the error is checked after each composition and not just after the load.
            EXPECT_EQ(onDraw.LastError(), imaging::ImageError::None);
        }
    }
}

}  // namespace

// The command line decodes only the block a page shows, at the DCT scale it needs; the wizard
// decodes every scale whole. Both must compose the very same canvas, at every scale (below 200
// and past 800 included) and position, turned by EXIF or not.
TEST(ComposeCanvas, AJpegDecodedOnDrawComposesTheCanvasOfTheWholeDecode) {
    using testing_support::Chroma;
    // The last number of each row is the EXIF orientation. At 6, 7 and 8 the sides change places,
    // so the 1003 × 757 file is shown as 757 × 1003 and a block of the page has to be traced back
    // to other rows and columns of the file.
    const DecodeOnDrawRow rows[] = {
        {"420", {Chroma::Quarter420, 90, false, 1}},
        {"422TurnedHalfRound", {Chroma::Half422, 85, false, 3}},
        {"420QuarterClockwise", {Chroma::Quarter420, 90, false, 6}},
        {"444Transversed", {Chroma::Full444, 90, false, 7}},
        {"GreyMirrored", {Chroma::Grey, 90, false, 2}},
        {"ProgressiveQuarterAnticlockwise", {Chroma::Quarter420, 80, true, 8}},
    };
    for (const DecodeOnDrawRow& row : rows) {
        // Odd sizes, so the last pixel of every reduced level is only partly covered.
        const std::vector<std::uint8_t> jpeg = testing_support::PhotoJpeg(1003, 757, row.options);
        imaging::CLoadedPicture whole, onDraw;
        // This has to come before the load, because a holder without it decodes the whole picture
        // while loading.
        onDraw.SetDecodeOnDraw(true);
        ASSERT_TRUE(whole.LoadFromMemory(jpeg.data(), static_cast<std::uint32_t>(jpeg.size())));
        ASSERT_TRUE(onDraw.LoadFromMemory(jpeg.data(), static_cast<std::uint32_t>(jpeg.size())));
        Surface canvas(imaging::kPageWidth, imaging::kPageHeight);
        // The sizes are compared first: the geometry is worked out from them, so a difference here
        // would make the canvases disagree for a reason that has nothing to do with decoding.
        ASSERT_EQ(whole.GetPixelSize(canvas), onDraw.GetPixelSize(canvas)) << row.name;
        ExpectSameCanvasEverywhere(whole, onDraw, canvas, row.name);
    }
}

namespace {

enum class BmpKind { Palette4, Palette8, Rgb24, Rle8 };

// Appends the lowest bytes of v, least significant first, as BMP headers store their numbers:
// PutLe(out, 1078, 4) appends 36 04 00 00 in hexadecimal.
void PutLe(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A w × h bitmap of busy, unsmooth pixels, so that a stretch reading one wrong row or column
// shows.
std::vector<std::uint8_t> BusyBmp(int w, int h, BmpKind kind, bool topDown) {
    const int bits = kind == BmpKind::Palette4 ? 4 : kind == BmpKind::Rgb24 ? 24 : 8;
    // The palette has 16 or 256 entries, and a 24-bit bitmap has none. Both counts are powers of
    // two, so the mask colours − 1 in index() keeps each pixel inside the palette; the 24-bit
    // branch must not call index(), as its mask would be −1.
    const int colours = bits == 24 ? 0 : 1 << bits;
    auto index = [&](int x, int y) { return (x * 7 + y * 13 + (x * y) % 5) & (colours - 1); };
    std::vector<std::uint8_t> pixels;
    // Stored rows are padded to a multiple of four bytes. A row of 997 pixels at 24 bits holds
    // 2991 bytes and takes 2992; one of 641 pixels at 4 bits needs 2564 bits and takes 324 bytes.
    const std::size_t stride = (static_cast<std::size_t>(w) * bits + 31) / 32 * 4;
    for (int row = 0; row < h; ++row) {
        // A bottom-up file stores the picture's last row first. Pixel values depend on y and not
        // on the storage order, so both orders describe the same picture.
        const int y = topDown ? row : h - 1 - row;
        const std::size_t start = pixels.size();
        // Each pixel is written as a run of length 1 followed by its palette index. A row closes
        // with 0, 0 for the end of the line, or with 0, 1 for the end of the bitmap after the last
        // row. Encoded rows take no padding, hence the continue.
        if (kind == BmpKind::Rle8) {
            for (int x = 0; x < w; ++x) {
                pixels.push_back(1);
                pixels.push_back(static_cast<std::uint8_t>(index(x, y)));
            }
            pixels.push_back(0);
            pixels.push_back(row == h - 1 ? 1 : 0);
            continue;
        }
        for (int x = 0; x < w; ++x) {
            if (bits == 24) {
                // The three bytes are blue, green and red, in the file's order. The casts keep the
                // low eight bits, so the values wrap round and leave sharp jumps between
                // neighbours.
                pixels.push_back(static_cast<std::uint8_t>((x + y) * 7));
                pixels.push_back(static_cast<std::uint8_t>(y * 5 + x % 3 * 40));
                pixels.push_back(static_cast<std::uint8_t>((x * 3) ^ y));
            } else if (bits == 8) {
                pixels.push_back(static_cast<std::uint8_t>(index(x, y)));
            } else if (x % 2 == 0) {
                // Two pixels share a byte, the left one in the high half. The odd pixel that
                // follows is merged into the byte just added, so the loop has to run from left to
                // right; with an odd width the last low half stays 0.
                pixels.push_back(static_cast<std::uint8_t>(index(x, y) << 4));
            } else {
                pixels.back() |= static_cast<std::uint8_t>(index(x, y));
            }
        }
        // Counted from the row's own start, so this adds just the padding that the row lacks.
        pixels.resize(start + stride, 0);
    }
    std::vector<std::uint8_t> out = {'B', 'M'};
    // The pixels follow the 14-byte file header, the 40-byte info header and four bytes for each
    // palette entry: 54 bytes in for 24 bits, 118 for 16 colours and 1078 for 256.
    const std::uint32_t offset = 14 + 40 + 4 * static_cast<std::uint32_t>(colours);
    PutLe(out, offset + static_cast<std::uint32_t>(pixels.size()), 4);
    PutLe(out, 0, 4);
    PutLe(out, offset, 4);
    PutLe(out, 40, 4);
    PutLe(out, static_cast<std::uint32_t>(w), 4);
    // A negative height marks a top-down bitmap; the cast keeps its two's complement bits, so −757
    // is stored as FFFFFD0B in hexadecimal.
    PutLe(out, static_cast<std::uint32_t>(topDown ? -h : h), 4);
    PutLe(out, 1, 2);
    PutLe(out, static_cast<std::uint32_t>(bits), 2);
    // Compression 1 is 8-bit run-length coding and 0 is plain rows.
    PutLe(out, kind == BmpKind::Rle8 ? 1 : 0, 4);
    PutLe(out, static_cast<std::uint32_t>(pixels.size()), 4);
    PutLe(out, 2835, 4);
    PutLe(out, 2835, 4);
    PutLe(out, static_cast<std::uint32_t>(colours), 4);
    PutLe(out, 0, 4);
    // The multiplier is odd, so the entries stay distinct after the cut to 24 bits, and the mask
    // leaves each entry's fourth, reserved byte at 0. Entry 2 is 13C6EF2 in hexadecimal, cut to
    // 3C6EF2. Distinct colours matter because two equal ones could hide a wrongly read index.
    for (int i = 0; i < colours; ++i)
        PutLe(out, static_cast<std::uint32_t>(i * 0x9E3779u) & 0xFFFFFFu, 4);
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

struct BmpOnDrawRow {
    const char* name;
    int w, h;
    BmpKind kind;
    bool topDown;
};

}  // namespace

// The command line reads only the block of an uncompressed bitmap that a page shows, the wizard
// the whole picture: both must compose the very same canvas at every scale and position, for
// pictures larger and smaller than the page, with odd sides so that every reduced level ends in
// a partly covered pixel. Run-length bitmaps, decoded whole either way, are held to it as well.
TEST(ComposeCanvas, ABitmapReadByBlocksComposesTheCanvasOfTheWholeDecode) {
    const BmpOnDrawRow rows[] = {
        {"Palette8BottomUp", 1003, 757, BmpKind::Palette8, false},
        {"Palette8TopDown", 1003, 757, BmpKind::Palette8, true},
        {"Rgb24BottomUp", 997, 1201, BmpKind::Rgb24, false},
        {"Rgb24TopDown", 1003, 757, BmpKind::Rgb24, true},
        {"Palette4OddColumns", 641, 483, BmpKind::Palette4, false},
        {"Rgb24SmallerThanThePage", 37, 23, BmpKind::Rgb24, false},
        {"Rle8", 301, 203, BmpKind::Rle8, false},
    };
    for (const BmpOnDrawRow& row : rows) {
        const std::vector<std::uint8_t> bmp = BusyBmp(row.w, row.h, row.kind, row.topDown);
        imaging::CLoadedPicture whole, onDraw;
        onDraw.SetDecodeOnDraw(true);
        ASSERT_TRUE(whole.LoadFromMemory(bmp.data(), static_cast<std::uint32_t>(bmp.size())))
            << row.name << ": " << static_cast<int>(whole.LastError());
        ASSERT_TRUE(onDraw.LoadFromMemory(bmp.data(), static_cast<std::uint32_t>(bmp.size())))
            << row.name;
        Surface canvas(imaging::kPageWidth, imaging::kPageHeight);
        // The size must come out positive for the top-down files too, whose headers hold −757 as
        // the height.
        ASSERT_EQ(whole.GetPixelSize(canvas), (imaging::PixelSize{row.w, row.h})) << row.name;
        ASSERT_EQ(onDraw.GetPixelSize(canvas), whole.GetPixelSize(canvas)) << row.name;
        ExpectSameCanvasEverywhere(whole, onDraw, canvas, row.name);
    }
}

// A bitmap the reader refuses is refused by the holder that reads it by blocks, with the same
// reason, and nothing is held.
TEST(ComposeCanvas, ABitmapReadByBlocksIsRefusedAsTheWholeDecodeRefusesIt) {
    // Each row takes 120 bytes, so cutting 200 removes the last stored row and 80 bytes of the one
    // before it, while the header still promises all 30. The file is bottom-up, so the damage lies
    // at the top of the picture.
    std::vector<std::uint8_t> bmp = BusyBmp(40, 30, BmpKind::Rgb24, false);
    bmp.resize(bmp.size() - 200);  // the last rows are missing
    imaging::CLoadedPicture whole, onDraw;
    onDraw.SetDecodeOnDraw(true);
    EXPECT_FALSE(whole.LoadFromMemory(bmp.data(), static_cast<std::uint32_t>(bmp.size())));
    EXPECT_FALSE(onDraw.LoadFromMemory(bmp.data(), static_cast<std::uint32_t>(bmp.size())));
    EXPECT_EQ(whole.LastError(), imaging::ImageError::BmpTruncated);
    EXPECT_EQ(onDraw.LastError(), imaging::ImageError::BmpTruncated);
    EXPECT_TRUE(onDraw.IsEmpty());
}

namespace {

enum class RowsKind { Png, WebpLossy, WebpLossyAlpha, WebpLosslessAlpha };

// A busy picture in the kind's file: every pixel differs from its neighbours, and the alpha
// kinds carry an alpha ramp.
std::vector<std::uint8_t> BusyRowsFile(int w, int h, RowsKind kind) {
    const Surface pattern = testing_support::PatternSurface(w, h);
    // A PNG is encoded straight from the surface and leaves here, so the alpha ramp below concerns
    // the WebP kinds alone.
    if (kind == RowsKind::Png)
        return imaging::EncodePng(pattern);
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const platform::Color c = pattern.GetPixel(x, y);
            // Alpha climbs from 0 at the left edge to 255 at the right: at width 641, column 320
            // gets 320 × 255 / 640 = 127. The max keeps a picture one pixel wide from dividing by
            // zero.
            rgba.insert(rgba.end(), {static_cast<std::uint8_t>(platform::RedOf(c)),
                                     static_cast<std::uint8_t>(platform::GreenOf(c)),
                                     static_cast<std::uint8_t>(platform::BlueOf(c)),
                                     static_cast<std::uint8_t>((x * 255) / std::max(1, w - 1))});
        }
    }
    std::uint8_t* out = nullptr;
    std::size_t size = 0;
    switch (kind) {
        case RowsKind::WebpLossy:
            // Alpha is each fourth byte, starting at index 3. Setting it to 255 makes the picture
            // opaque, which is what separates this kind from WebpLossyAlpha, encoded at the same
            // quality.
            for (std::size_t i = 3; i < rgba.size(); i += 4)
                rgba[i] = 255;
            size = WebPEncodeRGBA(rgba.data(), w, h, w * 4, 80, &out);
            break;
        case RowsKind::WebpLossyAlpha:
            size = WebPEncodeRGBA(rgba.data(), w, h, w * 4, 80, &out);
            break;
        // Png has already returned, so WebpLosslessAlpha is the one kind that arrives here.
        default:
            size = WebPEncodeLosslessRGBA(rgba.data(), w, h, w * 4, &out);
            break;
    }
    // The encoder returns 0 when it fails, which gives an empty vector; the caller asserts that
    // the file is not empty before using it.
    std::vector<std::uint8_t> bytes(out, out + size);
    // The buffer belongs to libwebp's allocator and has to go back through WebPFree, after its
    // bytes have been copied.
    WebPFree(out);
    return bytes;
}

struct RowsOnDrawRow {
    const char* name;
    int w, h;
    RowsKind kind;
};

}  // namespace

// The command line decodes a PNG or a still WebP only down to the last row a page shows, the
// wizard the whole picture: both compose the very same canvas everywhere.
TEST(ComposeCanvas, APngOrWebpDecodedDownToThePagesRowsComposesTheCanvasOfTheWholeDecode) {
    const RowsOnDrawRow rows[] = {
        {"Png", 1003, 757, RowsKind::Png},
        {"PngSmallerThanThePage", 37, 23, RowsKind::Png},
        {"WebpLossy", 997, 1201, RowsKind::WebpLossy},
        {"WebpLossyAlpha", 641, 483, RowsKind::WebpLossyAlpha},
        {"WebpLosslessAlpha", 1003, 757, RowsKind::WebpLosslessAlpha},
    };
    for (const RowsOnDrawRow& row : rows) {
        const std::vector<std::uint8_t> file = BusyRowsFile(row.w, row.h, row.kind);
        ASSERT_FALSE(file.empty()) << row.name;
        imaging::TopRowsLayout layout;
        const imaging::PictureCodec* codec = imaging::CodecFor(file);
        ASSERT_NE(codec, nullptr) << row.name;
        // Without this check the comparison could pass for the wrong reason: a codec that declined
        // to read by rows might leave both holders decoding the whole picture.
        EXPECT_TRUE(codec->readsTopRows(file, layout)) << row.name << ": decoded by rows";
        imaging::CLoadedPicture whole, onDraw;
        onDraw.SetDecodeOnDraw(true);
        ASSERT_TRUE(whole.LoadFromMemory(file.data(), static_cast<std::uint32_t>(file.size())))
            << row.name;
        ASSERT_TRUE(onDraw.LoadFromMemory(file.data(), static_cast<std::uint32_t>(file.size())))
            << row.name;
        Surface canvas(imaging::kPageWidth, imaging::kPageHeight);
        ASSERT_EQ(onDraw.GetPixelSize(canvas), (imaging::PixelSize{row.w, row.h})) << row.name;
        ExpectSameCanvasEverywhere(whole, onDraw, canvas, row.name);
    }
}

// The rows below the last one a page shows are never decoded: damage there does not stop the
// command line, while the whole decode refuses the file.
TEST(ComposeCanvas, APngDecodedDownToThePagesRowsNeverReadsTheRowsBelow) {
    const std::vector<std::uint8_t> png = BusyRowsFile(1003, 757, RowsKind::Png);
    std::vector<std::uint8_t> damaged = png;
    // A PNG ends with the 12-byte IEND chunk, and the 4 bytes before that are the CRC of the chunk
    // ahead of it. The 20th byte from the end is thus still image data covered by that CRC.
    damaged[damaged.size() - 20] ^= 0x5A;  // in the last IDAT chunk: its CRC no longer holds
    imaging::CLoadedPicture intact, whole, onDraw;
    onDraw.SetDecodeOnDraw(true);
    ASSERT_TRUE(intact.LoadFromMemory(png.data(), static_cast<std::uint32_t>(png.size())));
    // The holder without decode on draw reads to the end of the data while loading, so the damage
    // is reported here and not at the first draw.
    EXPECT_FALSE(whole.LoadFromMemory(damaged.data(), static_cast<std::uint32_t>(damaged.size())));
    EXPECT_EQ(whole.LastError(), imaging::ImageError::PngCorrupt);
    ASSERT_TRUE(onDraw.LoadFromMemory(damaged.data(), static_cast<std::uint32_t>(damaged.size())));
    // Scale 100 at the top left: the page shows the picture's top 294 rows.
    Surface expected(imaging::kPageWidth, imaging::kPageHeight);
    Surface canvas(imaging::kPageWidth, imaging::kPageHeight);
    ComposeCanvas(expected, intact, 100, 0, 0, nullptr);
    ComposeCanvas(canvas, onDraw, 100, 0, 0, nullptr);
    EXPECT_EQ(canvas, expected);
    EXPECT_EQ(onDraw.LastError(), imaging::ImageError::None);
}
