#pragma once
// Stores a surface as an uncompressed bitmap file: 16 bits per pixel with colour masks (data at
// offset 66) or 24 bits per pixel (offset 54), rows bottom-up, each padded to 4 bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Surface.h"

namespace imaging {

// True when the file was written completely. On failure no partial file is left at path, and
// reason (when given) says why in a few words.
bool WritePageBitmap(const std::string& path, const platform::Surface& surface, int depth,
                     std::string* reason = nullptr);

// The bytes WritePageBitmap stores; empty, with reason, for a depth other than 16 or 24 or a side
// over 32,767 pixels.
std::vector<std::uint8_t> EncodePageBitmap(const platform::Surface& surface, int depth,
                                           std::string* reason = nullptr);

}  // namespace imaging
