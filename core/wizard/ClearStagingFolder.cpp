#include "wizard/ClearStagingFolder.h"

#include "platform/FileOps.h"
#include "platform/FileSearch.h"
#include "wizard/StagingFolder.h"

namespace wizard {

void ClearStagingFolder(const std::string& appDir) {
    platform::FileSearch search(StagingFolder(appDir) + "*.*");
    platform::FoundEntry entry;
    while (search.Next(entry)) {
        if (!entry.isFolder)
            platform::DeleteSingleFile(search.Folder() + entry.name);
    }
    platform::RemoveEmptyFolder(appDir + "temp123");
}

}  // namespace wizard
