#include "wizard/FinishSkin.h"

#include <string>

#include "platform/FileOps.h"
#include "platform/FileSearch.h"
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
    return report;
}

platform::Message ArchiveMoveFailureMessage(const ArchiveMoveReport& report) {
    bool noArchive = false;
    for (const ArchiveMoveReport::LeftStaged& file : report.left)
        noArchive = noArchive || file.why == platform::FileResult::NoFolder;
    std::string text = noArchive ? "There is no \"archive\" folder beside the program, so these "
                                   "files of your skin could not be placed in the skin archive:\n"
                                 : "These files of your skin could not be placed in the skin "
                                   "archive:\n";
    // Without the folder every file fails alike; the first line has said why.
    for (const ArchiveMoveReport::LeftStaged& file : report.left)
        text += "\n" + (file.why == platform::FileResult::NoFolder
                            ? file.name
                            : file.name + " (" +
                                  std::string(platform::DescribeFileResult(file.why)) + ")");
    text +=
        "\n\nThey are not saved: the staging folder is emptied when the wizard ends or the "
        "next skin is started.";
    return {text, "", platform::MessageButtons::Ok, platform::MessageIcon::Exclamation};
}

}  // namespace wizard
