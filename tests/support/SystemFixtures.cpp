/*
 * Stands in for what tests need from the system, in a Windows and a POSIX half picked by the
 * preprocessor. A hold or a FIFO helper lasts as long as its object, because the constructor
 * acquires and the destructor releases. The functions answer with a bool, so a test can tell
 * whether the system gave it what it asked for.
 */
#include "SystemFixtures.h"

#include <string_view>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace testing_support {

#ifdef _WIN32
FileHold::FileHold(const std::filesystem::path& path) {
    // Sharing only reads makes later opens that ask for write access fail while this handle stays
    // open.
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    m_held = h != INVALID_HANDLE_VALUE;
    m_handle = m_held ? h : nullptr;
}

FileHold::~FileHold() {
    if (m_handle)
        CloseHandle(static_cast<HANDLE>(m_handle));
}

bool MakeFifo(const std::filesystem::path&) {
    return false;
}

FifoUnblocker::FifoUnblocker(std::filesystem::path) {}
FifoUnblocker::~FifoUnblocker() = default;

bool IgnoresFolderPermissions() {
    return true;
}
#else
FileHold::FileHold(const std::filesystem::path& path) {
    m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // Without LOCK_NB this waits for another holder to let go. The lock belongs to the open
    // descriptor, so the close in the destructor releases it.
    m_held = m_fd >= 0 && ::flock(m_fd, LOCK_EX) == 0;
}

FileHold::~FileHold() {
    if (m_fd >= 0)
        ::close(m_fd);
}

bool MakeFifo(const std::filesystem::path& path) {
    return ::mkfifo(path.c_str(), 0600) == 0;
}

FifoUnblocker::FifoUnblocker(std::filesystem::path fifo)
    : m_thread([this, fifo = std::move(fifo)] {
          while (!m_done) {
              // With O_NONBLOCK, opening for writing fails at once when nobody reads, so the loop
              // keeps polling and can notice m_done. When a reader waits, the open succeeds and
              // the close gives that reader end of file.
              const int end = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
              if (end >= 0)
                  ::close(end);
              ::usleep(10'000);
          }
      }) {}

FifoUnblocker::~FifoUnblocker() {
    m_done = true;
    m_thread.join();
}

bool IgnoresFolderPermissions() {
    return ::geteuid() == 0;
}
#endif

bool NameAllowed(const std::string& name) {
#ifdef _WIN32
    for (unsigned char c : name)
        if (c < 0x20 ||
            std::string_view("<>:\"|?*").find(static_cast<char>(c)) != std::string_view::npos)
            return false;
#else
    (void)name;
#endif
    return true;
}

bool MakeSymlink(const std::filesystem::path& target, const std::filesystem::path& link,
                 bool toFolder) {
    std::error_code ec;
    if (toFolder)
        std::filesystem::create_directory_symlink(target, link, ec);
    else
        std::filesystem::create_symlink(target, link, ec);
    return !ec;
}

}  // namespace testing_support
