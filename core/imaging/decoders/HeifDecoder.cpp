// HEIC and AVIF (and other HEIF files) through libheif, with libde265 for HEVC and dav1d for AV1.
//
// Policy: the primary image of the file. Its size, after the file's own crop, rotation and mirror
// (which libheif applies), is checked against the picture limits before any pixel is decoded;
// libheif is given the same side limit. An EXIF orientation is never applied on top: the file's
// rotation already stands the picture upright. Alpha is composited over white (premultiplied
// alpha as such). More than 8 bits a channel are brought to 8 by libheif. Colour profiles are not
// applied, as for the other formats. A file cut short is refused (HeifTruncated), a coding this
// build cannot decode is HeifUnsupported, and so is every HEIF file where libheif cannot be loaded.
#include <algorithm>
#include <memory>

#include "imaging/decoders/AlphaOverWhite.h"
#include "imaging/decoders/HeifLibrary.h"
#include "imaging/decoders/PictureDecoder.h"

namespace imaging {

namespace {

ImageError ErrorOf(const heif_error& error) {
    // libheif reports its size limit as a failed allocation.
    if (error.subcode == heif_suberror_Security_limit_exceeded)
        return ImageError::DimensionsTooLarge;
    switch (error.code) {
        case heif_error_Ok:
            return ImageError::None;
        case heif_error_Memory_allocation_error:
            return ImageError::OutOfMemory;
        case heif_error_Unsupported_filetype:
        case heif_error_Unsupported_feature:
        case heif_error_Decoder_plugin_error:
            return ImageError::HeifUnsupported;
        default:
            break;
    }
    switch (error.subcode) {
        case heif_suberror_End_of_data:
            return ImageError::HeifTruncated;
        default:
            return ImageError::HeifCorrupt;
    }
}

void RgbRow(const std::uint8_t* rgb, platform::Color* out, int width) {
    for (int x = 0; x < width; ++x, rgb += 3)
        out[x] = platform::Rgb(rgb[0], rgb[1], rgb[2]);
}

// Premultiplied colour over white: c + (255 − a).
void PremultipliedRowOverWhite(const std::uint8_t* rgba, platform::Color* out, int width) {
    for (int x = 0; x < width; ++x, rgba += 4) {
        const unsigned rest = 255u - rgba[3];
        auto over = [rest](unsigned c) { return std::min(255u, c + rest); };
        out[x] = platform::Rgb(over(rgba[0]), over(rgba[1]), over(rgba[2]));
    }
}

ImageError Decode(std::span<const std::uint8_t> bytes, platform::Surface& out) {
    const HeifLibrary* heif = LoadHeifLibrary();
    if (heif == nullptr)
        return ImageError::HeifUnsupported;
    std::unique_ptr<heif_context, decltype(heif->heif_context_free)> context(
        heif->heif_context_alloc(), heif->heif_context_free);
    if (!context)
        return ImageError::OutOfMemory;
    heif->heif_context_set_maximum_image_size_limit(context.get(), kMaxPictureSide);
    if (ImageError e = ErrorOf(heif->heif_context_read_from_memory_without_copy(
            context.get(), bytes.data(), bytes.size(), nullptr));
        e != ImageError::None)
        return e;
    heif_image_handle* rawHandle = nullptr;
    if (ImageError e =
            ErrorOf(heif->heif_context_get_primary_image_handle(context.get(), &rawHandle));
        e != ImageError::None)
        return e;
    std::unique_ptr<heif_image_handle, decltype(heif->heif_image_handle_release)> handle(
        rawHandle, heif->heif_image_handle_release);
    if (ImageError e = CheckPictureSize(heif->heif_image_handle_get_width(handle.get()),
                                        heif->heif_image_handle_get_height(handle.get()));
        e != ImageError::None)
        return e;
    const bool alpha = heif->heif_image_handle_has_alpha_channel(handle.get()) != 0;
    std::unique_ptr<heif_decoding_options, decltype(heif->heif_decoding_options_free)> options(
        heif->heif_decoding_options_alloc(), heif->heif_decoding_options_free);
    if (!options)
        return ImageError::OutOfMemory;
    options->ignore_transformations = 0;
    options->convert_hdr_to_8bit = 1;
    heif_image* rawImage = nullptr;
    if (ImageError e = ErrorOf(heif->heif_decode_image(
            handle.get(), &rawImage, heif_colorspace_RGB,
            alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, options.get()));
        e != ImageError::None)
        return e;
    std::unique_ptr<heif_image, decltype(heif->heif_image_release)> image(rawImage,
                                                                          heif->heif_image_release);
    const int w = heif->heif_image_get_width(image.get(), heif_channel_interleaved);
    const int h = heif->heif_image_get_height(image.get(), heif_channel_interleaved);
    if (ImageError e = CheckPictureSize(w, h); e != ImageError::None)
        return e;
    int stride = 0;
    const std::uint8_t* plane =
        heif->heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    if (plane == nullptr ||
        heif->heif_image_get_bits_per_pixel_range(image.get(), heif_channel_interleaved) != 8)
        return ImageError::HeifUnsupported;
    const bool premultiplied = alpha && heif->heif_image_is_premultiplied_alpha(image.get()) != 0;
    out = platform::Surface::Uninitialized(w, h);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = plane + static_cast<std::size_t>(stride) * y;
        if (!alpha)
            RgbRow(row, out.Row(y), w);
        else if (premultiplied)
            PremultipliedRowOverWhite(row, out.Row(y), w);
        else
            RgbaRowOverWhite(row, out.Row(y), w);
    }
    return ImageError::None;
}

}  // namespace

// An ISO media file ("ftyp" box first) whose major brand is a HEIF still picture or sequence.
bool BeginsHeif(std::span<const std::uint8_t> head) {
    static constexpr std::uint8_t kFtyp[] = {'f', 't', 'y', 'p'};
    if (head.size() < 12 || !StartsWith(head.subspan(4), kFtyp))
        return false;
    static constexpr const char* kBrands[] = {"heic", "heix", "heim", "heis", "hevc", "hevx",
                                              "hevm", "hevs", "mif1", "msf1", "avif", "avis"};
    return std::any_of(std::begin(kBrands), std::end(kBrands), [&](const char* brand) {
        return std::equal(brand, brand + 4, head.begin() + 8);
    });
}

DecodeResult DecodeHeif(std::span<const std::uint8_t> bytes) {
    DecodeResult result;
    result.error = CatchOutOfMemory([&] { return Decode(bytes, result.image.pixels); });
    if (!result.ok())
        result.image = DecodedImage{};
    return result;
}

}  // namespace imaging
