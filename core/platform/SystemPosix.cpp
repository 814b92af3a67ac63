/*
 * Does the program's file and process work through POSIX calls: opening, locking, overwriting,
 * renaming and flushing files, listing folders, and moving files to the home trash. Descriptor
 * closes what OpenRegular opened unless a method first takes the number out of it.
 * MoveFilesToTrash plans every place before it touches a file, then writes each .trashinfo and
 * renames its file, and takes the finished moves back when a later one fails.
 */
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>

#include "platform/MemoryHints.h"
#include "platform/System.h"
#include "platform/TrashInfo.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// A descriptor of a regular file only: a FIFO or a device would block or never end.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0)
            ::close(fd);
    }
};

// Leaves the descriptor in file even when the kind is refused, so a caller can tell a failed open
// (fd negative) from something that opened but is no regular file. O_NONBLOCK keeps the open
// itself from waiting on a FIFO that has no other end.
bool OpenRegular(const fs::path& path, int flags, Descriptor& file, off_t* size = nullptr) {
    file.fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC);
    struct stat info {};
    if (file.fd < 0 || ::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    if (size)
        *size = info.st_size;
    return true;
}

}  // namespace

// A program at /opt/tool/bin/run gives /opt/tool/bin/, one in the root gives /. Empty means the
// link could not be read.
std::string ProgramFolder() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty())
        return {};
    std::string folder = exe.parent_path().string();
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

std::optional<std::string> EnvironmentVariable(const char* name) {
    const char* value = std::getenv(name);
    if (!value)
        return std::nullopt;
    return std::string(value);
}

std::optional<std::vector<DriveRoot>> DriveRoots() {
    return std::nullopt;
}

std::optional<std::string> UserAppDataFolder() {
    return std::nullopt;
}

bool NamesIgnoreCase() {
    return false;
}

std::FILE* OpenFile(const fs::path& path, const char* mode) {
    return std::fopen(path.c_str(), mode);
}

// O_EXCL makes the check and the creation one step, so two processes cannot both create the name,
// and a dangling link there is refused too. err is written only on failure.
std::FILE* CreateNewFile(const fs::path& path, int& err) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        err = errno;
        return nullptr;
    }
    std::FILE* file = ::fdopen(fd, "wb");
    if (!file) {
        err = errno;
        ::close(fd);
    }
    return file;
}

std::error_code CopyFileOver(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    return ec;
}

std::error_code RenameReplacing(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    return ec;
}

bool ReadFolderNames(const fs::path& folder,
                     const std::function<void(std::string_view name, bool folder)>& visit) {
    // readdir itself: the standard library's iterator builds a path for every entry, which more
    // than doubles the cost of listing a large folder.
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return false;
    const int fd = ::dirfd(dir);
    bool ok = true;
    for (;;) {
        // readdir returns null both at the end and on an error, and only errno tells them apart.
        // It is cleared on each turn because fstatat or visit may have set it.
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (entry == nullptr) {
            ok = errno == 0;
            break;
        }
        // The view points into readdir's own buffer, which the next turn may overwrite, so visit
        // has to copy a name it wants to keep.
        const std::string_view name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        bool isFolder = entry->d_type == DT_DIR;
        // A link, or a file system that does not say: the entry's target decides.
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat info {};
            isFolder = ::fstatat(fd, entry->d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
        }
        visit(name, isFolder);
    }
    ::closedir(dir);
    return ok;
}

std::unique_ptr<FileLock> FileLock::TryLock(const fs::path& path, Outcome& outcome) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        outcome = Outcome::Failed;
        return nullptr;
    }
    // The lock belongs to this open of the file, so a second TryLock in the same process is
    // refused as well. LOCK_NB returns at once with EWOULDBLOCK where the call would otherwise
    // wait.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        outcome = errno == EWOULDBLOCK ? Outcome::HeldElsewhere : Outcome::Failed;
        ::close(fd);
        return nullptr;
    }
    outcome = Outcome::Locked;
    return std::unique_ptr<FileLock>(new FileLock(fd));
}

FileLock::~FileLock() {
    ::close(static_cast<int>(m_handle));  // releases the lock
}

std::FILE* OpenInPlaceForWriting(const fs::path& path, bool& regular, int& err) {
    regular = false;
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        err = errno;
        return nullptr;
    }
    struct stat info {};
    // A regular file is turned away with regular true and err 0, which tells the caller that
    // nothing failed. info starts zeroed, so after a failed fstat regular stays false and err
    // takes errno.
    if (::fstat(fd, &info) != 0 || S_ISREG(info.st_mode)) {
        regular = S_ISREG(info.st_mode);
        err = regular ? 0 : errno;
        ::close(fd);
        return nullptr;
    }
    std::FILE* file = ::fdopen(fd, "wb");
    if (!file) {
        err = errno;
        ::close(fd);
    }
    return file;
}

std::error_code FlushToDisk(std::FILE* file) {
    if (std::fflush(file) != 0 || ::fsync(::fileno(file)) != 0)
        return std::error_code(errno, std::generic_category());
    return {};
}

std::error_code RenameNoReplace(const fs::path& from, const fs::path& to) {
#if defined(__linux__)
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return {};
    // EINVAL comes from a file system without the flag and ENOSYS from a kernel without the call;
    // just these two go on to the check and rename below. Others, such as EEXIST, are the answer.
    if (errno != EINVAL && errno != ENOSYS)
        return std::error_code(errno, std::generic_category());
#endif
    std::error_code ec;
    if (fs::exists(fs::symlink_status(to, ec)))
        return std::make_error_code(std::errc::file_exists);
    fs::rename(from, to, ec);
    return ec;
}

std::optional<std::vector<std::uint8_t>> ReadRegularFileStart(const fs::path& path,
                                                              std::size_t maxBytes) {
    Descriptor file;
    off_t size = 0;
    if (!OpenRegular(path, O_RDONLY, file, &size))
        return std::nullopt;
    // A file that grows while it is read gives what it held when it was opened.
    maxBytes = std::min(maxBytes, static_cast<std::size_t>(std::max<off_t>(size, 0)));
    std::vector<std::uint8_t> bytes;
    bytes.reserve(maxBytes);
    // The order matters: reserve fixes the buffer's address, and resize then writes zeros into it
    // without moving it. The hint has to fall between the two, while the new bytes are still
    // unwritten.
    MapBeforeWriting(bytes.data(), maxBytes);
    bytes.resize(maxBytes);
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

std::FILE* OpenRegularFile(const fs::path& path) {
    Descriptor file;
    if (!OpenRegular(path, O_RDONLY, file))
        return nullptr;
    std::FILE* stream = ::fdopen(file.fd, "rb");
    if (stream)
        file.fd = -1;  // the stream closes it
    return stream;
}

OverwriteResult OverwriteRegularFileStart(const fs::path& path,
                                          const std::vector<std::uint8_t>& bytes) {
    Descriptor file;
    if (!OpenRegular(path, O_WRONLY, file)) {
        // A descriptor that is set means the path opened but was refused for its kind; EISDIR is
        // what a folder opened for writing gives.
        if (file.fd >= 0 || errno == EISDIR)
            return OverwriteResult::NotRegular;
        return errno == ENOENT ? OverwriteResult::NotFound : OverwriteResult::Failed;
    }
    // The same kind of lock as FileLock::TryLock takes, so a file held there gives Busy. Closing
    // the descriptor lets it go.
    if (::flock(file.fd, LOCK_EX | LOCK_NB) != 0)
        return OverwriteResult::Busy;
    std::size_t done = 0;
    while (done < bytes.size()) {
        // pwrite at done, with no truncation, leaves bytes beyond the new ones as they were: 4
        // bytes written over a 10-byte file keep its last 6.
        ssize_t put =
            ::pwrite(file.fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return OverwriteResult::Failed;
        done += static_cast<std::size_t>(put);
    }
    // close can report a late write error, so its result counts. exchange empties the holder
    // first, or the destructor would close the same number again.
    return ::close(std::exchange(file.fd, -1)) == 0 ? OverwriteResult::Ok : OverwriteResult::Failed;
}

long ProcessId() {
    return static_cast<long>(::getpid());
}

bool FolderIsWritable(const std::filesystem::path& folder) {
    // Only trying tells: root passes every permission check, yet not a read-only mount.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const fs::path probe = folder / (".paltrune-write-probe-" + std::to_string(::getpid()) +
                                         "-" + std::to_string(attempt));
        const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            ::unlink(probe.c_str());
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

bool IsTerminal(int fd) {
    return ::isatty(fd) != 0;
}

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

void PrepareStandardStreams() {}

namespace {

std::optional<fs::path> HomeTrash() {
    const auto data = EnvironmentVariable("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored and HOME used instead: /home/u gives
    // /home/u/.local/share/Trash.
    if (data && !data->empty() && (*data)[0] == '/')
        return fs::path(*data) / "Trash";
    const auto home = EnvironmentVariable("HOME");
    if (home && !home->empty())
        return fs::path(*home) / ".local" / "share" / "Trash";
    return std::nullopt;
}

bool Occupied(const fs::path& path) {
    struct stat info {};
    // lstat sees a dangling link too, and an error other than ENOENT counts as occupied: a name
    // that cannot be checked is not used.
    return ::lstat(path.c_str(), &info) == 0 || errno != ENOENT;
}

// A free name in files/ for each file, its .trashinfo's in info/ free too; none twice.
std::optional<std::vector<TrashPlace>> FreePlaces(const fs::path& trash,
                                                  const std::vector<fs::path>& files,
                                                  std::string& problem) {
    std::vector<TrashPlace> places;
    for (const fs::path& file : files) {
        const std::string name = file.filename().string();
        TrashPlace place;
        std::error_code ec;
        place.from = fs::absolute(file, ec);
        bool found = false;
        for (int n = 1; n < 10000 && !found; ++n) {
            const std::string stem = n == 1 ? name : name + "." + std::to_string(n);
            place.to = trash / "files" / stem;
            place.info = trash / "info" / (stem + ".trashinfo");
            // Planned places do not exist on the disk yet, so the list is searched as well. With
            // an empty trash, a/x.txt and b/x.txt become x.txt and x.txt.2; when n = 9999 is taken
            // too, the whole plan is given up.
            found = !Occupied(place.to) && !Occupied(place.info) &&
                    std::none_of(places.begin(), places.end(),
                                 [&](const TrashPlace& taken) { return taken.to == place.to; });
        }
        if (!found) {
            problem = "the trash " + trash.string() + " cannot take " + name;
            return std::nullopt;
        }
        places.push_back(place);
    }
    return places;
}

}  // namespace

std::error_code FlushFolderToDisk(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return std::error_code(errno, std::generic_category());
    const int result = ::fsync(fd);
    const int err = errno;
    ::close(fd);
    return result == 0 ? std::error_code() : std::error_code(err, std::generic_category());
}

std::string MoveFilesToTrash(const std::vector<fs::path>& files, const TrashHooks& hooks) {
    const auto trash = HomeTrash();
    if (!trash)
        return "there is no trash: neither XDG_DATA_HOME nor HOME names a folder";
    std::error_code ec;
    fs::create_directories(*trash / "files", ec);
    fs::create_directories(*trash / "info", ec);
    struct stat trashStat {};
    if (::stat((*trash / "files").c_str(), &trashStat) != 0 ||
        ::access((*trash / "info").c_str(), W_OK) != 0)
        return "the trash " + trash->string() + " cannot be written";
    // One file system: a rename is what moves a file there, whole, and what brings it back.
    for (const fs::path& file : files) {
        struct stat fileStat {};
        if (::lstat(file.c_str(), &fileStat) != 0)
            return file.filename().string() + ": " + std::strerror(errno);
        if (fileStat.st_dev != trashStat.st_dev)
            return "no trash takes files from " + file.parent_path().string() +
                   " (the home trash " + trash->string() + " is on another file system)";
    }
    std::string problem;
    const auto places = FreePlaces(*trash, files, problem);
    if (!places)
        return problem;
    if (hooks.planned && !hooks.planned(*trash, *places))
        return "the move could not be noted before it began";
    const auto step = [&hooks](std::size_t file, bool moving) {
        return !hooks.step || hooks.step(file, moving);
    };
    std::size_t done = 0;
    // done counts the files already moved, so with three files and a failure at index 2 this
    // brings back 1, then 0. A file that cannot go back, say because its old name is taken by now,
    // stays in the trash together with its .trashinfo.
    const auto undo = [&]() {
        while (done > 0) {
            const TrashPlace& back = (*places)[--done];
            if (!RenameNoReplace(back.to, back.from))
                fs::remove(back.info, ec);
        }
    };
    // As GLib does: the .trashinfo first, so an info without its file is one that never moved.
    for (; done < places->size(); ++done) {
        const TrashPlace& place = (*places)[done];
        const std::string name = files[done].filename().string();
        if (!step(done, false) || !WriteTrashInfo(place.info, place.from.string())) {
            undo();
            return "the trash " + trash->string() + " cannot take " + name;
        }
        // A step hook that refuses may leave errno untouched; with errno cleared here, that is
        // reported as EIO and not as some older error.
        errno = 0;
        if (!step(done, true) || ::rename(place.from.c_str(), place.to.c_str()) != 0) {
            const int err = errno == 0 ? EIO : errno;
            // This file did not move, and undo covers just those before it, so its own .trashinfo
            // has to go here.
            fs::remove(place.info, ec);
            undo();
            return name + " cannot be moved to the trash: " + std::strerror(err);
        }
    }
    return {};
}

}  // namespace platform
