#pragma once
// Putting a skin's files into the archive whole or not at all.
#include <optional>
#include <string>
#include <vector>

#include "library/SkinZip.h"
#include "skin/FolderFiles.h"

namespace library {

// Puts the files (each named skinName + page + extension) into the archive in place of the
// archived skin of that name, whole (skin/SkinTransaction.h): the archive then holds the new skin
// or, after any failure or a kill, the old one. The caller holds the archive's lock. Nothing on
// success, otherwise what went wrong.
[[nodiscard]] std::optional<std::string> PlaceSkinFiles(const std::string& appDir,
                                                        const std::string& skinName,
                                                        const std::vector<SkinZipFile>& files);
// The same through the given files of the archive folder (a test's fault injection).
[[nodiscard]] std::optional<std::string> PlaceSkinFiles(const std::string& appDir,
                                                        const std::string& skinName,
                                                        const std::vector<SkinZipFile>& files,
                                                        skin::FolderFiles& archive);

}  // namespace library
