#pragma once
// A note of a move to the trash (platform/TrashJournal.h) written by hand, as a kill in the middle
// of the move leaves it: the tests then place each file where the kill found it.
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

struct NotedTrashFile {
    std::filesystem::path from;  // the file in its folder; its size and time are noted as they are
    std::string stem;            // its name in the trash's files/ (and stem.trashinfo in info/)
};

// Writes the note for files going to trash (a folder holding files/ and info/, or not); whole
// false cuts it before its end, as a kill while writing it would.
void WriteTrashNote(const std::filesystem::path& note, const std::string& label,
                    const std::filesystem::path& trash, const std::vector<NotedTrashFile>& files,
                    bool whole = true);

// Moves a noted file to its place in the trash as the move does: its .trashinfo when info is true,
// then (when move is true) the file.
void PutInTrash(const std::filesystem::path& trash, const NotedTrashFile& file, bool info,
                bool move);

}  // namespace testing_support
