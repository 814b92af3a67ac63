/*
 * Decodes generated JPEGs in blocks and checks them pixel by pixel against a decode of the whole
 * picture, at each of the four DCT scales. The same comparison is then made between a progressive
 * file and its sequential copy, whose layout is read back to see that one scan is left and the
 * orientation kept. The orientation tests need no JPEG: they turn a numbered pixel grid and map
 * block rectangles there and back. Damaged input is expected to give an error or false and leave
 * no half-made output.
 */
#include "imaging/decoders/JpegBlocks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "imaging/decoders/ExifOrientation.h"
#include "support/PhotoJpeg.h"

using imaging::DecodeJpegBlock;
using imaging::ImageError;
using imaging::PlaneRect;
using imaging::RgbxBlock;
using testing_support::Chroma;
using testing_support::PhotoJpeg;
using testing_support::PhotoJpegOptions;

namespace {

// Takes coordinates in the whole scaled picture, not in the block: with a block starting at (16,
// 8), the pixel (20, 9) is the fifth of the block's second row. The point must lie inside the
// block's rectangle. The top byte is masked off so that comparisons see colour alone.
std::uint32_t At(const RgbxBlock& b, int x, int y) {
    return b.pixels[static_cast<std::size_t>(y - b.rect.y0) * b.Width() + (x - b.rect.x0)] &
           0x00FFFFFFu;
}

// Options are given in the order chroma layout, quality, progressive, EXIF orientation; what a row
// leaves out keeps its default.
struct ChromaRow {
    const char* name;
    PhotoJpegOptions options;
};

}  // namespace

// A block must be exactly the whole decode's pixels there, at every DCT scale and chroma layout:
// the pages of the command line depend on it to match the wizard's.
TEST(DecodeJpegBlock, ABlockHoldsExactlyTheWholeDecodesPixels) {
    const ChromaRow rows[] = {
        {"444", {Chroma::Full444}},
        {"422", {Chroma::Half422}},
        {"420", {Chroma::Quarter420}},
        {"Grey", {Chroma::Grey}},
        {"Progressive420", {Chroma::Quarter420, 85, true}},
    };
    // Neither side is a multiple of 8 or 16, so the last blocks of each row and column are partly
    // covered, where edge handling could go wrong.
    const int w = 411, h = 309;
    for (const ChromaRow& row : rows) {
        const std::vector<std::uint8_t> jpeg = PhotoJpeg(w, h, row.options);
        for (int denom : {1, 2, 4, 8}) {
            RgbxBlock whole;
            // An empty rectangle asks for the whole picture.
            ASSERT_EQ(DecodeJpegBlock(jpeg, denom, {}, whole), ImageError::None);
            // Scaled sizes round up: 411 × 309 gives 206 × 155 at 1/2 and 52 × 39 at 1/8.
            const int pw = (w + denom - 1) / denom, ph = (h + denom - 1) / denom;
            ASSERT_EQ(whole.rect, (PlaneRect{0, 0, pw, ph})) << row.name << " 1/" << denom;
            // The right and bottom edges are exclusive. The fixed block ending at (32, 24) still
            // fits the smallest plane, 52 × 39, so these blocks are valid at each scale.
            const PlaneRect wants[] = {
                {0, 0, 1, 1},                           // the first pixel
                {pw / 3, ph / 4, pw / 3 + 17, ph / 2},  // inside, off every block boundary
                {16, 8, 32, 24},                        // on block boundaries
                {pw - 3, ph - 2, pw, ph},               // the last, partly covered pixels
                {pw / 2, 0, pw / 2 + 1, ph},            // one column
                {0, ph / 2, pw, ph / 2 + 1},            // one row
            };
            for (const PlaneRect& want : wants) {
                RgbxBlock block;
                ASSERT_EQ(DecodeJpegBlock(jpeg, denom, want, block), ImageError::None);
                const PlaneRect& got = block.rect;
                // The decoder may return more than was asked for, so containment is required and
                // not equality; pixels must then be looked up through the returned rectangle.
                ASSERT_TRUE(got.x0 <= want.x0 && got.y0 <= want.y0 && got.x1 >= want.x1 &&
                            got.y1 >= want.y1)
                    << row.name;
                // Differences are counted and reported once a block, which keeps a broken scale
                // from printing a message for each pixel.
                int differing = 0;
                for (int y = want.y0; y < want.y1; ++y)
                    for (int x = want.x0; x < want.x1; ++x)
                        differing += At(block, x, y) != At(whole, x, y);
                EXPECT_EQ(differing, 0)
                    << row.name << " 1/" << denom << " block at " << want.x0 << ", " << want.y0;
            }
        }
    }
}

TEST(DecodeJpegBlock, ADamagedFileIsRefusedAndLeavesNoBlock) {
    std::vector<std::uint8_t> jpeg = PhotoJpeg(64, 48);
    RgbxBlock block;
    EXPECT_EQ(DecodeJpegBlock(std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + 40), 2,
                              {0, 0, 8, 8}, block),
              ImageError::JpegTruncated);
    EXPECT_TRUE(block.rect.IsEmpty());
    EXPECT_TRUE(block.pixels.empty());
    // The bytes are still whole at this point, so the refusal can come from the scale alone; the
    // damage below has to stay after this check.
    EXPECT_EQ(DecodeJpegBlock(jpeg, 3, {}, block), ImageError::JpegUnsupported) << "no 1/3 scale";
    imaging::JpegLayout layout;
    jpeg[jpeg.size() / 2] ^= 0xFF;  // damage in the data: the decoder pads, as it always did
    EXPECT_EQ(imaging::ReadJpegLayout(jpeg, layout), ImageError::None);
    EXPECT_EQ(layout.width, 64);
    EXPECT_EQ(layout.height, 48);
}

// Orientation 6 swaps the sides of the upright picture, yet the layout must report 70 × 30 as
// stored and leave the turn to its reader.
TEST(DecodeJpegBlock, TheLayoutGivesTheStoredSizeAndTheOrientation) {
    imaging::JpegLayout layout;
    ASSERT_EQ(imaging::ReadJpegLayout(PhotoJpeg(70, 30, {Chroma::Half422, 90, true, 6}), layout),
              ImageError::None);
    EXPECT_EQ(layout.width, 70);
    EXPECT_EQ(layout.height, 30);
    EXPECT_EQ(layout.orientation, 6);
    EXPECT_TRUE(layout.multiScan);
    // The same layout object is used again, so this call has to overwrite the orientation 6 and
    // the multi-scan flag left by the first.
    ASSERT_EQ(imaging::ReadJpegLayout(PhotoJpeg(70, 30), layout), ImageError::None);
    EXPECT_EQ(layout.orientation, 1);
    EXPECT_FALSE(layout.multiScan);
}

// The turn works in tiles; pictures wider and taller than a tile must come out whole.
TEST(OrientPixels, TurnsAPictureLargerThanATileAsTheOrientationSays) {
    const int w = 150, h = 70;
    // Each value spells its own place, x + 1000 · y, and is unique because the width is below
    // 1000: stored (149, 69) holds 69149.
    std::vector<std::uint32_t> stored(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            stored[static_cast<std::size_t>(y) * w + x] = static_cast<std::uint32_t>(x + 1000 * y);
    // The expected value is worked out from the stored width and height, even where the upright
    // picture has them swapped.
    struct Row {
        int orientation;
        // The stored pixel at upright (x, y).
        std::uint32_t (*expected)(int x, int y, int w, int h);
    };
    // For orientation 6 the upright corner (0, 0) comes from stored (0, 69), value 69000: the left
    // column read upwards becomes the top row.
    const Row rows[] = {
        {2, [](int x, int y, int w, int) { return std::uint32_t(w - 1 - x + 1000 * y); }},
        {3,
         [](int x, int y, int w, int h) { return std::uint32_t(w - 1 - x + 1000 * (h - 1 - y)); }},
        {4, [](int x, int y, int, int h) { return std::uint32_t(x + 1000 * (h - 1 - y)); }},
        {5, [](int x, int y, int, int) { return std::uint32_t(y + 1000 * x); }},
        {6, [](int x, int y, int, int h) { return std::uint32_t(y + 1000 * (h - 1 - x)); }},
        {7,
         [](int x, int y, int w, int h) { return std::uint32_t(w - 1 - y + 1000 * (h - 1 - x)); }},
        {8, [](int x, int y, int w, int) { return std::uint32_t(w - 1 - y + 1000 * x); }},
    };
    for (const Row& row : rows) {
        // Orientations 5 to 8 exchange rows and columns, so a 150 × 70 picture comes out 70 × 150.
        const bool swaps = row.orientation >= 5;
        const int uw = swaps ? h : w, uh = swaps ? w : h;
        // The filler is larger than any stored value, so a pixel the turn skips counts as wrong.
        std::vector<std::uint32_t> upright(stored.size(), 0xDEADBEEFu);
        imaging::OrientPixels(stored.data(), w, h, row.orientation, upright.data());
        int wrong = 0;
        for (int y = 0; y < uh; ++y)
            for (int x = 0; x < uw; ++x)
                wrong += upright[static_cast<std::size_t>(y) * uw + x] != row.expected(x, y, w, h);
        EXPECT_EQ(wrong, 0) << "orientation " << row.orientation;
        // The blocks map as the pixels do.
        const PlaneRect up{uw - 5, 3, uw, 9};
        // The upright block is 5 wide and 6 tall, so swapped sides are visible. For orientation 6
        // it is columns 65 to 69 and rows 3 to 8, which maps to the stored rectangle {3, 0, 9, 5},
        // 6 wide.
        const PlaneRect st = imaging::StoredBlockOf(up, w, h, row.orientation);
        EXPECT_EQ(imaging::UprightBlockOf(st, w, h, row.orientation), up)
            << "orientation " << row.orientation;
        EXPECT_EQ(st.x1 - st.x0, swaps ? 6 : 5);
    }
}

// The sequential copy of a progressive file must decode to its very pixels at every DCT scale, so
// that the wizard's levels stay what they were when each decoded the file itself.
TEST(RewriteJpegSequential, EveryScaleOfTheCopyIsTheOriginalsPixels) {
    const ChromaRow rows[] = {
        {"Progressive444", {Chroma::Full444, 92, true}},
        {"Progressive422", {Chroma::Half422, 75, true}},
        {"Progressive420Turned", {Chroma::Quarter420, 85, true, 6}},
        {"ProgressiveGrey", {Chroma::Grey, 90, true}},
    };
    const int w = 411, h = 309;
    for (const ChromaRow& row : rows) {
        const std::vector<std::uint8_t> jpeg = PhotoJpeg(w, h, row.options);
        std::vector<std::uint8_t> copy;
        ASSERT_TRUE(imaging::RewriteJpegSequential(jpeg, copy)) << row.name;
        imaging::JpegLayout original, rewritten;
        ASSERT_EQ(imaging::ReadJpegLayout(jpeg, original), ImageError::None);
        ASSERT_EQ(imaging::ReadJpegLayout(copy, rewritten), ImageError::None);
        EXPECT_FALSE(rewritten.multiScan) << row.name;
        EXPECT_EQ(rewritten.orientation, original.orientation) << row.name;
        for (int denom : {1, 2, 4, 8}) {
            RgbxBlock expected, got;
            ASSERT_EQ(DecodeJpegBlock(jpeg, denom, {}, expected), ImageError::None);
            ASSERT_EQ(DecodeJpegBlock(copy, denom, {}, got), ImageError::None);
            // Equal rectangles are required first, because the loop below compares both blocks by
            // one running index.
            ASSERT_EQ(got.rect, expected.rect) << row.name << " 1/" << denom;
            for (std::size_t i = 0; i < expected.pixels.size(); ++i)
                ASSERT_EQ(got.pixels[i] & 0x00FFFFFFu, expected.pixels[i] & 0x00FFFFFFu)
                    << row.name << " 1/" << denom << " pixel " << i;
        }
    }
}

// A progressive file cut short decodes with its missing coefficients smoothed over, which a copy
// would not repeat: it is left to decode itself.
TEST(RewriteJpegSequential, ACutShortOrEmptyFileIsNotCopied) {
    const std::vector<std::uint8_t> jpeg = PhotoJpeg(203, 151, {Chroma::Quarter420, 85, true});
    const std::vector<std::uint8_t> cut(
        jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(jpeg.size() / 2));
    // The old contents are there to be kept: a failed rewrite must leave the output untouched, so
    // a caller can go on with what it had.
    std::vector<std::uint8_t> copy{1, 2, 3};
    EXPECT_FALSE(imaging::RewriteJpegSequential(cut, copy));
    EXPECT_FALSE(imaging::RewriteJpegSequential({}, copy));
    const std::vector<std::uint8_t> junk(64, 0xFF);
    EXPECT_FALSE(imaging::RewriteJpegSequential(junk, copy));
    EXPECT_EQ(copy, (std::vector<std::uint8_t>{1, 2, 3}));
}
