/*
 * Lists the archive's skins, shows one, and removes one for good or by way of the trash. The list
 * model's text is the skin name, and every file of a skin is found from that name and the
 * application folder. Both ways of removal hold the archive lock while they work and return no
 * value on success, or else the text to show the user. The list row goes only after the files
 * have, so a failed removal leaves the skin listed.
 */
#include "library/ArchiveCatalogue.h"

#include "imaging/decoders/BmpReader.h"
#include "platform/FileOps.h"
#include "platform/FileSearch.h"
#include "platform/PathResolve.h"
#include "platform/System.h"
#include "platform/TrashJournal.h"
#include "platform/Utf8Path.h"
#include "skin/AppFolders.h"
#include "skin/ArchiveLock.h"
#include "skin/FolderFiles.h"
#include "skin/SkinFileList.h"
#include "skin/SkinFiles.h"
#include "skin/SkinTransaction.h"

namespace library {

// A skin is listed by its "00" page, so one without that page does not appear. Emptying the list
// first keeps a second call from adding names twice.
void ListArchiveSkins(const skin::SkinWorkspace& workspace, platform::ListModel& list) {
    list.ResetContent();
    platform::FileSearch search(skin::ArchiveFolder(workspace.m_strAppDir) + "*00.bmp");
    platform::FoundEntry entry;
    while (search.Next(entry)) {
        if (!entry.isFolder)
            list.AddString(skin::SkinNameFromPageFile(entry.name));
    }
}

std::string ArchivePreviewPath(const std::string& appDir, const std::string& skinName) {
    std::string path = skin::PageFilePath(skin::ArchiveFolder(appDir), skinName, "99");
    if (!platform::PathExists(path))
        path = skin::PageFilePath(skin::ArchiveFolder(appDir), skinName, "00");
    // The path is split after its last slash, as the kind check takes folder and name apart:
    // "/a/b99.bmp" gives "/a/" and "b99.bmp". Without a slash, npos + 1 wraps to 0, so the folder
    // is empty and the name is the whole path.
    const std::string resolved = platform::ResolvePath(path);
    const std::size_t slash = resolved.rfind('/');
    // A link out of the archive, a FIFO or a device is not read: no preview.
    if (skin::SkinFileKindOf(resolved.substr(0, slash + 1), resolved.substr(slash + 1)) !=
        skin::SkinFileKind::Regular)
        return {};
    return resolved;
}

// Empty when the text is missing, is not a regular file or cannot be read. At most
// kDescriptionBytes are read, however long the file is.
std::string ReadArchiveDescription(const std::string& appDir, const std::string& skinName) {
    if (skin::SkinFileKindOf(skin::ArchiveFolder(appDir), skinName + "99.txt") !=
        skin::SkinFileKind::Regular)
        return {};
    auto bytes = platform::ReadFileStart(
        skin::PageFilePath(skin::ArchiveFolder(appDir), skinName, "99", ".txt"),
        skin::kDescriptionBytes);
    return bytes ? skin::DescriptionText(*bytes) : std::string();
}

void ShowArchivePreview(skin::SkinWorkspace& workspace, const platform::ListModel& list,
                        std::string& description) {
    const int selected = list.GetCurSel();
    const std::string skin = selected >= 0 ? list.GetText(selected) : std::string();
    imaging::DecodeResult preview =
        imaging::ReadBmpFile(ArchivePreviewPath(workspace.m_strAppDir, skin));
    // A failed read leaves the earlier picture in place; the description below is replaced either
    // way.
    if (preview.ok())
        workspace.m_hPreviewDC = std::move(preview.image.pixels);
    description = ReadArchiveDescription(workspace.m_strAppDir, skin);
}

// Takes no lock itself: DeleteArchiveSkinFiles holds it around the call. The first failed removal
// ends the loop, and Commit still runs because its report is the result.
skin::ChangeReport RemoveSkinFilesWhole(const std::string& appDir, const std::string& skinName) {
    const auto archive = skin::DesktopFolderFiles(skin::ArchiveFolder(appDir));
    skin::SkinTransaction change(*archive);
    for (const skin::SkinFile& file : skin::FilesOnly(skin::ArchiveSkinFiles(appDir, skinName)))
        if (!change.Remove(file.name))
            break;
    return change.Commit();
}

std::optional<std::string> DeleteArchiveSkinFiles(const std::string& appDir,
                                                  const std::string& skinName) {
    std::string busy;
    // Held until the function returns, so it covers the commit too.
    const auto lock = skin::LockArchive(appDir, busy);
    if (!lock)
        return busy;
    const skin::ChangeReport report = RemoveSkinFilesWhole(appDir, skinName);
    if (report.Done())
        return std::nullopt;
    return "The skin \"" + skinName +
           "\" could not be deleted: " + skin::DescribeChangeFailure(report) + ".";
}

std::optional<std::string> TrashArchiveSkinFiles(const std::string& appDir,
                                                 const std::string& skinName) {
    std::string busy;
    const auto lock = skin::LockArchive(appDir, busy);
    if (!lock)
        return busy;
    std::vector<std::filesystem::path> paths;
    const std::string archive = platform::ResolvePath(skin::ArchiveFolder(appDir));
    for (const skin::SkinFile& file : skin::FilesOnly(skin::ArchiveSkinFiles(appDir, skinName)))
        paths.push_back(platform::PathFromUtf8(archive + file.name));
    // Counts as a failure, so OnDeleteSkin keeps the row.
    if (paths.empty())
        return "The skin \"" + skinName + "\" has no files in the archive.";
    const platform::TrashMoveReport report = platform::MoveFilesToTrashNoted(
        paths, platform::PathFromUtf8(archive + platform::kTrashNoteName), skinName);
    // Tested before the plain failure, whose text says that nothing was deleted, which would be
    // untrue of a partial move.
    if (report.halfway)
        return "The skin \"" + skinName +
               "\" was moved to the trash only in part: " + report.problem +
               "; the next start of Paltrune finishes the move.";
    if (!report.problem.empty())
        return "The skin \"" + skinName +
               "\" was not moved to the trash, and nothing was deleted: " + report.problem + ".";
    return std::nullopt;
}

std::string TrashedText(const std::string& skinName, std::size_t files) {
    return "Moved the skin \"" + skinName + "\" (" + std::to_string(files) +
           (files == 1 ? " file" : " files") + ") to the trash.";
}

// True only once the files are removed and the row is gone; trashed is written in that case alone,
// whichever way of removal was chosen.
bool OnDeleteSkin(skin::SkinWorkspace& workspace, platform::ListModel& list,
                  platform::Prompter& prompter, bool toTrash, std::size_t* trashed) {
    const platform::Message question{
        "The delete skin will no longer be available for download.\n\nDo you wish to continue?",
        "Delete Skin", platform::MessageButtons::YesNo, platform::MessageIcon::None};
    if (prompter.Show(question) != platform::MessageResult::Yes)
        return false;
    const int index = list.GetCurSel();
    if (index < 0)
        return false;
    const std::string skinName = list.GetText(index);
    // Counted before the removal, since afterwards there would be no files to count.
    const std::size_t files =
        skin::FilesOnly(skin::ArchiveSkinFiles(workspace.m_strAppDir, skinName)).size();
    const auto problem = toTrash ? TrashArchiveSkinFiles(workspace.m_strAppDir, skinName)
                                 : DeleteArchiveSkinFiles(workspace.m_strAppDir, skinName);
    if (problem) {
        prompter.Show({*problem, "Delete Skin", platform::MessageButtons::Ok,
                       platform::MessageIcon::Exclamation});
        return false;
    }
    if (trashed != nullptr)
        *trashed = files;
    list.DeleteString(index);
    // The row above is selected, or the new first row: deleting row 3 selects 2, deleting row 0
    // selects 0.
    if (list.GetCount() > 0)
        list.SetCurSel(index > 0 ? index - 1 : 0);
    return true;
}

}  // namespace library
