// Any bytes through the GIF decoder alone, past the format check of the picture decoders: a
// picture or a named reason, never a crash, a hang or an allocation past the picture limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "imaging/decoders/PictureDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const imaging::DecodeResult result = imaging::DecodeGif({data, size});
    const platform::Surface& pixels = result.image.pixels;
    if (result.ok() == pixels.IsEmpty())
        std::abort();
    const auto count =
        static_cast<std::size_t>(pixels.Width()) * static_cast<std::size_t>(pixels.Height());
    if (!result.image.transparent.empty() && result.image.transparent.size() != count)
        std::abort();
    if (static_cast<std::int64_t>(count) > imaging::kMaxPicturePixels)
        std::abort();
    return 0;
}
