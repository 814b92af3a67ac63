// One skin page from any bytes, as the wizard and the command line make it: a picture decoded,
// composed onto the canvas at some scale and position, mixed through a mask into a layout image
// of any size (both BMP files from the input), written as a page file and read back. The two
// mixers must agree, and the page read back must hold exactly what was written.
//
// Input: scale, horizontal and vertical position, blend and depth (one byte each), the lengths of
// the picture and of the layout file (two bytes each, little-endian), then the picture, the
// layout and the mask files back to back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "imaging/CLoadedPicture.h"
#include "imaging/PageBitmapWriter.h"
#include "imaging/PageMixer.h"
#include "imaging/PageSize.h"
#include "imaging/decoders/BmpReader.h"
#include "platform/ProgressSink.h"
#include "wizard/ComposeCanvas.h"

namespace {

constexpr std::size_t kHeader = 9;
// Larger layouts are legal but only slow the search down.
constexpr std::int64_t kMostLayoutPixels = 1 << 22;

std::size_t Le16(const std::uint8_t* p) {
    return p[0] | (std::size_t{p[1]} << 8);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < kHeader)
        return 0;
    const auto scale = static_cast<std::int16_t>(100 + data[0] * 700 / 255);
    const auto hpos = static_cast<std::int16_t>(data[1] % 101);
    const auto vpos = static_cast<std::int16_t>(data[2] % 101);
    const int blend = data[3] % 201;
    const int depth = (data[4] & 1) ? 24 : 16;
    const std::span<const std::uint8_t> rest(data + kHeader, size - kHeader);
    const std::size_t pictureBytes = std::min(Le16(data + 5), rest.size());
    const std::size_t layoutBytes = std::min(Le16(data + 7), rest.size() - pictureBytes);
    const auto picture = rest.first(pictureBytes);
    const auto layoutFile = rest.subspan(pictureBytes, layoutBytes);
    const auto maskFile = rest.subspan(pictureBytes + layoutBytes);

    const imaging::DecodeResult layout = imaging::ReadBmp(layoutFile);
    const imaging::DecodeResult mask = imaging::ReadBmp(maskFile);
    if (!layout.ok() || !mask.ok() ||
        std::int64_t{layout.image.pixels.Width()} * layout.image.pixels.Height() >
            kMostLayoutPixels)
        return 0;
    imaging::CLoadedPicture loaded;
    loaded.LoadFromMemory(picture.data(), static_cast<std::uint32_t>(picture.size()));

    platform::Surface canvas(imaging::kPageWidth, imaging::kPageHeight, 0xFFFFFF);
    wizard::ComposeCanvas(canvas, loaded, scale, hpos, vpos, nullptr);
    const float balance = imaging::BalanceFromBlendPos(blend);
    platform::Surface once = layout.image.pixels;
    imaging::MixSurfaces(balance, mask.image.pixels, canvas, layout.image.pixels, once);
    std::vector<float> weights(imaging::kMixBufferElements);
    std::vector<platform::Color> pictureColors(imaging::kMixBufferElements);
    std::vector<platform::Color> templateColors(imaging::kMixBufferElements);
    platform::NullProgress none;
    imaging::PrepareMixBuffers(mask.image.pixels, canvas, layout.image.pixels, weights.data(),
                               pictureColors.data(), templateColors.data(), none);
    platform::Surface mixed = layout.image.pixels;
    imaging::MixPage(balance, weights.data(), pictureColors.data(), templateColors.data(), mixed);
    if (!(once == mixed))
        std::abort();

    const std::vector<std::uint8_t> page = imaging::EncodePageBitmap(mixed, depth);
    if (page.empty())
        std::abort();
    const imaging::DecodeResult back = imaging::ReadBmp(page);
    if (!back.ok() || back.image.pixels.Width() != mixed.Width() ||
        back.image.pixels.Height() != mixed.Height())
        std::abort();
    for (int y = 0; y < mixed.Height(); ++y)
        for (int x = 0; x < mixed.Width(); ++x)
            if (back.image.pixels.GetPixel(x, y) !=
                imaging::StoredColor(mixed.GetPixel(x, y), depth))
                std::abort();
    return 0;
}
