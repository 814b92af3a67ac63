#include "imaging/decoders/JpegStripes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// jpeglib.h uses size_t and FILE without including their headers.
#include <jpeglib.h>

#include "imaging/CLoadedPicture.h"
#include "imaging/decoders/JpegBlocks.h"
#include "support/PhotoJpeg.h"

using imaging::DecodeJpegBlock;
using imaging::ImageError;
using imaging::JpegStripesOfLastDecode;
using imaging::PlaneRect;
using imaging::RgbxBlock;
using imaging::SetJpegStripeCoresForTests;
using testing_support::Chroma;

namespace {

struct Restarts {
    int rows = 0;  // restart_in_rows, or
    int mcus = 0;  // restart_interval
};

struct Encoding {
    Chroma chroma = Chroma::Quarter420;
    Restarts restarts;
    bool progressive = false;
    bool cmyk = false;
};

// libjpeg's own encoder, which writes restart markers where it is told: the same pixels and
// settings give the same coefficients with markers or without.
std::vector<std::uint8_t> Encode(int width, int height, const Encoding& e) {
    const platform::Surface pixels = testing_support::PhotoPixels(width, height);
    const bool grey = e.chroma == Chroma::Grey;
    jpeg_compress_struct info{};
    jpeg_error_mgr error{};
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = grey ? 1 : e.cmyk ? 4 : 3;
    info.in_color_space = grey ? JCS_GRAYSCALE : e.cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    if (!grey) {
        info.comp_info[0].h_samp_factor = e.chroma == Chroma::Full444 ? 1 : 2;
        info.comp_info[0].v_samp_factor = e.chroma == Chroma::Quarter420 ? 2 : 1;
    }
    info.restart_in_rows = e.restarts.rows;
    info.restart_interval = static_cast<unsigned>(e.restarts.mcus);
    if (e.progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 4);
    while (info.next_scanline < info.image_height) {
        const platform::Color* src = pixels.Row(static_cast<int>(info.next_scanline));
        for (int x = 0; x < width; ++x) {
            const std::uint8_t rgb[3] = {static_cast<std::uint8_t>(platform::RedOf(src[x])),
                                         static_cast<std::uint8_t>(platform::GreenOf(src[x])),
                                         static_cast<std::uint8_t>(platform::BlueOf(src[x]))};
            const auto at =
                static_cast<std::size_t>(x) * static_cast<std::size_t>(info.input_components);
            if (grey) {
                row[at] = rgb[1];
            } else if (e.cmyk) {
                for (int c = 0; c < 3; ++c)
                    row[at + static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(255 - rgb[c]);
                row[at + 3] = 0;
            } else {
                for (int c = 0; c < 3; ++c)
                    row[at + static_cast<std::size_t>(c)] = rgb[c];
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<std::uint8_t> bytes(out, out + size);
    std::free(out);
    return bytes;
}

// The colour bytes only: the decoder leaves the fourth byte as it was.
std::vector<std::uint32_t> Colours(const RgbxBlock& block) {
    std::vector<std::uint32_t> colours(block.pixels.begin(), block.pixels.end());
    for (std::uint32_t& c : colours)
        c &= 0x00FFFFFFu;
    return colours;
}

// The first row (0-based) whose bytes differ, or -1.
int FirstDifferingRow(const RgbxBlock& a, const RgbxBlock& b) {
    const std::vector<std::uint32_t> ca = Colours(a), cb = Colours(b);
    const auto w = static_cast<std::size_t>(a.Width());
    for (std::size_t i = 0; i < ca.size(); ++i)
        if (ca[i] != cb[i])
            return static_cast<int>(i / w);
    return -1;
}

// Stripes cut as on an eight-core machine, whatever this one has.
class JpegStripes : public ::testing::Test {
  protected:
    void SetUp() override { SetJpegStripeCoresForTests(8); }
    void TearDown() override { SetJpegStripeCoresForTests(0); }
};

struct StripeRow {
    const char* name;
    Chroma chroma;
    Restarts restarts;
};

}  // namespace

// Striped or in turn, a picture decodes to the same bytes: at every DCT scale and chroma layout,
// whole or a block of it, with stripe edges wherever the markers allow.
TEST_F(JpegStripes, StripesGiveTheBytesOfTheSequentialDecode) {
    const StripeRow rows[] = {
        {"444 every row", Chroma::Full444, {1, 0}},
        {"422 every row", Chroma::Half422, {1, 0}},
        {"420 every row", Chroma::Quarter420, {1, 0}},
        {"420 every third row", Chroma::Quarter420, {3, 0}},
        {"420 22 MCUs (a cut every 2 rows)", Chroma::Quarter420, {0, 22}},
        {"422 5 MCUs (a cut every 5 rows)", Chroma::Half422, {0, 5}},
        {"Grey every row", Chroma::Grey, {1, 0}},
    };
    const int w = 517, h = 389;  // partly covered MCUs on the right and at the bottom
    for (const StripeRow& row : rows) {
        const std::vector<std::uint8_t> marked = Encode(w, h, {row.chroma, row.restarts});
        const std::vector<std::uint8_t> plain = Encode(w, h, {row.chroma, {}});
        for (int denom : {1, 2, 4, 8}) {
            const int pw = (w + denom - 1) / denom, ph = (h + denom - 1) / denom;
            const PlaneRect wants[] = {
                {},                                     // the whole picture
                {pw / 3, ph / 3, pw / 3 + 17, ph / 2},  // inside, off every MCU edge
                {0, ph / 2, pw, ph},                    // the lower half, all columns
                {pw - 3, ph - 2, pw, ph},               // the last pixels
                {0, 0, pw, 3},                          // the top rows
            };
            for (const PlaneRect& want : wants) {
                const std::string what = std::string(row.name) + " 1/" + std::to_string(denom) +
                                         " block at " + std::to_string(want.x0) + ", " +
                                         std::to_string(want.y0);
                RgbxBlock sequential, striped;
                ASSERT_EQ(DecodeJpegBlock(plain, denom, want, sequential), ImageError::None);
                EXPECT_EQ(JpegStripesOfLastDecode(), 0) << what;
                ASSERT_EQ(DecodeJpegBlock(marked, denom, want, striped), ImageError::None) << what;
                if (want.IsEmpty()) {
                    EXPECT_GT(JpegStripesOfLastDecode(), 1) << what;
                }
                ASSERT_EQ(striped.rect, sequential.rect) << what;
                EXPECT_EQ(FirstDifferingRow(striped, sequential), -1) << what;
            }
        }
    }
}

// Damage a stripe meets sends the picture to the sequential decode, which meets it as it always
// did: the same verdict and the same padded pixels as a decode in turn of the same bytes.
TEST_F(JpegStripes, DamageInAStripeIsMetAsTheSequentialDecodeMeetsIt) {
    const std::vector<std::uint8_t> good = Encode(400, 320, {Chroma::Quarter420, {1, 0}});
    // Where the restart marker after that many rows of MCUs is.
    auto markerAfterRows = [&](int rows) {
        int seen = 0;
        for (std::size_t i = 2; i + 1 < good.size(); ++i)
            if (good[i] == 0xFF && good[i + 1] >= 0xD0 && good[i + 1] <= 0xD7 && ++seen == rows)
                return i;
        return std::size_t{0};
    };
    const std::size_t row11 = markerAfterRows(11);
    const std::size_t row12 = markerAfterRows(12);
    ASSERT_GT(row11, 0u);
    ASSERT_GT(row12, row11 + 40);

    struct Damage {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Damage> damages;
    {
        std::vector<std::uint8_t> b = good;  // bits that make no sense in the middle of a row
        for (std::size_t i = row11 + 10; i < row11 + 30; ++i)
            b[i] = static_cast<std::uint8_t>((b[i] ^ 0x5A) == 0xFF ? 0xFE : b[i] ^ 0x5A);
        damages.push_back({"garbled bits", b});
    }
    {
        std::vector<std::uint8_t> b = good;  // a marker out of its turn
        b[row12 + 1] = static_cast<std::uint8_t>(0xD0 + ((b[row12 + 1] - 0xD0 + 3) & 7));
        damages.push_back({"restart marker out of turn", b});
    }
    {
        std::vector<std::uint8_t> b = good;  // a marker lost
        b.erase(b.begin() + static_cast<std::ptrdiff_t>(row12),
                b.begin() + static_cast<std::ptrdiff_t>(row12 + 2));
        damages.push_back({"restart marker lost", b});
    }
    damages.push_back({"cut short in a stripe",
                       std::vector<std::uint8_t>(
                           good.begin(), good.begin() + static_cast<std::ptrdiff_t>(row11 + 20))});
    {
        std::vector<std::uint8_t> b = good;  // a frame header no decoder accepts
        b.resize(row11);
        b.insert(b.end(), {0xFF, 0xC0, 0x00, 0x02});
        damages.push_back({"another frame in the data", b});
    }

    for (const Damage& damage : damages) {
        for (int denom : {1, 8}) {
            SetJpegStripeCoresForTests(1);
            RgbxBlock inTurn;
            const ImageError expected = DecodeJpegBlock(damage.bytes, denom, {}, inTurn);
            SetJpegStripeCoresForTests(8);
            RgbxBlock block;
            const ImageError got = DecodeJpegBlock(damage.bytes, denom, {}, block);
            EXPECT_EQ(JpegStripesOfLastDecode(), 0) << damage.name;
            EXPECT_EQ(got, expected) << damage.name << " 1/" << denom;
            ASSERT_EQ(block.rect, inTurn.rect) << damage.name;
            if (!block.rect.IsEmpty()) {
                EXPECT_EQ(FirstDifferingRow(block, inTurn), -1) << damage.name << " 1/" << denom;
            }
        }
    }
    // The undamaged file does go in stripes, so the damage is what sent the others back.
    RgbxBlock block;
    ASSERT_EQ(DecodeJpegBlock(good, 1, {}, block), ImageError::None);
    EXPECT_GT(JpegStripesOfLastDecode(), 1);
}

// Files the stripes leave alone decode in turn, as before.
TEST_F(JpegStripes, FilesWithoutUsableMarkersDecodeInTurn) {
    struct Case {
        const char* name;
        Encoding encoding;
    };
    const Case cases[] = {
        {"no markers", {Chroma::Quarter420, {}}},
        {"progressive with markers", {Chroma::Quarter420, {1, 0}, true}},
        {"CMYK with markers", {Chroma::Full444, {1, 0}, false, true}},
        // 7 MCUs of 26 a row: a marker on a row's edge only every 7 rows, too few for stripes.
        {"markers off the rows' edges", {Chroma::Quarter420, {0, 7}}},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> jpeg = Encode(416, 160, c.encoding);
        RgbxBlock block;
        ASSERT_EQ(DecodeJpegBlock(jpeg, 2, {}, block), ImageError::None) << c.name;
        EXPECT_EQ(JpegStripesOfLastDecode(), 0) << c.name;
    }
}

TEST_F(JpegStripes, ACancelledDecodeStopsAsBefore) {
    const std::vector<std::uint8_t> jpeg = Encode(400, 320, {Chroma::Quarter420, {1, 0}});
    std::atomic<bool> cancel{true};
    RgbxBlock block;
    EXPECT_EQ(DecodeJpegBlock(jpeg, 1, {}, block, nullptr, &cancel), ImageError::JpegCorrupt);
    EXPECT_TRUE(block.rect.IsEmpty());
}

// The picture holder over a file with markers draws what it draws over the same file without:
// the wizard's levels, decoded side by side and each in stripes, and the command line's blocks.
TEST_F(JpegStripes, ThePictureHolderDrawsTheSamePixelsWithMarkersOrWithout) {
    const int w = 611, h = 437;
    const std::vector<std::uint8_t> marked = Encode(w, h, {Chroma::Quarter420, {1, 0}});
    const std::vector<std::uint8_t> plain = Encode(w, h, {Chroma::Quarter420, {}});
    struct Draw {
        int x, y, width, height;  // into a 240 x 320 page
    };
    const Draw draws[] = {
        {-100, -60, w, h},          // level 1/1, a block from the middle
        {0, 0, w / 2, h / 2},       // 1/2
        {10, 20, w / 4, h / 4},     // 1/4
        {0, 0, w / 8, h / 8},       // 1/8, the picture page's preview
        {-30, -200, w * 2, h * 2},  // enlarged
    };
    for (bool onDraw : {false, true}) {
        imaging::CLoadedPicture withMarkers, without;
        withMarkers.SetDecodeOnDraw(onDraw);
        without.SetDecodeOnDraw(onDraw);
        ASSERT_TRUE(
            withMarkers.LoadFromMemory(marked.data(), static_cast<std::uint32_t>(marked.size())));
        ASSERT_TRUE(without.LoadFromMemory(plain.data(), static_cast<std::uint32_t>(plain.size())));
        for (const Draw& d : draws) {
            platform::Surface a(240, 320, 0xFFFFFFu), b(240, 320, 0xFFFFFFu);
            ASSERT_TRUE(withMarkers.DrawInRect(a, d.x, d.y, d.width, d.height));
            ASSERT_TRUE(without.DrawInRect(b, d.x, d.y, d.width, d.height));
            EXPECT_EQ(a, b) << (onDraw ? "on draw" : "levels") << ", drawn " << d.width << " x "
                            << d.height;
        }
        EXPECT_EQ(withMarkers.FinishLoading(), ImageError::None);
    }
}
