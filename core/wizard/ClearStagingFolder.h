#pragma once
#include <optional>
#include <string>

#include "platform/FileOps.h"

namespace wizard {

// Deletes every file of the staging folder by its full path; sub-folders and what they hold stay.
// The first file that would not go and why; nothing when all went.
struct StagedFileKept {
    std::string name;
    platform::FileResult why;
};
[[nodiscard]] std::optional<StagedFileKept> DeleteStagedFiles(const std::string& appDir);

// Deletes the staging folder's files and then the folder itself. Sub-folders are not entered, so
// a folder that holds one (or a file that cannot be deleted) stays. Reports nothing.
void ClearStagingFolder(const std::string& appDir);

}  // namespace wizard
