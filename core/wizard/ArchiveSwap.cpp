/*
 * Replaces a skin in the archive by moving its old files aside under a suffix, moving the staged
 * files in, and then deleting the old files or giving them their names back. ReplaceArchivedSkin
 * runs these steps in that order and stops before the staged files move if an old one would not go
 * aside. SetAsideSkin carries the folder and the moved names from step to step.
 */
#include "wizard/ArchiveSwap.h"

#include "platform/PathResolve.h"
#include "skin/AppFolders.h"
#include "skin/SkinFileList.h"
#include "skin/SkinFiles.h"

namespace wizard {

namespace {
constexpr char kAsideSuffix[] = ".replaced";
}  // namespace

SetAsideSkin SetArchivedSkinAside(const std::string& appDir, const std::string& skinName) {
    SetAsideSkin aside;
    aside.folder = platform::ResolvePath(skin::ArchiveFolder(appDir));
    for (const skin::SkinFile& file : skin::FilesOnly(skin::ArchiveSkinFiles(appDir, skinName))) {
        const std::string& name = file.name;
        const std::string from = aside.folder + name, to = from + kAsideSuffix;
        // Left by a run that was killed; when it will not go, the move below says so.
        static_cast<void>(platform::DeleteSingleFile(to));
        const platform::FileResult moved = platform::MoveFileNoReplace(from, to);
        if (moved != platform::FileResult::Ok) {
            aside.failure = ArchiveMoveReport::LeftStaged{name, moved};
            // names holds just the files moved before this one, so with the third of three
            // refusing, two are brought back. It is cleared afterwards so that a later BringBack
            // or DeleteSetAside finds nothing to do.
            aside.stuck = BringBack(aside);
            aside.names.clear();
            return aside;
        }
        aside.names.push_back(name);
    }
    return aside;
}

std::vector<std::string> BringBack(const SetAsideSkin& aside) {
    std::vector<std::string> stuck;
    // One refusal does not end the loop. A name taken meanwhile is not overwritten, and the old
    // file is then listed under its suffixed name.
    for (const std::string& name : aside.names)
        if (platform::MoveFileNoReplace(aside.folder + name + kAsideSuffix, aside.folder + name) !=
            platform::FileResult::Ok)
            stuck.push_back(name + kAsideSuffix);
    return stuck;
}

std::vector<std::string> DeleteSetAside(const SetAsideSkin& aside) {
    std::vector<std::string> stuck;
    for (const std::string& name : aside.names)
        if (platform::DeleteSingleFile(aside.folder + name + kAsideSuffix) !=
            platform::FileResult::Ok)
            stuck.push_back(name + kAsideSuffix);
    return stuck;
}

platform::Message OldSkinKeptMessage(const std::string& skinName, const SetAsideSkin& aside) {
    std::string text =
        "The old skin \"" + skinName + "\" could not be deleted from the skin archive";
    if (aside.failure)
        text += " (" + aside.failure->name + ": " +
                std::string(platform::DescribeFileResult(aside.failure->why)) + ")";
    if (aside.stuck.empty()) {
        text += ", so it is kept as it was and the new skin is not built.";
    } else {
        text += ", and these of its files could not be given their names back:";
        for (const std::string& name : aside.stuck)
            text += "\n" + name;
        text += "\nThe new skin is not built.";
    }
    return {text, "", platform::MessageButtons::Ok, platform::MessageIcon::Exclamation};
}

ArchiveMoveReport ReplaceArchivedSkin(const skin::SkinWorkspace& workspace) {
    const SetAsideSkin aside = SetArchivedSkinAside(workspace.m_strAppDir, workspace.m_strSkinName);
    if (aside.failure) {
        ArchiveMoveReport report;
        report.left.push_back(*aside.failure);
        report.oldSkinKept = true;
        report.leftAside = aside.stuck;
        return report;
    }
    ArchiveMoveReport report = MoveStagedFilesToArchive(workspace);
    // Either way leftAside lists files by their suffixed names: old ones that could not be deleted
    // after a complete move, or ones that could not return, for instance because a new file holds
    // the name.
    report.leftAside = report.Complete() ? DeleteSetAside(aside) : BringBack(aside);
    return report;
}

}  // namespace wizard
