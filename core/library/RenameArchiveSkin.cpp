/*
 * Renames an archived skin as a transaction of pairs: a file is taken in under its new name and
 * the old name is removed. The new name is checked against the naming rules before the lock is
 * taken, the files of both skins are looked up under it, and the lock is held until the result has
 * been worded.
 */
#include "library/RenameArchiveSkin.h"

#include <vector>

#include "platform/PathResolve.h"
#include "skin/AppFolders.h"
#include "skin/ArchiveLock.h"
#include "skin/SkinFileList.h"
#include "skin/SkinNameRules.h"
#include "skin/SkinTransaction.h"

namespace library {

namespace {

std::string Quoted(const std::string& name) {
    return "\"" + name + "\"";
}

}  // namespace

std::optional<std::string> RenameArchiveSkin(const std::string& appDir, const std::string& oldName,
                                             const std::string& newName) {
    const auto archive = skin::DesktopFolderFiles(skin::ArchiveFolder(appDir));
    return RenameArchiveSkin(appDir, oldName, newName, *archive);
}

std::optional<std::string> RenameArchiveSkin(const std::string& appDir, const std::string& oldName,
                                             const std::string& newName,
                                             skin::FolderFiles& archive) {
    if (newName.empty())
        return std::string("You must enter a name for your new skin");
    if (auto problem = skin::SkinNameProblem(newName))
        return problem;
    std::string busy;
    const auto lock = skin::LockArchive(appDir, busy);
    if (!lock)
        return busy;
    // Asked under the lock, so no other holder of it can add the name between this test and the
    // commit.
    if (!skin::ArchiveSkinFiles(appDir, newName).empty())
        return "The skin named " + Quoted(newName) + " already exists in the skin Archive.";
    const std::string folder = platform::ResolvePath(skin::ArchiveFolder(appDir));
    std::vector<std::string> names;
    for (const skin::SkinFile& file : skin::FilesOnly(skin::ArchiveSkinFiles(appDir, oldName)))
        names.push_back(file.name);
    if (names.empty())
        return "The skin named " + Quoted(oldName) + " is not in the skin Archive.";
    skin::SkinTransaction change(archive);
    // The old name is cut off by its length, whatever its letter case: from "Moss" to "Fern",
    // "MOSS00.bmp" leaves "00.bmp" and becomes "Fern00.bmp". If Adopt fails, || skips the Remove
    // of that file and the loop ends.
    for (const std::string& name : names)
        if (!change.Adopt(newName + name.substr(oldName.size()), folder + name, true) ||
            !change.Remove(name))
            break;
    const skin::ChangeReport report = change.Commit();
    if (report.Done())
        return std::nullopt;
    const std::string because =
        report.interrupted
            ? std::string("interrupted")
            : report.file + ": " + std::string(platform::DescribeFileResult(report.why));
    // Only this outcome allows the promise that the old names still stand; the other failures go
    // on to list the names in report.stuck.
    if (report.outcome == skin::ChangeReport::Outcome::Unchanged)
        return "The skin could not be renamed (" + because + "). Every file keeps its old name.";
    std::string stuck;
    for (const std::string& name : report.stuck)
        stuck += "\n" + name;
    return "The skin could not be renamed (" + because +
           "), and these files could not get their old names back:" + stuck +
           "\nThe next start of Paltrune finishes the renaming.";
}

}  // namespace library
