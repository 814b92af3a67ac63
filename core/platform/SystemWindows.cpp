/*
 * Does the file, process and trash work through the Win32 API and the wide functions of the C
 * runtime. Text is handed out as UTF-8 and folder paths with forward slashes, while calls into
 * Windows use wide strings. Handle owns what OpenRegular opened, and ErrorOf turns the errors of
 * copies and renames into portable ones. MoveFilesToTrash gives the whole list to the shell in one
 * call, so the undoing and noting of single files does not arise.
 */
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
// After windows.h, which they build on.
#include <knownfolders.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cerrno>
#include <cwchar>
#include <cwctype>

#include "platform/System.h"
#include "platform/Utf8Path.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// units counts UTF-16 units without the closing zero, so none ends up in the result. The first
// call only measures, the second fills: a single é is one unit and two bytes.
std::string Utf8FromWide(const wchar_t* text, int units) {
    if (units <= 0)
        return {};
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, units, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(bytes > 0 ? bytes : 0), '\0');
    if (bytes > 0)
        WideCharToMultiByte(CP_UTF8, 0, text, units, out.data(), bytes, nullptr, nullptr);
    return out;
}

std::wstring WideFromAscii(const char* text) {
    std::wstring out;
    for (; *text; ++text)
        out += static_cast<wchar_t>(static_cast<unsigned char>(*text));
    return out;
}

// The portable error for what the file system said.
std::error_code ErrorOf(DWORD error) {
    switch (error) {
        case ERROR_SUCCESS:
            return {};
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
            return std::make_error_code(std::errc::no_such_file_or_directory);
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return std::make_error_code(std::errc::file_exists);
        case ERROR_ACCESS_DENIED:
            return std::make_error_code(std::errc::permission_denied);
        case ERROR_NOT_SAME_DEVICE:
            return std::make_error_code(std::errc::cross_device_link);
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return std::make_error_code(std::errc::device_or_resource_busy);
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return std::make_error_code(std::errc::no_space_on_device);
        default:
            return std::make_error_code(std::errc::io_error);
    }
}

// Closes its handle at the end of the scope. A method that passes the handle on, or closes it
// itself, must put INVALID_HANDLE_VALUE into h, or the handle would be closed twice.
struct Handle {
    HANDLE h = INVALID_HANDLE_VALUE;
    ~Handle() {
        if (h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
    }
};

// A handle of a file on a disk: folders, pipes and devices are refused.
bool OpenRegular(const fs::path& path, DWORD access, DWORD share, Handle& file) {
    // CreateFileW itself fails on a folder with these flags; GetFileType then turns away pipes and
    // character devices. A refused handle stays in file, so callers can tell it from a failed
    // open.
    file.h = CreateFileW(path.c_str(), access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
    return file.h != INVALID_HANDLE_VALUE && GetFileType(file.h) == FILE_TYPE_DISK;
}

}  // namespace

std::string ProgramFolder() {
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD got = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (got == 0)
            return {};
        // A full buffer means the name was cut. With MAX_PATH at 260, a path of 300 units returns
        // 260 the first time; the buffer doubles to 520 and the next call returns 300, which fits.
        if (got < name.size()) {
            name.resize(got);
            break;
        }
        name.resize(name.size() * 2);
    }
    std::string folder = Utf8FromPath(fs::path(name).parent_path());
    for (char& c : folder)
        if (c == '\\')
            c = '/';
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

std::optional<std::string> EnvironmentVariable(const char* name) {
    // The wide environment is read because the narrow one passes through the process's code page
    // and can lose characters that page lacks.
    const wchar_t* value = _wgetenv(WideFromAscii(name).c_str());
    if (!value)
        return std::nullopt;
    return Utf8FromWide(value, static_cast<int>(std::wcslen(value)));
}

std::optional<std::vector<DriveRoot>> DriveRoots() {
    std::vector<DriveRoot> drives;
    wchar_t windows[MAX_PATH] = {};
    const UINT got = GetSystemWindowsDirectoryW(windows, MAX_PATH);
    const wchar_t systemLetter = got > 0 && got < MAX_PATH ? towupper(windows[0]) : L'\0';
    const DWORD letters = GetLogicalDrives();
    for (int i = 0; i < 26; ++i) {
        // Bit 0 stands for A: a mask of 12 (bits 2 and 3) gives C and D.
        if ((letters & (1u << i)) == 0)
            continue;
        const wchar_t root[] = {static_cast<wchar_t>(L'A' + i), L':', L'\\', L'\0'};
        const UINT type = GetDriveTypeW(root);
        if (type == DRIVE_NO_ROOT_DIR || type == DRIVE_UNKNOWN || type == DRIVE_CDROM)
            continue;
        // An empty slot of a card reader has no volume to ask about.
        if (!GetVolumeInformationW(root, nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0))
            continue;
        drives.push_back({std::string(1, static_cast<char>('A' + i)) + ":/",
                          type == DRIVE_REMOVABLE, root[0] == systemLetter});
    }
    return drives;
}

std::optional<std::string> UserAppDataFolder() {
    wchar_t* folder = nullptr;
    std::optional<std::string> found;
    if (SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &folder) == S_OK && folder) {
        std::string text = Utf8FromWide(folder, static_cast<int>(std::wcslen(folder)));
        for (char& c : text)
            if (c == '\\')
                c = '/';
        while (text.size() > 1 && text.back() == '/')
            text.pop_back();
        if (!text.empty())
            found = text;
    }
    // The buffer is the caller's to free whether or not the call worked; a null one is ignored.
    CoTaskMemFree(folder);
    return found;
}

bool NamesIgnoreCase() {
    return true;
}

std::FILE* OpenFile(const fs::path& path, const char* mode) {
    return _wfopen(path.c_str(), WideFromAscii(mode).c_str());
}

std::FILE* CreateNewFile(const fs::path& path, int& err) {
    // fopen's "x" is not known to this C library; only _O_EXCL refuses an existing name.
    const int fd =
        _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0) {
        err = errno;
        return nullptr;
    }
    std::FILE* file = _fdopen(fd, "wb");
    if (!file) {
        err = errno;
        _close(fd);
    }
    return file;
}

std::error_code CopyFileOver(const fs::path& from, const fs::path& to) {
    // std::filesystem::copy_file of this C++ library refuses to overwrite here.
    if (CopyFileW(from.c_str(), to.c_str(), FALSE))
        return {};
    return ErrorOf(GetLastError());
}

std::error_code RenameReplacing(const fs::path& from, const fs::path& to) {
    // Without MOVEFILE_COPY_ALLOWED a target on another volume fails instead of being copied, and
    // ErrorOf turns that into cross_device_link.
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING))
        return {};
    return ErrorOf(GetLastError());
}

bool ReadFolderNames(const fs::path& folder,
                     const std::function<void(std::string_view name, bool folder)>& visit) {
    std::error_code ec;
    // A failed start or step sets ec, which ends the loop and makes the result false. An entry
    // whose kind cannot be told writes to kind instead, so it is passed on as no folder and the
    // listing goes on.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        visit(Utf8FromPath(it->path().filename()), it->is_directory(kind));
    }
    return !ec;
}

// No sharing: while one holder has the file open, every other open fails.
std::unique_ptr<FileLock> FileLock::TryLock(const fs::path& path, Outcome& outcome) {
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        // A sharing violation is the sign of another holder; a missing folder or lacking rights
        // gives Failed.
        outcome =
            GetLastError() == ERROR_SHARING_VIOLATION ? Outcome::HeldElsewhere : Outcome::Failed;
        return nullptr;
    }
    outcome = Outcome::Locked;
    return std::unique_ptr<FileLock>(new FileLock(reinterpret_cast<std::intptr_t>(h)));
}

FileLock::~FileLock() {
    CloseHandle(reinterpret_cast<HANDLE>(m_handle));
}

std::FILE* OpenInPlaceForWriting(const fs::path& path, bool& regular, int& err) {
    regular = false;
    // "r+b" opens without creating or truncating; a device such as NUL takes it.
    std::FILE* file = _wfopen(path.c_str(), L"r+b");
    if (!file)
        err = errno;
    return file;
}

std::error_code FlushToDisk(std::FILE* file) {
    if (std::fflush(file) != 0 || _commit(_fileno(file)) != 0)
        return std::error_code(errno, std::generic_category());
    return {};
}

std::error_code RenameNoReplace(const fs::path& from, const fs::path& to) {
    // Without MOVEFILE_REPLACE_EXISTING the move fails when anything is at to.
    if (MoveFileExW(from.c_str(), to.c_str(), 0))
        return {};
    return ErrorOf(GetLastError());
}

std::optional<std::vector<std::uint8_t>> ReadRegularFileStart(const fs::path& path,
                                                              std::size_t maxBytes) {
    Handle file;
    if (!OpenRegular(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                     file))
        return std::nullopt;
    // A file that grows while it is read gives what it held when it was opened.
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.h, &size))
        return std::nullopt;
    if (static_cast<std::uint64_t>(size.QuadPart) < maxBytes)
        maxBytes = static_cast<std::size_t>(size.QuadPart);
    std::vector<std::uint8_t> bytes(maxBytes);
    std::size_t total = 0;
    while (total < maxBytes) {
        const std::size_t want = maxBytes - total;
        DWORD got = 0;
        // ReadFile takes a 32-bit length, so large buffers are read in pieces of at most
        // 0x40000000 bytes: 3 GiB takes at least three reads. An error or an early end stops the
        // loop and keeps what was read.
        if (!ReadFile(file.h, bytes.data() + total,
                      static_cast<DWORD>(want < 0x40000000u ? want : 0x40000000u), &got, nullptr) ||
            got == 0)
            break;
        total += got;
    }
    bytes.resize(total);
    return bytes;
}

std::FILE* OpenRegularFile(const fs::path& path) {
    Handle file;
    if (!OpenRegular(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                     file))
        return nullptr;
    // The duty to close passes on step by step: Handle has it until the descriptor exists, and the
    // descriptor until the stream does. A failure closes whichever holds the file at that point.
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file.h), _O_RDONLY | _O_BINARY);
    if (fd < 0)
        return nullptr;
    file.h = INVALID_HANDLE_VALUE;  // the descriptor closes it
    std::FILE* stream = _fdopen(fd, "rb");
    if (!stream)
        _close(fd);
    return stream;
}

OverwriteResult OverwriteRegularFileStart(const fs::path& path,
                                          const std::vector<std::uint8_t>& bytes) {
    Handle file;
    // No write sharing: a file another writer holds open is refused.
    if (!OpenRegular(path, GENERIC_WRITE, FILE_SHARE_READ, file)) {
        if (file.h != INVALID_HANDLE_VALUE)
            return OverwriteResult::NotRegular;
        switch (GetLastError()) {
            case ERROR_FILE_NOT_FOUND:
            case ERROR_PATH_NOT_FOUND:
                return OverwriteResult::NotFound;
            case ERROR_SHARING_VIOLATION:
            case ERROR_LOCK_VIOLATION:
                return OverwriteResult::Busy;
            // The second test is needed because INVALID_FILE_ATTRIBUTES has all bits set, the
            // folder bit too: a path whose attributes cannot be read would otherwise pass for a
            // folder.
            case ERROR_ACCESS_DENIED:
                // What opening a folder for writing gives.
                return (GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_DIRECTORY) &&
                               GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES
                           ? OverwriteResult::NotRegular
                           : OverwriteResult::Failed;
            default:
                return OverwriteResult::Failed;
        }
    }
    std::size_t done = 0;
    // The file was opened without truncating: bytes past the new ones stay, and a failure midway
    // leaves the part already written.
    while (done < bytes.size()) {
        DWORD put = 0;
        if (!WriteFile(file.h, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &put,
                       nullptr) ||
            put == 0)
            return OverwriteResult::Failed;
        done += put;
    }
    // Taken out of file before closing, so the destructor leaves it alone and the result of
    // closing decides between Ok and Failed.
    const HANDLE h = file.h;
    file.h = INVALID_HANDLE_VALUE;
    return CloseHandle(h) ? OverwriteResult::Ok : OverwriteResult::Failed;
}

long ProcessId() {
    return static_cast<long>(GetCurrentProcessId());
}

bool FolderIsWritable(const std::filesystem::path&) {
    return true;
}

bool IsTerminal(int fd) {
    // _isatty is true for the null device as well; only a console has a console mode.
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    DWORD mode = 0;
    // A pipe or a redirected file has a valid handle but no console mode, so it counts as no
    // terminal.
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
    int count = 0;
    // argv came through the process's code page, which can lose characters; the wide command line
    // still has them. argv serves only when splitting that line fails.
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide)
        return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> args;
    for (int i = 0; i < count; ++i)
        args.push_back(Utf8FromWide(wide[i], static_cast<int>(std::wcslen(wide[i]))));
    LocalFree(wide);
    return args;
}

void PrepareStandardStreams() {
    // Text mode would turn every "\n" into "\r\n": exact output and JSON must stay as written.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    SetConsoleOutputCP(CP_UTF8);
}

// NTFS keeps its own journal of names; a folder is not flushed through a handle here.
std::error_code FlushFolderToDisk(const fs::path&) {
    // An empty error reads as success, so WriteNote in the trash journal goes on from here.
    return {};
}

// One shell call moves them all: there is no step between for a note to cover, so hooks go unused.
std::string MoveFilesToTrash(const std::vector<fs::path>& files, const TrashHooks&) {
    if (files.empty())
        return {};
    // A list of full paths, each ended by a zero, the list by one more.
    std::wstring list;
    for (const fs::path& file : files) {
        std::error_code ec;
        // The shell needs full paths here: with a relative one FOF_ALLOWUNDO is ignored and the
        // file is deleted for good.
        list += fs::absolute(file, ec).wstring();
        list.push_back(L'\0');
    }
    // Two files make C:\a, zero, C:\b, zero and then this zero, which ends the list.
    list.push_back(L'\0');
    SHFILEOPSTRUCTW operation{};
    operation.wFunc = FO_DELETE;
    operation.pFrom = list.c_str();
    operation.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT |
                       // A drive without a Recycle Bin would delete for good: asked, not done.
                       FOF_WANTNUKEWARNING;
    const int result = SHFileOperationW(&operation);
    // These codes are the shell call's own, and not all of them are Win32 errors, so the number is
    // shown and not passed through ErrorOf.
    if (result != 0)
        return "the files cannot be moved to the Recycle Bin (error " + std::to_string(result) +
               ")";
    // A zero result does not mean that all files went: an operation stopped partway shows in this
    // flag.
    if (operation.fAnyOperationsAborted)
        return "moving the files to the Recycle Bin was stopped";
    return {};
}

}  // namespace platform
