#include "platform/ReplaceFile.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/System.h"
#include "platform/Utf8Path.h"

namespace platform {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

std::atomic<unsigned> g_serial{0};

std::mutex g_notesMutex;
std::string g_notesFolder;  // where writers note their temporary files; empty: nowhere

constexpr char kNotePrefix[] = ".paltrune-writing-";

// The start of the temporary names of one write: ".paltrune-PID-SERIAL-".
std::string TempPrefix(unsigned serial) {
    return ".paltrune-" + std::to_string(ProcessId()) + "-" + std::to_string(serial) + "-";
}

// A short name of our own beside the target, so a long target name does not make it too long.
std::filesystem::path TempPathBeside(const std::filesystem::path& target, unsigned serial,
                                     unsigned attempt) {
    return target.parent_path() / (TempPrefix(serial) + std::to_string(attempt) + ".tmp");
}

// While a write is under way, a note in the notes folder names its temporary files and holds a
// lock, so the next start can tell a writer that was killed from one that is still writing.
class WriterNote {
  public:
    WriterNote(const std::filesystem::path& tempFolder, unsigned serial) {
        std::string folder;
        {
            const std::lock_guard<std::mutex> guard(g_notesMutex);
            folder = g_notesFolder;
        }
        if (folder.empty())
            return;
        m_path = PathFromUtf8(folder + kNotePrefix + std::to_string(ProcessId()) + "-" +
                              std::to_string(serial));
        FileLock::Outcome outcome = FileLock::Outcome::Failed;
        m_lock = FileLock::TryLock(m_path, outcome);
        if (!m_lock)
            return;
        const std::string text = Utf8FromPath(tempFolder) + "\n" + TempPrefix(serial);
        FilePtr note(OpenFile(m_path, "wb"));
        if (note)
            std::fwrite(text.data(), 1, text.size(), note.get());
    }
    ~WriterNote() {
        if (!m_lock)
            return;
        // Unlocked first: some systems delete no file that is open.
        m_lock.reset();
        std::error_code ec;
        std::filesystem::remove(m_path, ec);
    }
    WriterNote(const WriterNote&) = delete;
    WriterNote& operator=(const WriterNote&) = delete;

  private:
    std::filesystem::path m_path;
    std::unique_ptr<FileLock> m_lock;
};

// A write error (a full disk) shows at the flush at the latest. No fsync: a page is written on
// every "Continue", and the rename already keeps a half-written file from ever standing at path.
bool FlushFile(std::FILE* f) {
    return std::fflush(f) == 0;
}

// Creates a fresh temporary file beside the target, never reusing an existing one.
FilePtr CreateTemp(const std::filesystem::path& target, unsigned serial,
                   std::filesystem::path& tempPath, int& err) {
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        tempPath = TempPathBeside(target, serial, attempt);
        err = 0;
        FilePtr f(CreateNewFile(tempPath, err));
        if (f)
            return f;
        if (err != EEXIST)
            break;
    }
    return nullptr;
}

}  // namespace

ReplaceOutcome ReplaceFileContents(const std::string& path, std::span<const std::uint8_t> bytes) {
    using Stage = ReplaceOutcome::Stage;
    const std::filesystem::path target = PathFromUtf8(path);
    std::filesystem::path tempPath;
    int err = 0;
    const unsigned serial = g_serial++;
    const WriterNote note(target.parent_path(), serial);
    FilePtr f = CreateTemp(target, serial, tempPath, err);
    if (!f)
        return {Stage::Create, err};
    errno = 0;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f.get()) == bytes.size();
    err = errno;
    const bool synced = written && FlushFile(f.get());
    if (!synced && err == 0)
        err = errno;
    const bool closed = std::fclose(f.release()) == 0;
    if (!closed && err == 0)
        err = errno;
    std::error_code ec;
    if (!written || !synced || !closed) {
        std::filesystem::remove(tempPath, ec);
        return {Stage::Write, err};
    }
    ec = RenameReplacing(tempPath, target);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(tempPath, ignored);
        const std::error_condition why = ec.default_error_condition();
        return {Stage::Replace, why.category() == std::generic_category() ? why.value() : 0};
    }
    return {};
}

std::string DescribeReplaceOutcome(const ReplaceOutcome& outcome) {
    using Stage = ReplaceOutcome::Stage;
    if (outcome.ok())
        return {};
    if (outcome.stage == Stage::LinkToNothing)
        return "is a symbolic link to no file; not followed";
    const char* what = outcome.stage == Stage::Create  ? "cannot create the file"
                       : outcome.stage == Stage::Write ? "cannot write the file"
                                                       : "cannot replace the file";
    return outcome.err != 0 ? std::string(what) + ": " + std::strerror(outcome.err) : what;
}

void NoteTemporaryFilesIn(const std::string& folder) {
    const std::lock_guard<std::mutex> guard(g_notesMutex);
    g_notesFolder = folder;
}

std::size_t DeleteKilledWritersFiles(const std::string& folder) {
    namespace fs = std::filesystem;
    std::size_t deleted = 0;
    std::error_code ec;
    std::vector<fs::path> notes;
    for (fs::directory_iterator it(PathFromUtf8(folder), ec), end; !ec && it != end;
         it.increment(ec))
        if (Utf8FromPath(it->path().filename()).rfind(kNotePrefix, 0) == 0)
            notes.push_back(it->path());
    for (const fs::path& note : notes) {
        // Read before locking: on Windows a locked range cannot be read, not even through the
        // locker's own second handle. A live writer's note is locked, so it reads as nothing.
        const auto bytes = ReadRegularFileStart(note, 4096);
        FileLock::Outcome outcome = FileLock::Outcome::Failed;
        auto lock = FileLock::TryLock(note, outcome);
        if (!lock)
            continue;  // its writer is alive
        const std::string text = bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
        const std::size_t cut = text.find('\n');
        if (cut != std::string::npos) {
            const fs::path tempFolder = PathFromUtf8(text.substr(0, cut));
            const std::string prefix = text.substr(cut + 1);
            std::vector<fs::path> temps;
            for (fs::directory_iterator it(tempFolder, ec), end; !ec && it != end;
                 it.increment(ec)) {
                const std::string name = Utf8FromPath(it->path().filename());
                std::error_code kind;
                if (name.rfind(prefix, 0) == 0 && name.size() > 4 &&
                    name.compare(name.size() - 4, 4, ".tmp") == 0 &&
                    fs::is_regular_file(it->symlink_status(kind)))
                    temps.push_back(it->path());
            }
            for (const fs::path& temp : temps)
                deleted += fs::remove(temp, ec) ? 1 : 0;
        }
        lock.reset();
        fs::remove(note, ec);
    }
    return deleted;
}

}  // namespace platform
