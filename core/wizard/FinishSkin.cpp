#include "wizard/FinishSkin.h"

#include <string>

#include "platform/FileOps.h"
#include "platform/FileSearch.h"
#include "platform/PathResolve.h"
#include "platform/ReplaceFile.h"
#include "skin/AppFolders.h"
#include "skin/SkinFiles.h"

namespace wizard {

void StampStagedFontColor(const skin::SkinWorkspace& workspace, platform::Prompter& prompter) {
    platform::FileSearch search(skin::StagingFolder(workspace.m_strAppDir) + "*.txt");
    platform::FoundEntry entry;
    while (search.Next(entry)) {
        if (entry.isFolder || !skin::TakesFontColor(entry.name))
            continue;
        if (skin::WriteFontColor(search.Folder() + entry.name, workspace.m_crFontColor) !=
            platform::FileResult::Ok)
            prompter.Show(platform::Message{entry.name, "Can't write font color",
                                            platform::MessageButtons::Ok,
                                            platform::MessageIcon::None});
    }
}

std::optional<std::string> WriteStagedDescription(const skin::SkinWorkspace& workspace) {
    if (!workspace.m_strDescription)
        return std::nullopt;
    const std::string path = skin::PageFilePath(skin::StagingFolder(workspace.m_strAppDir),
                                                workspace.m_strSkinName, "99", ".txt");
    if (!platform::PathExists(path))
        return std::nullopt;
    const platform::ReplaceOutcome outcome = platform::ReplaceFileContents(
        platform::ResolvePath(path), skin::DescriptionFileBytes(*workspace.m_strDescription));
    if (outcome.ok())
        return std::nullopt;
    return workspace.m_strSkinName + "99.txt: " + platform::DescribeReplaceOutcome(outcome);
}

ArchiveMoveReport MoveStagedFilesToArchive(const skin::SkinWorkspace& workspace) {
    const std::string archive = skin::ArchiveFolder(workspace.m_strAppDir);
    platform::FileSearch search(skin::StagingFolder(workspace.m_strAppDir) + "*.*");
    ArchiveMoveReport report;
    platform::FoundEntry entry;
    while (search.Next(entry)) {
        if (entry.isFolder)
            continue;
        const platform::FileResult moved =
            platform::MoveFileNoReplace(search.Folder() + entry.name, archive + entry.name);
        if (moved == platform::FileResult::Ok)
            report.moved.push_back(entry.name);
        else
            report.left.push_back({entry.name, moved});
    }
    if (report.Complete())
        return report;
    // Part of a skin is no skin: what got there goes back to be staged with the rest.
    const std::string staging = skin::StagingFolder(workspace.m_strAppDir);
    for (const std::string& name : report.moved)
        if (platform::MoveFileNoReplace(archive + name, staging + name) !=
                platform::FileResult::Ok &&
            platform::DeleteSingleFile(archive + name) != platform::FileResult::Ok)
            report.strandedInArchive.push_back(name);
    report.moved.clear();
    return report;
}

platform::Message ArchiveMoveFailureMessage(const ArchiveMoveReport& report) {
    bool noArchive = false;
    for (const ArchiveMoveReport::LeftStaged& file : report.left)
        noArchive = noArchive || file.why == platform::FileResult::NoFolder;
    std::string text = noArchive ? "There is no \"archive\" folder beside the program, so these "
                                   "files of your skin could not be placed in the skin archive:\n"
                                 : "Your skin could not be placed in the skin archive, because of "
                                   "these files:\n";
    // Without the folder every file fails alike; the first line has said why.
    for (const ArchiveMoveReport::LeftStaged& file : report.left)
        text += "\n" + (file.why == platform::FileResult::NoFolder
                            ? file.name
                            : file.name + " (" +
                                  std::string(platform::DescribeFileResult(file.why)) + ")");
    if (report.strandedInArchive.empty()) {
        text +=
            "\n\nNo file of it was placed there, and it is not saved: the staging folder is "
            "emptied when the wizard ends or the next skin is started.";
    } else {
        text +=
            "\n\nThese files of it are in the skin archive and could not be taken out again; "
            "please delete them:";
        for (const std::string& name : report.strandedInArchive)
            text += "\n" + name;
    }
    return {text, "", platform::MessageButtons::Ok, platform::MessageIcon::Exclamation};
}

}  // namespace wizard
