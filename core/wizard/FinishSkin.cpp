/*
 * Completes the text files of a staged skin and then brings all staged files into the archive as
 * one change. StampStagedFontColor and WriteStagedDescription edit the files in the staging
 * folder, so they must run before MoveStagedFilesToArchive or ReplaceArchivedSkin, which delete
 * the staged names once the change is through. Both of these go through PlaceStagedFiles and
 * differ only in how they treat what the archive already holds. Outcomes come back as values, and
 * the two message functions turn them into boxes for the caller to show.
 */
#include "wizard/FinishSkin.h"

#include <algorithm>
#include <string>

#include "platform/FileOps.h"
#include "platform/FileSearch.h"
#include "platform/PathResolve.h"
#include "platform/ReplaceFile.h"
#include "skin/AppFolders.h"
#include "skin/FolderFiles.h"
#include "skin/SkinFileList.h"
#include "skin/SkinFiles.h"
#include "skin/SkinTransaction.h"

namespace wizard {

std::vector<std::string> StampStagedFontColor(const skin::SkinWorkspace& workspace) {
    std::vector<std::string> unstamped;
    platform::FileSearch search(skin::StagingFolder(workspace.m_strAppDir) + "*.txt");
    platform::FoundEntry entry;
    while (search.Next(entry)) {
        // The search pattern lets through every .txt file, so the page test is made here on the
        // name; a file it rejects is not a failure and is not listed.
        if (entry.isFolder || !skin::TakesFontColor(entry.name))
            continue;
        if (skin::WriteFontColor(search.Folder() + entry.name, workspace.m_crFontColor) !=
            platform::FileResult::Ok)
            unstamped.push_back(entry.name);
    }
    return unstamped;
}

platform::Message FontColorFailureMessage(const std::string& name) {
    return {name, "Can't write font color", platform::MessageButtons::Ok,
            platform::MessageIcon::None};
}

// An empty result covers both a description written and none to write, so a caller cannot tell the
// two apart.
std::optional<std::string> WriteStagedDescription(const skin::SkinWorkspace& workspace) {
    if (!workspace.m_description)
        return std::nullopt;
    const std::string path = skin::PageFilePath(skin::StagingFolder(workspace.m_strAppDir),
                                                workspace.m_strSkinName, "99", ".txt");
    if (!platform::PathExists(path))
        return std::nullopt;
    const platform::ReplaceOutcome outcome = platform::ReplaceFileContents(
        platform::ResolvePath(path), skin::DescriptionFileBytes(*workspace.m_description));
    if (outcome.ok())
        return std::nullopt;
    // Built from the skin name, not from path, so the box shows no folder: a skin named Blue gives
    // "Blue99.txt: " and then the reason.
    return workspace.m_strSkinName + "99.txt: " + platform::DescribeReplaceOutcome(outcome);
}

namespace {

// The staged files into the archive in one change; with replacing, the archived skin of the name
// goes in the same change. Files already there in any letter case keep a plain move from
// happening at all.
ArchiveMoveReport PlaceStagedFiles(const skin::SkinWorkspace& workspace, bool replacing) {
    const std::string archive = skin::ArchiveFolder(workspace.m_strAppDir);
    platform::FileSearch search(skin::StagingFolder(workspace.m_strAppDir) + "*.*");
    std::vector<std::string> staged;
    // The names are gathered before anything is changed, and this one list then drives the clash
    // test, the change and the clearing of the staging folder.
    for (platform::FoundEntry entry; search.Next(entry);)
        if (!entry.isFolder)
            staged.push_back(entry.name);
    ArchiveMoveReport report;
    // An empty staging folder counts as success: left is empty, so Complete() is true although
    // moved is empty too.
    if (staged.empty())
        return report;
    if (!platform::IsFolder(archive)) {
        // Every staged name is listed with NoFolder, which ArchiveMoveFailureMessage looks for
        // when it picks its opening line.
        for (const std::string& name : staged)
            report.left.push_back({name, platform::FileResult::NoFolder});
        return report;
    }
    const auto files = skin::DesktopFolderFiles(archive);
    // All clashes are collected before giving up, so the user sees them together: if S01.bmp and
    // S02.bmp are both archived already, both are reported and no change is begun.
    if (!replacing) {
        for (const std::string& name : staged)
            if (platform::PathExists(archive + name))
                report.left.push_back({name, platform::FileResult::AlreadyExists});
        if (!report.Complete())
            return report;
    }
    skin::SkinTransaction change(*files);
    // Linked or copied, not moved: a skin that cannot be placed stays staged.
    for (const std::string& name : staged)
        if (!change.Adopt(name, search.Folder() + name, true))
            break;
    // Old files whose names are staged again are passed over, as the adopted file takes their
    // place; removing them too would ask for the new file to go. With S01, S02 and S03 archived
    // and S01 and S02 staged, only S03 is removed.
    if (replacing)
        for (const skin::SkinFile& old : skin::FilesOnly(
                 skin::ArchiveSkinFiles(workspace.m_strAppDir, workspace.m_strSkinName)))
            if (std::find(staged.begin(), staged.end(), old.name) == staged.end() &&
                !change.Remove(old.name))
                break;
    // A refused Adopt or Remove merely ends its loop above; whether the change went through, and
    // which file stopped it, is read from this report alone.
    const skin::ChangeReport placed = change.Commit();
    if (!placed.Done()) {
        // Only the file that stopped the change is named, although all of them are still staged.
        // An interrupted change is entered as Failed whatever placed.why holds, because an entry
        // in left must not carry Ok.
        report.left.push_back(
            {placed.file, placed.interrupted ? platform::FileResult::Failed : placed.why});
        report.interrupted = placed.interrupted;
        report.stuck = placed.stuck;
        return report;
    }
    // The staged names go only after the commit has succeeded, so each earlier return leaves the
    // staging folder complete for another try. A name counts as moved even if its staged copy
    // stays, since the archive has the file by now.
    for (const std::string& name : staged) {
        // A staged name that will not go is cleared with the staging folder.
        static_cast<void>(platform::DeleteSingleFile(search.Folder() + name));
        report.moved.push_back(name);
    }
    return report;
}

}  // namespace

ArchiveMoveReport MoveStagedFilesToArchive(const skin::SkinWorkspace& workspace) {
    return PlaceStagedFiles(workspace, false);
}

ArchiveMoveReport ReplaceArchivedSkin(const skin::SkinWorkspace& workspace) {
    return PlaceStagedFiles(workspace, true);
}

// Meant for a report that is not Complete(); with left empty the text would announce files and
// name none.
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
    // The two endings exclude each other: once a file is stuck, the archive is neither in its old
    // state nor the new one, so the text must not say that no file was placed.
    if (report.stuck.empty()) {
        text +=
            "\n\nNo file of it was placed there, and it is not saved: the staging folder is "
            "emptied when the wizard ends or the next skin is started.";
    } else {
        text +=
            "\n\nThese files could not be put back as they were; the next start of Paltrune "
            "finishes placing the skin:";
        for (const std::string& name : report.stuck)
            text += "\n" + name;
    }
    return {text, "", platform::MessageButtons::Ok, platform::MessageIcon::Exclamation};
}

}  // namespace wizard
