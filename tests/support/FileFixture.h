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
// Every file and folder under folder, as relative paths with each file's size, sorted.
std::vector<std::string> TreeListing(const std::filesystem::path& folder);

// Writes a plain 24-bit bottom-up bitmap file of the surface.
void WriteBmp24(const std::filesystem::path& path, const platform::Surface& pixels);

// While it lives, nothing in the folder can be deleted, renamed or added: the folder is made
// read-only, or immutable where the test runs with the rights to ignore read-only folders.
// Active() is false where neither can be done; the test then skips.
class UnchangeableFolder {
  public:
    explicit UnchangeableFolder(std::filesystem::path folder);
    ~UnchangeableFolder();
    UnchangeableFolder(const UnchangeableFolder&) = delete;
    UnchangeableFolder& operator=(const UnchangeableFolder&) = delete;
    bool Active() const { return m_how != 0; }

  private:
    std::filesystem::path m_folder;
    int m_how = 0;  // 0 none, 1 permissions, 2 immutable flag
};

}  // namespace testing_support
