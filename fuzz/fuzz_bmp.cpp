// libFuzzer entry for the BMP reader; pass crash files as arguments to replay them.
#include <cstddef>
#include <cstdint>
#include <span>

#include "imaging/decoders/BmpReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const imaging::DecodeResult result =
        imaging::ReadBmp(std::span<const std::uint8_t>(data, size));
    // A picture that decodes must have the size it claims, whatever the input.
    if (result.ok()) {
        const auto& pixels = result.image.pixels;
        if (pixels.IsEmpty() ||
            pixels.Pixels().size() != std::size_t(pixels.Width()) * std::size_t(pixels.Height())) {
            __builtin_trap();
        }
    }
    return 0;
}
