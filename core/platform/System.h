#pragma once
// What the operating system does differently, in one place: SystemPosix.cpp and
// SystemWindows.cpp implement it, and nothing else in the core asks which system it runs on.
// Paths here are std::filesystem paths; strings are UTF-8.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace platform {

// The folder of the running program's file, ending in '/'; empty when the system cannot tell.
std::string ProgramFolder();

// An environment variable as UTF-8; nothing when it is not set.
std::optional<std::string> EnvironmentVariable(const char* name);

// The system's folder for each user's program data (Windows' roaming AppData), with '/' between
// its parts and no separator at the end; nothing on a system that leaves it to XDG's variables.
std::optional<std::string> UserAppDataFolder();

// A drive of a system that gives each volume a letter (Windows), as "E:/".
struct DriveRoot {
    std::string root;
    bool removable = false;  // the system calls the drive removable (a card reader's slot)
    bool system = false;     // the drive Windows itself is on
};
// The drives with a volume in them; nothing on a system that mounts volumes in folders.
std::optional<std::vector<DriveRoot>> DriveRoots();

// Whether the file system finds a name whatever its letter case, so that only a folder listing
// tells how an entry is spelled.
bool NamesIgnoreCase();

// Every entry of a folder but "." and "..", in the order the system gives, read in one pass:
// its name and whether it is a folder (a link to one counts as one). False when the folder
// cannot be read through; the entries read before that have been visited.
bool ReadFolderNames(const std::filesystem::path& folder,
                     const std::function<void(std::string_view name, bool folder)>& visit);

// fopen with a binary mode ("rb", "wb").
std::FILE* OpenFile(const std::filesystem::path& path, const char* mode);
// A new file for writing ("wb"), refused with EEXIST in err when any entry of that name is there.
std::FILE* CreateNewFile(const std::filesystem::path& path, int& err);
// An existing entry that is not a regular file (a device, a FIFO) opened for writing as a shell's
// redirection opens it: in place, never renamed over. A FIFO waits for its reader. Nothing, with
// err, when it cannot be opened; nothing with regular set when it is a regular file after all.
std::FILE* OpenInPlaceForWriting(const std::filesystem::path& path, bool& regular, int& err);
// Writes what the stream holds and has the system put it on the disk; the error when it cannot.
std::error_code FlushToDisk(std::FILE* file);
// Copies a regular file over another, replacing it.
std::error_code CopyFileOver(const std::filesystem::path& from, const std::filesystem::path& to);
// Renames a file over whatever file is at to, in one step.
std::error_code RenameReplacing(const std::filesystem::path& from, const std::filesystem::path& to);
// Renames a file unless something is at to, in one step where the system offers it.
std::error_code RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);

// Where one file goes in the home trash: its name in files/ and its .trashinfo in info/.
struct TrashPlace {
    std::filesystem::path from, to, info;
};
struct TrashHooks {
    // Once every file has a free place and before anything is written in the trash; false stops
    // the move with nothing done. Linux only: the Recycle Bin takes the files in one shell call.
    std::function<bool(const std::filesystem::path& trash, const std::vector<TrashPlace>&)> planned;
    // Before file's .trashinfo is written (moving false) and before it moves (true); false fails
    // that step as a refusing system would (the tests' fault injection).
    std::function<bool(std::size_t file, bool moving)> step;
};

// Moves the files to the desktop's trash, all of them or none: a file that will not go brings the
// ones moved before it back. On Linux the user's home trash in the freedesktop.org layout
// ($XDG_DATA_HOME/Trash: files/ and a .trashinfo each in info/, written before its file moves),
// which takes files of its own file system only; on Windows the Recycle Bin. Empty on success;
// otherwise why nothing was moved.
std::string MoveFilesToTrash(const std::vector<std::filesystem::path>& files,
                             const TrashHooks& hooks = {});

// Has the system put a folder's entries (names made, renamed, removed) on the disk.
std::error_code FlushFolderToDisk(const std::filesystem::path& folder);

// At most maxBytes from the start of a regular file (never a FIFO or a device, which could block);
// nothing when it cannot be opened as one.
std::optional<std::vector<std::uint8_t>> ReadRegularFileStart(const std::filesystem::path& path,
                                                              std::size_t maxBytes);
// A regular file opened for reading ("rb"); null for anything else (a FIFO or a device, which
// could block, is never waited on) or when it cannot be opened.
std::FILE* OpenRegularFile(const std::filesystem::path& path);
// Writes bytes at offset 0 of an existing regular file, keeping what lies beyond; refused while
// another writer holds the file.
enum class [[nodiscard]] OverwriteResult{Ok, NotFound, NotRegular, Busy, Failed};
OverwriteResult OverwriteRegularFileStart(const std::filesystem::path& path,
                                          const std::vector<std::uint8_t>& bytes);

// An exclusive lock on a lock file (created when missing), held while the object lives; the
// system releases it when the process ends however it ends, so a killed holder never leaves it
// taken.
class FileLock {
  public:
    enum class Outcome { Locked, HeldElsewhere, Failed };
    // Tries once, without waiting.
    static std::unique_ptr<FileLock> TryLock(const std::filesystem::path& path, Outcome& outcome);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

  private:
    explicit FileLock(std::intptr_t handle) : m_handle(handle) {}
    std::intptr_t m_handle;
};

// Whether this process can create files in the folder, found by creating and removing one. Windows
// keeps no write bit on folders, so there every folder counts as writable and the program's own
// folder stays the portable one.
bool FolderIsWritable(const std::filesystem::path& folder);


// A number for this process, for names of temporary files.
long ProcessId();

// Whether the standard stream fd (0, 1 or 2) is a terminal or console a person reads or types at;
// a redirection to a file or to the null device is not.
bool IsTerminal(int fd);

// The command line as UTF-8, the program's name first.
std::vector<std::string> Utf8Arguments(int argc, char** argv);

// Makes the standard streams carry bytes unchanged (no line-end translation) and a console show
// UTF-8 text.
void PrepareStandardStreams();

}  // namespace platform
