/*
 * Swaps a skin's files in the archive in one transaction. The first overload resolves and checks
 * the archive folder, then passes its files to the second, which hands the writes and then the
 * removals to the transaction and ends both with a single Commit. Commit's report alone decides
 * between success and an error text.
 */
#include "library/PlaceSkinFiles.h"

#include <algorithm>

#include "platform/FileOps.h"
#include "platform/PathResolve.h"
#include "skin/AppFolders.h"
#include "skin/FolderFiles.h"
#include "skin/SkinFileList.h"
#include "skin/SkinTransaction.h"

namespace library {

std::optional<std::string> PlaceSkinFiles(const std::string& appDir, const std::string& skinName,
                                          const std::vector<SkinZipFile>& files) {
    const std::string archive = platform::ResolvePath(skin::ArchiveFolder(appDir));
    // IsFolder gets the path without its last character, the '/' that the archive path ends in.
    if (!platform::IsFolder(archive.substr(0, archive.size() - 1)))
        return "there is no archive folder at " + archive;
    return PlaceSkinFiles(appDir, skinName, files, *skin::DesktopFolderFiles(archive));
}

std::optional<std::string> PlaceSkinFiles(const std::string& appDir, const std::string& skinName,
                                          const std::vector<SkinZipFile>& files,
                                          skin::FolderFiles& folder) {
    const std::string archive = folder.Where();
    skin::SkinTransaction change(folder);
    // A refused write or removal only ends its own loop; Commit still runs, and its report
    // supplies the reason for the caller.
    for (const SkinZipFile& file : files)
        if (!change.Write(file.name, file.bytes))
            break;
    // The old skin's files that no new file takes the place of go with it.
    for (const skin::SkinFile& old : skin::FilesOnly(skin::ArchiveSkinFiles(appDir, skinName))) {
        const bool replaced = std::any_of(files.begin(), files.end(), [&old](const SkinZipFile& f) {
            return f.name == old.name;
        });
        if (!replaced && !change.Remove(old.name))
            break;
    }
    const skin::ChangeReport report = change.Commit();
    if (report.Done())
        return std::nullopt;
    return "the skin could not be placed in " + archive + ": " +
           skin::DescribeChangeFailure(report);
}

}  // namespace library
