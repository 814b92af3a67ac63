/*
 * Makes a move to the trash recoverable after a kill by writing a note of the planned moves before
 * the first one. MoveFilesToTrashNoted hooks into MoveFilesToTrash to write that note and removes
 * it once the moves are finished or undone. FinishTrashMove reads a note left behind, and Settle
 * finishes or reports each file by where it is now. All of this rests on the order: note on disk,
 * moves, moves on disk, note removed.
 */
#include "platform/TrashJournal.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <sstream>
#include <system_error>

#include "platform/TrashInfo.h"
#include "platform/Utf8Path.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr char kFirstLine[] = "paltrune trash move";
// ReadNote takes a note as whole only when it reaches this line, which tells a note cut short by a
// kill apart.
constexpr char kLastLine[] = "end";
constexpr std::size_t kNoteBytes = 1 << 20;

// A field of a line: '%', spaces and control bytes as %XX, so a name never splits a line.
std::string Escaped(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : text) {
        if (c == '%' || c <= ' ' || c == 0x7F) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Undoes Escaped: %20 is 2 * 16 + 0 = 32, a space. A '%' without two hex digits after it, capitals
// only, is kept as it is.
std::string Unescaped(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto digit = [&text](std::size_t at) {
            const char c = at < text.size() ? text[at] : '\0';
            return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        };
        if (text[i] == '%' && digit(i + 1) >= 0 && digit(i + 2) >= 0) {
            out += static_cast<char>(digit(i + 1) * 16 + digit(i + 2));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// What tells a file changed since it was noted: its size and its time of last change.
struct Stamp {
    std::uintmax_t size = 0;
    long long time = 0;
    bool operator==(const Stamp&) const = default;
};

// A size or time that cannot be read counts as 0 and not as a failure.
Stamp StampOf(const fs::path& path) {
    std::error_code ec;
    Stamp stamp;
    stamp.size = fs::file_size(path, ec);
    if (ec)
        stamp.size = 0;
    const auto time = fs::last_write_time(path, ec);
    stamp.time = ec ? 0 : static_cast<long long>(time.time_since_epoch().count());
    return stamp;
}

struct NotedFile {
    Stamp stamp;
    TrashPlace place;
};

struct Note {
    std::string label;
    fs::path trash;
    std::vector<NotedFile> files;
    bool whole = false;
};

// A file line looks like: file 5 170 /home/u/a%20b /t/files/a%20b /t/info/a%20b.trashinfo. The
// stamps are taken here, before the move, for Settle to compare with.
std::string NoteText(const std::string& label, const fs::path& trash,
                     const std::vector<TrashPlace>& places) {
    std::string text = std::string(kFirstLine) + "\nlabel " + Escaped(label) + "\ntrash " +
                       Escaped(Utf8FromPath(trash)) + "\n";
    for (const TrashPlace& place : places) {
        const Stamp stamp = StampOf(place.from);
        text += "file " + std::to_string(stamp.size) + " " + std::to_string(stamp.time) + " " +
                Escaped(Utf8FromPath(place.from)) + " " + Escaped(Utf8FromPath(place.to)) + " " +
                Escaped(Utf8FromPath(place.info)) + "\n";
    }
    return text + kLastLine + "\n";
}

// Nothing means the file could not be read; a Note with whole false means it was read but has a
// wrong first line, a broken file line or no last line.
std::optional<Note> ReadNote(const fs::path& path) {
    const auto bytes = ReadRegularFileStart(path, kNoteBytes);
    if (!bytes)
        return std::nullopt;
    std::istringstream in(std::string(bytes->begin(), bytes->end()));
    Note note;
    std::string line;
    if (!std::getline(in, line) || line != kFirstLine)
        return note;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string kind;
        fields >> kind;
        if (kind == kLastLine) {
            note.whole = true;
            break;
        }
        std::string a, b, c;
        // Escaped leaves no spaces in a field, so >> reads it in one piece. An empty label gives
        // no field to read, and note.label stays empty.
        if (kind == "label" && fields >> a) {
            note.label = Unescaped(a);
        } else if (kind == "trash" && fields >> a) {
            note.trash = PathFromUtf8(Unescaped(a));
        } else if (kind == "file") {
            NotedFile file;
            if (!(fields >> file.stamp.size >> file.stamp.time >> a >> b >> c))
                return note;
            file.place = {PathFromUtf8(Unescaped(a)), PathFromUtf8(Unescaped(b)),
                          PathFromUtf8(Unescaped(c))};
            note.files.push_back(std::move(file));
        }
    }
    return note;
}

bool Present(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

enum class InfoState { Missing, Ours, CutShort, Other };

InfoState InfoAt(const TrashPlace& place) {
    if (!Present(place.info))
        return InfoState::Missing;
    const auto bytes = ReadRegularFileStart(place.info, kNoteBytes);
    // What cannot be read as a regular file is treated as another's, so it is neither removed nor
    // replaced.
    if (!bytes)
        return InfoState::Other;
    switch (TrashInfoFor(std::string(bytes->begin(), bytes->end()), Utf8FromPath(place.from))) {
        case TrashInfoKind::Whole:
            return InfoState::Ours;
        case TrashInfoKind::CutShort:
            return InfoState::CutShort;
        case TrashInfoKind::Other:
            break;
    }
    return InfoState::Other;
}

// The file's .trashinfo whole at its place, found there in `state`: written when missing, written
// again when a kill cut its writing short; false when another's is there or it cannot be written.
bool EnsureInfo(const TrashPlace& place, InfoState state) {
    if (state == InfoState::Ours)
        return true;
    if (state == InfoState::Other)
        return false;
    std::error_code ec;
    if (state == InfoState::CutShort)
        fs::remove(place.info, ec);
    return WriteTrashInfo(place.info, Utf8FromPath(place.from));
}

bool WriteNote(const fs::path& path, const std::string& text) {
    int err = 0;
    std::FILE* file = CreateNewFile(path, err);
    if (file == nullptr)
        return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // Each call stands left of && so that it runs even after a failure: the file must be closed in
    // any case. An empty error converts to false, hence the !.
    ok = !FlushToDisk(file) && ok;
    ok = std::fclose(file) == 0 && ok;
    // Flushing the file keeps its contents, flushing the folder keeps its name; without this the
    // note could be gone after a power loss while files have moved.
    ok = ok && !FlushFolderToDisk(path.parent_path());
    std::error_code ec;
    if (!ok)
        fs::remove(path, ec);
    return ok;
}

void RemoveNote(const fs::path& path) {
    std::error_code ec;
    fs::remove(path, ec);
    // Puts the removal on the disk, so a settled note does not turn up again after a crash.
    FlushFolderToDisk(path.parent_path());
}

// One noted file: where it is now decides what is left to do.
void Settle(const NotedFile& file, TrashRecovery& report) {
    const TrashPlace& place = file.place;
    const std::string name = Utf8FromPath(place.from.filename());
    const std::string folder = Utf8FromPath(place.from.parent_path());
    const bool here = Present(place.from), there = Present(place.to);
    if (!here && there) {
        if (!EnsureInfo(place, InfoAt(place)))
            report.kept.push_back(name + " is in the trash without its .trashinfo");
        return;
    }
    if (!here) {
        // The file is gone from both places, so its own .trashinfo would describe nothing. Another
        // file's is left alone.
        if (const InfoState info = InfoAt(place);
            info == InfoState::Ours || info == InfoState::CutShort) {
            std::error_code ec;
            fs::remove(place.info, ec);
        }
        report.kept.push_back(name + " is neither in " + folder + " nor in the trash");
        return;
    }
    const auto keep = [&](const std::string& why) {
        report.kept.push_back(name + " " + why + " and stays in " + folder);
    };
    if (there) {
        report.kept.push_back(name + " is both in " + folder + " and in the trash; both stay");
        return;
    }
    // A file with another size or time is not the one that was noted, so it is not moved.
    if (!(StampOf(place.from) == file.stamp))
        return keep("was changed since");
    const InfoState info = InfoAt(place);
    if (info == InfoState::Other)
        return keep("has another .trashinfo at its place in the trash");
    if (!EnsureInfo(place, info))
        return keep("cannot get its .trashinfo");
    // The .trashinfo is in place before the rename and is removed when the rename fails, so that
    // it does not stay behind without its file.
    if (const std::error_code ec = RenameNoReplace(place.from, place.to)) {
        std::error_code ignored;
        fs::remove(place.info, ignored);
        return keep("cannot be moved (" + ec.message() + ")");
    }
    ++report.moved;
}

}  // namespace

TrashMoveReport MoveFilesToTrashNoted(const std::vector<fs::path>& files, const fs::path& note,
                                      const std::string& label, const TrashHooks& hooks) {
    // WriteNote refuses an existing name, so an older note is settled first. If FinishTrashMove
    // has to keep it, the new note cannot be written, and the planned hook stops the move before
    // it starts.
    if (Present(note))
        FinishTrashMove(note);
    bool noted = false;
    fs::path trashFolder;
    std::vector<TrashPlace> planned;
    TrashHooks noting = hooks;
    // The caller's own planned hook is asked first, and its refusal leaves no note. Its step hook
    // stays in the copy unchanged.
    noting.planned = [&](const fs::path& trash, const std::vector<TrashPlace>& places) {
        if (hooks.planned && !hooks.planned(trash, places))
            return false;
        trashFolder = trash;
        planned = places;
        noted = WriteNote(note, NoteText(label, trash, places));
        return noted;
    };
    TrashMoveReport report;
    report.problem = MoveFilesToTrash(files, noting);
    // Without a note there is nothing to clean up: the move failed before it began, or
    // MoveFilesToTrash did not call the hook, as on Windows.
    if (!noted)
        return report;
    if (report.problem.empty()) {
        // The moves on the disk before the note goes.
        FlushFolderToDisk(trashFolder / "files");
        FlushFolderToDisk(trashFolder / "info");
        FlushFolderToDisk(note.parent_path());
        RemoveNote(note);
        return report;
    }
    // The places were free when planned: what is there now is a file the undo could not bring back.
    for (const TrashPlace& place : planned)
        report.halfway = report.halfway || Present(place.to);
    // With a file still halfway the note stays, and FinishTrashMove can settle it later.
    if (!report.halfway)
        RemoveNote(note);
    return report;
}

TrashRecovery FinishTrashMove(const fs::path& note) {
    TrashRecovery report;
    if (!Present(note))
        return report;
    report.found = true;
    const auto read = ReadNote(note);
    if (!read) {
        report.kept.push_back("kept the note " + Utf8FromPath(note) +
                              " of an interrupted move to the trash: it cannot be read");
        return report;
    }
    report.begun = read->whole;
    report.label = read->label;
    report.trash = read->trash;
    // The first move waits until the note is whole and flushed, so a note that is not whole means
    // that no file had moved: it is just removed below.
    if (read->whole) {
        report.files = read->files.size();
        std::error_code ec;
        const bool trashThere = fs::is_directory(read->trash / "files", ec) &&
                                fs::is_directory(read->trash / "info", ec);
        if (trashThere) {
            for (const NotedFile& file : read->files)
                Settle(file, report);
            // The renames are flushed before the note goes; the other way round, a crash could
            // lose both.
            FlushFolderToDisk(read->trash / "files");
            FlushFolderToDisk(read->trash / "info");
        } else {
            std::size_t staying = 0;
            for (const NotedFile& file : read->files)
                staying += Present(file.place.from) ? 1 : 0;
            const std::string folder =
                read->files.empty() ? std::string()
                                    : Utf8FromPath(read->files.front().place.from.parent_path());
            report.kept.push_back("the trash is gone, and the " + std::to_string(staying) +
                                  (staying == 1 ? " file" : " files") +
                                  " that had not moved stay in " + folder);
        }
    }
    RemoveNote(note);
    return report;
}

}  // namespace platform
