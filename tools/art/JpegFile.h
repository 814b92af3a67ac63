#pragma once
// Writes a surface as a baseline JPEG through TurboJPEG.
#include <string>

#include "platform/Surface.h"

namespace art {

// True when the whole file was written; reason says why not.
bool WriteJpeg(const std::string& path, const platform::Surface& surface, int quality,
               std::string* reason);

}  // namespace art
