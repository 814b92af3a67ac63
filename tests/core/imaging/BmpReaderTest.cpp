// Hand-made bitmap files: one of each depth and layout, the page files the writer produces, and
// headers that lie.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "imaging/PageBitmapWriter.h"
#include "imaging/decoders/BmpHeader.h"
#include "imaging/decoders/BmpPixels.h"
#include "imaging/decoders/BmpReader.h"
#include "support/TestSupport.h"

namespace {

using imaging::ImageError;
using platform::Color;
using platform::Rgb;
using Bytes = std::vector<std::uint8_t>;

// Stores the low 16 bits of v with the low byte first, as bitmap headers need. The buffer is not
// grown, so bytes at and at + 1 must already exist. A negative width cast to unsigned still leaves
// its two's complement bits here.
void Put16(Bytes& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
// Same low-byte-first order for 32 bits: 0x7C00 is stored as 00 7C 00 00. The four bytes from at
// on must already exist.
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A bitmap file: file header, information header of `headerSize` bytes (12 for the OS/2 core
// header, else the Windows layout), then `extra` (masks, palette) and the pixel rows.
struct BmpFile {
    // Build writes only the fields that fit this size. A value no reader knows, such as 66, still
    // gives a file whose other fields agree with each other.
    std::uint32_t headerSize = 40;
    std::int32_t width = 1;
    // Positive means the first stored row is the bottom one, negative means it is the top one.
    std::int32_t height = 1;
    std::uint16_t planes = 1;
    std::uint16_t bitCount = 24;
    std::uint32_t compression = 0;
    // Stored as given and not checked against extra, so a case can claim more palette entries than
    // it supplies.
    std::uint32_t colorsUsed = 0;
    Bytes extra;
    Bytes pixels;
    // Any value from 0 up replaces the computed pixel offset in the file header, while the pixels
    // themselves stay where they were. The type is 64 bits wide so that -1 can mean "not set"
    // beside every 32-bit offset.
    std::int64_t offsetOverride = -1;

    // Lays the parts out back to back and checks nothing, so a field that contradicts the data
    // goes into the file unchanged. It does not alter the struct, which lets a test change one
    // field and build again.
    Bytes Build() const {
        // The 14 bytes are the file header. A 40-byte header with three masks puts the pixels at
        // 14 + 40 + 12 = 66.
        const std::size_t offset = 14 + headerSize + extra.size();
        // The buffer starts zeroed, so every header field that is not written below reads as 0.
        Bytes b(offset);
        b[0] = 'B';
        b[1] = 'M';
        Put32(b, 2, static_cast<std::uint32_t>(offset + pixels.size()));
        Put32(b, 10,
              offsetOverride >= 0 ? static_cast<std::uint32_t>(offsetOverride)
                                  : static_cast<std::uint32_t>(offset));
        Put32(b, 14, headerSize);
        // The core header keeps width and height in 16 bits each, which moves planes and bit count
        // to 22 and 24 instead of 26 and 28.
        if (headerSize == 12) {
            Put16(b, 18, static_cast<std::uint32_t>(width));
            Put16(b, 20, static_cast<std::uint32_t>(height));
            Put16(b, 22, planes);
            Put16(b, 24, bitCount);
        } else {
            // The casts keep the sign bits, so a height of -2 is stored as 0xFFFFFFFE and reads
            // back as -2.
            Put32(b, 18, static_cast<std::uint32_t>(width));
            Put32(b, 22, static_cast<std::uint32_t>(height));
            Put16(b, 26, planes);
            Put16(b, 28, bitCount);
            // A 16-byte header ends at byte 30, exactly where compression would begin. Writing
            // these fields for it would land in the palette, or past the buffer when extra is
            // empty.
            if (headerSize >= 40) {
                Put32(b, 30, compression);
                Put32(b, 34, static_cast<std::uint32_t>(pixels.size()));
                Put32(b, 46, colorsUsed);
            }
        }
        std::copy(extra.begin(), extra.end(), b.begin() + 14 + headerSize);
        b.insert(b.end(), pixels.begin(), pixels.end());
        return b;
    }
};

// Palette entries as stored: blue, green, red and (except after a core header) a zero byte.
Bytes Palette(const std::vector<Color>& colors, bool core = false) {
    Bytes b;
    for (Color c : colors) {
        b.push_back(static_cast<std::uint8_t>(platform::BlueOf(c)));
        b.push_back(static_cast<std::uint8_t>(platform::GreenOf(c)));
        b.push_back(static_cast<std::uint8_t>(platform::RedOf(c)));
        // Core palettes take three bytes an entry and the others four. With the wrong step every
        // entry after the first would be read from shifted bytes.
        if (!core)
            b.push_back(0);
    }
    return b;
}

// Packs the masks in the order given; the callers list red, green, blue and, where there is one,
// alpha.
Bytes Masks(std::vector<std::uint32_t> masks) {
    Bytes b(masks.size() * 4);
    for (std::size_t i = 0; i < masks.size(); ++i)
        Put32(b, 4 * i, masks[i]);
    return b;
}

// Copies the pixels into a vector so that a whole picture compares in one expectation. The
// expected vectors list the top row first, each row from left to right.
std::vector<Color> Pixels(const imaging::DecodeResult& result) {
    const auto span = result.image.pixels.Pixels();
    return {span.begin(), span.end()};
}

constexpr Color kRed = Rgb(255, 0, 0);
constexpr Color kGreen = Rgb(0, 255, 0);
constexpr Color kBlue = Rgb(0, 0, 255);
// Equals 0x12, 0x34, 0x56. The three channels differ, so a decoder that swaps any two of them
// cannot pass.
constexpr Color kOdd = Rgb(18, 52, 86);

struct OnePixelCase {
    // Also becomes the last part of the test's name, so it must be unique within the suite and
    // hold only letters, digits and underscores.
    std::string name;
    BmpFile file;
    Color expected;
};

// GoogleTest finds this by argument lookup and prints the name for a failing row; otherwise it
// would dump the raw bytes of the struct.
void PrintTo(const OnePixelCase& row, std::ostream* os) {
    *os << row.name;
}

class BmpOnePixelTest : public testing::TestWithParam<OnePixelCase> {};

TEST_P(BmpOnePixelTest, DecodesTheOnePixel) {
    const imaging::DecodeResult result = imaging::ReadBmp(GetParam().file.Build());
    // ASSERT rather than EXPECT, because the size and pixel checks below mean nothing once
    // decoding has failed.
    ASSERT_TRUE(result.ok()) << imaging::ImageErrorName(result.error);
    EXPECT_EQ(result.image.pixels.Width(), 1);
    EXPECT_EQ(result.image.pixels.Height(), 1);
    EXPECT_EQ(result.image.pixels.GetPixel(0, 0), GetParam().expected);
    // Holds for the 32-bit rows as well: a fourth byte of 0xFF, or an alpha mask over 0x80, must
    // not mark the pixel as transparent.
    EXPECT_TRUE(result.image.transparent.empty());
}

BmpFile OnePixel(std::uint16_t bitCount, Bytes extra, Bytes pixels, std::uint32_t compression = 0,
                 std::uint32_t headerSize = 40) {
    BmpFile f;
    f.headerSize = headerSize;
    f.bitCount = bitCount;
    f.compression = compression;
    // Only depths up to 8 use a palette, and only headers of 40 bytes or more have room for the
    // count. Entries are four bytes there, so 12 bytes of palette give a count of 3.
    if (bitCount <= 8 && headerSize >= 40)
        f.colorsUsed = std::uint32_t(extra.size() / 4);
    f.extra = std::move(extra);
    f.pixels = std::move(pixels);
    return f;
}

Bytes Join(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A full 256-entry palette, for headers that carry no count.
Bytes FullPalette(Color last) {
    // Entries 0 to 254 are all red, so the expected colour appears only if the reader takes in all
    // 256 entries and uses index 255.
    std::vector<Color> colors(256, kRed);
    colors[255] = last;
    return Palette(colors);
}

// Packed indices start at the high bits of a byte: 0x80 at one bit is index 1, 0xC0 at two bits is
// index 3, 0x20 at four bits is index 2. In the run-length rows the first pair is a run of one
// pixel and 0, 1 ends the picture. The 16-byte header has no colour count, so its row supplies all
// 256 entries.
INSTANTIATE_TEST_SUITE_P(
    Depths, BmpOnePixelTest,
    testing::Values(
        OnePixelCase{"Pal1", OnePixel(1, Palette({kRed, kBlue}), {0x80, 0, 0, 0}), kBlue},
        OnePixelCase{"Pal2", OnePixel(2, Palette({kRed, kGreen, kBlue, kOdd}), {0xC0, 0, 0, 0}),
                     kOdd},
        OnePixelCase{"Pal4", OnePixel(4, Palette({kRed, kGreen, kOdd}), {0x20, 0, 0, 0}), kOdd},
        OnePixelCase{"Pal8", OnePixel(8, Palette({kRed, kGreen, kOdd}), {2, 0, 0, 0}), kOdd},
        OnePixelCase{"Core8", OnePixel(8, Palette({kRed, kOdd}, true), {1, 0, 0, 0}, 0, 12), kOdd},
        OnePixelCase{"Rgb16", OnePixel(16, {}, {0xCA, 0x08, 0, 0}), Rgb(16, 49, 82)},
        OnePixelCase{"BitFields565",
                     OnePixel(16, Masks({0xF800, 0x07E0, 0x001F}), {0xFF, 0xFF, 0, 0}, 3),
                     Rgb(255, 255, 255)},
        OnePixelCase{"Rgb24", OnePixel(24, {}, {0x56, 0x34, 0x12, 0}), kOdd},
        OnePixelCase{"Rgb32", OnePixel(32, {}, {0x56, 0x34, 0x12, 0xFF}), kOdd},
        OnePixelCase{"BitFields32",
                     OnePixel(32, Masks({0xFF, 0xFF00, 0xFF0000}), {0x12, 0x34, 0x56, 0}, 3), kOdd},
        OnePixelCase{
            "AlphaBitFields32",
            OnePixel(32, Masks({0xFF0000, 0xFF00, 0xFF, 0xFF000000}), {0x56, 0x34, 0x12, 0x80}, 6),
            kOdd},
        OnePixelCase{"Rle8", OnePixel(8, Palette({kRed, kOdd}), {1, 1, 0, 1}, 1), kOdd},
        OnePixelCase{"Rle4", OnePixel(4, Palette({kRed, kOdd}), {1, 0x10, 0, 1}, 2), kOdd},
        OnePixelCase{"V5Rgb24", OnePixel(24, {}, {0x56, 0x34, 0x12, 0}, 0, 124), kOdd},
        OnePixelCase{"Os2v2Pal8", OnePixel(8, FullPalette(kOdd), {255, 0, 0, 0}, 0, 16), kOdd}),
    [](const testing::TestParamInfo<OnePixelCase>& info) { return info.param.name; });

// The page files the writer produces: 16 bits with masks at offset 66, 24 bits at offset 54,
// bottom-up, rows padded to four bytes.
Bytes PageFile(int width, int height, int depth, const std::vector<Color>& pixels) {
    // Rows of 16-bit pixels are a multiple of four bytes when the width is even, so an odd width
    // needs one more pixel's worth of padding.
    const int pad16 = width & 1;
    // At 24 bits the padding is the width modulo 4, since 3w + w is a multiple of four. A width of
    // 241 gives 723 + 1 = 724 bytes.
    const int rowBytes = depth == 16 ? 2 * (width + pad16) : 3 * width + (width & 3);
    // 14 + 40 is 54; the three masks at 16 bits add 12 more.
    const std::size_t offset = depth == 16 ? 66 : 54;
    // The zero fill also supplies the padding bytes, which the pixel loop never writes.
    Bytes b(offset + std::size_t(rowBytes) * height);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, static_cast<std::uint32_t>(b.size()));
    Put32(b, 10, static_cast<std::uint32_t>(offset));
    Put32(b, 14, 40);
    Put32(b, 18, static_cast<std::uint32_t>(width));
    Put32(b, 22, static_cast<std::uint32_t>(height));
    Put16(b, 26, 1);
    Put16(b, 28, static_cast<std::uint32_t>(depth));
    // Compression 3 says that masks follow the header; 0 means plain pixels.
    Put32(b, 30, depth == 16 ? 3 : 0);
    Put32(b, 34, static_cast<std::uint32_t>(b.size() - offset));
    if (depth == 16) {
        // Five bits a channel, red highest. The masks fill bytes 54 to 65, so the pixels start
        // right after them.
        Put32(b, 54, 0x7C00);
        Put32(b, 58, 0x03E0);
        Put32(b, 62, 0x001F);
    }
    for (int y = 0; y < height; ++y) {
        // Picture row y goes to stored row height - 1 - y, so row 0 ends up last. Recomputing the
        // position for each row is also what steps over the padding.
        std::size_t at = offset + std::size_t(height - 1 - y) * rowBytes;
        for (int x = 0; x < width; ++x) {
            const Color c = pixels[std::size_t(y) * width + x];
            const unsigned r = platform::RedOf(c), g = platform::GreenOf(c),
                           bl = platform::BlueOf(c);
            if (depth == 16) {
                // Keeps the top five bits of each channel: 18, 52, 86 become 2, 6, 10, which pack
                // to 0x08CA.
                Put16(b, at, ((r >> 3) << 10) | ((g >> 3) << 5) | (bl >> 3));
                at += 2;
            } else {
                // Stored blue, green, red.
                b[at++] = static_cast<std::uint8_t>(bl);
                b[at++] = static_cast<std::uint8_t>(g);
                b[at++] = static_cast<std::uint8_t>(r);
            }
        }
    }
    return b;
}

// What a 5-bit channel value reads back as.
unsigned Five(unsigned v8) {
    // Dropping three bits and scaling 0..31 back to 0..255 is the expected loss of a 16-bit page.
    // Adding 15 rounds to nearest: 86 becomes 10, then 2565 / 31 = 82, and 255 becomes 31 and
    // comes back as 255.
    const unsigned v = v8 >> 3;
    return (v * 255 + 15) / 31;
}

TEST(BmpPageFileTest, TwentyFourBitPagesReadBackExactly) {
    // Widths 240 to 243 need 0, 1, 2 and 3 padding bytes a row. Width 1 is the shortest row, with
    // one padding byte.
    for (int width : {240, 241, 242, 243, 1}) {
        const int height = 3;
        std::vector<Color> pixels;
        for (int i = 0; i < width * height; ++i) {
            // The multiplication binds before the mask, so each channel is a product modulo 256.
            // Different factors keep the channels and neighbouring pixels apart, so a shifted row
            // or a swapped channel shows.
            pixels.push_back(Rgb(i * 7 & 255, i * 13 & 255, i * 31 & 255));
        }
        const imaging::DecodeResult result = imaging::ReadBmp(PageFile(width, height, 24, pixels));
        ASSERT_TRUE(result.ok()) << width;
        EXPECT_EQ(Pixels(result), pixels) << width;
    }
}

TEST(BmpPageFileTest, SixteenBitPagesReadBackTheirFiveBitChannels) {
    // One width without padding and two odd ones with two padding bytes a row.
    for (int width : {240, 241, 1}) {
        const int height = 2;
        std::vector<Color> pixels;
        std::vector<Color> expected;
        for (int i = 0; i < width * height; ++i) {
            const Color c = Rgb(i * 7 & 255, i * 13 & 255, i * 31 & 255);
            pixels.push_back(c);
            // Expected values come from the test's own formula and not from a second decode, so a
            // scaling error in the reader cannot hide.
            expected.push_back(Rgb(Five(platform::RedOf(c)), Five(platform::GreenOf(c)),
                                   Five(platform::BlueOf(c))));
        }
        const imaging::DecodeResult result = imaging::ReadBmp(PageFile(width, height, 16, pixels));
        ASSERT_TRUE(result.ok()) << width;
        EXPECT_EQ(Pixels(result), expected) << width;
    }
}

TEST(BmpPageFileTest, WhiteAndTheWorkedColourAtSixteenBits) {
    const imaging::DecodeResult result =
        imaging::ReadBmp(PageFile(2, 1, 16, {Rgb(255, 255, 255), kOdd}));
    ASSERT_TRUE(result.ok());
    // Full scale must come back as 255; shifting the five bits up by three would give only 248.
    EXPECT_EQ(result.image.pixels.GetPixel(0, 0), Rgb(255, 255, 255));
    // 0x08CA: red 2, green 6, blue 10 of 31.
    EXPECT_EQ(result.image.pixels.GetPixel(1, 0), Rgb(16, 49, 82));
}

// Here the real writer makes the bytes, so reader and writer are held to the same layout. The
// width of 243 needs padding at both depths: three bytes at 24 bits, two at 16.
TEST(BmpPageFileTest, WhatTheWriterStoresReadsBack) {
    platform::Surface page(243, 5);
    for (int y = 0; y < page.Height(); ++y) {
        for (int x = 0; x < page.Width(); ++x)
            page.SetPixel(x, y, Rgb(x, y * 50, x ^ y));
    }
    const imaging::DecodeResult at24 = imaging::ReadBmp(imaging::EncodePageBitmap(page, 24));
    ASSERT_TRUE(at24.ok()) << imaging::ImageErrorName(at24.error);
    EXPECT_EQ(at24.image.pixels, page);
    const imaging::DecodeResult at16 = imaging::ReadBmp(imaging::EncodePageBitmap(page, 16));
    ASSERT_TRUE(at16.ok()) << imaging::ImageErrorName(at16.error);
    for (int y = 0; y < page.Height(); ++y) {
        for (int x = 0; x < page.Width(); ++x) {
            const Color c = page.GetPixel(x, y);
            // A 16-bit page cannot equal its source, so each pixel is compared with what is left
            // after the cut to five bits a channel. ASSERT stops at the first wrong pixel instead
            // of reporting hundreds.
            ASSERT_EQ(at16.image.pixels.GetPixel(x, y),
                      Rgb(Five(platform::RedOf(c)), Five(platform::GreenOf(c)),
                          Five(platform::BlueOf(c))))
                << x << ", " << y;
        }
    }
}

// Rows of a small picture as letters, top row first: '0' … '9' are palette indices.
std::vector<Color> Grid(const std::vector<std::string>& rows, const std::vector<Color>& palette) {
    // Each character must be a digit below the palette's size, since the index is not checked.
    std::vector<Color> out;
    for (const std::string& row : rows) {
        for (char c : row)
            out.push_back(palette[std::size_t(c - '0')]);
    }
    return out;
}

struct RleCase {
    std::string name;
    // Also selects the compression in the test: 8 goes with 1, 4 goes with 2.
    std::uint16_t bitCount;
    // Pairs of bytes: a count and a value make a run. After a zero, 0 ends the row, 1 ends the
    // picture, 2 is followed by a step right and a step up, and 3 or more is a count of literal
    // pixels padded to an even number of bytes.
    Bytes codes;
    std::vector<std::string> expected;  // 5 × 3, top row first
};

void PrintTo(const RleCase& row, std::ostream* os) {
    *os << row.name;
}

class BmpRleTest : public testing::TestWithParam<RleCase> {};

// The last row traced: 1, 0x10 sets the bottom left pixel; 0, 0 moves to the middle row; 0, 2, 3,
// 1 steps to x = 3 in the top row; 2, 0x20 writes indices 2 and 0 there. The top row is then 00020
// and the bottom row 10000.
TEST_P(BmpRleTest, DecodesTheCodes) {
    // Entry 0 is a colour other than black, so pixels that the codes skip are told apart from
    // memory that was merely zeroed.
    const std::vector<Color> palette = {kOdd, kRed, kGreen, kBlue};
    BmpFile f;
    f.width = 5;
    f.height = 3;
    f.bitCount = GetParam().bitCount;
    f.compression = GetParam().bitCount == 8 ? 1 : 2;
    f.colorsUsed = 4;
    f.extra = Palette(palette);
    f.pixels = GetParam().codes;
    const imaging::DecodeResult result = imaging::ReadBmp(f.Build());
    ASSERT_TRUE(result.ok()) << imaging::ImageErrorName(result.error);
    EXPECT_EQ(Pixels(result), Grid(GetParam().expected, palette));
}

// Skipped pixels keep palette entry 0; the bottom row comes first.
INSTANTIATE_TEST_SUITE_P(
    Codes, BmpRleTest,
    testing::Values(
        RleCase{"Rle8RunsAndLineEnds",
                8,
                {5, 1, 0, 0, 2, 2, 3, 3, 0, 0, 5, 1, 0, 1},
                {"11111", "22333", "11111"}},
        RleCase{"Rle8AbsoluteIsPaddedToAWord",
                8,
                {0, 3, 1, 2, 3, 0, 2, 1, 0, 1},
                {"00000", "00000", "12311"}},
        RleCase{"Rle8DeltaSkips", 8, {1, 1, 0, 2, 2, 1, 1, 2, 0, 1}, {"00000", "00020", "10000"}},
        RleCase{"Rle8EarlyEndLeavesTheRest", 8, {2, 3, 0, 1}, {"00000", "00000", "33000"}},
        RleCase{
            "Rle8RunPastTheRowIsDropped", 8, {9, 1, 0, 0, 1, 2, 0, 1}, {"00000", "20000", "11111"}},
        RleCase{"Rle4RunsAlternate", 4, {5, 0x12, 0, 1}, {"00000", "00000", "12121"}},
        RleCase{"Rle4AbsoluteOddCount",
                4,
                {0, 3, 0x12, 0x30, 2, 0x33, 0, 1},
                {"00000", "00000", "12333"}},
        RleCase{"Rle4LineEndsAndDelta",
                4,
                {1, 0x10, 0, 0, 0, 2, 3, 1, 2, 0x20, 0, 1},
                {"00020", "00000", "10000"}}),
    [](const testing::TestParamInfo<RleCase>& info) { return info.param.name; });

// Index 7 has no entry in a palette of one. The file is still accepted and that pixel turns black,
// while index 0 beside it keeps its colour.
TEST(BmpReaderTest, IndicesPastThePaletteAreBlack) {
    BmpFile f;
    f.width = 2;
    f.bitCount = 8;
    f.colorsUsed = 1;
    f.extra = Palette({kOdd});
    f.pixels = {0, 7, 0, 0};
    const imaging::DecodeResult result = imaging::ReadBmp(f.Build());
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(Pixels(result), (std::vector<Color>{kOdd, Rgb(0, 0, 0)}));
}

// A row is three bytes and one of padding, so two rows take 8 bytes and 7 are given. No pixel is
// lost, so the file must be accepted. The first stored row is red and ends up at the bottom.
TEST(BmpReaderTest, LastRowMayLackItsPadding) {
    BmpFile f;
    f.width = 1;
    f.height = 2;
    f.pixels = {0, 0, 255, 0, 255, 0, 0};  // the last row's pad byte is missing
    const imaging::DecodeResult result = imaging::ReadBmp(f.Build());
    ASSERT_TRUE(result.ok()) << imaging::ImageErrorName(result.error);
    EXPECT_EQ(Pixels(result), (std::vector<Color>{kBlue, kRed}));
}

TEST(BmpReaderTest, OffsetPastThePaletteSkipsTheGap) {
    BmpFile f;
    f.bitCount = 8;
    f.colorsUsed = 2;
    // The four filler bytes lie between the palette and the pixels. A reader that took the pixels
    // from the end of the palette would find index 9 instead of 1.
    f.extra = Join(Palette({kRed, kOdd}), {9, 9, 9, 9});
    // 66, from the two headers, two palette entries of four bytes and the gap.
    f.offsetOverride = 14 + 40 + 8 + 4;
    f.pixels = {1, 0, 0, 0};
    const imaging::DecodeResult result = imaging::ReadBmp(f.Build());
    ASSERT_TRUE(result.ok()) << imaging::ImageErrorName(result.error);
    EXPECT_EQ(result.image.pixels.GetPixel(0, 0), kOdd);
}

TEST(BmpReaderTest, WideBitFieldChannelsScaleByRounding) {
    // 10 bits of red, 11 of green, 11 of blue: 512 of 1023 is 127.6, 1 of 2047 is 0.12.
    BmpFile f;
    f.bitCount = 32;
    f.compression = 3;
    // Red lies in bits 0 to 9, green in 10 to 20 and blue in 21 to 31, so all 32 bits are used.
    f.extra = Masks({0x3FF, 0x1FFC00, 0xFFE00000});
    Bytes px(4);
    Put32(px, 0, 512u | (1u << 10) | (2047u << 21));
    f.pixels = px;
    const imaging::DecodeResult result = imaging::ReadBmp(f.Build());
    ASSERT_TRUE(result.ok()) << imaging::ImageErrorName(result.error);
    // Cutting the fraction off would give 127 for red; rounding gives 128.
    EXPECT_EQ(result.image.pixels.GetPixel(0, 0), Rgb(128, 0, 255));
}

TEST(BmpReaderTest, EmptyChannelBesideAWideOneReadsAsZero) {
    // Found by the fuzzer: a wide channel sends every channel down the wide path, where a
    // channel without bits divided by zero.
    BmpFile f;
    f.bitCount = 32;
    f.compression = 3;
    // Red has 17 bits and blue has bits 17 to 23. A green mask of zero is allowed and means that
    // the channel is absent.
    f.extra = Masks({0x1FFFF, 0, 0xFE0000});
    Bytes px(4);
    // Every bit of red and blue is set, so both must reach 255 whatever their width, and green
    // stays 0.
    Put32(px, 0, 0x1FFFFu | (0x7Fu << 17));
    f.pixels = px;
    const imaging::DecodeResult result = imaging::ReadBmp(f.Build());
    ASSERT_TRUE(result.ok()) << imaging::ImageErrorName(result.error);
    EXPECT_EQ(result.image.pixels.GetPixel(0, 0), Rgb(255, 0, 255));
}

TEST(BmpReaderTest, BitmapArrayGivesItsFirstPicture) {
    BmpFile f;
    f.pixels = {0x56, 0x34, 0x12, 0};
    // Gives 68. The file alone would store 54, but the array header in front moves its pixels on
    // by 14 bytes.
    f.offsetOverride = 14 + 14 + 40;  // counted from the start of the array
    Bytes array = {'B', 'A', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const imaging::DecodeResult result = imaging::ReadBmp(Join(array, f.Build()));
    ASSERT_TRUE(result.ok()) << imaging::ImageErrorName(result.error);
    EXPECT_EQ(result.image.pixels.GetPixel(0, 0), kOdd);
}

TEST(BmpReaderTest, FirstStoredRowIsTheBottomUnlessHeightIsNegative) {
    BmpFile f;
    f.height = 2;
    f.pixels = {0, 0, 255, 0, 255, 0, 0, 0};  // red row, then blue row
    imaging::DecodeResult result = imaging::ReadBmp(f.Build());
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.image.pixels.GetPixel(0, 1), kRed);
    EXPECT_EQ(result.image.pixels.GetPixel(0, 0), kBlue);
    // The pixel bytes stay the same and only the sign changes, so the two rows must trade places.
    f.height = -2;
    result = imaging::ReadBmp(f.Build());
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.image.pixels.GetPixel(0, 0), kRed);
    EXPECT_EQ(result.image.pixels.GetPixel(0, 1), kBlue);
}

struct BlockCase {
    const char* name;
    std::uint16_t bitCount;
    std::uint32_t compression;
    Bytes extra;
};

// Any block of an uncompressed bitmap read alone is that block of the whole decode, at every depth
// and in both row orders: blocks at the corners, one pixel, single rows and columns, odd starts
// inside a byte of packed indices.
TEST(BmpReaderTest, ABlockReadAloneIsThatBlockOfTheWholeDecode) {
    // The one-bit case takes the first 2 colours, the four-bit case 16 and the eight-bit case all
    // 256. Every possible index then has an entry, and the random-looking pixel bytes below never
    // run past a palette.
    std::vector<Color> sixteen;
    for (std::uint32_t i = 0; i < 256; ++i)
        sixteen.push_back(Rgb(i * 37 & 255, i * 91 & 255, i * 13 & 255));
    const BlockCase cases[] = {
        {"Pal1", 1, 0, Palette({sixteen.begin(), sixteen.begin() + 2})},
        {"Pal4", 4, 0, Palette({sixteen.begin(), sixteen.begin() + 16})},
        {"Pal8", 8, 0, Palette(sixteen)},
        {"Rgb16", 16, 0, {}},
        {"BitFields565", 16, 3, Masks({0xF800, 0x07E0, 0x001F})},
        {"Rgb24", 24, 0, {}},
        {"Rgb32", 32, 0, {}},
        {"BitFields32", 32, 3, Masks({0xFF, 0xFF00, 0xFF0000})},
    };
    // An odd width makes rows end inside a byte at one and four bits, and leaves padding to step
    // over at most depths.
    const int w = 13, h = 7;
    // The second corner is exclusive: {3, 2, 10, 5} is 7 by 3 pixels. {1, 0, 2, h} starts in the
    // low half of a byte at four bits and inside a byte at one bit.
    const imaging::PlaneRect blocks[] = {
        {0, 0, w, h}, {0, 0, 1, 1}, {w - 1, h - 1, w, h}, {3, 2, 10, 5},
        {1, 0, 2, h}, {0, 6, w, 7}, {5, 1, w, 4},
    };
    for (const BlockCase& c : cases) {
        for (const bool topDown : {false, true}) {
            BmpFile f;
            f.width = w;
            f.height = topDown ? -h : h;
            f.bitCount = c.bitCount;
            f.compression = c.compression;
            f.colorsUsed = c.bitCount <= 8 ? std::uint32_t(c.extra.size() / 4) : 0;
            f.extra = c.extra;
            // Rounds the row's bits up to whole 32-bit words. At 24 bits, 13 pixels are 312 bits,
            // (312 + 31) / 32 is 10 words, so 40 bytes.
            const std::size_t stride = (std::size_t{w} * c.bitCount + 31) / 32 * 4;
            f.pixels.resize(stride * h);
            // The first term alone repeats every 256 bytes; the second shifts the pattern, so data
            // read from 256 bytes away does not match by chance.
            for (std::size_t i = 0; i < f.pixels.size(); ++i)
                f.pixels[i] = static_cast<std::uint8_t>(i * 151 + (i >> 3) * 7);
            const Bytes bytes = f.Build();
            const imaging::DecodeResult whole = imaging::ReadBmp(bytes);
            ASSERT_TRUE(whole.ok()) << c.name;
            // The block decoder takes a parsed header beside the file's bytes, so one parse serves
            // all the blocks of a file.
            const imaging::BmpHeaderResult parsed = imaging::ParseBmpHeader(bytes);
            ASSERT_EQ(parsed.error, ImageError::None) << c.name;
            for (const imaging::PlaneRect& b : blocks) {
                // The surface must have exactly the block's size. Its pixel (0, 0) is the block's
                // top left corner, hence the subtraction in the comparison.
                platform::Surface block(b.x1 - b.x0, b.y1 - b.y0);
                ASSERT_EQ(imaging::DecodeBmpBlock(bytes, parsed.header, b, block),
                          ImageError::None);
                for (int y = b.y0; y < b.y1; ++y)
                    for (int x = b.x0; x < b.x1; ++x)
                        ASSERT_EQ(block.GetPixel(x - b.x0, y - b.y0),
                                  whole.image.pixels.GetPixel(x, y))
                            << c.name << (topDown ? " top-down" : " bottom-up") << " at " << x
                            << "," << y << " of the block from " << b.x0 << "," << b.y0;
            }
        }
    }
}

// A block outside the picture, or not the surface's size, reads nothing.
TEST(BmpReaderTest, ABlockOutsideThePictureIsRefused) {
    BmpFile f;
    f.width = 4;
    f.height = 3;
    // A row needs only 12 bytes at this width, so 48 bytes cover the 36 of the picture and no
    // refusal below can come from short data.
    f.pixels.assign(16 * 3, 0x40);
    const Bytes bytes = f.Build();
    const imaging::BmpHeaderResult parsed = imaging::ParseBmpHeader(bytes);
    ASSERT_EQ(parsed.error, ImageError::None);
    // In turn: one column too wide, a start left of the picture, one row too low, and a block with
    // no width.
    const imaging::PlaneRect blocks[] = {{0, 0, 5, 3}, {-1, 0, 2, 2}, {0, 2, 4, 4}, {2, 1, 2, 3}};
    for (const imaging::PlaneRect& b : blocks) {
        // The lower bound of 1 gives the block without width a real surface, so the refusal has to
        // come from the block itself.
        platform::Surface block(std::max(1, b.x1 - b.x0), std::max(1, b.y1 - b.y0));
        EXPECT_EQ(imaging::DecodeBmpBlock(bytes, parsed.header, b, block),
                  ImageError::DimensionsZero)
            << b.x0 << "," << b.y0 << " to " << b.x1 << "," << b.y1;
    }
    // This block lies inside the picture; only the surface has the wrong size.
    platform::Surface tooSmall(1, 1);
    EXPECT_EQ(imaging::DecodeBmpBlock(bytes, parsed.header, {0, 0, 2, 2}, tooSmall),
              ImageError::DimensionsZero);
}

struct RefusedCase {
    std::string name;
    Bytes bytes;
    ImageError expected;
};

// Starts from a valid 24-bit file of one pixel and lets the case spoil it, so that the error can
// be traced to the edit. Lambdas without captures convert to the plain function pointer.
BmpFile With(void (*edit)(BmpFile&)) {
    BmpFile f;
    f.pixels = {1, 2, 3, 0};
    edit(f);
    return f;
}

// Keeps the first bytes only; a length beyond the end would append zeros instead.
Bytes Cut(Bytes b, std::size_t keep) {
    b.resize(keep);
    return b;
}

void PrintTo(const RefusedCase& row, std::ostream* os) {
    *os << row.name;
}

class BmpRefusedTest : public testing::TestWithParam<RefusedCase> {};

TEST_P(BmpRefusedTest, GivesTheNamedError) {
    const imaging::DecodeResult result = imaging::ReadBmp(GetParam().bytes);
    EXPECT_EQ(result.error, GetParam().expected) << imaging::ImageErrorName(result.error);
    // A refusal must also leave no picture behind, not even a partly filled one.
    EXPECT_TRUE(result.image.pixels.IsEmpty());
}

// Each row breaks one rule of a small file, and the exact error matters, since several faults
// could be reported in more than one way. The cut at 30 leaves 16 of the 40 header bytes; the cut
// at 55 leaves one pixel byte of the row.
INSTANTIATE_TEST_SUITE_P(
    Headers, BmpRefusedTest,
    testing::Values(
        RefusedCase{"Empty", {}, ImageError::Empty},
        RefusedCase{"NotABitmap", {'G', 'I', 'F', '8', '9', 'a'}, ImageError::UnknownFormat},
        RefusedCase{"FileHeaderCut", {'B', 'M', 0, 0}, ImageError::BmpTruncated},
        RefusedCase{"InfoHeaderCut", Cut(BmpFile{}.Build(), 30), ImageError::BmpTruncated},
        RefusedCase{"UnknownHeaderSize", With([](BmpFile& f) { f.headerSize = 66; }).Build(),
                    ImageError::BmpBadHeaderSize},
        RefusedCase{"ZeroPlanes", With([](BmpFile& f) { f.planes = 0; }).Build(),
                    ImageError::BmpBadHeader},
        RefusedCase{"NegativeWidth", With([](BmpFile& f) { f.width = -1; }).Build(),
                    ImageError::BmpBadHeader},
        RefusedCase{"ZeroWidth", With([](BmpFile& f) { f.width = 0; }).Build(),
                    ImageError::DimensionsZero},
        RefusedCase{"ZeroHeight", With([](BmpFile& f) { f.height = 0; }).Build(),
                    ImageError::DimensionsZero},
        RefusedCase{"Width32768", With([](BmpFile& f) { f.width = 32768; }).Build(),
                    ImageError::DimensionsTooLarge},
        RefusedCase{"Height32768TopDown", With([](BmpFile& f) { f.height = -32768; }).Build(),
                    ImageError::DimensionsTooLarge},
        RefusedCase{"MostNegativeHeight", With([](BmpFile& f) { f.height = INT32_MIN; }).Build(),
                    ImageError::DimensionsTooLarge},
        // 32,767 × 3,052 is just over 100 megapixels; nothing may be allocated for it.
        RefusedCase{"OverHundredMegapixels", With([](BmpFile& f) {
                                                 // Both sides are within the limit of 32,767 and only
                                                 // their product, 100,004,884, is too large.
                                                 f.width = 32767;
                                                 f.height = 3052;
                                             }).Build(),
                    ImageError::DimensionsTooLarge},
        // 32,767 × 3,051 is allowed, but the data is missing: refused before allocating.
        RefusedCase{"LargeButTruncated", With([](BmpFile& f) {
                                             // The product is 99,972,117. Its rows would need
                                             // 98,304 bytes each, about 300 MB in all, and four
                                             // bytes are there.
                                             f.width = 32767;
                                             f.height = 3051;
                                         }).Build(),
                    ImageError::BmpTruncated},
        // Run-length data is walked before the picture is allocated.
        RefusedCase{"LargeRleWithoutEnd", With([](BmpFile& f) {
                                              f.width = 32767;
                                              f.height = 3051;
                                              f.bitCount = 8;
                                              f.compression = 1;
                                              f.colorsUsed = 1;
                                              f.extra = Palette({kRed});
                                              // A run of 255 pixels and a row end, then the data
                                              // stops without the end code. For run-length data
                                              // the size of the file alone does not show this, so
                                              // the codes have to be followed.
                                              f.pixels = {255, 0, 0, 0};
                                          }).Build(),
                    ImageError::BmpTruncated},
        RefusedCase{"BitCount3", With([](BmpFile& f) { f.bitCount = 3; }).Build(),
                    ImageError::BmpBadBitCount},
        RefusedCase{"JpegInside", With([](BmpFile& f) { f.compression = 4; }).Build(),
                    ImageError::BmpBadCompression},
        RefusedCase{"Rle8At24Bits", With([](BmpFile& f) { f.compression = 1; }).Build(),
                    ImageError::BmpBadCompression},
        RefusedCase{"OffsetPastTheEnd", With([](BmpFile& f) { f.offsetOverride = 1000; }).Build(),
                    ImageError::BmpBadHeader},
        RefusedCase{"OffsetInsideTheHeader",
                    With([](BmpFile& f) { f.offsetOverride = 20; }).Build(),
                    ImageError::BmpBadHeader},
        RefusedCase{"PixelsCut", Cut(With([](BmpFile& f) { f.width = 2; }).Build(), 55),
                    ImageError::BmpTruncated},
        RefusedCase{"PaletteCountOverDepth", With([](BmpFile& f) {
                                                 f.bitCount = 8;
                                                 // Far above the 256 entries that eight-bit indices
                                                 // can reach. The count has to be checked before it
                                                 // is used to size or find anything.
                                                 f.colorsUsed = 0x10000000;
                                                 f.extra = Palette({kRed});
                                             }).Build(),
                    ImageError::BmpBadPalette},
        RefusedCase{"OffsetInsidePalette", With([](BmpFile& f) {
                                               f.bitCount = 8;
                                               f.colorsUsed = 2;
                                               f.extra = Palette({kRed, kBlue});
                                               // Points at the second of two palette entries, which
                                               // fill bytes 54 to 61, so pixels would overlap the
                                               // palette.
                                               f.offsetOverride = 54 + 4;
                                           }).Build(),
                    ImageError::BmpBadHeader},
        RefusedCase{"MasksOverlap", With([](BmpFile& f) {
                                        f.bitCount = 32;
                                        f.compression = 3;
                                        // Red and green share bits 8 to 11, green and blue share
                                        // bits 4 to 7.
                                        f.extra = Masks({0xFF00, 0x0FF0, 0xFF});
                                    }).Build(),
                    ImageError::BmpBadBitFields},
        RefusedCase{"MaskNotContiguous", With([](BmpFile& f) {
                                             f.bitCount = 16;
                                             f.compression = 3;
                                             // Red is bits 10 to 14 and a stray bit 0. Blue is
                                             // moved up to bits 2 to 4, so no masks overlap and
                                             // the gap is the only thing wrong.
                                             f.extra = Masks({0x7C01, 0x03E0, 0x001C});
                                         }).Build(),
                    ImageError::BmpBadBitFields},
        RefusedCase{"MaskWiderThanPixel", With([](BmpFile& f) {
                                              f.bitCount = 16;
                                              f.compression = 3;
                                              // The red mask lies in bits 16 to 23, which a 16-bit
                                              // pixel does not have.
                                              f.extra = Masks({0xFF0000, 0xFF00, 0xFF});
                                          }).Build(),
                    ImageError::BmpBadBitFields},
        RefusedCase{"RleTopDown", With([](BmpFile& f) {
                                      f.bitCount = 8;
                                      f.compression = 1;
                                      f.height = -1;
                                      f.colorsUsed = 1;
                                      f.extra = Palette({kRed});
                                      // The codes are complete, one pixel and the end mark, so the
                                      // negative height alone causes the refusal.
                                      f.pixels = {1, 0, 0, 1};
                                  }).Build(),
                    ImageError::BmpBadHeader},
        RefusedCase{"RleWithoutEnd", With([](BmpFile& f) {
                                         f.width = 4;
                                         f.height = 2;
                                         f.bitCount = 8;
                                         f.compression = 1;
                                         f.colorsUsed = 1;
                                         f.extra = Palette({kRed});
                                         // One run of two pixels and no end mark. Pixels may be
                                         // left unset, but only if the codes say that the picture
                                         // ends.
                                         f.pixels = {2, 0};
                                     }).Build(),
                    ImageError::BmpTruncated}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

TEST(BmpReaderTest, ReadsAFileFromDisk) {
    const testing_support::TempDir dir;
    // The name is appended directly, so the directory string has to end with a separator.
    const std::string path = dir.str() + "one.bmp";
    ASSERT_EQ(imaging::WritePageBitmap(path, platform::Surface(3, 2, kOdd), 24),
              imaging::PageWriteError::None);
    const imaging::DecodeResult result = imaging::ReadBmpFile(path);
    ASSERT_TRUE(result.ok()) << imaging::ImageErrorName(result.error);
    // At 24 bits the colour survives unchanged; a 16-bit page would return 16, 49, 82.
    EXPECT_EQ(result.image.pixels, platform::Surface(3, 2, kOdd));
}

// Three different errors for three cases: no such file, a path that is a directory, and a file of
// zero bytes.
TEST(BmpReaderTest, MissingFoldersAndEmptyFilesAreRefused) {
    const testing_support::TempDir dir;
    EXPECT_EQ(imaging::ReadBmpFile(dir.str() + "missing.bmp").error, ImageError::FileOpen);
    EXPECT_EQ(imaging::ReadBmpFile(dir.str()).error, ImageError::NotAFile);
    const std::string empty = dir.str() + "empty.bmp";
    // The temporary stream creates the file and closes it at the end of the statement, before the
    // read below.
    std::ofstream{empty};
    EXPECT_EQ(imaging::ReadBmpFile(empty).error, ImageError::Empty);
}

// A file is read no further than its picture goes, whatever its size (the files are sparse): a
// page with a 4 GiB tail reads as the page, a 4 GiB file of zeros is refused from its first bytes,
// and a picture whose rows would pass the cap is refused before they are read.
TEST(BmpReaderTest, AFileIsReadOnlyAsFarAsItsPictureGoes) {
    const testing_support::TempDir dir;
    const platform::Surface page(240, 294, kOdd);
    const std::string tail = dir.str() + "tail.bmp";
    ASSERT_EQ(imaging::WritePageBitmap(tail, page, 16), imaging::PageWriteError::None);
    // Growing the file adds zeros after the picture and leaves the headers as they were.
    std::filesystem::resize_file(tail, 4ull << 30);
    const imaging::BmpFileBytes read = imaging::ReadBmpFileBytes(tail);
    EXPECT_EQ(read.error, ImageError::None);
    // The size reported is that of the file on disk, while the bytes held are only those of the
    // picture.
    EXPECT_EQ(read.fileSize, 4ull << 30);
    // 66 bytes of headers and masks and 294 rows of 480 bytes.
    EXPECT_EQ(read.bytes.size(), 141'186u);
    const imaging::DecodeResult decoded = imaging::ReadBmpFile(tail);
    ASSERT_TRUE(decoded.ok()) << imaging::ImageErrorName(decoded.error);
    // Compared with a decode from memory and not with the page itself, because 16 bits do not keep
    // this colour exactly.
    EXPECT_EQ(decoded.image.pixels,
              imaging::ReadBmp(imaging::EncodePageBitmap(page, 16)).image.pixels);

    const std::string zeros = dir.str() + "zeros.bmp";
    std::ofstream{zeros};
    std::filesystem::resize_file(zeros, 4ull << 30);
    const imaging::BmpFileBytes refused = imaging::ReadBmpFileBytes(zeros);
    EXPECT_EQ(refused.error, ImageError::UnknownFormat);
    // Up to 64 KiB may have been read before the signature was refused, but nothing close to the
    // file's size.
    EXPECT_LE(refused.bytes.size(), 64u << 10);

    // 16,000 × 6,000 at 24 bits: 288 MB of rows named by a 54-byte header.
    std::vector<std::uint8_t> headers = imaging::EncodePageBitmap(platform::Surface(1, 1), 24);
    headers.resize(54);
    for (const auto& [at, value] : {std::pair<std::size_t, std::uint32_t>{18, 16000}, {22, 6000}})
        for (std::size_t i = 0; i < 4; ++i)
            headers[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    const std::string wide = dir.str() + "wide.bmp";
    {
        std::ofstream out(wide, std::ios::binary);
        out.write(reinterpret_cast<const char*>(headers.data()),
                  static_cast<std::streamsize>(headers.size()));
    }
    // The file really is as long as its header claims, so the refusal cannot be for missing data.
    std::filesystem::resize_file(wide, 54 + 48000ull * 6000);
    const imaging::BmpFileBytes tooLarge = imaging::ReadBmpFileBytes(wide);
    // 96 million pixels are within the limit on dimensions, so it is the number of bytes that is
    // refused here.
    EXPECT_EQ(tooLarge.error, ImageError::FileTooLarge);
    EXPECT_LE(tooLarge.bytes.size(), 64u << 10);
}

}  // namespace
