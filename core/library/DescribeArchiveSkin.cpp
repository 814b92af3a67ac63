#include "library/DescribeArchiveSkin.h"

#include "platform/FileOps.h"
#include "platform/PathResolve.h"
#include "platform/ReplaceFile.h"
#include "skin/AppFolders.h"
#include "skin/SkinFiles.h"
#include "skin/SkinNameRules.h"

namespace library {

std::optional<std::string> DescribeArchiveSkin(const std::string& appDir, const std::string& skin,
                                               const std::string& text) {
    const std::string archive = skin::ArchiveFolder(appDir);
    if (skin::SkinNameProblem(skin) || !platform::PathExists(archive + skin + "00.bmp"))
        return "The skin named \"" + skin + "\" is not in the skin Archive.";
    // An S99.txt spelled in another case is the one the library reads, so it is the one replaced.
    const std::string path = platform::ResolvePath(archive + skin + "99.txt");
    const platform::ReplaceOutcome outcome =
        platform::ReplaceFileContents(path, skin::DescriptionFileBytes(text));
    if (!outcome.ok())
        return skin + "99.txt: " + platform::DescribeReplaceOutcome(outcome);
    return std::nullopt;
}

}  // namespace library
