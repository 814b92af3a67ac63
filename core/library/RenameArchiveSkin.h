#pragma once
// Renaming an archived skin: every file of it or none.
#include <functional>
#include <optional>
#include <string>

#include "platform/FileOps.h"

namespace library {

// Moves one file; never replaces an existing entry.
using FileMover =
    std::function<platform::FileResult(const std::string& from, const std::string& to)>;

// Gives every file of the archived skin oldName (oldName + "NN.ext", names compared as the archive
// compares them, without regard to case) the name newName + "NN.ext". Both names are taken
// literally. Refused, with nothing changed, when newName is empty or breaks the typed-name rules,
// when no file of oldName is archived, or when any file of newName is there in any letter case. A
// move that fails half-way puts back the files already moved, so every file keeps its old name.
// Nothing on success; otherwise the message for the user.
std::optional<std::string> RenameArchiveSkin(const std::string& appDir, const std::string& oldName,
                                             const std::string& newName,
                                             const FileMover& move = platform::MoveFileNoReplace);

}  // namespace library
