/*
 * Makes and inspects files for tests, and can block changes to a folder for a while. The two
 * listing functions sort their results, so that tests can compare them whatever order the file
 * system gives, and they stop quietly at an error. WriteBmp24 builds the whole file in memory and
 * hands it to WriteTextFile, while UnchangeableFolder remembers how it locked the folder so that
 * its destructor undoes just that.
 */
#include "FileFixture.h"

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif
#ifdef __linux__
#include <linux/fs.h>
#include <sys/ioctl.h>
#endif

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/Utf8Path.h"

namespace testing_support {

void WriteTextFile(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadTextFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> EntryNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> TreeListing(const std::filesystem::path& folder) {
    std::vector<std::string> entries;
    std::error_code ec;
    for (std::filesystem::recursive_directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        std::string entry = platform::Utf8FromPath(it->path().lexically_relative(folder));
        std::error_code sizeError;
        // Only regular files get a size: a three-byte a.txt directly in folder is listed as "a.txt
        // 3", a subfolder by its path alone.
        if (it->is_regular_file(sizeError))
            entry += " " + std::to_string(it->file_size(sizeError));
        entries.push_back(entry);
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

void WriteBmp24(const std::filesystem::path& path, const platform::Surface& pixels) {
    // Rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes, and (15 + 3) & ~3
    // gives 16.
    const std::uint32_t stride = (static_cast<std::uint32_t>(pixels.Width()) * 3 + 3) & ~3u;
    const std::uint32_t imageSize = stride * static_cast<std::uint32_t>(pixels.Height());
    // The zero fill also supplies the row padding and the header fields not set below.
    std::string bytes(54 + imageSize, '\0');
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, 54 + imageSize);
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(pixels.Width()));
    put32(22, static_cast<std::uint32_t>(pixels.Height()));
    bytes[26] = 1;
    bytes[28] = 24;
    put32(34, imageSize);
    for (int y = 0; y < pixels.Height(); ++y) {
        for (int x = 0; x < pixels.Width(); ++x) {
            const platform::Color c = pixels.GetPixel(x, y);
            // The last row of the surface comes first in the file, which is what a positive height
            // in the header means. With a height of 3, y = 2 lands right after the 54 header
            // bytes.
            const std::size_t at = 54 + static_cast<std::size_t>(pixels.Height() - 1 - y) * stride +
                                   static_cast<std::size_t>(x) * 3;
            bytes[at] = static_cast<char>(platform::BlueOf(c));
            bytes[at + 1] = static_cast<char>(platform::GreenOf(c));
            bytes[at + 2] = static_cast<char>(platform::RedOf(c));
        }
    }
    WriteTextFile(path, bytes);
}

#ifndef _WIN32
namespace {

bool SetImmutable(const std::filesystem::path& folder, bool on) {
#ifndef __linux__
    (void)folder;
    (void)on;
    return false;
#else
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        // The flags read before are written back with one bit changed, so the folder keeps its
        // other attributes.
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
#endif
}

}  // namespace
#endif

UnchangeableFolder::UnchangeableFolder(std::filesystem::path folder) : m_folder(std::move(folder)) {
#ifndef _WIN32
    // Root is not held back by permission bits, so for it only the immutable flag has an effect.
    if (::geteuid() != 0) {
        std::error_code ec;
        std::filesystem::permissions(
            m_folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec, ec);
        m_how = ec ? 0 : 1;
    } else if (SetImmutable(m_folder, true)) {
        m_how = 2;
    }
#endif
}

// Has to run before the folder can be cleaned up, since its entries cannot be deleted until then.
// In the permissions case the owner gets full rights and the group and others get none, whatever
// the mode was before.
UnchangeableFolder::~UnchangeableFolder() {
#ifndef _WIN32
    if (m_how == 1) {
        std::error_code ec;
        std::filesystem::permissions(m_folder, std::filesystem::perms::owner_all, ec);
    } else if (m_how == 2) {
        SetImmutable(m_folder, false);
    }
#endif
}

}  // namespace testing_support
