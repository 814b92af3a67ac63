/*
 * Deletes a skin from the handheld, from the button's question to the closing message.
 * OnRemoveSkin asks and hands over to RemoveSelectedSkin, which checks the link, calls
 * RemoveDeviceSkin and lists the folder again. RemoveDeviceSkin has two ways: file by file on a
 * link that cannot rename, otherwise one transaction under the handheld's lock. Its RemoveReport
 * carries the result back and decides which message is shown.
 */
#include "library/RemoveSkin.h"

#include <optional>

#include "device/Utf16.h"
#include "library/CableJournal.h"
#include "library/DeviceSkins.h"
#include "skin/ArchiveLock.h"
#include "skin/FolderFiles.h"
#include "skin/SkinFileList.h"
#include "skin/SkinTransaction.h"

namespace library {

RemoveReport RemoveDeviceSkin(const std::string& appDir, device::DeviceLink& link,
                              const std::string& folder, const std::string& skinName) {
    RemoveReport report;
    if (skinName.find_first_of("/\\") != std::string::npos)
        return report;
    if (!link.CanRenameFiles()) {
        const std::vector<skin::SkinFile> files =
            skin::FilesOnly(skin::DeviceSkinFiles(link, folder, skinName));
        static_cast<void>(RecoverCableTransfers(appDir, link));
        // The cable deletes file by file; what it refuses is named.
        for (const skin::SkinFile& file : files) {
            // A name that has no device path counts as failed without a call to the handheld.
            const std::optional<std::u16string> path = device::ToDevicePath(folder + file.name);
            const bool deleted = path && link.WilDeleteFile(path->c_str()) != 0;
            (deleted ? report.deleted : report.failed).push_back(file.name);
        }
        return report;
    }
    std::string busy;
    const auto lock = skin::LockDevice(appDir, busy);
    if (!lock) {
        report.busy = busy;
        return report;
    }
    const auto folderFiles = skin::LinkFolderFiles(link, folder);
    // As a transfer: the skin's files are read under the lock, once what a kill left is settled.
    const std::vector<std::string> names = skin::SettledNames(*folderFiles);
    const std::vector<skin::SkinFile> files = skin::SkinFilesAmong(names, skinName);
    // The transaction gets the same listing that the files were picked from, so both rest on one
    // view of the folder.
    skin::SkinTransaction change(*folderFiles, names);
    for (const skin::SkinFile& file : files)
        if (!change.Remove(file.name))
            break;
    const skin::ChangeReport removed = change.Commit();
    // Names go into deleted only once the commit is done; before that, no removal is final.
    if (removed.Done()) {
        for (const skin::SkinFile& file : files)
            report.deleted.push_back(file.name);
        return report;
    }
    // One entry stands for the whole failure, and failed must not stay empty here, as
    // RemoveSelectedSkin shows its message only when it holds something.
    report.failed.push_back(removed.interrupted ? std::string("interrupted") : removed.file);
    report.kept = removed.outcome == skin::ChangeReport::Outcome::Unchanged;
    report.interrupted = removed.interrupted;
    return report;
}

platform::Message RemoveFailureMessage(const std::string& skinName, const RemoveReport& report) {
    std::string text =
        "These files of the skin \"" + skinName + "\" could not be deleted from your BE300:";
    for (const std::string& name : report.failed)
        text += "\n" + name;
    // The cable path leaves kept false, so this sentence is not added where some files may be gone
    // already.
    if (report.kept)
        text += "\n\nThe skin is kept whole on your BE300.";
    return {text, "", platform::MessageButtons::Ok, platform::MessageIcon::Exclamation};
}

bool AskRemoveSkin(const platform::ListModel& deviceList, platform::Prompter& prompter) {
    return deviceList.GetCurSel() >= 0 &&
           prompter.Show({kRemoveQuestionText, kRemoveQuestionCaption,
                          platform::MessageButtons::YesNo, platform::MessageIcon::None}) ==
               platform::MessageResult::Yes;
}

void OnRemoveSkin(const std::string& appDir, device::DeviceLink& link, bool nandSelected,
                  platform::ListModel& deviceList, StatusSink& status,
                  platform::Prompter& prompter) {
    if (AskRemoveSkin(deviceList, prompter))
        RemoveSelectedSkin(appDir, link, nandSelected, deviceList, status, prompter);
}

void RemoveSelectedSkin(const std::string& appDir, device::DeviceLink& link, bool nandSelected,
                        platform::ListModel& deviceList, StatusSink& status,
                        platform::Prompter& prompter) {
    const int selection = deviceList.GetCurSel();
    if (selection < 0)
        return;
    // Folder and name are copied before the removal, since OnUpdateDevice lists the folder again
    // and the selection may no longer stand.
    const std::string folder = DeviceSkinsFolder(nandSelected);
    const std::string skinName = deviceList.GetText(selection);
    status.ShowStatus(kDeletingText);
    // The status is already on display, so this way out has to hide it too.
    if (!EnsureDeviceLink(link, prompter)) {
        status.HideStatus();
        return;
    }
    const RemoveReport report = RemoveDeviceSkin(appDir, link, folder, skinName);
    OnUpdateDevice(link, nandSelected, deviceList, status, prompter);
    status.HideStatus();
    // A busy report returns with failed empty, so at most one of the two messages appears. Both
    // come after the new listing and with the status hidden.
    if (!report.busy.empty())
        prompter.Show(
            {report.busy, "", platform::MessageButtons::Ok, platform::MessageIcon::Exclamation});
    if (!report.failed.empty())
        prompter.Show(RemoveFailureMessage(skinName, report));
}

}  // namespace library
