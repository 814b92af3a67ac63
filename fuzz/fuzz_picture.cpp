// Any bytes through the picture decoders: a picture or a named reason, never a crash, a hang or
// an allocation past the picture limits. Pass crash files as arguments to replay them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "imaging/decoders/PictureDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const imaging::DecodeResult result = imaging::DecodePicture({data, size});
    const platform::Surface& pixels = result.image.pixels;
    if (result.ok() == pixels.IsEmpty())
        std::abort();
    if (!result.image.transparent.empty() &&
        result.image.transparent.size() !=
            static_cast<std::size_t>(pixels.Width()) * static_cast<std::size_t>(pixels.Height())) {
        std::abort();
    }
    for (platform::Color c : pixels.Pixels()) {
        if ((c & 0xFF000000u) != 0)
            std::abort();
    }
    return 0;
}
