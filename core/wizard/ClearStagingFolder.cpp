#include "wizard/ClearStagingFolder.h"

#include "platform/FileOps.h"
#include "platform/FileSearch.h"
#include "skin/AppFolders.h"
#include "wizard/StageSkinFiles.h"

namespace wizard {

std::optional<StagedFileKept> DeleteStagedFiles(const std::string& appDir) {
    std::optional<StagedFileKept> kept;
    platform::FileSearch search(skin::StagingFolder(appDir) + "*.*");
    platform::FoundEntry entry;
    while (search.Next(entry)) {
        if (entry.isFolder)
            continue;
        const platform::FileResult deleted =
            platform::DeleteSingleFile(search.Folder() + entry.name);
        if (!kept && deleted != platform::FileResult::Ok &&
            deleted != platform::FileResult::NotFound)
            kept = StagedFileKept{entry.name, deleted};
    }
    return kept;
}

void ClearStagingFolder(const std::string& appDir) {
    // A link in the staging folder's place is never followed: the files it leads to are not ours.
    if (StagingFolderProblem(appDir))
        return;
    // What stays is harmless here: the next staging empties the folder again or says why not.
    static_cast<void>(DeleteStagedFiles(appDir));
    static_cast<void>(platform::RemoveEmptyFolder(appDir + std::string(skin::kStagingFolderName)));
}

}  // namespace wizard
