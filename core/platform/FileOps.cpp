#include "platform/FileOps.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/PathResolve.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#else
#include <fstream>
#endif

namespace platform {

namespace fs = std::filesystem;

namespace {

fs::file_status StatusOf(const std::string& resolved) {
    std::error_code ec;
    return fs::status(resolved, ec);
}

std::string ParentOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}

FileResult ResultOf(const std::error_code& ec) {
    if (!ec)
        return FileResult::Ok;
    if (ec == std::errc::no_such_file_or_directory)
        return FileResult::NotFound;
    if (ec == std::errc::file_exists)
        return FileResult::AlreadyExists;
    if (ec == std::errc::is_a_directory)
        return FileResult::IsFolder;
    if (ec == std::errc::directory_not_empty)
        return FileResult::NotEmpty;
    return FileResult::Failed;
}

// Renames unless the destination exists, atomically where the system offers it.
FileResult RenameNoReplace(const std::string& from, const std::string& to) {
#if defined(__linux__)
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return FileResult::Ok;
    if (errno != EINVAL && errno != ENOSYS)
        return ResultOf(std::error_code(errno, std::generic_category()));
#endif
    std::error_code ec;
    if (fs::exists(fs::symlink_status(to, ec)))
        return FileResult::AlreadyExists;
    fs::rename(from, to, ec);
    return ResultOf(ec);
}

}  // namespace

std::string_view DescribeFileResult(FileResult result) {
    switch (result) {
        case FileResult::Ok:
            return "done";
        case FileResult::NotFound:
            return "the file is not there";
        case FileResult::NoFolder:
            return "the folder is missing";
        case FileResult::AlreadyExists:
            return "a file of that name is already there";
        case FileResult::IsFolder:
            return "a folder is in the way";
        case FileResult::NotEmpty:
            return "the folder is not empty";
        case FileResult::Failed:
            return "the file system refused it";
    }
    return "the file system refused it";
}

bool PathExists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(ResolvePath(path), ec));
}

bool IsFolder(const std::string& path) {
    return fs::is_directory(StatusOf(ResolvePath(path)));
}

FileKind KindOf(const std::string& path, std::uint64_t* size) {
    std::error_code ec;
    const std::string resolved = ResolvePath(path);
    const fs::file_status status = fs::status(resolved, ec);
    if (size)
        *size = 0;
    if (!fs::exists(status))
        return FileKind::Missing;
    if (fs::is_directory(status))
        return FileKind::Folder;
    if (!fs::is_regular_file(status))
        return FileKind::Other;
    if (size) {
        const std::uintmax_t bytes = fs::file_size(resolved, ec);
        *size = ec ? 0 : bytes;
    }
    return FileKind::Regular;
}

FileResult CopyFileReplacing(const std::string& from, const std::string& to) {
    const std::string source = ResolvePath(from), target = ResolvePath(to);
    fs::file_status status = StatusOf(source);
    if (!fs::exists(status))
        return FileResult::NotFound;
    if (!fs::is_regular_file(status) || fs::is_directory(StatusOf(target)))
        return FileResult::IsFolder;
    if (!fs::is_directory(StatusOf(ParentOf(target))))
        return FileResult::NoFolder;
    std::error_code ec;
    fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec);
    return ResultOf(ec);
}

FileResult MoveFileNoReplace(const std::string& from, const std::string& to) {
    const std::string source = ResolvePath(from), target = ResolvePath(to);
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(source, ec)))
        return FileResult::NotFound;
    if (fs::is_directory(StatusOf(source)))
        return FileResult::IsFolder;
    if (!fs::is_directory(StatusOf(ParentOf(target))))
        return FileResult::NoFolder;
    if (fs::exists(fs::symlink_status(target, ec)))
        return FileResult::AlreadyExists;
    return RenameNoReplace(source, target);
}

FileResult DeleteSingleFile(const std::string& path) {
    const std::string resolved = ResolvePath(path);
    std::error_code ec;
    fs::file_status status = fs::symlink_status(resolved, ec);
    if (!fs::exists(status))
        return FileResult::NotFound;
    if (fs::is_directory(status))
        return FileResult::IsFolder;
    fs::remove(resolved, ec);
    return ResultOf(ec);
}

FileResult CreateFolder(const std::string& path) {
    const std::string resolved = ResolvePath(path);
    std::error_code ec;
    if (fs::exists(fs::symlink_status(resolved, ec)))
        return FileResult::AlreadyExists;
    if (!fs::is_directory(StatusOf(ParentOf(resolved))))
        return FileResult::NoFolder;
    fs::create_directory(resolved, ec);
    return ResultOf(ec);
}

FileResult RemoveEmptyFolder(const std::string& path) {
    const std::string resolved = ResolvePath(path);
    std::error_code ec;
    fs::file_status status = fs::symlink_status(resolved, ec);
    if (!fs::exists(status))
        return FileResult::NotFound;
    if (!fs::is_directory(status))
        return FileResult::IsFolder;
    if (!fs::is_empty(resolved, ec))
        return ec ? FileResult::Failed : FileResult::NotEmpty;
    fs::remove(resolved, ec);
    return ResultOf(ec);
}

#ifndef _WIN32
namespace {

// A descriptor of a regular file only: a FIFO or a device would block or never end.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0)
            ::close(fd);
    }
};

bool OpenRegular(const std::string& path, int flags, Descriptor& file, off_t* size = nullptr) {
    file.fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC);
    struct stat info {};
    if (file.fd < 0 || ::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    if (size)
        *size = info.st_size;
    return true;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ReadFileStart(const std::string& path,
                                                       std::size_t maxBytes) {
    Descriptor file;
    off_t size = 0;
    if (!OpenRegular(ResolvePath(path), O_RDONLY, file, &size))
        return std::nullopt;
    // A file that grows while it is read gives what it held when it was opened.
    maxBytes = std::min(maxBytes, static_cast<std::size_t>(std::max<off_t>(size, 0)));
    std::vector<std::uint8_t> bytes(maxBytes);
    std::size_t total = 0;
    while (total < maxBytes) {
        ssize_t got = ::read(file.fd, bytes.data() + total, maxBytes - total);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        total += static_cast<std::size_t>(got);
    }
    bytes.resize(total);
    return bytes;
}

FileResult OverwriteFileStart(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    Descriptor file;
    if (!OpenRegular(ResolvePath(path), O_WRONLY, file))
        return file.fd < 0 ? ResultOf(std::error_code(errno, std::generic_category()))
                           : FileResult::IsFolder;
    if (::flock(file.fd, LOCK_EX | LOCK_NB) != 0)
        return FileResult::Failed;
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t put =
            ::pwrite(file.fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return FileResult::Failed;
        done += static_cast<std::size_t>(put);
    }
    return ::close(std::exchange(file.fd, -1)) == 0 ? FileResult::Ok : FileResult::Failed;
}
#else
std::optional<std::vector<std::uint8_t>> ReadFileStart(const std::string& path,
                                                       std::size_t maxBytes) {
    const std::string resolved = ResolvePath(path);
    if (!fs::is_regular_file(StatusOf(resolved)))
        return std::nullopt;
    std::ifstream in(resolved, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::vector<std::uint8_t> bytes(maxBytes);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(maxBytes));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

FileResult OverwriteFileStart(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const std::string resolved = ResolvePath(path);
    if (!fs::is_regular_file(StatusOf(resolved)))
        return FileResult::NotFound;
    std::fstream out(resolved, std::ios::binary | std::ios::in | std::ios::out);
    if (!out)
        return FileResult::Failed;
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    return out ? FileResult::Ok : FileResult::Failed;
}
#endif

}  // namespace platform
