#pragma once
// What tests need from the system that differs between Windows and the others: holding a file so
// that no other writer gets it, FIFOs, symbolic links, folder permissions.
#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

namespace testing_support {

// Holds a file open the way another program writing it would: POSIX takes an exclusive lock,
// Windows opens it without sharing writes.
class FileHold {
  public:
    explicit FileHold(const std::filesystem::path& path);
    ~FileHold();
    FileHold(const FileHold&) = delete;
    FileHold& operator=(const FileHold&) = delete;
    bool Held() const { return m_held; }

  private:
    bool m_held = false;
#ifdef _WIN32
    void* m_handle = nullptr;
#else
    int m_fd = -1;
#endif
};

// Makes a FIFO; false where the system has none.
bool MakeFifo(const std::filesystem::path& path);
// While it lives, opens the FIFO's write end whenever a reader waits on it, so code that wrongly
// opens the FIFO reads an empty file instead of hanging the test; the test's checks then tell.
class FifoUnblocker {
  public:
    explicit FifoUnblocker(std::filesystem::path fifo);
    ~FifoUnblocker();
    FifoUnblocker(const FifoUnblocker&) = delete;
    FifoUnblocker& operator=(const FifoUnblocker&) = delete;

  private:
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};
// Makes a symbolic link; false where the system (or wine) cannot.
bool MakeSymlink(const std::filesystem::path& target, const std::filesystem::path& link,
                 bool toFolder);
// Whether this system's file names may hold every byte of name (Windows refuses control
// characters and <>:"/\|?*), so a test that needs such a file can step aside where it cannot be.
bool NameAllowed(const std::string& name);

// Whether a folder without write permission still lets this process create files in it (root on
// POSIX; Windows, whose read-only attribute does not guard a folder's entries).
bool IgnoresFolderPermissions();

}  // namespace testing_support
