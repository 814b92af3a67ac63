#pragma once
// A surface as an 8-bit RGB PNG file.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Surface.h"

namespace imaging {

// The PNG bytes of the surface; empty, with reason, for an empty surface or when libpng fails.
std::vector<std::uint8_t> EncodePng(const platform::Surface& surface,
                                    std::string* reason = nullptr);

// Writes the file as an output the user named (platform/OutputFile.h: "-" is standard output; a
// regular file is written whole); false, with reason, when it failed.
[[nodiscard]] bool WritePng(const std::string& path, const platform::Surface& surface,
                            std::string* reason = nullptr);

}  // namespace imaging
