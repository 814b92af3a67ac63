#include "wizard/ClearStagingFolder.h"

#include "platform/FileOps.h"
#include "platform/FileSearch.h"
#include "skin/AppFolders.h"
#include "wizard/StageSkinFiles.h"

namespace wizard {

void DeleteStagedFiles(const std::string& appDir) {
    platform::FileSearch search(skin::StagingFolder(appDir) + "*.*");
    platform::FoundEntry entry;
    while (search.Next(entry)) {
        if (!entry.isFolder)
            platform::DeleteSingleFile(search.Folder() + entry.name);
    }
}

void ClearStagingFolder(const std::string& appDir) {
    // A link in the staging folder's place is never followed: the files it leads to are not ours.
    if (StagingFolderProblem(appDir))
        return;
    DeleteStagedFiles(appDir);
    platform::RemoveEmptyFolder(appDir + std::string(skin::kStagingFolderName));
}

}  // namespace wizard
