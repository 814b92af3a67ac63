#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// jpeglib.h uses size_t and FILE without including their headers.
#include <jpeglib.h>

#include "imaging/decoders/JpegBlocks.h"
#include "imaging/decoders/JpegStripes.h"
#include "support/PhotoJpeg.h"

using imaging::ImageError;
using imaging::RgbxBlock;

namespace {

// The luma's sampling factors (the chroma's are 1 × 1); 0 × 0: greyscale.
struct Sampling {
    const char* name;
    int h;
    int v;
};

// A progressive file of the photograph at that sampling, from libjpeg's own encoder.
std::vector<std::uint8_t> Progressive(int width, int height, const Sampling& s) {
    const platform::Surface pixels = testing_support::PhotoPixels(width, height);
    const bool grey = s.h == 0;
    jpeg_compress_struct info{};
    jpeg_error_mgr error{};
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = grey ? 1 : 3;
    info.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 88, TRUE);
    if (!grey) {
        info.comp_info[0].h_samp_factor = s.h;
        info.comp_info[0].v_samp_factor = s.v;
    }
    jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const platform::Color c = pixels.Row(y)[x];
            if (grey) {
                row[static_cast<std::size_t>(x)] = static_cast<JSAMPLE>(platform::GreenOf(c));
                continue;
            }
            row[static_cast<std::size_t>(x) * 3] = static_cast<JSAMPLE>(platform::RedOf(c));
            row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<JSAMPLE>(platform::GreenOf(c));
            row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<JSAMPLE>(platform::BlueOf(c));
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<std::uint8_t> bytes(out, out + size);
    std::free(out);
    return bytes;
}

// What one compressor writes of the file's coefficients, with its EXIF markers and a restart
// marker after every row of MCUs.
std::vector<std::uint8_t> OneWriter(const std::vector<std::uint8_t>& jpeg) {
    jpeg_decompress_struct in{};
    jpeg_error_mgr inError{};
    in.err = jpeg_std_error(&inError);
    jpeg_create_decompress(&in);
    jpeg_mem_src(&in, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_save_markers(&in, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&in, TRUE);
    jvirt_barray_ptr* coefficients = jpeg_read_coefficients(&in);
    jpeg_compress_struct out{};
    jpeg_error_mgr outError{};
    out.err = jpeg_std_error(&outError);
    jpeg_create_compress(&out);
    unsigned char* written = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&out, &written, &size);
    jpeg_copy_critical_parameters(&in, &out);
    out.restart_in_rows = 1;
    jpeg_write_coefficients(&out, coefficients);
    for (jpeg_saved_marker_ptr m = in.marker_list; m != nullptr; m = m->next)
        jpeg_write_marker(&out, m->marker, m->data, m->data_length);
    jpeg_finish_compress(&out);
    jpeg_destroy_compress(&out);
    jpeg_destroy_decompress(&in);
    std::vector<std::uint8_t> bytes(written, written + size);
    std::free(written);
    return bytes;
}

}  // namespace

// The copy written in segments side by side must be, byte for byte, what one compressor writes:
// every sampling, pictures of fewer rows of MCUs than a segment's multiple of 8, of exactly
// such multiples and not, and more segments asked for than there are rows to give them.
TEST(SequentialJpegCopy, TheSegmentsJoinToWhatOneCompressorWrites) {
    const Sampling samplings[] = {
        {"444", 1, 1}, {"422", 2, 1}, {"420", 2, 2}, {"440", 1, 2}, {"411", 4, 1}, {"grey", 0, 0},
    };
    // Rows of MCUs are 8 or 16 picture rows high here.
    const std::pair<int, int> sizes[] = {{37, 50}, {203, 128}, {160, 256}, {411, 309}, {9, 1}};
    for (const Sampling& s : samplings) {
        for (const auto& [w, h] : sizes) {
            const std::vector<std::uint8_t> jpeg = Progressive(w, h, s);
            const std::vector<std::uint8_t> expected = OneWriter(jpeg);
            for (int segments : {1, 2, 3, 7, 64}) {
                std::vector<std::uint8_t> copy;
                ASSERT_TRUE(imaging::RewriteJpegSequential(jpeg, copy, segments))
                    << s.name << " " << w << "x" << h;
                ASSERT_EQ(copy, expected)
                    << s.name << " " << w << "x" << h << " in " << segments << " segments";
            }
        }
    }
    // The EXIF block is written once, at the head.
    const std::vector<std::uint8_t> turned =
        testing_support::PhotoJpeg(411, 309, {testing_support::Chroma::Quarter420, 85, true, 6});
    std::vector<std::uint8_t> copy;
    ASSERT_TRUE(imaging::RewriteJpegSequential(turned, copy, 5));
    EXPECT_EQ(copy, OneWriter(turned));
}

// With a marker on every row, the copy decodes in stripes, to the original's pixels.
TEST(SequentialJpegCopy, TheCopyDecodesInStripes) {
    imaging::SetJpegStripeCoresForTests(4);
    const std::vector<std::uint8_t> jpeg = Progressive(411, 309, {"420", 2, 2});
    std::vector<std::uint8_t> copy;
    ASSERT_TRUE(imaging::RewriteJpegSequential(jpeg, copy));
    for (int denom : {1, 2, 4, 8}) {
        RgbxBlock expected, got;
        ASSERT_EQ(imaging::DecodeJpegBlock(jpeg, denom, {}, expected), ImageError::None);
        ASSERT_EQ(imaging::DecodeJpegBlock(copy, denom, {}, got), ImageError::None);
        EXPECT_GT(imaging::JpegStripesOfLastDecode(), 1) << "1/" << denom;
        ASSERT_EQ(got.rect, expected.rect);
        for (std::size_t i = 0; i < expected.pixels.size(); ++i)
            ASSERT_EQ(got.pixels[i] & 0x00FFFFFFu, expected.pixels[i] & 0x00FFFFFFu)
                << "1/" << denom << " pixel " << i;
    }
    imaging::SetJpegStripeCoresForTests(0);
}
