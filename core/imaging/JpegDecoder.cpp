// JPEG through libjpeg-turbo's libjpeg interface.
//
// Damage policy: libjpeg-turbo recovers from warning-level damage (data ending early, stray bytes
// before a marker, an inconsistent progression) by padding what is missing; such a picture is
// accepted as libjpeg-turbo pads it, so a photograph cut short still shows what arrived. Errors
// refuse the picture. So does a picture that would cost more than JpegCostLimit.h allows, so a
// hostile file cannot keep the decoder busy for minutes or take a gigabyte.
#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <new>

// jpeglib.h uses size_t and FILE without including their headers.
#include <jerror.h>
#include <jpeglib.h>

#include "imaging/ExifOrientation.h"
#include "imaging/JpegCostLimit.h"
#include "imaging/PictureDecoder.h"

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

// Both readers return false when a row never arrived, which leaves the surface incomplete.
bool ReadCmykRows(jpeg_decompress_struct& info, platform::Surface& surface) {
    JSAMPARRAY buffer = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info),
                                                  JPOOL_IMAGE, info.output_width * 4, 1);
    const bool inverted = info.saw_Adobe_marker;
    while (info.output_scanline < info.output_height) {
        const int y = static_cast<int>(info.output_scanline);
        if (jpeg_read_scanlines(&info, buffer, 1) != 1)
            return false;
        CmykRowToColor(buffer[0], surface.Row(y), info.output_width, inverted);
    }
    return true;
}

// RGBX lands straight in the surface: R, G, B, X bytes are 0x00BBGGRR on a little-endian machine
// once the X byte, which libjpeg sets to 0xFF, is cleared.
bool ReadRgbxRows(jpeg_decompress_struct& info, platform::Surface& surface) {
    constexpr int kBatch = 16;
    JSAMPROW rows[kBatch];
    while (info.output_scanline < info.output_height) {
        const int first = static_cast<int>(info.output_scanline);
        const int count = std::min<int>(kBatch, static_cast<int>(info.output_height) - first);
        for (int i = 0; i < count; ++i) {
            rows[i] = reinterpret_cast<JSAMPROW>(surface.Row(first + i));
        }
        const int read = static_cast<int>(jpeg_read_scanlines(&info, rows, count));
        if (read == 0)
            return false;
        const int width = surface.Width();  // a local, so the stores below cannot alias it
        for (int i = 0; i < read; ++i) {
            platform::Color* row = surface.Row(first + i);
            for (int x = 0; x < width; ++x)
                row[x] &= 0x00FFFFFFu;
        }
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

// Only trivially destructible locals live here: an error longjmps back to the setjmp below.
ImageError RunDecode(Decompressor& d, std::span<const std::uint8_t> bytes, DecodedImage& out,
                     int& orientation) {
    jpeg_decompress_struct& info = d.info;
    if (setjmp(d.error.jump) != 0)
        return d.cost.refusal != ImageError::None ? d.cost.refusal : ErrorFromCode(d.error);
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
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBX;
    jpeg_calc_output_dimensions(&info);
    // The picture, and its upright copy when it must be turned.
    const std::uint64_t picture = std::uint64_t{info.output_width} * info.output_height *
                                  sizeof(platform::Color) * (OrientationOf(info) == 1 ? 1 : 2);
    if (ImageError cost = CheckJpegCost(info, picture); cost != ImageError::None)
        return cost;
    jpeg_start_decompress(&info);
    // Every row is written below, or the picture is refused.
    out.pixels = platform::Surface::Uninitialized(static_cast<int>(info.output_width),
                                                  static_cast<int>(info.output_height));
    if (!(cmyk ? ReadCmykRows(info, out.pixels) : ReadRgbxRows(info, out.pixels)))
        return ImageError::JpegCorrupt;
    orientation = OrientationOf(info);
    jpeg_finish_decompress(&info);
    return ImageError::None;
}

}  // namespace

DecodeResult DecodeJpeg(std::span<const std::uint8_t> bytes) {
    DecodeResult result;
    if (bytes.empty()) {
        result.error = ImageError::UnknownFormat;
        return result;
    }
    try {
        std::unique_ptr<Decompressor, DecompressorDeleter> d(new Decompressor);
        d->info.err = jpeg_std_error(&d->error.pub);
        d->error.pub.error_exit = OnError;
        d->error.pub.emit_message = OnMessage;
        int orientation = 1;
        result.error = RunDecode(*d, bytes, result.image, orientation);
        if (result.ok() && orientation != 1) {
            result.image.pixels = OrientUpright(result.image.pixels, orientation);
        }
    } catch (const std::bad_alloc&) {
        result.error = ImageError::OutOfMemory;
    }
    if (!result.ok())
        result.image = DecodedImage{};
    return result;
}

}  // namespace imaging
