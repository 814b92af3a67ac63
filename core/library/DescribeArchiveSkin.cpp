/*
 * Replaces or creates the description file of one archived skin. The name is checked first, then
 * the archive is locked, the skin looked up and the new text committed as a transaction; each step
 * that fails returns its own message.
 */
#include "library/DescribeArchiveSkin.h"

#include "platform/FileOps.h"
#include "platform/PathResolve.h"
#include "skin/AppFolders.h"
#include "skin/ArchiveLock.h"
#include "skin/FolderFiles.h"
#include "skin/SkinFiles.h"
#include "skin/SkinNameRules.h"
#include "skin/SkinTransaction.h"

namespace library {

std::optional<std::string> DescribeArchiveSkin(const std::string& appDir, const std::string& skin,
                                               const std::string& text) {
    const std::string archive = skin::ArchiveFolder(appDir);
    const std::string notThere = "The skin named \"" + skin + "\" is not in the skin Archive.";
    // Comes before the name is built into a path, which must not lead to another folder.
    if (skin::SkinNameProblem(skin))
        return notThere;
    std::string busy;
    // Held until the return, so that the skin found below cannot be removed by another holder of
    // the lock before the commit.
    const auto lock = skin::LockArchive(appDir, busy);
    if (!lock)
        return busy;
    if (!platform::PathExists(archive + skin + "00.bmp"))
        return notThere;
    // An S99.txt spelled in another case is the one the library reads, so it is the one replaced.
    const std::string resolved = platform::ResolvePath(archive + skin + "99.txt");
    const std::string name = resolved.substr(resolved.rfind('/') + 1);
    const auto files = skin::DesktopFolderFiles(archive);
    skin::SkinTransaction change(*files);
    change.Write(name, skin::DescriptionFileBytes(text));
    const skin::ChangeReport report = change.Commit();
    if (report.Done())
        return std::nullopt;
    return skin + "99.txt: " + skin::DescribeChangeFailure(report);
}

}  // namespace library
