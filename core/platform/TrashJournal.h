#pragma once
// A move to the trash that a kill cannot leave half-way unnoticed: before anything is written in
// the trash, a note beside the files lists each file (its size and time) and where it goes, flushed
// to the disk with its folder; the note goes once the move stands or is taken back. The next start
// finishes a move whose note it finds. On Windows the Recycle Bin takes the files in one shell
// call, so no note is written there.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/System.h"

namespace platform {

// The note's name in the folder the files leave: it begins with '.' and holds no other dot, so no
// skin's file rule takes it (skin/SkinFileList.h).
inline constexpr char kTrashNoteName[] = ".paltrune-trash";

struct TrashMoveReport {
    std::string problem;  // empty: every file is in the trash
    bool halfway =
        false;  // some files could not be brought back; the note stays for the next start
};

// MoveFilesToTrash, noted in note first. label (a skin's name) is kept in the note for the words
// of its recovery. A note an earlier move left there is finished first.
TrashMoveReport MoveFilesToTrashNoted(const std::vector<std::filesystem::path>& files,
                                      const std::filesystem::path& note, const std::string& label,
                                      const TrashHooks& hooks = {});

struct TrashRecovery {
    bool found = false;  // there was a note
    bool begun = false;  // it was whole: files may have moved (a cut note was written before any)
    std::string label;
    std::filesystem::path trash;
    std::size_t files = 0;          // files the note lists
    std::size_t moved = 0;          // of them, moved by this recovery
    std::vector<std::string> kept;  // a line for each file that could not be settled
    bool Settled() const { return kept.empty(); }
};

// Finishes the move noted in note: each listed file still in its folder and unchanged goes to its
// place in the trash (its .trashinfo written first when missing), a moved one gets its .trashinfo
// back when it lacks it, and the note goes. A file that cannot go (the trash is gone, the file
// changed since, another file at its place) stays where it is and is told of in kept; an info of
// ours whose file is in neither place is removed; nothing else is deleted.
TrashRecovery FinishTrashMove(const std::filesystem::path& note);

}  // namespace platform
