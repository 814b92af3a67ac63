// PNG through libpng.
//
// Policy: every colour type and depth becomes 8-bit RGB (palettes and grey widened, 16-bit
// channels rounded by png_set_scale_16); alpha, from the channel or from tRNS, is composited over
// white. Gamma, chromaticity and colour profile chunks are not applied, as for the other formats.
// The picture is the IDAT image, the first frame of an animated file. An eXIf orientation turns
// it upright. A file that ends before the last row is refused (PngTruncated), as is one whose
// critical chunks are damaged; damage after the last row does not matter. Text, profile and
// palette-suggestion chunks are skipped unread, so none of them costs their decompression.
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <memory>
#include <vector>

#include "imaging/PictureLimits.h"
#include "imaging/decoders/AlphaOverWhite.h"
#include "imaging/decoders/ExifOrientation.h"
#include "imaging/decoders/PictureDecoder.h"

namespace imaging {

namespace {

struct Reader {
    std::span<const std::uint8_t> bytes;
    std::size_t pos = 0;
    bool ranOut = false;
};

void ReadBytes(png_structp png, png_bytep out, png_size_t count) {
    auto* reader = static_cast<Reader*>(png_get_io_ptr(png));
    if (count > reader->bytes.size() - reader->pos) {
        reader->ranOut = true;
        png_error(png, "the file ends early");
    }
    std::memcpy(out, reader->bytes.data() + reader->pos, count);
    reader->pos += count;
}

[[noreturn]] void OnError(png_structp png, png_const_charp /*message*/) {
    png_longjmp(png, 1);
}

void OnWarning(png_structp /*png*/, png_const_charp /*message*/) {}

struct PngHandle {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngHandle() { png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr); }
};

// The chunks that are never read, each name followed by a zero byte as libpng lists them: they
// are skipped as unknown chunks are.
constexpr png_byte kSkippedChunks[] = "iCCP\0iTXt\0sPLT\0tEXt\0zTXt\0hIST\0pCAL\0sCAL";
constexpr int kSkippedChunkCount = sizeof kSkippedChunks / 5;

// The size IHDR declares, read before libpng sees the file, so an oversized picture is named as
// such (libpng's own limit, set as well, would only call it damaged).
ImageError CheckDeclaredSize(std::span<const std::uint8_t> bytes) {
    static constexpr std::uint8_t kIhdr[] = {'I', 'H', 'D', 'R'};
    if (bytes.size() < 24 || !StartsWith(bytes.subspan(12), kIhdr))
        return ImageError::None;  // libpng names the damage
    auto be32 = [&](std::size_t at) {
        return std::int64_t{bytes[at]} << 24 | std::int64_t{bytes[at + 1]} << 16 |
               std::int64_t{bytes[at + 2]} << 8 | std::int64_t{bytes[at + 3]};
    };
    const ImageError e = CheckPictureSize(be32(16), be32(20));
    return e == ImageError::DimensionsTooLarge ? e : ImageError::None;
}

void SetLimits(png_structp png) {
    png_set_user_limits(png, kMaxPictureSide, kMaxPictureSide);
    png_set_chunk_malloc_max(png, kMaxPngChunkBytes);
    png_set_chunk_cache_max(png, kMaxPngChunks);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kSkippedChunks, kSkippedChunkCount);
    png_set_benign_errors(png, 1);
}

// Every colour type and depth to R, G, B, A bytes.
int SetTransforms(png_structp png, png_infop info) {
    const png_byte type = png_get_color_type(png, info);
    png_set_expand(png);  // palette to RGB, grey below 8 bits to 8, tRNS to alpha
    png_set_scale_16(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return passes;
}

int OrientationOf(png_structp png, png_infop info) {
    png_bytep exif = nullptr;
    png_uint_32 length = 0;
    if (png_get_eXIf_1(png, info, &length, &exif) == 0 || exif == nullptr)
        return 1;
    return ReadTiffOrientation({exif, length});
}

// Only trivially destructible locals here: an error longjmps back to the setjmp.
ImageError ReadHeader(PngHandle& h, png_uint_32& width, png_uint_32& height) {
    if (setjmp(png_jmpbuf(h.png)) != 0)
        return ImageError::PngCorrupt;
    png_read_info(h.png, h.info);
    width = png_get_image_width(h.png, h.info);
    height = png_get_image_height(h.png, h.info);
    return CheckPictureSize(width, height);
}

ImageError ReadRows(PngHandle& h, platform::Surface& out, int& orientation) {
    if (setjmp(png_jmpbuf(h.png)) != 0)
        return ImageError::PngCorrupt;
    const int passes = SetTransforms(h.png, h.info);
    if (png_get_rowbytes(h.png, h.info) != static_cast<png_size_t>(out.Width()) * 4)
        return ImageError::PngCorrupt;
    // Rows land in the surface as R, G, B, A bytes and are turned into colours there.
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < out.Height(); ++y)
            png_read_row(h.png, reinterpret_cast<png_bytep>(out.Row(y)), nullptr);
    for (int y = 0; y < out.Height(); ++y)
        RgbaRowOverWhite(reinterpret_cast<const std::uint8_t*>(out.Row(y)), out.Row(y),
                         out.Width());
    orientation = OrientationOf(h.png, h.info);
    return ImageError::None;
}

// What follows the last row: an eXIf chunk there still counts; damage there does not.
void ReadEnd(PngHandle& h, int& orientation) {
    if (setjmp(png_jmpbuf(h.png)) != 0)
        return;
    png_read_end(h.png, h.info);
    if (orientation == 1)
        orientation = OrientationOf(h.png, h.info);
}

// Rows [0, block.y1) in turn, the block's part of each turned into colours in out.
ImageError ReadTopRows(PngHandle& h, const PlaneRect& block, std::uint8_t* row,
                       platform::Surface& out) {
    if (setjmp(png_jmpbuf(h.png)) != 0)
        return ImageError::PngCorrupt;
    if (SetTransforms(h.png, h.info) != 1)
        return ImageError::PngCorrupt;
    for (int y = 0; y < block.y1; ++y) {
        png_read_row(h.png, row, nullptr);
        if (y >= block.y0)
            RgbaRowOverWhite(row + static_cast<std::size_t>(block.x0) * 4, out.Row(y - block.y0),
                             block.x1 - block.x0);
    }
    return ImageError::None;
}

// Whether any chunk of the file is an eXIf, walking the chunk lengths alone. A file whose chunks
// do not walk to its end counts as having one: the whole decode then names its damage.
bool MayHaveExif(std::span<const std::uint8_t> bytes) {
    static constexpr std::uint8_t kExif[] = {'e', 'X', 'I', 'f'};
    static constexpr std::uint8_t kIend[] = {'I', 'E', 'N', 'D'};
    std::size_t at = 8;
    while (at + 12 <= bytes.size()) {
        const std::uint64_t length = std::uint64_t{bytes[at]} << 24 |
                                     std::uint64_t{bytes[at + 1]} << 16 |
                                     std::uint64_t{bytes[at + 2]} << 8 | bytes[at + 3];
        const auto type = bytes.subspan(at + 4, 4);
        if (StartsWith(type, kExif))
            return true;
        if (StartsWith(type, kIend))
            return false;
        if (length > bytes.size() - at - 12)
            return true;
        at += 12 + static_cast<std::size_t>(length);
    }
    return true;
}

struct Session {
    Reader reader;
    PngHandle h;
};

// A read session over bytes with the limits set and the header read; the error otherwise.
ImageError Open(std::span<const std::uint8_t> bytes, Session& s, png_uint_32& width,
                png_uint_32& height) {
    if (ImageError e = CheckDeclaredSize(bytes); e != ImageError::None)
        return e;
    s.reader.bytes = bytes;
    s.h.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (s.h.png == nullptr)
        return ImageError::OutOfMemory;
    s.h.info = png_create_info_struct(s.h.png);
    if (s.h.info == nullptr)
        return ImageError::OutOfMemory;
    SetLimits(s.h.png);
    png_set_read_fn(s.h.png, &s.reader, ReadBytes);
    if (ImageError e = ReadHeader(s.h, width, height); e != ImageError::None)
        return s.reader.ranOut ? ImageError::PngTruncated : e;
    return ImageError::None;
}

}  // namespace

bool ReadsPngTopRows(std::span<const std::uint8_t> bytes, TopRowsLayout& layout) {
    if (!BeginsPng(bytes) || MayHaveExif(bytes))
        return false;
    const ImageError error = CatchOutOfMemory([&] {
        Session s;
        png_uint_32 width = 0, height = 0;
        if (ImageError e = Open(bytes, s, width, height); e != ImageError::None)
            return e;
        if (png_get_interlace_type(s.h.png, s.h.info) != PNG_INTERLACE_NONE)
            return ImageError::PngCorrupt;  // not "refused": only decoded whole
        layout = {static_cast<int>(width), static_cast<int>(height)};
        return ImageError::None;
    });
    return error == ImageError::None;
}

ImageError DecodePngTopRows(std::span<const std::uint8_t> bytes, const PlaneRect& block,
                            platform::Surface& out) {
    return CatchOutOfMemory([&] {
        Session s;
        png_uint_32 width = 0, height = 0;
        if (ImageError e = Open(bytes, s, width, height); e != ImageError::None)
            return e;
        if (block.x0 < 0 || block.y0 < 0 || block.x1 > static_cast<int>(width) ||
            block.y1 > static_cast<int>(height) || block.IsEmpty())
            return ImageError::DimensionsZero;
        out = platform::Surface::Uninitialized(block.x1 - block.x0, block.y1 - block.y0);
        std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 4);
        if (ImageError e = ReadTopRows(s.h, block, row.data(), out); e != ImageError::None) {
            out = platform::Surface{};
            return s.reader.ranOut ? ImageError::PngTruncated : e;
        }
        return ImageError::None;
    });
}

bool BeginsPng(std::span<const std::uint8_t> head) {
    static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    return StartsWith(head, kPng);
}

DecodeResult DecodePng(std::span<const std::uint8_t> bytes) {
    DecodeResult result;
    result.error = CatchOutOfMemory([&] {
        Session s;
        png_uint_32 width = 0, height = 0;
        if (ImageError e = Open(bytes, s, width, height); e != ImageError::None)
            return e;
        PngHandle& h = s.h;
        const Reader& reader = s.reader;
        platform::Surface pixels =
            platform::Surface::Uninitialized(static_cast<int>(width), static_cast<int>(height));
        int orientation = 1;
        if (ImageError e = ReadRows(h, pixels, orientation); e != ImageError::None)
            return reader.ranOut ? ImageError::PngTruncated : e;
        ReadEnd(h, orientation);
        result.image.pixels =
            orientation == 1 ? std::move(pixels) : OrientUpright(pixels, orientation);
        return ImageError::None;
    });
    if (!result.ok())
        result.image = DecodedImage{};
    return result;
}

}  // namespace imaging
