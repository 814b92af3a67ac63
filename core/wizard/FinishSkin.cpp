#include "wizard/FinishSkin.h"

#include <string>
#include <vector>

#include "skin/SkinFiles.h"
#include "platform/FileOps.h"
#include "platform/FileSearch.h"
#include "wizard/StagingFolder.h"

namespace wizard {

void StampStagedFontColor(const skin::SkinWorkspace& workspace, platform::Prompter& prompter) {
    platform::FileSearch search(StagingFolder(workspace.m_strAppDir) + "*.txt");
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

bool MoveStagedFilesToArchive(const skin::SkinWorkspace& workspace, platform::Prompter& prompter) {
    const std::string archive = workspace.m_strAppDir + "Archive/";
    platform::FileSearch search(StagingFolder(workspace.m_strAppDir) + "*.*");
    std::vector<std::string> left;
    bool noArchive = false;
    platform::FoundEntry entry;
    while (search.Next(entry)) {
        if (entry.isFolder)
            continue;
        platform::FileResult moved =
            platform::MoveFileNoReplace(search.Folder() + entry.name, archive + entry.name);
        if (moved == platform::FileResult::Ok)
            continue;
        noArchive = noArchive || moved == platform::FileResult::NoFolder;
        left.push_back(moved == platform::FileResult::NoFolder
                           ? entry.name
                           : entry.name + " (" + std::string(platform::DescribeFileResult(moved)) +
                                 ")");
    }
    if (left.empty())
        return true;
    std::string text = noArchive ? "There is no \"archive\" folder beside the program, so these "
                                   "files of your skin could not be placed in the skin archive:\n"
                                 : "These files of your skin could not be placed in the skin "
                                   "archive:\n";
    for (const std::string& line : left)
        text += "\n" + line;
    text +=
        "\n\nThey are not saved: the staging folder is emptied when the wizard ends or the "
        "next skin is started.";
    prompter.Show(platform::Message{text, "", platform::MessageButtons::Ok,
                                    platform::MessageIcon::Exclamation});
    return false;
}

}  // namespace wizard
