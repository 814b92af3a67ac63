#include "imaging/decoders/ArrivingBytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

#include "imaging/decoders/JpegBlocks.h"
#include "support/PhotoJpeg.h"

using imaging::ArrivingBytes;
using imaging::ImageError;

namespace {

// Writes `bytes` in steps of `step`, as a compressor fills its room.
void WriteAll(ArrivingBytes& out, const std::vector<std::uint8_t>& bytes, std::size_t step) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::span<std::uint8_t> room = out.Room();
        const std::size_t n = std::min({room.size(), step, bytes.size() - at});
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), n, room.begin());
        out.Commit(n);
        at += n;
    }
    out.Close(ImageError::None);
}

std::vector<std::uint8_t> ReadAll(const ArrivingBytes& in) {
    std::vector<std::uint8_t> got;
    for (std::span<const std::uint8_t> next = in.From(0); !next.empty(); next = in.From(got.size()))
        got.insert(got.end(), next.begin(), next.end());
    return got;
}

}  // namespace

// A reader on another thread gets every byte in order, across the pieces the bytes are kept in,
// however the writer's steps fall.
TEST(ArrivingBytes, AReaderGetsEveryByteAsItComes) {
    std::vector<std::uint8_t> bytes(1'300'000);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    for (std::size_t step : {std::size_t{1000}, std::size_t{1} << 20}) {
        ArrivingBytes arriving;
        std::vector<std::uint8_t> got;
        std::thread reader([&] { got = ReadAll(arriving); });
        WriteAll(arriving, bytes, step);
        reader.join();
        EXPECT_EQ(got, bytes) << "step " << step;
        EXPECT_EQ(arriving.Finished(), ImageError::None);
        EXPECT_EQ(arriving.Gathered(), bytes);
    }
}

// A writer that fails wakes a waiting reader, which learns why; a decode from it gives that
// reason rather than the damage the missing bytes would look like.
TEST(ArrivingBytes, AFailedWriterStopsTheReadersWithItsReason) {
    ArrivingBytes arriving;
    const std::vector<std::uint8_t> jpeg = testing_support::PhotoJpeg(96, 64);
    std::vector<std::uint8_t> half(jpeg.begin(), jpeg.begin() + 300);
    imaging::RgbxBlock block;
    ImageError decoded = ImageError::None;
    std::thread reader([&] { decoded = imaging::DecodeJpegBlock(arriving, 1, block); });
    const std::span<std::uint8_t> room = arriving.Room();
    std::copy(half.begin(), half.end(), room.begin());
    arriving.Commit(half.size());
    arriving.Close(ImageError::OutOfMemory);
    reader.join();
    EXPECT_EQ(decoded, ImageError::OutOfMemory);
    EXPECT_TRUE(block.pixels.empty());
    EXPECT_TRUE(arriving.From(half.size()).empty());
}

// A copy decoded on one thread while another writes it decodes to the original's pixels.
TEST(ArrivingBytes, ACopyDecodedAsItIsWrittenIsTheOriginal) {
    const std::vector<std::uint8_t> jpeg =
        testing_support::PhotoJpeg(700, 500, {testing_support::Chroma::Quarter420, 90, true});
    std::unique_ptr<imaging::SequentialJpegCopy> copy = imaging::SequentialJpegCopy::Open(jpeg);
    ASSERT_NE(copy, nullptr);
    ASSERT_TRUE(copy->Read());
    imaging::RgbxBlock expected, got;
    ASSERT_EQ(imaging::DecodeJpegBlock(jpeg, 1, {}, expected), ImageError::None);
    ArrivingBytes arriving;
    std::thread writer([&] { copy->Write(arriving); });
    const ImageError decoded = imaging::DecodeJpegBlock(arriving, 1, got);
    writer.join();
    ASSERT_EQ(decoded, ImageError::None);
    ASSERT_EQ(got.rect, expected.rect);
    for (std::size_t i = 0; i < got.pixels.size(); ++i)
        ASSERT_EQ(got.pixels[i] & 0xFFFFFFu, expected.pixels[i] & 0xFFFFFFu) << "pixel " << i;
}
