// PNG pictures written here with libpng, in every colour type and depth, checked against what
// their samples mean: 8-bit RGB, 16 bits rounded, grey and palettes widened, alpha over white.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "imaging/decoders/PictureDecoder.h"
#include "platform/Surface.h"

namespace {

using imaging::DecodePng;
using imaging::DecodeResult;
using imaging::ImageError;
using platform::Color;

// What one test picture holds; EncodePng writes it, and Expected works out its pixels from the
// same values, so a new field has to be honoured by both. The odd width makes rows of 1, 2 and
// 4-bit single samples end inside a byte: 13 one-bit samples take 2 bytes. With 13 x 7 pixels each
// of the seven Adam7 passes has at least one pixel.
struct PngSpec {
    int width = 13;
    int height = 7;
    int colorType = PNG_COLOR_TYPE_RGB;
    int bitDepth = 8;
    bool interlaced = false;
    bool palette = false;            // a palette of 2^depth entries, made here
    int paletteAlphas = 0;           // how many palette entries have a tRNS alpha
    bool transparentColour = false;  // a tRNS colour for grey or RGB: the sample value 1
    std::vector<std::uint8_t> exif;
};

// Samples stored per pixel. A palette pixel is one sample, its index, and RGB with alpha falls to
// the default.
int Channels(int colorType) {
    switch (colorType) {
        case PNG_COLOR_TYPE_GRAY:
        case PNG_COLOR_TYPE_PALETTE:
            return 1;
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            return 2;
        case PNG_COLOR_TYPE_RGB:
            return 3;
        default:
            return 4;
    }
}

// Sample c of pixel (x, y): spread over the whole range of the depth.
unsigned Sample(const PngSpec& s, int x, int y, int c) {
    // Holds up to 16 bits, where 1u << 16 still fits. The modulo below then keeps each sample in
    // 0..max: at 8 bits, channel 0 of pixel (1, 0) is 4099 % 256 = 3.
    const unsigned max = (1u << s.bitDepth) - 1;
    if (s.transparentColour && x == 0)
        return 1;  // the transparent colour, and nowhere else
    // A near miss of the tRNS value 1. At 16 bits both 1 and 2 round to 0, so the match has to be
    // made on the full samples, as Expected does.
    if (s.transparentColour && c == 0 && y % 2 == 0)
        return 2;  // one channel of it, not the colour
    return (static_cast<unsigned>(x) * 4099u + static_cast<unsigned>(y) * 7919u +
            static_cast<unsigned>(c) * 1237u) %
           (max + 1);
}

// The casts wrap modulo 256: entry 24 is 888, -9 and 2424, stored as 120, 247 and 120. As 37 is
// odd, the reds of 256 entries all differ, so a wrong index shows as a wrong colour.
png_color PaletteEntry(int i) {
    return {static_cast<png_byte>(i * 37), static_cast<png_byte>(255 - i * 11),
            static_cast<png_byte>(i * 101)};
}

// Entry 0 comes out fully transparent, entry 4 has alpha 212, and entry 5 wraps from 265 to 9.
png_byte PaletteAlpha(int i) {
    return static_cast<png_byte>(i * 53 % 256);
}

// Writes the picture into memory in the order libpng needs: header, palette and its transparency,
// then rows. There is no error handler or setjmp here, so a specification that libpng rejects ends
// the test program instead of returning.
std::vector<std::uint8_t> EncodePng(const PngSpec& s) {
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // The address of out travels through libpng as its I/O pointer, and the callback appends each
    // piece to it. Out must therefore outlive the writing.
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            auto* v = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
            v->insert(v->end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(s.width), static_cast<png_uint_32>(s.height),
                 s.bitDepth, s.colorType, s.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    std::vector<png_byte> alphas;
    if (s.palette) {
        // A full palette of 2^depth entries, so that every index Sample can give at that depth has
        // a colour.
        for (int i = 0; i < (1 << s.bitDepth); ++i)
            palette.push_back(PaletteEntry(i));
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
        for (int i = 0; i < s.paletteAlphas; ++i)
            alphas.push_back(PaletteAlpha(i));
        if (!alphas.empty())
            png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
    }
    // The members are index, red, green, blue and grey. With the last four at 1, the same value
    // serves grey and RGB pictures and matches the samples in column 0.
    png_color_16 colour{0, 1, 1, 1, 1};
    if (s.transparentColour)
        png_set_tRNS(png, info, nullptr, 0, &colour);
    if (!s.exif.empty())
        png_set_eXIf_1(png, info, static_cast<png_uint_32>(s.exif.size()),
                       const_cast<png_bytep>(s.exif.data()));
    png_write_info(png, info);
    const int channels = Channels(s.colorType);
    // Rows are packed without gaps between pixels and rounded up to a whole byte: 13 four-bit
    // samples are 52 bits, so 7 bytes.
    const std::size_t rowBits = static_cast<std::size_t>(s.width) * channels * s.bitDepth;
    std::vector<std::vector<png_byte>> rows(static_cast<std::size_t>(s.height),
                                            std::vector<png_byte>((rowBits + 7) / 8));
    for (int y = 0; y < s.height; ++y) {
        std::size_t bit = 0;
        for (int x = 0; x < s.width; ++x) {
            for (int c = 0; c < channels; ++c, bit += s.bitDepth) {
                const unsigned v = Sample(s, x, y, c);
                std::vector<png_byte>& row = rows[static_cast<std::size_t>(y)];
                if (s.bitDepth == 16) {
                    // PNG stores 16-bit samples with the high byte first.
                    row[bit / 8] = static_cast<png_byte>(v >> 8);
                    row[bit / 8 + 1] = static_cast<png_byte>(v);
                } else {
                    // Samples fill a byte from its top bit down. At depth 2, x = 5 starts at bit
                    // 10, so its value is shifted left by 8 - 2 - 2 = 4 within byte 1. The OR
                    // relies on the rows starting as zeros; at depth 8 the shift is 0.
                    row[bit / 8] |= static_cast<png_byte>(v << (8 - s.bitDepth - bit % 8));
                }
            }
        }
    }
    std::vector<png_bytep> pointers;
    for (auto& row : rows)
        pointers.push_back(row.data());
    // Takes whole rows for interlaced pictures too, as libpng picks out the pixels of each Adam7
    // pass itself.
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Rounds 16 bits to the nearest value instead of dropping the low byte: 255 gives (65025 + 32767)
// / 65535 = 1, though its high byte is 0. For the lower depths the division is exact, as 255 is a
// multiple of 1, 3, 15 and 255: a 2-bit sample of 2 becomes 170.
unsigned To8(const PngSpec& s, unsigned v) {
    if (s.bitDepth == 16)
        return (v * 255u + 32767u) / 65535u;
    return v * 255u / ((1u << s.bitDepth) - 1u);
}

// Blends over white, rounding to nearest. Both arguments must be at most 255, or 255u - a wraps.
// Alpha 255 gives c back and alpha 0 gives 255; black at alpha 128 gives (0 + 32385 + 127) / 255 =
// 127.
unsigned Over(unsigned c, unsigned a) {
    return (c * a + 255u * (255u - a) + 127u) / 255u;
}

// What pixel (x, y) means, worked out from the samples alone.
Color Expected(const PngSpec& s, int x, int y) {
    unsigned r = 0, g = 0, b = 0, a = 255;
    if (s.palette) {
        const int i = static_cast<int>(Sample(s, x, y, 0));
        const png_color e = PaletteEntry(i);
        r = e.red, g = e.green, b = e.blue;
        // A tRNS chunk may be shorter than the palette; the entries past its end stay opaque.
        if (i < s.paletteAlphas)
            a = PaletteAlpha(i);
    } else {
        const int channels = Channels(s.colorType);
        const bool grey = channels <= 2;
        r = To8(s, Sample(s, x, y, 0));
        g = grey ? r : To8(s, Sample(s, x, y, 1));
        b = grey ? r : To8(s, Sample(s, x, y, 2));
        // Alpha is the last channel, the second of grey with alpha and the fourth of RGBA.
        if (channels == 2 || channels == 4)
            a = To8(s, Sample(s, x, y, channels - 1));
        // tRNS names one colour: a pixel of exactly that colour is transparent.
        bool isColour = s.transparentColour;
        // Compares the stored samples, not the position, so a pixel outside column 0 counts as
        // well when its sample works out to 1: in 8-bit grey, (6, 1) gives 32513 % 256 = 1. Grey
        // has one sample to match, RGB needs all three.
        for (int c = 0; c < (grey ? 1 : 3); ++c)
            isColour = isColour && Sample(s, x, y, c) == 1;
        if (isColour)
            a = 0;
    }
    // Colour and alpha are reduced to 8 bits before they are blended. The tests ask for equal
    // pixels, so a decoder that blends at 16 bits and rounds once at the end could miss by one.
    return platform::Rgb(Over(r, a), Over(g, a), Over(b, a));
}

struct Case {
    const char* name;
    PngSpec spec;
};

// Ties the palette flag to the colour type, since EncodePng and Expected look at the flag to
// decide whether there is a palette.
PngSpec Spec(int colorType, int depth) {
    PngSpec s;
    s.colorType = colorType;
    s.bitDepth = depth;
    s.palette = colorType == PNG_COLOR_TYPE_PALETTE;
    return s;
}

// Works on its own copy and sets all three fields, so an argument left out resets its field to the
// default.
PngSpec With(PngSpec s, bool interlaced, int paletteAlphas = 0, bool transparentColour = false) {
    s.interlaced = interlaced;
    s.paletteAlphas = paletteAlphas;
    s.transparentColour = transparentColour;
    return s;
}

const Case kCases[] = {
    {"Grey1", Spec(PNG_COLOR_TYPE_GRAY, 1)},
    {"Grey2", Spec(PNG_COLOR_TYPE_GRAY, 2)},
    {"Grey4", Spec(PNG_COLOR_TYPE_GRAY, 4)},
    {"Grey8", Spec(PNG_COLOR_TYPE_GRAY, 8)},
    {"Grey16", Spec(PNG_COLOR_TYPE_GRAY, 16)},
    {"Grey8TransparentValue", With(Spec(PNG_COLOR_TYPE_GRAY, 8), false, 0, true)},
    {"GreyAlpha8", Spec(PNG_COLOR_TYPE_GRAY_ALPHA, 8)},
    {"GreyAlpha16", Spec(PNG_COLOR_TYPE_GRAY_ALPHA, 16)},
    {"Rgb8", Spec(PNG_COLOR_TYPE_RGB, 8)},
    {"Rgb16", Spec(PNG_COLOR_TYPE_RGB, 16)},
    {"Rgb16TransparentColour", With(Spec(PNG_COLOR_TYPE_RGB, 16), false, 0, true)},
    {"Rgba8", Spec(PNG_COLOR_TYPE_RGB_ALPHA, 8)},
    {"Rgba16", Spec(PNG_COLOR_TYPE_RGB_ALPHA, 16)},
    {"Palette1", Spec(PNG_COLOR_TYPE_PALETTE, 1)},
    {"Palette2", Spec(PNG_COLOR_TYPE_PALETTE, 2)},
    {"Palette4", Spec(PNG_COLOR_TYPE_PALETTE, 4)},
    {"Palette8", Spec(PNG_COLOR_TYPE_PALETTE, 8)},
    {"Palette8WithAlphas", With(Spec(PNG_COLOR_TYPE_PALETTE, 8), false, 100)},
    {"Rgb8Interlaced", With(Spec(PNG_COLOR_TYPE_RGB, 8), true)},
    {"Rgba16Interlaced", With(Spec(PNG_COLOR_TYPE_RGB_ALPHA, 16), true)},
    {"Palette4InterlacedWithAlphas", With(Spec(PNG_COLOR_TYPE_PALETTE, 4), true, 5)},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case.
// Without it a failure would show the raw bytes of the struct, pointers included.
void PrintTo(const Case& row, std::ostream* os) {
    *os << row.name;
}

class PngKinds : public testing::TestWithParam<Case> {};

TEST_P(PngKinds, DecodeToWhatTheSamplesMean) {
    const PngSpec& s = GetParam().spec;
    const DecodeResult result = DecodePng(EncodePng(s));
    ASSERT_TRUE(result.ok()) << imaging::ImageErrorName(result.error);
    // The sizes are asserted first, so that the loop below reads inside the picture.
    ASSERT_EQ(result.image.pixels.Width(), s.width);
    ASSERT_EQ(result.image.pixels.Height(), s.height);
    // Expected for the kinds with alpha too: their transparency has to be blended into the pixels
    // already.
    EXPECT_TRUE(result.image.transparent.empty());
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            ASSERT_EQ(result.image.pixels.GetPixel(x, y), Expected(s, x, y))
                << "at " << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Png, PngKinds, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                             // The name becomes part of the test's name, so it must be unique and
                             // made of letters, digits or underscores.
                             return std::string(info.param.name);
                         });

// The chunks of a PNG file: each one's bytes, length to CRC, after the signature.
std::vector<std::vector<std::uint8_t>> Chunks(const std::vector<std::uint8_t>& png) {
    std::vector<std::vector<std::uint8_t>> chunks;
    // A chunk is 4 bytes of length, 4 of type, the data and 4 of CRC, so 12 more than its length
    // says. IHDR has 13 bytes of data: it runs from 8 to 33, where the next one starts. The
    // lengths are taken as they stand, so the input must be a well-formed file such as
    // EncodePng's.
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::size_t length = std::size_t{png[at]} << 24 | std::size_t{png[at + 1]} << 16 |
                                   std::size_t{png[at + 2]} << 8 | png[at + 3];
        chunks.emplace_back(png.begin() + static_cast<std::ptrdiff_t>(at),
                            png.begin() + static_cast<std::ptrdiff_t>(at + 12 + length));
        at += 12 + length;
    }
    return chunks;
}

std::string TypeOf(const std::vector<std::uint8_t>& chunk) {
    return std::string(chunk.begin() + 4, chunk.begin() + 8);
}

// Builds a chunk with a valid CRC, so that a decoder judges its contents and does not stop at a
// checksum. The type must have four characters.
std::vector<std::uint8_t> Chunk(const std::string& type, const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> chunk;
    chunk.reserve(data.size() + 12);
    for (int shift = 24; shift >= 0; shift -= 8)
        chunk.push_back(static_cast<std::uint8_t>(data.size() >> shift));
    for (char c : type)
        chunk.push_back(static_cast<std::uint8_t>(c));
    for (std::uint8_t b : data)
        chunk.push_back(b);
    // The CRC covers type and data but not the length, hence the 4 bytes skipped. It has to be
    // taken before its own bytes are appended.
    const uLong crc = crc32(0, chunk.data() + 4, static_cast<uInt>(chunk.size() - 4));
    for (int shift = 24; shift >= 0; shift -= 8)
        chunk.push_back(static_cast<std::uint8_t>(crc >> shift));
    return chunk;
}

// The reverse of Chunks: puts the signature back in front of the chunks in the order given.
std::vector<std::uint8_t> Join(const std::vector<std::vector<std::uint8_t>>& chunks) {
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    for (const auto& c : chunks)
        png.insert(png.end(), c.begin(), c.end());
    return png;
}

// A TIFF block with one orientation entry, big-endian.
std::vector<std::uint8_t> ExifWithOrientation(int orientation) {
    // The header points to offset 8, where a directory of one entry starts: tag 0x0112, type 3 (a
    // 16-bit number), count 1. The value sits in the first two bytes of its four-byte field, and
    // the last four zeros say that no directory follows. The orientation must fit in one byte.
    return {'M',  'M',  0, 42, 0, 0, 0, 8, 0, 1,
            0x01, 0x12, 0, 3,  0, 0, 0, 1, 0, static_cast<std::uint8_t>(orientation),
            0,    0,    0, 0,  0, 0};
}

TEST(PngDecoder, AnExifOrientationTurnsThePictureUpright) {
    PngSpec s;
    s.width = 5;
    s.height = 3;
    // Decoded before the orientation is set, as the upright reference with the same samples.
    const DecodeResult stored = DecodePng(EncodePng(s));
    ASSERT_TRUE(stored.ok());
    s.exif = ExifWithOrientation(6);
    const std::vector<std::uint8_t> before = EncodePng(s);
    // The same eXIf chunk after the pixel data, where it may also stand.
    auto chunks = Chunks(before);
    std::vector<std::vector<std::uint8_t>> after;
    std::vector<std::uint8_t> exif;
    // The conditional picks the target of the assignment. As emplace_back runs just for the other
    // chunks, the eXIf chunk leaves no empty element behind.
    for (const auto& c : chunks)
        (TypeOf(c) == "eXIf" ? exif : after.emplace_back()) = c;
    // Without the chunk both files would be plain pictures and the test would say nothing about
    // orientation.
    ASSERT_FALSE(exif.empty());
    // The last chunk is IEND, which has to stay last.
    after.insert(after.end() - 1, exif);
    for (const auto& bytes : {before, Join(after)}) {
        const DecodeResult turned = DecodePng(bytes);
        ASSERT_TRUE(turned.ok());
        ASSERT_EQ(turned.image.pixels.Width(), 3);
        ASSERT_EQ(turned.image.pixels.Height(), 5);
        // A quarter turn clockwise: the stored bottom-left pixel comes to the top left.
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(turned.image.pixels.GetPixel(x, y),
                          stored.image.pixels.GetPixel(y, 2 - x));
    }
}

TEST(PngDecoder, AnAnimationGivesItsFirstFrame) {
    const std::vector<std::uint8_t> still = EncodePng(PngSpec{});
    // The first chunk is IHDR and the last IEND, which the insertions at begin() + 1 and end() - 1
    // rely on.
    auto chunks = Chunks(still);
    // acTL and fcTL before the pixel data, a second frame's fcTL and fdAT after it.
    const std::vector<std::uint8_t> actl = {0, 0, 0, 2, 0, 0, 0, 0};
    std::vector<std::uint8_t> fctl(26, 0);
    // Low bytes of the frame's big-endian width and height, equal to the 13 x 7 of a default
    // PngSpec. The first four bytes are the sequence number, 0 here.
    fctl[7] = 13, fctl[11] = 7;
    // Sequence number 2, then five bytes that are no zlib stream, so unpacking the second frame
    // would fail.
    std::vector<std::uint8_t> fdat = {0, 0, 0, 2, 1, 2, 3, 4, 5};
    chunks.insert(chunks.begin() + 1, {Chunk("acTL", actl), Chunk("fcTL", fctl)});
    // The first fcTL has been built from its own bytes by now, so the buffer can be reused with
    // sequence number 1.
    fctl[3] = 1;
    chunks.insert(chunks.end() - 1, {Chunk("fcTL", fctl), Chunk("fdAT", fdat)});
    const DecodeResult animated = DecodePng(Join(chunks));
    const DecodeResult first = DecodePng(still);
    ASSERT_TRUE(animated.ok()) << imaging::ImageErrorName(animated.error);
    ASSERT_TRUE(first.ok());
    EXPECT_EQ(animated.image.pixels, first.image.pixels);
}

TEST(PngDecoder, AFileCutShortIsTruncatedAndDamageIsCorrupt) {
    const std::vector<std::uint8_t> png = EncodePng(With(Spec(PNG_COLOR_TYPE_RGB, 16), true));
    // 20 bytes end inside IHDR and 40 inside the header of the chunk after it. The last cut takes
    // the 12 bytes of IEND and 8 more, so it reaches into the image data's chunk.
    for (std::size_t keep : {std::size_t{20}, std::size_t{40}, png.size() / 2, png.size() - 20}) {
        const std::vector<std::uint8_t> cut(png.begin(),
                                            png.begin() + static_cast<std::ptrdiff_t>(keep));
        const DecodeResult result = DecodePng(cut);
        EXPECT_EQ(result.error, ImageError::PngTruncated) << keep;
        EXPECT_TRUE(result.image.pixels.IsEmpty());
    }
    auto chunks = Chunks(png);
    for (auto& c : chunks)
        if (TypeOf(c) == "IDAT")
            c[10] ^= 0x55;  // the chunk's CRC no longer holds
    EXPECT_EQ(DecodePng(Join(chunks)).error, ImageError::PngCorrupt);
    // Cut after the last row's data: the picture is whole.
    const std::vector<std::uint8_t> noEnd(png.begin(), png.end() - 12);
    EXPECT_TRUE(DecodePng(noEnd).ok());
}

TEST(PngDecoder, APictureDeclaredPastTheLimitsIsRefusedBeforeDecoding) {
    struct Row {
        std::uint32_t width, height;
        ImageError error;
    };
    const Row rows[] = {
        {32767, 32767, ImageError::DimensionsTooLarge},  // a gigapixel of one colour: a bomb
        {40000, 1, ImageError::DimensionsTooLarge},
        {1, 2'000'000, ImageError::DimensionsTooLarge},
        {10001, 10000, ImageError::DimensionsTooLarge},
    };
    auto chunks = Chunks(EncodePng(PngSpec{}));
    for (const Row& r : rows) {
        // The 13 data bytes of IHDR, without length, type and CRC. Width and height are the first
        // two big-endian numbers; depth, colour type and the rest stay as they were.
        std::vector<std::uint8_t> ihdr(chunks[0].begin() + 8, chunks[0].end() - 4);
        for (int i = 0; i < 4; ++i) {
            ihdr[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(r.width >> (24 - 8 * i));
            ihdr[static_cast<std::size_t>(4 + i)] =
                static_cast<std::uint8_t>(r.height >> (24 - 8 * i));
        }
        auto patched = chunks;
        // Chunk computes a new CRC, so the size is what gets refused. The pixel data is still that
        // of 13 x 7.
        patched[0] = Chunk("IHDR", ihdr);
        const DecodeResult result = DecodePng(Join(patched));
        EXPECT_EQ(result.error, r.error) << r.width << " x " << r.height;
    }
}

TEST(PngDecoder, AHugeCompressedTextChunkIsNotUnpacked) {
    // 64 MB of text compressed to some 64 KB: skipped unread, the picture decodes.
    std::vector<std::uint8_t> text(64u << 20, 'a');
    // Goes in as the room in packed and comes back as the bytes used, which is why the sizes below
    // use it and not packed.size().
    uLongf packedSize = compressBound(static_cast<uLong>(text.size()));
    std::vector<std::uint8_t> packed(packedSize);
    ASSERT_EQ(compress(packed.data(), &packedSize, text.data(), static_cast<uLong>(text.size())),
              Z_OK);
    // Keyword, its terminator, the compression method, then the compressed text.
    const std::string keyword("Comment\0\0", 9);
    std::vector<std::uint8_t> ztxt(keyword.size() + packedSize);
    std::copy(keyword.begin(), keyword.end(), ztxt.begin());
    std::copy_n(packed.begin(), packedSize,
                ztxt.begin() + static_cast<std::ptrdiff_t>(keyword.size()));
    auto chunks = Chunks(EncodePng(PngSpec{}));
    chunks.insert(chunks.begin() + 1, Chunk("zTXt", ztxt));
    const DecodeResult result = DecodePng(Join(chunks));
    ASSERT_TRUE(result.ok()) << imaging::ImageErrorName(result.error);
    EXPECT_EQ(result.image.pixels.Width(), 13);
}

TEST(PngDecoder, ThePictureDecoderTellsPngFromItsSignature) {
    const std::vector<std::uint8_t> png = EncodePng(PngSpec{});
    EXPECT_EQ(imaging::SniffPictureFormat(png), imaging::PictureFormat::Png);
    EXPECT_TRUE(imaging::DecodePicture(png).ok());
}

}  // namespace
