/*
 * Writes small surfaces as 16 and 24 bit bitmaps into temporary folders and checks the files byte
 * by byte, then checks what stays on disk when writing fails. The layout tests go through Written,
 * which hands back the raw bytes of the file, and pick header fields and pixels out of them at
 * fixed offsets. Pixels begin at byte 66 at depth 16 and at byte 54 at depth 24. The last tests
 * tie the in-memory conversion to the file, by reading a written bitmap back and comparing it with
 * StoreAtDepth. Every test makes its own folder, so none depends on another having run.
 */
#include "imaging/PageBitmapWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "imaging/decoders/BmpReader.h"
#include "support/SystemFixtures.h"
#include "support/TestSupport.h"

namespace {

using imaging::PageWriteError;
using platform::Rgb;
using platform::Surface;
using testing_support::ReadFileBytes;
using testing_support::TempDir;
namespace fs = std::filesystem;

// Bitmap fields are little-endian. The top byte is widened to unsigned before its shift, because a
// byte of 0x80 or more shifted by 24 would not fit a signed int. The caller makes sure that four
// bytes exist from that offset on.
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t{b[at + 3]} << 24);
}
std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

std::vector<std::uint8_t> Written(const Surface& s, int depth) {
    TempDir dir;
    const std::string path = dir.str() + "page.bmp";
    // EXPECT and not ASSERT, since a fatal assertion returns without a value and so cannot stand
    // in a function that returns a vector. After a failed write the test therefore goes on with
    // whatever could be read.
    const PageWriteError error = imaging::WritePageBitmap(path, s, depth);
    EXPECT_EQ(error, PageWriteError::None) << imaging::PageWriteErrorName(error);
    return ReadFileBytes(path);
}

// Rows are padded to a multiple of four bytes, and widths 241 to 243 meet the different
// remainders. At 24 bits, 241 pixels take 723 bytes and are stored in 724, 242 take 726 in 728,
// and 243 take 729 in 732. At 16 bits only an odd width needs a pad: 241 pixels take 482 bytes,
// stored in 484. The file size is the headers plus the height times the padded row.
TEST(WritePageBitmap, SizesAndRowLengths) {
    struct Row {
        const char* name;
        int w, h, depth;
        std::size_t fileSize;
        std::uint32_t rowBytes;
    } rows[] = {
        {"page 16", 240, 294, 16, 141'186, 480},
        {"page 24", 240, 294, 24, 211'734, 720},
        {"241 at 16", 241, 2, 16, 66 + 2 * 484, 484},
        {"241 at 24", 241, 2, 24, 54 + 2 * 724, 724},
        {"242 at 16", 242, 2, 16, 66 + 2 * 484, 484},
        {"242 at 24", 242, 2, 24, 54 + 2 * 728, 728},
        {"243 at 16", 243, 2, 16, 66 + 2 * 488, 488},
        {"243 at 24", 243, 2, 24, 54 + 2 * 732, 732},
        {"1x1 at 16", 1, 1, 16, 70, 4},
        {"1x1 at 24", 1, 1, 24, 58, 4},
    };
    for (const Row& r : rows) {
        const auto bytes = Written(Surface(r.w, r.h, Rgb(1, 2, 3)), r.depth);
        ASSERT_EQ(bytes.size(), r.fileSize) << r.name;
        EXPECT_EQ(U32(bytes, 2), r.fileSize) << r.name;
        // The image size field counts the row pads but not the headers: 968 for 241 x 2 at 16
        // bits, in a file of 1034 bytes.
        EXPECT_EQ(U32(bytes, 34), r.rowBytes * r.h) << r.name;
    }
}

// At this depth the 40-byte info header is followed by three four-byte masks, so the pixels start
// at 14 + 40 + 12 = 66. The sizes are 480 * 294 = 141120 (0x22740) for the image and 66 more
// (0x22782) for the file; the height 294 is 0x126.
TEST(WritePageBitmap, HeaderBytesAt16Bits) {
    const auto b = Written(Surface(240, 294), 16);
    const std::vector<std::uint8_t> header(b.begin(), b.begin() + 66);
    const std::vector<std::uint8_t> expected = {
        'B',  'M',  0x82, 0x27, 0x02, 0x00, 0,    0,    0,    0,    66, 0, 0, 0,  // file header
        40,   0,    0,    0,    240,  0,    0,    0,    0x26, 0x01, 0,  0, 1, 0,
        16,   0,                                         // size, w, h, planes, bits
        3,    0,    0,    0,    0x40, 0x27, 0x02, 0x00,  // bit fields, image size
        0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,  0, 0, 0,
        0,    0,                                                             // resolutions, colours
        0x00, 0x7C, 0,    0,    0xE0, 0x03, 0,    0,    0x1F, 0x00, 0,  0};  // masks
    EXPECT_EQ(header, expected);
}

// No masks here and a compression field of 0, so the pixels follow the info header at 54. The
// image takes 720 * 294 = 211680 bytes (0x33AE0) and the file 211734 (0x33B16).
TEST(WritePageBitmap, HeaderBytesAt24Bits) {
    const auto b = Written(Surface(240, 294), 24);
    const std::vector<std::uint8_t> header(b.begin(), b.begin() + 54);
    const std::vector<std::uint8_t> expected = {
        'B',  'M',  0x16, 0x3B, 0x03, 0x00, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0,    0,
        240,  0,    0,    0,    0x26, 0x01, 0, 0, 1, 0, 24, 0, 0, 0, 0,  0, 0xE0, 0x3A,
        0x03, 0x00, 0,    0,    0,    0,    0, 0, 0, 0, 0,  0, 0, 0, 0,  0, 0,    0};
    EXPECT_EQ(header, expected);
}

// Sixteen-bit pixels hold five bits a channel, red highest, and drop the low three bits of each.
// For 18, 52, 86 that leaves 2, 6 and 10, and 2 * 1024 + 6 * 32 + 10 = 0x08CA, stored low byte
// first as CA 08. At 24 bits the bytes go blue, green, red. A single pixel leaves two pad bytes at
// 16 bits and one at 24.
TEST(WritePageBitmap, PixelEncoding) {
    struct Row {
        const char* name;
        platform::Color color;
        int depth;
        std::vector<std::uint8_t> pixel;  // the stored pixel and its row's pad
    } rows[] = {
        {"white at 16", Rgb(255, 255, 255), 16, {0xFF, 0x7F, 0, 0}},
        {"18,52,86 at 16", Rgb(18, 52, 86), 16, {0xCA, 0x08, 0, 0}},
        {"18,52,86 at 24", Rgb(18, 52, 86), 24, {0x56, 0x34, 0x12, 0}},
        {"low bits dropped", Rgb(7, 7, 7), 16, {0, 0, 0, 0}},
        {"white at 24", Rgb(255, 255, 255), 24, {0xFF, 0xFF, 0xFF, 0}},
    };
    for (const Row& r : rows) {
        const auto b = Written(Surface(1, 1, r.color), r.depth);
        const std::size_t offset = r.depth == 16 ? 66 : 54;
        EXPECT_EQ(std::vector<std::uint8_t>(b.begin() + offset, b.end()), r.pixel) << r.name;
    }
}

TEST(WritePageBitmap, BottomRowFirstAndZeroPads) {
    Surface s(3, 2, Rgb(255, 0, 0));  // 3 wide: one pad pixel at 16, 3 pad bytes at 24
    // One blue pixel in the bottom left corner of a red surface tells the row order and the column
    // order apart: upside-down or mirrored rows would move it.
    s.SetPixel(0, 1, Rgb(0, 0, 255));
    const auto b16 = Written(s, 16);
    EXPECT_EQ(U16(b16, 66), 0x001F);  // (0, 1): the bottom row comes first
    EXPECT_EQ(U16(b16, 68), 0x7C00);
    EXPECT_EQ(U16(b16, 72), 0);       // pad pixel
    EXPECT_EQ(U16(b16, 74), 0x7C00);  // (0, 0)
    const auto b24 = Written(s, 24);
    const std::vector<std::uint8_t> rows24 = {0xFF, 0, 0,    0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0,
                                              0,    0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0};
    EXPECT_EQ(std::vector<std::uint8_t>(b24.begin() + 54, b24.end()), rows24);
}

// Zero width and height are written as they are, in the fields at 18 and 22. The writer reports
// success and not an error, as Written expects no failure.
TEST(WritePageBitmap, EmptySurfaceGivesTheHeadersAlone) {
    const auto b16 = Written(Surface(), 16);
    ASSERT_EQ(b16.size(), 66u);
    EXPECT_EQ(U32(b16, 18), 0u);
    EXPECT_EQ(U32(b16, 22), 0u);
    EXPECT_EQ(U32(b16, 34), 0u);
    EXPECT_EQ(Written(Surface(), 24).size(), 54u);
}

TEST(WritePageBitmap, ReplacesAnExistingFileAndLeavesNothingElse) {
    TempDir dir;
    const std::string path = dir.str() + "S00.bmp";
    // The stream is a temporary, closed at the end of the statement, so the old contents are on
    // disk before the writer replaces them.
    std::ofstream(path) << "old contents that are longer than nothing";
    ASSERT_EQ(imaging::WritePageBitmap(path, Surface(1, 1), 24), PageWriteError::None);
    EXPECT_EQ(fs::file_size(path), 58u);
    // One entry in the folder means that no working file stays beside the bitmap.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(WritePageBitmap, RefusesBadDepth) {
    TempDir dir;
    EXPECT_EQ(imaging::WritePageBitmap(dir.str() + "x.bmp", Surface(1, 1), 32),
              PageWriteError::UnsupportedDepth);
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(WritePageBitmap, FailuresLeaveNoFile) {
    TempDir dir;
    std::ofstream(dir.path() / "plain") << "a file, not a folder";
    fs::create_directory(dir.path() / "busy");
    // The file inside is looked for again at the end, which shows that a folder standing where the
    // bitmap should go keeps its contents.
    std::ofstream(dir.path() / "busy" / "inside") << "keeps the folder non-empty";
    const std::string longName(300, 'n');
#ifdef _WIN32
    // Windows tells a name too long as a missing path, a folder in the way as access denied.
    const std::optional<PageWriteError> tooLong, folderInTheWay;
#else
    // A name of 300 characters is over the 255 that common file systems allow, so the failure
    // comes from the name itself while the folder exists.
    const std::optional<PageWriteError> tooLong = PageWriteError::NameTooLong,
                                        folderInTheWay = PageWriteError::CannotReplace;
#endif
    struct Row {
        const char* name;
        std::string path;
        std::optional<PageWriteError> error;  // nothing: any failure, as it varies by system
    } rows[] = {
        {"missing folder", dir.str() + "missing/S00.bmp", PageWriteError::FolderMissing},
        {"parent is a file", dir.str() + "plain/S00.bmp", PageWriteError::FolderMissing},
        {"name too long", dir.str() + longName, tooLong},
        {"target is a folder", dir.str() + "busy", folderInTheWay},
        {"under /proc", "/proc/paltrune-S00.bmp", std::nullopt},
    };
    for (const Row& r : rows) {
        const PageWriteError error = imaging::WritePageBitmap(r.path, Surface(240, 294), 16);
        EXPECT_NE(error, PageWriteError::None) << r.name;
        if (r.error) {
            EXPECT_EQ(error, *r.error) << r.name << ": " << imaging::PageWriteErrorName(error);
        }
    }
    // Only the two entries made above may remain, so neither a part-written bitmap nor a working
    // file survives a failure. The names are sorted because a directory iterator gives them in no
    // set order.
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir.path()))
        left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"busy", "plain"}));
    EXPECT_TRUE(fs::is_regular_file(dir.path() / "busy" / "inside"));
}

TEST(WritePageBitmap, ReadOnlyFolderKeepsTheOldFile) {
    if (testing_support::IgnoresFolderPermissions())
        GTEST_SKIP() << "folder permissions do not hold here";
    TempDir dir;
    const fs::path folder = dir.path() / "ro";
    fs::create_directory(folder);
    std::ofstream(folder / "S00.bmp") << "old";
    // Without write permission on the folder no entry in it can be made or replaced, though
    // S00.bmp itself is still writable by its owner. The expected refusal thus depends on the
    // folder and not on the file.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(imaging::WritePageBitmap((folder / "S00.bmp").string(), Surface(1, 1), 16),
              PageWriteError::NotPermitted);
    // Entries of a folder can be deleted only while it is writable, so the permission is given
    // back before the TempDir goes out of scope. The check above is not fatal, so this line is
    // reached even when it fails.
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(ReadFileBytes(folder / "S00.bmp"), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
}

}  // namespace

namespace {

// Every channel value in every channel, so each of the 32 five-bit levels is met from all its
// eight 8-bit values.
Surface AllChannelValues() {
    Surface s(256, 3);
    for (unsigned v = 0; v < 256; ++v) {
        // The channels run in different directions and at different speeds, so swapped channels
        // show up as well as wrong levels: at 8 the pixel is 8, 247, 4.
        s.SetPixel(static_cast<int>(v), 0, Rgb(v, 255 - v, v / 2));
        s.SetPixel(static_cast<int>(v), 1, Rgb(v / 3, v, 255 - v));
        s.SetPixel(static_cast<int>(v), 2, Rgb(255 - v, v / 5, v));
    }
    return s;
}

// What is shown for a depth must equal what a reader gets from the file, so the writer, the bitmap
// reader and StoreAtDepth have to agree on how five bits widen to eight.
TEST(StoreAtDepth, IsWhatTheWrittenFileHolds) {
    const Surface mix = AllChannelValues();
    for (int depth : {16, 24}) {
        TempDir dir;
        const std::string path = (dir.path() / "page.bmp").string();
        ASSERT_EQ(imaging::WritePageBitmap(path, mix, depth), PageWriteError::None);
        const imaging::DecodeResult read = imaging::ReadBmpFile(path);
        ASSERT_TRUE(read.ok());
        Surface shown;
        imaging::StoreAtDepth(mix, depth, shown);
        EXPECT_EQ(shown, read.image.pixels) << depth;
    }
}

// Widening refills the low bits and does not leave them zero, which keeps white at 255 and not
// 248. In 18, 52, 86 the five-bit levels 2, 6 and 10 come back as 16, 49 and 82. Depth 24 changes
// nothing.
TEST(StoreAtDepth, DropsTheLowBitsAndWidensTheRest) {
    struct Row {
        platform::Color in;
        int depth;
        platform::Color out;
    } rows[] = {
        {Rgb(255, 255, 255), 16, Rgb(255, 255, 255)}, {Rgb(7, 7, 7), 16, Rgb(0, 0, 0)},
        {Rgb(8, 15, 16), 16, Rgb(8, 8, 16)},          {Rgb(18, 52, 86), 16, Rgb(16, 49, 82)},
        {Rgb(18, 52, 86), 24, Rgb(18, 52, 86)},
    };
    for (const Row& r : rows)
        EXPECT_EQ(imaging::StoredColor(r.in, r.depth), r.out) << std::hex << r.in << " " << r.depth;
}

}  // namespace
