#include "library/ArchiveCatalogue.h"

#include "imaging/decoders/BmpReader.h"
#include "platform/FileOps.h"
#include "platform/FileSearch.h"
#include "platform/PathResolve.h"
#include "skin/AppFolders.h"
#include "skin/SkinFileList.h"
#include "skin/SkinFiles.h"

namespace library {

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
    const std::string resolved = platform::ResolvePath(path);
    const std::size_t slash = resolved.rfind('/');
    // A link out of the archive, a FIFO or a device is not read: no preview.
    if (skin::SkinFileKindOf(resolved.substr(0, slash + 1), resolved.substr(slash + 1)) !=
        skin::SkinFileKind::Regular)
        return {};
    return resolved;
}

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
    if (preview.ok())
        workspace.m_hPreviewDC = std::move(preview.image.pixels);
    description = ReadArchiveDescription(workspace.m_strAppDir, skin);
}

void DeleteArchiveSkinFiles(const std::string& appDir, const std::string& skinName) {
    const std::string folder = skin::ArchiveFolder(appDir);
    for (const skin::SkinFile& file : skin::FilesOnly(skin::ArchiveSkinFiles(appDir, skinName)))
        platform::DeleteSingleFile(folder + file.name);
}

bool OnDeleteSkin(skin::SkinWorkspace& workspace, platform::ListModel& list,
                  platform::Prompter& prompter) {
    const platform::Message question{
        "The delete skin will no longer be available for download.\n\nDo you wish to continue?",
        "Delete Skin", platform::MessageButtons::YesNo, platform::MessageIcon::None};
    if (prompter.Show(question) != platform::MessageResult::Yes)
        return false;
    const int index = list.GetCurSel();
    if (index < 0)
        return false;
    DeleteArchiveSkinFiles(workspace.m_strAppDir, list.GetText(index));
    list.DeleteString(index);
    if (list.GetCount() > 0)
        list.SetCurSel(index > 0 ? index - 1 : 0);
    return true;
}

}  // namespace library
