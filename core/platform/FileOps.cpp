/*
 * Resolves the given path or paths first, then looks at what stands there, and only then touches
 * the disk, so that the common refusals get an exact FileResult instead of a general system error.
 * An error from the change itself is translated by FileResultOf. A move is a plain rename where it
 * can be, and a copy under a temporary name where source and destination lie on different file
 * systems. The order of the tests in each operation decides which refusal the caller sees when
 * several apply.
 */
#include "platform/FileOps.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

#include "platform/PathResolve.h"
#include "platform/System.h"
#include "platform/Utf8Path.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// Links are followed, so a link to a folder counts as a folder. The error code only keeps the call
// from throwing; a missing file shows in the status itself.
fs::file_status StatusOf(const std::string& resolved) {
    std::error_code ec;
    return fs::status(PathFromUtf8(resolved), ec);
}

// Looks at the entry itself, so a link whose target is gone still counts as existing. That matters
// where a name must be free or the entry itself is to be deleted.
fs::file_status LinkStatusOf(const std::string& resolved) {
    std::error_code ec;
    return fs::symlink_status(PathFromUtf8(resolved), ec);
}

// The slash is kept, so "/a" gives "/" and not an empty string; "skins/new.bmp" gives "skins/",
// and a bare name gives the current folder.
std::string ParentOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}

struct FileCloser {
    // What fclose returns is lost here, so a written stream is released and closed by hand where
    // that result matters.
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// To be called straight after the failing call, since a later library call may change errno.
std::error_code LastError() {
    return std::error_code(errno, std::generic_category());
}

// The bytes of in into out; the first error of either.
std::error_code CopyStream(std::FILE* in, std::FILE* out) {
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), in);
        if (got > 0 && std::fwrite(buffer.data(), 1, got, out) != got)
            return LastError();
        // A short read is either the end or an error, and only ferror tells them apart. A file of
        // exactly 65536 bytes fills the first round and ends in the second, which reads 0.
        if (got < buffer.size())
            return std::ferror(in) ? LastError() : std::error_code();
    }
}

// A rename cannot cross file systems, so the file is copied beside its destination under a
// temporary name, made durable, and given its name; only then does the source go.
std::error_code MoveAcrossFileSystems(const fs::path& from, const fs::path& to) {
    fs::path temporary = to;
    temporary += ".moving";
    std::error_code ec;
    // The link status is read so that only a plain file is cleared; a link or a folder of that
    // name is left alone.
    if (fs::is_regular_file(fs::symlink_status(temporary, ec)))
        fs::remove(temporary, ec);  // left by a move that was killed
    int err = 0;
    FilePtr out(CreateNewFile(temporary, err));
    if (!out)
        return std::error_code(err, std::generic_category());
    // Opened after the temporary file, so a source that cannot be opened takes the common way out
    // below, which removes the temporary file again.
    FilePtr in(OpenFile(from, "rb"));
    ec = in ? CopyStream(in.get(), out.get()) : LastError();
    // Before the rename, or a crash could leave the final name on a file whose bytes never reached
    // the disk.
    if (!ec)
        ec = FlushToDisk(out.get());
    // release() keeps FilePtr from closing the stream a second time. Closing can still report a
    // failed write, but an earlier error is the one kept.
    if (std::fclose(out.release()) != 0 && !ec)
        ec = LastError();
    if (!ec)
        ec = RenameNoReplace(temporary, to);
    if (ec) {
        // A separate code, so that the removal does not overwrite the error to be returned.
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return ec;
    }
    // The file is whole at its destination; a source that will not go stays where it was
    // staged, to be cleared with the rest.
    in.reset();
    fs::remove(from, ec);
    return {};
}

}  // namespace

// The comparison is with portable conditions, so system codes that map to them match too. NoFolder
// and NotPlainFile never come from here: the operations find those by looking before they act.
FileResult FileResultOf(const std::error_code& ec) {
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
    // A file too large for its file system counts as a full disk: in both cases the bytes did not
    // fit.
    if (ec == std::errc::no_space_on_device || ec == std::errc::file_too_large)
        return FileResult::DiskFull;
    if (ec == std::errc::read_only_file_system)
        return FileResult::ReadOnly;
    if (ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted)
        return FileResult::Denied;
    return FileResult::Failed;
}

// The texts are literals, so the returned view stays valid for the whole run.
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
        case FileResult::NotPlainFile:
            return "not a plain file (a device or a FIFO)";
        case FileResult::NotEmpty:
            return "the folder is not empty";
        case FileResult::DiskFull:
            return "the disk is full";
        case FileResult::ReadOnly:
            return "the disk or folder is read-only";
        case FileResult::Denied:
            return "permission was refused";
        case FileResult::Failed:
            return "the file system refused it";
    }
    // Reached only by a value outside the enumeration. Without a default case a compiler can warn
    // when a new result has no text.
    return "the file system refused it";
}

// True for a link to nothing as well, while KindOf calls the same path Missing because it follows
// the link.
bool PathExists(const std::string& path) {
    return fs::exists(LinkStatusOf(ResolvePath(path)));
}

bool IsFolder(const std::string& path) {
    return fs::is_directory(StatusOf(ResolvePath(path)));
}

FileKind KindOf(const std::string& path, std::uint64_t* size) {
    std::error_code ec;
    const std::string resolved = ResolvePath(path);
    const fs::file_status status = fs::status(PathFromUtf8(resolved), ec);
    // Set before any return, so the caller has a defined size for every kind. A regular file may
    // also report 0, when it is empty or its size could not be read.
    if (size)
        *size = 0;
    if (!fs::exists(status))
        return FileKind::Missing;
    if (fs::is_directory(status))
        return FileKind::Folder;
    if (!fs::is_regular_file(status))
        return FileKind::Other;
    if (size) {
        const std::uintmax_t bytes = fs::file_size(PathFromUtf8(resolved), ec);
        *size = ec ? 0 : bytes;
    }
    return FileKind::Regular;
}

FileResult CopyFileReplacing(const std::string& from, const std::string& to) {
    const std::string source = ResolvePath(from), target = ResolvePath(to);
    fs::file_status status = StatusOf(source);
    if (!fs::exists(status))
        return FileResult::NotFound;
    // A target that does not exist yet is no folder, so it passes this test.
    if (fs::is_directory(status) || fs::is_directory(StatusOf(target)))
        return FileResult::IsFolder;
    // Refused before the copy opens it, since reading a FIFO or a device may block or never end.
    if (!fs::is_regular_file(status))
        return FileResult::NotPlainFile;
    if (!fs::is_directory(StatusOf(ParentOf(target))))
        return FileResult::NoFolder;
    return FileResultOf(CopyFileOver(PathFromUtf8(source), PathFromUtf8(target)));
}

FileResult MoveFileNoReplace(const std::string& from, const std::string& to) {
    const std::string source = ResolvePath(from), target = ResolvePath(to);
    // The link itself is looked at here, so a link to nothing can be moved; the next test follows
    // links, so a link to a folder is refused as a folder.
    if (!fs::exists(LinkStatusOf(source)))
        return FileResult::NotFound;
    if (fs::is_directory(StatusOf(source)))
        return FileResult::IsFolder;
    if (!fs::is_directory(StatusOf(ParentOf(target))))
        return FileResult::NoFolder;
    if (fs::exists(LinkStatusOf(target)))
        return FileResult::AlreadyExists;
    std::error_code ec = RenameNoReplace(PathFromUtf8(source), PathFromUtf8(target));
    // This error means the rename changed nothing, so the copy starts from an untouched source and
    // a free destination name.
    if (ec == std::errc::cross_device_link)
        ec = MoveAcrossFileSystems(PathFromUtf8(source), PathFromUtf8(target));
    return FileResultOf(ec);
}

FileResult DeleteSingleFile(const std::string& path) {
    const std::string resolved = ResolvePath(path);
    // The link's own status is read and remove does not follow links, so deleting a link to a
    // folder takes the link and leaves the folder.
    fs::file_status status = LinkStatusOf(resolved);
    if (!fs::exists(status))
        return FileResult::NotFound;
    if (fs::is_directory(status))
        return FileResult::IsFolder;
    std::error_code ec;
    fs::remove(PathFromUtf8(resolved), ec);
    return FileResultOf(ec);
}

FileResult CreateFolder(const std::string& path) {
    const std::string resolved = ResolvePath(path);
    // A link to nothing also occupies the name.
    if (fs::exists(LinkStatusOf(resolved)))
        return FileResult::AlreadyExists;
    if (!fs::is_directory(StatusOf(ParentOf(resolved))))
        return FileResult::NoFolder;
    std::error_code ec;
    fs::create_directory(PathFromUtf8(resolved), ec);
    return FileResultOf(ec);
}

FileResult RemoveEmptyFolder(const std::string& path) {
    const std::string resolved = ResolvePath(path);
    // Links are not followed, so a link to a folder is refused here even when that folder is
    // empty.
    fs::file_status status = LinkStatusOf(resolved);
    if (!fs::exists(status))
        return FileResult::NotFound;
    if (!fs::is_directory(status))
        return FileResult::IsFolder;
    std::error_code ec;
    // is_empty gives false on an error too, so ec has to tell an unreadable folder from one that
    // holds entries.
    if (!fs::is_empty(PathFromUtf8(resolved), ec))
        return ec ? FileResult::Failed : FileResult::NotEmpty;
    fs::remove(PathFromUtf8(resolved), ec);
    return FileResultOf(ec);
}

std::optional<std::vector<std::uint8_t>> ReadFileStart(const std::string& path,
                                                       std::size_t maxBytes) {
    return ReadRegularFileStart(PathFromUtf8(ResolvePath(path)), maxBytes);
}

FileResult OverwriteFileStart(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    switch (OverwriteRegularFileStart(PathFromUtf8(ResolvePath(path)), bytes)) {
        case OverwriteResult::Ok:
            return FileResult::Ok;
        case OverwriteResult::NotFound:
            return FileResult::NotFound;
        case OverwriteResult::NotRegular:
            return FileResult::IsFolder;
        // A file held by another writer has no result of its own and is reported as Failed.
        case OverwriteResult::Busy:
        case OverwriteResult::Failed:
            break;
    }
    return FileResult::Failed;
}

}  // namespace platform
