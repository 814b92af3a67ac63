// What every opaque decoder owes its caller, whatever the bytes: a picture or a named reason,
// within the picture limits, and no alpha bits left in the pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "imaging/decoders/PictureDecoder.h"

namespace fuzz {

inline void CheckOpaqueDecode(const imaging::DecodeResult& result) {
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
}

// The rows down to a middle row alone, as the command line decodes them.
template <typename ReadsTopRows, typename DecodeTopRows>
void CheckMiddleRow(std::span<const std::uint8_t> bytes, ReadsTopRows reads, DecodeTopRows decode) {
    imaging::TopRowsLayout layout;
    if (!reads(bytes, layout))
        return;
    const int y = layout.height / 2;
    platform::Surface block;
    const imaging::ImageError e = decode(bytes, {0, y, layout.width, y + 1}, block);
    if ((e == imaging::ImageError::None) != (block.Width() == layout.width))
        std::abort();
}

}  // namespace fuzz
