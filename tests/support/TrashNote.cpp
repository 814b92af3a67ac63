/*
 * Builds by hand the state an interrupted move to the trash leaves behind. WriteTrashNote records
 * the files, and PutInTrash then carries each one as far as the test wants. The note comes first,
 * because it reads size and time from the file at its original place.
 */
#include "support/TrashNote.h"

#include <fstream>

#include "platform/TrashInfo.h"
#include "support/FileFixture.h"

namespace testing_support {

namespace fs = std::filesystem;

void WriteTrashNote(const fs::path& note, const std::string& label, const fs::path& trash,
                    const std::vector<NotedTrashFile>& files, bool whole) {
    // Names in these tests hold no '%', space or control byte, so they are written as they are.
    std::string text = "paltrune trash move\nlabel " + label + "\ntrash " + trash.string() + "\n";
    // Both file queries throw if the file is no longer at from.
    for (const NotedTrashFile& file : files)
        text += "file " + std::to_string(fs::file_size(file.from)) + " " +
                std::to_string(fs::last_write_time(file.from).time_since_epoch().count()) + " " +
                file.from.string() + " " + (trash / "files" / file.stem).string() + " " +
                (trash / "info" / (file.stem + ".trashinfo")).string() + "\n";
    // The cut lands inside the last line: one ending in ".trashinfo" and a newline loses five
    // characters and ends in ".trash".
    if (whole)
        text += "end\n";
    else
        text.resize(text.size() - 5);
    // The temporary stream is flushed and closed at the end of this statement, so the note is
    // readable on return.
    std::ofstream(note, std::ios::binary) << text;
}

void PutInTrash(const fs::path& trash, const NotedTrashFile& file, bool info, bool move) {
    fs::create_directories(trash / "files");
    fs::create_directories(trash / "info");
    if (info)
        WriteTextFile(trash / "info" / (file.stem + ".trashinfo"),
                      platform::TrashInfoText(file.from.string()));
    if (move)
        fs::rename(file.from, trash / "files" / file.stem);
}

}  // namespace testing_support
