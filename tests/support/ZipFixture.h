#pragma once
// Zip files made in a test: well-formed ones through libzip, and a bomb written byte by byte.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// A Unix symbolic link's mode (S_IFLNK | 0777) as a zip entry carries it, whatever the system
// that reads the zip.
inline constexpr std::uint32_t kZipLinkMode = 0120777;

struct ZipEntry {
    std::string name;
    std::vector<std::uint8_t> bytes;
    std::optional<std::uint32_t> unixMode;  // the entry's mode (kZipLinkMode for a link)
};

// Writes the entries, deflated, into a new zip.
void WriteZip(const std::filesystem::path& path, const std::vector<ZipEntry>& entries);

// A zip of one deflated entry unpacking to `zeros` zero bytes, written from a few repeated
// deflate blocks so that it takes no time to make; its headers give declaredSize as the size.
void WriteZeroBomb(const std::filesystem::path& path, const std::string& name, std::uint64_t zeros,
                   std::uint32_t declaredSize);

}  // namespace testing_support
