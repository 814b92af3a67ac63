// WebP through libwebp: lossy and lossless, still or animated.
//
// Policy: the size is read (WebPGetFeatures) and checked against the picture limits before any
// pixel is decoded. Alpha is composited over white. An animation gives its first frame, composed
// on its canvas as the animation shows it. An EXIF orientation turns the picture upright. A file
// cut short before the picture's last byte is refused (WebpTruncated); one that libwebp cannot
// decode is damaged (WebpCorrupt). The colour profile (ICCP) is not applied, as for the other
// formats.
#include <webp/decode.h>
#include <webp/demux.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "imaging/decoders/AlphaOverWhite.h"
#include "imaging/decoders/ExifOrientation.h"
#include "imaging/decoders/PictureDecoder.h"

namespace imaging {

namespace {

ImageError ErrorOf(VP8StatusCode status) {
    switch (status) {
        case VP8_STATUS_OK:
            return ImageError::None;
        case VP8_STATUS_OUT_OF_MEMORY:
            return ImageError::OutOfMemory;
        case VP8_STATUS_NOT_ENOUGH_DATA:
            return ImageError::WebpTruncated;
        default:
            return ImageError::WebpCorrupt;
    }
}

struct DemuxDeleter {
    void operator()(WebPDemuxer* d) const { WebPDemuxDelete(d); }
};
struct AnimDecoderDeleter {
    void operator()(WebPAnimDecoder* d) const { WebPAnimDecoderDelete(d); }
};

int OrientationOf(const WebPData& data) {
    std::unique_ptr<WebPDemuxer, DemuxDeleter> demux(WebPDemux(&data));
    if (!demux || (WebPDemuxGetI(demux.get(), WEBP_FF_FORMAT_FLAGS) & EXIF_FLAG) == 0)
        return 1;
    WebPChunkIterator chunk{};
    if (!WebPDemuxGetChunk(demux.get(), "EXIF", 1, &chunk))
        return 1;
    const int orientation = ReadTiffOrientation({chunk.chunk.bytes, chunk.chunk.size});
    WebPDemuxReleaseChunkIterator(&chunk);
    return orientation;
}

// A still picture straight into the surface as R, G, B, A bytes, turned into colours there.
ImageError DecodeStill(std::span<const std::uint8_t> bytes, platform::Surface& out) {
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config))
        return ImageError::WebpCorrupt;
    const int w = out.Width(), h = out.Height();
    const std::size_t stride = static_cast<std::size_t>(w) * 4;
    config.output.colorspace = MODE_RGBA;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = reinterpret_cast<std::uint8_t*>(out.Row(0));
    config.output.u.RGBA.stride = static_cast<int>(stride);
    config.output.u.RGBA.size = stride * static_cast<std::size_t>(h);
    const VP8StatusCode status = WebPDecode(bytes.data(), bytes.size(), &config);
    WebPFreeDecBuffer(&config.output);
    if (status != VP8_STATUS_OK)
        return ErrorOf(status);
    for (int y = 0; y < h; ++y)
        RgbaRowOverWhite(reinterpret_cast<const std::uint8_t*>(out.Row(y)), out.Row(y), w);
    return ImageError::None;
}

ImageError DecodeFirstFrame(const WebPData& data, platform::Surface& out) {
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options))
        return ImageError::WebpCorrupt;
    options.color_mode = MODE_RGBA;
    options.use_threads = 0;
    std::unique_ptr<WebPAnimDecoder, AnimDecoderDeleter> decoder(
        WebPAnimDecoderNew(&data, &options));
    if (!decoder)
        return ImageError::WebpCorrupt;
    WebPAnimInfo info{};
    if (!WebPAnimDecoderGetInfo(decoder.get(), &info) ||
        info.canvas_width != static_cast<std::uint32_t>(out.Width()) ||
        info.canvas_height != static_cast<std::uint32_t>(out.Height()))
        return ImageError::WebpCorrupt;
    std::uint8_t* canvas = nullptr;
    int timestamp = 0;
    if (!WebPAnimDecoderGetNext(decoder.get(), &canvas, &timestamp) || canvas == nullptr)
        return ImageError::WebpCorrupt;
    const std::size_t stride = static_cast<std::size_t>(out.Width()) * 4;
    for (int y = 0; y < out.Height(); ++y)
        RgbaRowOverWhite(canvas + stride * static_cast<std::size_t>(y), out.Row(y), out.Width());
    return ImageError::None;
}

// Shorter than its RIFF header says.
bool EndsEarly(std::span<const std::uint8_t> bytes) {
    const std::uint64_t riff = std::uint64_t{bytes[4]} | std::uint64_t{bytes[5]} << 8 |
                               std::uint64_t{bytes[6]} << 16 | std::uint64_t{bytes[7]} << 24;
    return bytes.size() < riff + 8;
}

// Rows decoded below the block's last: the upsampling of a row reads the chroma row beneath it,
// and the loop filter holds back a few rows of each macroblock row; with this many below, every
// row of the block is the whole decode's.
constexpr int kRowsBeyondBlock = 16;

}  // namespace

bool ReadsWebpTopRows(std::span<const std::uint8_t> bytes, TopRowsLayout& layout) {
    WebPBitstreamFeatures features;
    if (!BeginsWebp(bytes) ||
        WebPGetFeatures(bytes.data(), bytes.size(), &features) != VP8_STATUS_OK ||
        features.has_animation ||
        CheckPictureSize(features.width, features.height) != ImageError::None || EndsEarly(bytes))
        return false;
    if (OrientationOf({bytes.data(), bytes.size()}) != 1)
        return false;
    layout = {features.width, features.height};
    return true;
}

ImageError DecodeWebpTopRows(std::span<const std::uint8_t> bytes, const PlaneRect& block,
                             platform::Surface& out) {
    return CatchOutOfMemory([&] {
        WebPDecoderConfig config;
        if (!WebPInitDecoderConfig(&config))
            return ImageError::WebpCorrupt;
        if (ImageError e = ErrorOf(WebPGetFeatures(bytes.data(), bytes.size(), &config.input));
            e != ImageError::None)
            return e;
        const int w = config.input.width, h = config.input.height;
        if (block.x0 < 0 || block.y0 < 0 || block.x1 > w || block.y1 > h || block.IsEmpty())
            return ImageError::DimensionsZero;
        const int rows = std::min(h, block.y1 + kRowsBeyondBlock);
        // Decoding stops after the cropped rows.
        config.options.use_cropping = 1;
        config.options.crop_left = 0;
        config.options.crop_top = 0;
        config.options.crop_width = w;
        config.options.crop_height = rows;
        const std::size_t stride = static_cast<std::size_t>(w) * 4;
        std::vector<std::uint8_t> rgba(stride * static_cast<std::size_t>(rows));
        config.output.colorspace = MODE_RGBA;
        config.output.is_external_memory = 1;
        config.output.u.RGBA.rgba = rgba.data();
        config.output.u.RGBA.stride = static_cast<int>(stride);
        config.output.u.RGBA.size = rgba.size();
        const VP8StatusCode status = WebPDecode(bytes.data(), bytes.size(), &config);
        WebPFreeDecBuffer(&config.output);
        if (status != VP8_STATUS_OK)
            return ErrorOf(status);
        out = platform::Surface::Uninitialized(block.x1 - block.x0, block.y1 - block.y0);
        for (int y = block.y0; y < block.y1; ++y)
            RgbaRowOverWhite(rgba.data() + stride * static_cast<std::size_t>(y) +
                                 static_cast<std::size_t>(block.x0) * 4,
                             out.Row(y - block.y0), block.x1 - block.x0);
        return ImageError::None;
    });
}

bool BeginsWebp(std::span<const std::uint8_t> head) {
    static constexpr std::uint8_t kRiff[] = {'R', 'I', 'F', 'F'};
    static constexpr std::uint8_t kWebp[] = {'W', 'E', 'B', 'P'};
    return head.size() >= 12 && StartsWith(head, kRiff) && StartsWith(head.subspan(8), kWebp);
}

DecodeResult DecodeWebp(std::span<const std::uint8_t> bytes) {
    DecodeResult result;
    result.error = CatchOutOfMemory([&] {
        WebPBitstreamFeatures features;
        if (ImageError e = ErrorOf(WebPGetFeatures(bytes.data(), bytes.size(), &features));
            e != ImageError::None)
            return e;
        if (ImageError e = CheckPictureSize(features.width, features.height); e != ImageError::None)
            return e;
        platform::Surface pixels =
            platform::Surface::Uninitialized(features.width, features.height);
        const WebPData data{bytes.data(), bytes.size()};
        const ImageError decoded =
            features.has_animation ? DecodeFirstFrame(data, pixels) : DecodeStill(bytes, pixels);
        if (decoded == ImageError::WebpCorrupt && EndsEarly(bytes))
            return ImageError::WebpTruncated;
        if (decoded != ImageError::None)
            return decoded;
        const int orientation = OrientationOf(data);
        result.image.pixels =
            orientation == 1 ? std::move(pixels) : OrientUpright(pixels, orientation);
        return ImageError::None;
    });
    if (!result.ok())
        result.image = DecodedImage{};
    return result;
}

}  // namespace imaging
