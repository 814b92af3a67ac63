#pragma once
#include <string>

namespace wizard {

// Deletes every file of the staging folder by its full path; sub-folders and what they hold stay.
void DeleteStagedFiles(const std::string& appDir);

// Deletes the staging folder's files and then the folder itself. Sub-folders are not entered, so
// a folder that holds one (or a file that cannot be deleted) stays. Reports nothing.
void ClearStagingFolder(const std::string& appDir);

}  // namespace wizard
