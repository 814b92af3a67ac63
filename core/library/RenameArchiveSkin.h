#pragma once
// Renaming an archived skin: every file of it or none.
#include <optional>
#include <string>

#include "skin/FolderFiles.h"

namespace library {

// Gives every file of the archived skin oldName (oldName + "NN.ext", names compared as the archive
// compares them, without regard to case) the name newName + "NN.ext", under the archive's lock.
// Both names are taken literally. Refused, with nothing changed, when newName is empty or breaks
// the typed-name rules, when another change holds the archive, when no file of oldName is
// archived, or when any file of newName is there in any letter case. All files or none
// (skin/SkinTransaction.h): a step that fails takes back the others. Nothing on success;
// otherwise the message for the user.
[[nodiscard]] std::optional<std::string> RenameArchiveSkin(const std::string& appDir,
                                                           const std::string& oldName,
                                                           const std::string& newName);
// The same through the given files of the archive folder (a test's fault injection).
[[nodiscard]] std::optional<std::string> RenameArchiveSkin(const std::string& appDir,
                                                           const std::string& oldName,
                                                           const std::string& newName,
                                                           skin::FolderFiles& archive);

}  // namespace library
