/*
 * Keeps a small text note in the app folder while a cable transfer runs, so that a later command
 * can settle one that was cut short. The journal holds a lock file and rewrites the note beside it
 * at each change of state; its destructor removes both. RecoverCableTransfers collects the notes
 * left behind, passes over those whose lock is still held, and parses the others to decide which
 * files to delete on the handheld.
 */
#include "library/CableJournal.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "device/Utf16.h"
#include "platform/FileOps.h"
#include "platform/PathResolve.h"
#include "platform/ReplaceFile.h"
#include "platform/Utf8Path.h"

namespace library {
namespace {

namespace fs = std::filesystem;

// A journal has two files with one base name: the lock, such as .paltrune-cable-4711-0, and the
// note, which adds .note. Recovery finds the notes by this prefix and suffix.
constexpr char kNotePrefix[] = ".paltrune-cable-";
constexpr char kNoteSuffix[] = ".note";
constexpr char kFirstLine[] = "paltrune cable transfer";

// Keeps the base names apart when one process makes several journals; the process id does so
// between processes.
std::atomic<unsigned> g_serial{0};

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

struct Note {
    std::string folder;
    bool sent = false;
    std::vector<std::string> old, written;
};

// Reads back what Save writes: marker line, folder, state, then one line per file. A wrong marker
// or fewer than three lines gives nothing; a state other than "sent" counts as still sending, and
// unknown lines are passed over.
std::optional<Note> ParseNote(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    Note note;
    if (!std::getline(in, line) || line != kFirstLine || !std::getline(in, note.folder) ||
        !std::getline(in, line))
        return std::nullopt;
    note.sent = line == "sent";
    while (std::getline(in, line)) {
        if (line.rfind("old ", 0) == 0)
            note.old.push_back(line.substr(4));
        else if (line.rfind("new ", 0) == 0)
            note.written.push_back(line.substr(4));
    }
    return note;
}

}  // namespace

// Without an app folder or the lock, m_lock stays null, and Save and the destructor then do
// nothing. Otherwise the old files are noted at once, before any page is written.
CableJournal::CableJournal(const std::string& appDir, const std::string& folder,
                           std::vector<std::string> old)
    : m_folder(folder), m_old(std::move(old)) {
    if (appDir.empty() || !platform::IsFolder(appDir))
        return;
    const std::string base = platform::ResolvePath(appDir) + kNotePrefix +
                             std::to_string(platform::ProcessId()) + "-" +
                             std::to_string(g_serial++);
    platform::FileLock::Outcome outcome = platform::FileLock::Outcome::Failed;
    m_lock = platform::FileLock::TryLock(platform::PathFromUtf8(base), outcome);
    if (!m_lock)
        return;
    m_note = base + kNoteSuffix;
    Save();
}

CableJournal::~CableJournal() {
    if (!m_lock)
        return;
    // The note goes while the lock is still held: with the lock released first, a recovery could
    // take this ended transfer for an interrupted one and delete its files.
    std::error_code ec;
    fs::remove(platform::PathFromUtf8(m_note), ec);
    const std::string lock = m_note.substr(0, m_note.size() - (sizeof kNoteSuffix - 1));
    m_lock.reset();
    fs::remove(platform::PathFromUtf8(lock), ec);
}

// Must come before the file is created, so that a page cut off midway is already in the note.
void CableJournal::Writing(const std::string& name) {
    m_written.push_back(name);
    Save();
}

void CableJournal::Sent() {
    m_sent = true;
    Save();
}

void CableJournal::Save() {
    if (!m_lock)
        return;
    std::string text =
        std::string(kFirstLine) + "\n" + m_folder + "\n" + (m_sent ? "sent" : "sending") + "\n";
    for (const std::string& name : m_old)
        text += "old " + name + "\n";
    for (const std::string& name : m_written)
        text += "new " + name + "\n";
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    // A note that cannot be written leaves the transfer as it would be without one.
    static_cast<void>(platform::ReplaceFileContents(m_note, bytes));
}

std::vector<std::string> RecoverCableTransfers(const std::string& appDir,
                                               device::DeviceLink& link) {
    std::vector<std::string> lines;
    if (appDir.empty() || !platform::IsFolder(appDir))
        return lines;
    const std::string folder = platform::ResolvePath(appDir);
    // The names are gathered first because settling a note removes files from the folder being
    // walked.
    std::vector<std::string> notes;
    std::error_code ec;
    for (fs::directory_iterator it(platform::PathFromUtf8(folder), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = platform::Utf8FromPath(it->path().filename());
        if (name.rfind(kNotePrefix, 0) == 0 && name.size() > sizeof kNoteSuffix &&
            name.compare(name.size() - (sizeof kNoteSuffix - 1), sizeof kNoteSuffix - 1,
                         kNoteSuffix) == 0)
            notes.push_back(name.substr(0, name.size() - (sizeof kNoteSuffix - 1)));
    }
    const auto remove = [&link](const std::string& path) {
        const auto wide = device::ToDevicePath(path);
        return wide && link.WilDeleteFile(wide->c_str()) != 0;
    };
    for (const std::string& base : notes) {
        platform::FileLock::Outcome outcome = platform::FileLock::Outcome::Failed;
        auto lock = platform::FileLock::TryLock(platform::PathFromUtf8(folder + base), outcome);
        if (!lock)
            continue;  // its transfer is still running
        const auto bytes = platform::ReadFileStart(folder + base + kNoteSuffix, 1 << 20);
        const auto note =
            bytes ? ParseNote(std::string(bytes->begin(), bytes->end())) : std::nullopt;
        if (note) {
            std::size_t deleted = 0;
            // A page written under an old file's name has replaced that file, so the old skin
            // cannot be whole again and its rest goes too. With sky00.bmp and sky00.txt old and
            // only sky00.bmp written, both are deleted; with nothing written, the old skin stays.
            const bool overwrote =
                std::any_of(note->written.begin(), note->written.end(),
                            [&note](const std::string& name) { return Contains(note->old, name); });
            if (note->sent) {
                // The new skin is complete here, so the files it wrote under old names must be
                // kept.
                for (const std::string& name : note->old)
                    if (!Contains(note->written, name))
                        deleted += remove(note->folder + name) ? 1 : 0;
                lines.push_back("finished an interrupted transfer to the BE300's " + note->folder);
            } else {
                for (const std::string& name : note->written)
                    deleted += remove(note->folder + name) ? 1 : 0;
                if (overwrote)
                    for (const std::string& name : note->old)
                        if (!Contains(note->written, name))
                            deleted += remove(note->folder + name) ? 1 : 0;
                lines.push_back("took back an interrupted transfer to the BE300's " + note->folder +
                                " (" + std::to_string(deleted) +
                                (deleted == 1 ? " file deleted)" : " files deleted)"));
            }
        }
        fs::remove(platform::PathFromUtf8(folder + base + kNoteSuffix), ec);
        lock.reset();
        fs::remove(platform::PathFromUtf8(folder + base), ec);
    }
    return lines;
}

}  // namespace library
