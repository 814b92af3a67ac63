#pragma once
// Single-file operations of the desktop. Every path is resolved without regard to case first
// (PathResolve.h), so "Archive/" reaches the folder spelled "archive/".
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace platform {

enum class [[nodiscard]] FileResult{
    Ok,
    NotFound,       // the source, or the file to delete, does not exist
    NoFolder,       // the destination's folder does not exist
    AlreadyExists,  // an entry of that name is already there (without regard to case)
    IsFolder,       // a file operation met a folder, or a folder operation a file
    NotPlainFile,   // a device, a FIFO or a socket where a file to read was wanted
    NotEmpty,       // a folder to remove still holds entries
    DiskFull,       // no space left on the disk
    ReadOnly,       // the disk or the folder cannot be written
    Denied,         // the system refused the access
    Failed,         // any other refusal of the file system
};

// What a system error means as a file operation's result; Ok for no error.
FileResult FileResultOf(const std::error_code& ec);

// A short text for messages: "a file of that name is already there" ...
std::string_view DescribeFileResult(FileResult result);

// Whether anything exists at path (its attributes can be read).
bool PathExists(const std::string& path);
bool IsFolder(const std::string& path);

enum class FileKind {
    Missing,
    Regular,
    Folder,
    Other,  // a pipe, a device or a socket: reading it may block or never end
};
// What path names, links followed; its size in bytes when it is a regular file.
FileKind KindOf(const std::string& path, std::uint64_t* size = nullptr);

// Copies a file, replacing a file of the destination's name.
FileResult CopyFileReplacing(const std::string& from, const std::string& to);
// Moves a file; never replaces an existing entry, the destination is left as it was then. Across
// file systems the file is copied to a temporary name beside the destination (its name +
// ".moving"), flushed to disk, renamed without replacing, and only then is the source deleted.
FileResult MoveFileNoReplace(const std::string& from, const std::string& to);
// Deletes a file; never a folder.
FileResult DeleteSingleFile(const std::string& path);
// Creates one folder (not its parents).
FileResult CreateFolder(const std::string& path);
// Removes a folder that holds nothing.
FileResult RemoveEmptyFolder(const std::string& path);

// At most maxBytes from the start of a file; nothing when it cannot be opened as a regular file.
// The open never blocks, and only the file's own size is allocated.
std::optional<std::vector<std::uint8_t>> ReadFileStart(const std::string& path,
                                                       std::size_t maxBytes);
// Writes bytes at offset 0 of an existing file, keeping what lies beyond them; the file is
// neither created nor truncated, and is refused while another writer holds it.
FileResult OverwriteFileStart(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace platform
