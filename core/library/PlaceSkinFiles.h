#pragma once
// Putting a skin's files into the archive whole or not at all.
#include <optional>
#include <string>
#include <vector>

#include "library/SkinZip.h"

namespace library {

// Writes the files (each named skinName + page + extension) into a folder made for them inside
// the archive, so that every later step is a rename on one file system; then moves the archive's
// files of the skin aside, moves the new ones in and deletes the old. A failure at any step puts
// back what was there before. Nothing on success, otherwise what went wrong.
std::optional<std::string> PlaceSkinFiles(const std::string& appDir, const std::string& skinName,
                                          const std::vector<SkinZipFile>& files);

}  // namespace library
