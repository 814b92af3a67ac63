#pragma once
// Small file fixtures made inside a test's TempDir.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Surface.h"

namespace testing_support {

// Writes bytes to path, creating its folders.
void WriteTextFile(const std::filesystem::path& path, std::string_view bytes = "x");
std::string ReadTextFile(const std::filesystem::path& path);
// The names of a folder's entries, sorted; empty when it does not exist.
std::vector<std::string> EntryNames(const std::filesystem::path& folder);

// Writes a plain 24-bit bottom-up bitmap file of the surface.
void WriteBmp24(const std::filesystem::path& path, const platform::Surface& pixels);

}  // namespace testing_support
