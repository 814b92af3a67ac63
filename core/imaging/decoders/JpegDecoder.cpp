// JPEG through libjpeg-turbo's libjpeg interface.
//
// Damage policy: libjpeg-turbo recovers from warning-level damage (data ending early, stray bytes
// before a marker, an inconsistent progression) by padding what is missing; such a picture is
// accepted as libjpeg-turbo pads it, so a photograph cut short still shows what arrived. Errors
// refuse the picture. So does a picture that would cost more than JpegCostLimit.h allows, so a
// hostile file cannot keep the decoder busy for minutes or take a gigabyte.
#include <algorithm>
#include <array>
#include <atomic>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <memory>

// jpeglib.h uses size_t and FILE without including their headers.
#include <jerror.h>
#include <jpeglib.h>

#include "imaging/decoders/ExifOrientation.h"
#include "imaging/decoders/JpegBlocks.h"
#include "imaging/decoders/JpegCostLimit.h"
#include "imaging/decoders/JpegStripes.h"
#include "imaging/decoders/PictureDecoder.h"
#include "platform/MemoryHints.h"
#include "platform/ParallelWork.h"

namespace imaging {

namespace {

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    int code = 0;         // the libjpeg message code of the error that stopped the decode
    bool sawEnd = false;  // the data ended before the picture did
};

struct Decompressor {
    jpeg_decompress_struct info{};
    ErrorManager error{};
    JpegCostGuard cost{};
};

struct DecompressorDeleter {
    void operator()(Decompressor* d) const {
        jpeg_destroy_decompress(&d->info);
        delete d;
    }
};

[[noreturn]] void OnError(j_common_ptr info) {
    auto* error = reinterpret_cast<ErrorManager*>(info->err);
    error->code = error->pub.msg_code;
    std::longjmp(error->jump, 1);
}

void OnMessage(j_common_ptr info, int level) {
    auto* error = reinterpret_cast<ErrorManager*>(info->err);
    if (level < 0) {
        if (error->pub.msg_code == JWRN_JPEG_EOF)
            error->sawEnd = true;
        ++error->pub.num_warnings;
    }
}

ImageError ErrorFromCode(const ErrorManager& error) {
    switch (error.code) {
        case JERR_BAD_PRECISION:
        case JERR_SOF_UNSUPPORTED:
        case JERR_CONVERSION_NOTIMPL:
        case JERR_NOT_COMPILED:
        case JERR_ARITH_NOTIMPL:
            return ImageError::JpegUnsupported;
        case JERR_OUT_OF_MEMORY:
        case JERR_NO_BACKING_STORE:
            return ImageError::OutOfMemory;
        case JERR_IMAGE_TOO_BIG:
        case JERR_WIDTH_OVERFLOW:
            return ImageError::DimensionsTooLarge;
        case JERR_EMPTY_IMAGE:
            return ImageError::DimensionsZero;
        default:
            return error.sawEnd ? ImageError::JpegTruncated : ImageError::JpegCorrupt;
    }
}

// Adobe's encoders store CMYK inverted (0 = full ink), and libjpeg passes it on as stored; so
// without the Adobe marker the values are plain and are inverted here first.
void CmykRowToColor(const JSAMPLE* cmyk, platform::Color* out, JDIMENSION width, bool inverted) {
    const unsigned flip = inverted ? 0u : 255u;
    for (JDIMENSION x = 0; x < width; ++x, cmyk += 4) {
        const unsigned c = cmyk[0] ^ flip;
        const unsigned m = cmyk[1] ^ flip;
        const unsigned y = cmyk[2] ^ flip;
        const unsigned k = cmyk[3] ^ flip;
        out[x] = platform::Rgb((c * k + 127) / 255, (m * k + 127) / 255, (y * k + 127) / 255);
    }
}

// What to decode: the DCT scale, and the block of the reduced picture wanted (all when empty).
struct Request {
    int denom = 1;
    PlaneRect want;
    const std::atomic<bool>* cancel = nullptr;  // set: stop at the next batch of rows
};

bool Cancelled(const std::atomic<bool>* cancel) {
    return cancel != nullptr && cancel->load(std::memory_order_relaxed);
}

// Rows land in `block`, width info.output_width each, from row `first` of the output on; false
// when a row never arrived, which leaves the block incomplete.
bool ReadCmykRows(jpeg_decompress_struct& info, std::uint32_t* block, int rows,
                  const std::atomic<bool>* cancel) {
    JSAMPARRAY buffer = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info),
                                                  JPOOL_IMAGE, info.output_width * 4, 1);
    const bool inverted = info.saw_Adobe_marker;
    for (int y = 0; y < rows; ++y) {
        if (Cancelled(cancel) || jpeg_read_scanlines(&info, buffer, 1) != 1)
            return false;
        CmykRowToColor(buffer[0], block + static_cast<std::size_t>(y) * info.output_width,
                       info.output_width, inverted);
    }
    return true;
}

// RGBX lands straight in the block: R, G, B, X bytes are 0xXXBBGGRR on a little-endian machine.
bool ReadRgbxRows(jpeg_decompress_struct& info, std::uint32_t* block, int rows,
                  const std::atomic<bool>* cancel) {
    constexpr int kBatch = 16;
    JSAMPROW buffers[kBatch];
    for (int y = 0; y < rows;) {
        if (Cancelled(cancel))
            return false;
        const int count = std::min(kBatch, rows - y);
        for (int i = 0; i < count; ++i)
            buffers[i] = reinterpret_cast<JSAMPROW>(block + static_cast<std::size_t>(y + i) *
                                                                info.output_width);
        const int read = static_cast<int>(jpeg_read_scanlines(&info, buffers, count));
        if (read == 0)
            return false;
        y += read;
    }
    return true;
}

int OrientationOf(const jpeg_decompress_struct& info) {
    for (jpeg_saved_marker_ptr m = info.marker_list; m != nullptr; m = m->next) {
        if (m->marker != JPEG_APP0 + 1)
            continue;
        int orientation = ReadExifOrientation({m->data, m->data_length});
        if (orientation != 1)
            return orientation;
    }
    return 1;
}

ImageError CheckSize(JDIMENSION width, JDIMENSION height) {
    if (width == 0 || height == 0)
        return ImageError::DimensionsZero;
    if (width > static_cast<JDIMENSION>(kMaxPictureSide) ||
        height > static_cast<JDIMENSION>(kMaxPictureSide) ||
        static_cast<std::int64_t>(width) * height > kMaxPicturePixels) {
        return ImageError::DimensionsTooLarge;
    }
    return ImageError::None;
}

// Header, size check, output format and scale; then the decoder is started.
// A layout alone starts only a single-scan decoder: starting a progressive one decodes it all.
ImageError Start(Decompressor& d, std::span<const std::uint8_t> bytes, int denom,
                 JpegLayout& layout, bool layoutOnly) {
    jpeg_decompress_struct& info = d.info;
    jpeg_create_decompress(&info);
    InstallJpegCostGuard(info, d.cost);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK)
        return ImageError::JpegCorrupt;
    if (ImageError size = CheckSize(info.image_width, info.image_height);
        size != ImageError::None) {
        return size;
    }
    layout.width = static_cast<int>(info.image_width);
    layout.height = static_cast<int>(info.image_height);
    layout.orientation = OrientationOf(info);
    layout.multiScan = jpeg_has_multiple_scans(&info) != 0;
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBX;
    info.scale_num = 1;
    info.scale_denom = static_cast<unsigned>(denom);
    jpeg_calc_output_dimensions(&info);
    // Counted at full size, turned when it must be, whatever this decode's scale or block, so
    // every decode of one picture is allowed or refused alike.
    const std::uint64_t picture = std::uint64_t{info.image_width} * info.image_height *
                                  sizeof(platform::Color) * (layout.orientation == 1 ? 1 : 2);
    if (ImageError cost = CheckJpegCost(info, picture); cost != ImageError::None)
        return cost;
    if (!(layoutOnly && layout.multiScan))
        jpeg_start_decompress(&info);
    return ImageError::None;
}

// Only trivially destructible locals live here: an error longjmps back to the setjmp below.
ImageError RunDecode(Decompressor& d, std::span<const std::uint8_t> bytes, const Request& request,
                     RgbxBlock& out, JpegLayout& layout) {
    jpeg_decompress_struct& info = d.info;
    if (setjmp(d.error.jump) != 0)
        return d.cost.refusal != ImageError::None ? d.cost.refusal : ErrorFromCode(d.error);
    if (ImageError e = Start(d, bytes, request.denom, layout, false); e != ImageError::None)
        return e;
    const int width = static_cast<int>(info.output_width);
    const int height = static_cast<int>(info.output_height);
    PlaneRect block{0, 0, width, height};
    if (!request.want.IsEmpty()) {
        // One pixel more on every side: the chroma upsampling treats the edge of a cropped row
        // as the picture's edge, so the outermost pixels of a block may differ from the whole
        // decode's; one pixel in, they never do.
        block.x0 = std::clamp(request.want.x0 - 1, 0, width);
        block.x1 = std::clamp(request.want.x1 + 1, block.x0, width);
        block.y0 = std::clamp(request.want.y0 - 1, 0, height);
        block.y1 = std::clamp(request.want.y1 + 1, block.y0, height);
        if (block.IsEmpty())
            return ImageError::None;
        if (block.x0 > 0 || block.x1 < width) {
            JDIMENSION x = static_cast<JDIMENSION>(block.x0);
            JDIMENSION w = static_cast<JDIMENSION>(block.x1 - block.x0);
            jpeg_crop_scanline(&info, &x, &w);  // widens the block to whole blocks of the file
            block.x0 = static_cast<int>(x);
            block.x1 = static_cast<int>(x + w);
        }
    }
    out.rect = block;
    out.pixels.resize(static_cast<std::size_t>(block.x1 - block.x0) *
                      static_cast<std::size_t>(block.y1 - block.y0));
    platform::MapBeforeWriting(out.pixels.data(), out.pixels.size() * sizeof(std::uint32_t));
    switch (DecodeJpegStripes(bytes, info, block, out.pixels.data(), request.cancel)) {
        case JpegStripesResult::Done:
            return ImageError::None;
        case JpegStripesResult::Cancelled:
            return ImageError::JpegCorrupt;
        case JpegStripesResult::NotStriped:
            break;
    }
    if (block.y0 > 0 && jpeg_skip_scanlines(&info, static_cast<JDIMENSION>(block.y0)) !=
                            static_cast<JDIMENSION>(block.y0))
        return ImageError::JpegCorrupt;
    const bool cmyk = info.out_color_space == JCS_CMYK;
    const int rows = block.y1 - block.y0;
    if (!(cmyk ? ReadCmykRows(info, out.pixels.data(), rows, request.cancel)
               : ReadRgbxRows(info, out.pixels.data(), rows, request.cancel)))
        return ImageError::JpegCorrupt;
    // A whole picture is read to its end, so damage after the last row counts as it always did;
    // a block stops at its last row.
    if (request.want.IsEmpty())
        jpeg_finish_decompress(&info);
    return ImageError::None;
}

ImageError RunLayout(Decompressor& d, std::span<const std::uint8_t> bytes, JpegLayout& layout) {
    if (setjmp(d.error.jump) != 0)
        return d.cost.refusal != ImageError::None ? d.cost.refusal : ErrorFromCode(d.error);
    return Start(d, bytes, kMaxJpegReduction, layout, true);
}

// Every coefficient of a progressive picture refined to its last bit: otherwise the decoder
// smooths the blocks whose coefficients are missing, and a sequential copy would not.
bool CoefficientsComplete(const jpeg_decompress_struct& info) {
    if (!info.progressive_mode || info.coef_bits == nullptr)
        return true;
    for (int c = 0; c < info.num_components; ++c)
        for (int k = 0; k < DCTSIZE2; ++k)
            if (info.coef_bits[c][k] != 0)
                return false;
    return true;
}

// A multi-scan picture's coefficients, entropy-decoded once, to be written again as one
// sequential scan with the same tables and EXIF markers.
struct CopyState {
    Decompressor d;
    std::span<const std::uint8_t> bytes;
    jvirt_barray_ptr* coefficients = nullptr;

    CopyState() {
        d.info.err = jpeg_std_error(&d.error.pub);
        d.error.pub.error_exit = OnError;
        d.error.pub.emit_message = OnMessage;
    }
    CopyState(const CopyState&) = delete;
    CopyState& operator=(const CopyState&) = delete;
    ~CopyState() { jpeg_destroy_decompress(&d.info); }
};

// Only trivially destructible locals live here: an error longjmps back to the setjmp below.
bool RunOpen(CopyState& r) {
    jpeg_decompress_struct& info = r.d.info;
    if (setjmp(r.d.error.jump) != 0)
        return false;
    jpeg_create_decompress(&info);
    InstallJpegCostGuard(info, r.d.cost);
    jpeg_mem_src(&info, r.bytes.data(), static_cast<unsigned long>(r.bytes.size()));
    jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK ||
        CheckSize(info.image_width, info.image_height) != ImageError::None)
        return false;
    // CMYK's inversion depends on the Adobe marker, which the copy would gain.
    if (info.jpeg_color_space != JCS_GRAYSCALE && info.jpeg_color_space != JCS_YCbCr &&
        info.jpeg_color_space != JCS_RGB)
        return false;
    const int orientation = OrientationOf(info);
    const std::uint64_t picture = std::uint64_t{info.image_width} * info.image_height *
                                  sizeof(platform::Color) * (orientation == 1 ? 1 : 2);
    if (CheckJpegCost(info, picture) != ImageError::None)
        return false;
    return true;
}

// Only trivially destructible locals live here: an error longjmps back to the setjmp below.
bool RunCoefficientRead(CopyState& r) {
    jpeg_decompress_struct& info = r.d.info;
    if (setjmp(r.d.error.jump) != 0)
        return false;
    r.coefficients = jpeg_read_coefficients(&info);
    return r.coefficients != nullptr && r.d.error.pub.num_warnings == 0 &&
           CoefficientsComplete(info);
}

// One piece of the sequential copy: the rows of MCUs from firstRow on, written as a JPEG of their
// own height whose blocks are read from the decoder's arrays that many rows further down.
struct Segment {
    CopyState* r = nullptr;
    JDIMENSION firstRow = 0;  // in the decoder's rows of MCUs
    JDIMENSION height = 0;    // in picture rows
    bool first = false;       // the file's own markers go into this one
    ErrorManager error{};
    jpeg_compress_struct c{};
    unsigned char* written = nullptr;  // jpeg_mem_dest's buffer, from malloc
    unsigned long size = 0;

    Segment() {
        c.err = jpeg_std_error(&error.pub);
        error.pub.error_exit = OnError;
        error.pub.emit_message = OnMessage;
    }
    Segment(const Segment&) = delete;
    Segment& operator=(const Segment&) = delete;
    ~Segment() { Release(); }
    void Release() {
        jpeg_destroy_compress(&c);
        std::free(written);
        written = nullptr;
    }
};

JBLOCKARRAY SegmentRows(j_common_ptr common, jvirt_barray_ptr array, JDIMENSION start,
                        JDIMENSION count, boolean /*writable*/) {
    auto& s = *static_cast<Segment*>(common->client_data);
    jpeg_decompress_struct& info = s.r->d.info;
    int c = 0;
    while (c + 1 < s.r->d.info.num_components && s.r->coefficients[c] != array)
        ++c;
    const auto down = s.firstRow * static_cast<JDIMENSION>(info.comp_info[c].v_samp_factor);
    // Within the array, read only: the decoder's error handler is never called from here.
    return (*info.mem->access_virt_barray)(reinterpret_cast<j_common_ptr>(&info), array,
                                           start + down, count, FALSE);
}

// Only trivially destructible locals live here: an error longjmps back to the setjmp below.
bool RunSegment(Segment& s) {
    jpeg_decompress_struct& info = s.r->d.info;
    jpeg_compress_struct& c = s.c;
    if (setjmp(s.error.jump) != 0)
        return false;
    jpeg_create_compress(&c);
    c.client_data = &s;
    c.mem->access_virt_barray = SegmentRows;
    jpeg_mem_dest(&c, &s.written, &s.size);
    // The standard Huffman tables, the same in every segment: the pieces join as one scan.
    jpeg_copy_critical_parameters(&info, &c);
    c.image_height = s.height;
    c.restart_in_rows = 1;
    jpeg_write_coefficients(&c, s.r->coefficients);
    if (s.first)
        for (jpeg_saved_marker_ptr m = info.marker_list; m != nullptr; m = m->next)
            jpeg_write_marker(&c, m->marker, m->data, m->data_length);
    jpeg_finish_compress(&c);
    return s.error.pub.num_warnings == 0 && s.written != nullptr;
}

// The segments joined as the one compressor of the whole picture writes its scan: a restart
// marker after each row of MCUs, so the marker after a segment's last row (a multiple of 8 rows
// down, where the numbering starts again) is RST7.
ImageError JoinSegments(std::span<Segment> parts, JDIMENSION pictureHeight,
                        std::vector<std::uint8_t>& out) {
    std::vector<std::size_t> dataAt(parts.size());
    std::size_t heightAt = 0;
    std::size_t total = 2;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::span<const std::uint8_t> bytes(parts[i].written, parts[i].size);
        std::size_t height = 0;
        if (bytes.size() < 4 || bytes[bytes.size() - 2] != 0xFF ||
            bytes[bytes.size() - 1] != JPEG_EOI || !FindJpegScan(bytes, height, dataAt[i]) ||
            dataAt[i] + 2 > bytes.size())
            return ImageError::JpegCorrupt;
        if (i == 0)
            heightAt = height;
        total += (i == 0 ? 0 : 2) + bytes.size() - 2 - (i == 0 ? 0 : dataAt[i]);
    }
    out.clear();
    out.reserve(total);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            out.push_back(0xFF);
            out.push_back(JPEG_RST0 + 7);
        }
        const std::size_t from = i == 0 ? 0 : dataAt[i];
        out.insert(out.end(), parts[i].written + from, parts[i].written + parts[i].size - 2);
        parts[i].Release();
    }
    out.push_back(0xFF);
    out.push_back(JPEG_EOI);
    out[heightAt] = static_cast<std::uint8_t>(pictureHeight >> 8);
    out[heightAt + 1] = static_cast<std::uint8_t>(pictureHeight & 0xFF);
    return ImageError::None;
}

ImageError WriteSegments(CopyState& r, std::span<Segment> parts, std::vector<std::uint8_t>& out) {
    const jpeg_decompress_struct& info = r.d.info;
    const JDIMENSION rows = info.total_iMCU_rows;
    const auto rowHeight = static_cast<JDIMENSION>(info.max_v_samp_factor * DCTSIZE);
    const std::size_t count = parts.size();
    const JDIMENSION groups = (rows + 7) / 8;
    for (std::size_t i = 0; i < count; ++i) {
        Segment& s = parts[i];
        s.r = &r;
        s.first = i == 0;
        s.firstRow = static_cast<JDIMENSION>(groups * i / count * 8);
        const auto endRow = std::min(rows, static_cast<JDIMENSION>(groups * (i + 1) / count * 8));
        s.height = i + 1 == count ? info.image_height - s.firstRow * rowHeight
                                  : (endRow - s.firstRow) * rowHeight;
    }
    std::atomic<bool> failed{false};
    platform::ForEachInParallel(
        count,
        [&](std::size_t i) {
            if (failed.load() || !RunSegment(parts[i]))
                failed.store(true);
        },
        static_cast<int>(count));
    for (const Segment& s : parts)
        if (s.error.code != 0)
            return ErrorFromCode(s.error);
    if (failed.load())
        return ImageError::JpegCorrupt;
    return JoinSegments(parts, info.image_height, out);
}

using DecompressorPtr = std::unique_ptr<Decompressor, DecompressorDeleter>;

DecompressorPtr NewDecompressor() {
    DecompressorPtr d(new Decompressor);
    d->info.err = jpeg_std_error(&d->error.pub);
    d->error.pub.error_exit = OnError;
    d->error.pub.emit_message = OnMessage;
    return d;
}

}  // namespace

PixelPlane RgbxBlock::Plane() const {
    PixelPlane plane;
    if (rect.IsEmpty())
        return plane;
    plane.pixels = pixels.data();
    plane.stride = static_cast<std::size_t>(Width());
    plane.width = Width();
    plane.height = Height();
    return plane;
}

ImageError ReadJpegLayout(std::span<const std::uint8_t> bytes, JpegLayout& layout) {
    if (bytes.empty())
        return ImageError::UnknownFormat;
    return CatchOutOfMemory([&] {
        DecompressorPtr d = NewDecompressor();
        return RunLayout(*d, bytes, layout);
    });
}

ImageError DecodeJpegBlock(std::span<const std::uint8_t> bytes, int denom, const PlaneRect& want,
                           RgbxBlock& out, JpegLayout* layout, const std::atomic<bool>* cancel) {
    out = RgbxBlock{};
    if (bytes.empty())
        return ImageError::UnknownFormat;
    if (denom != 1 && denom != 2 && denom != 4 && denom != 8)
        return ImageError::JpegUnsupported;
    SetJpegStripesOfLastDecode(0);
    const ImageError error = CatchOutOfMemory([&] {
        DecompressorPtr d = NewDecompressor();
        JpegLayout read;
        const ImageError decoded = RunDecode(*d, bytes, Request{denom, want, cancel}, out, read);
        if (layout != nullptr)
            *layout = read;
        return decoded;
    });
    if (error != ImageError::None)
        out = RgbxBlock{};
    return error;
}

bool RewriteJpegSequential(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& out,
                           int segments) {
    if (bytes.empty())
        return false;
    try {
        CopyState r;
        r.bytes = bytes;
        if (!RunOpen(r) || !RunCoefficientRead(r))
            return false;
        const JDIMENSION groups = (r.d.info.total_iMCU_rows + 7) / 8;
        const int wanted = segments > 0 ? segments : platform::UsableCores();
        const auto count = std::clamp<std::size_t>(static_cast<std::size_t>(wanted), 1, groups);
        std::unique_ptr<Segment[]> parts(new Segment[count]);
        std::vector<std::uint8_t> written;
        if (WriteSegments(r, {parts.get(), count}, written) != ImageError::None)
            return false;
        out = std::move(written);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

DecodeResult DecodeJpeg(std::span<const std::uint8_t> bytes) {
    DecodeResult result;
    result.error = CatchOutOfMemory([&] {
        JpegLayout layout;
        RgbxBlock block;
        const ImageError error = DecodeJpegBlock(bytes, 1, {}, block, &layout);
        if (error == ImageError::None) {
            const int w = block.Width(), h = block.Height();
            platform::Surface stored = platform::Surface::FromRgbx(w, h, std::move(block.pixels));
            result.image.pixels = layout.orientation == 1
                                      ? std::move(stored)
                                      : OrientUpright(stored, layout.orientation);
        }
        return error;
    });
    if (!result.ok())
        result.image = DecodedImage{};
    return result;
}

}  // namespace imaging
