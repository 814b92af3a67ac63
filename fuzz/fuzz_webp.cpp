// Any bytes through the WebP decoder alone, past the format check of the picture decoders: a
// picture or a named reason, never a crash, a hang or an allocation past the picture limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "imaging/decoders/PictureDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const imaging::DecodeResult result = imaging::DecodeWebp({data, size});
    const platform::Surface& pixels = result.image.pixels;
    if (result.ok() == pixels.IsEmpty() || !result.image.transparent.empty())
        std::abort();
    const auto count =
        static_cast<std::size_t>(pixels.Width()) * static_cast<std::size_t>(pixels.Height());
    if (static_cast<std::int64_t>(count) > imaging::kMaxPicturePixels)
        std::abort();
    for (platform::Color c : pixels.Pixels()) {
        if ((c & 0xFF000000u) != 0)
            std::abort();
    }
    // The rows down to a middle row alone, as the command line decodes them.
    imaging::TopRowsLayout layout;
    if (imaging::ReadsWebpTopRows({data, size}, layout)) {
        const int y = layout.height / 2;
        platform::Surface block;
        const imaging::ImageError e =
            imaging::DecodeWebpTopRows({data, size}, {0, y, layout.width, y + 1}, block);
        if ((e == imaging::ImageError::None) != (block.Width() == layout.width))
            std::abort();
    }
    return 0;
}
