#include "library/RemoveSkin.h"

#include <optional>

#include "device/Utf16.h"
#include "library/DeviceSkins.h"
#include "skin/SkinFileList.h"

namespace library {

RemoveReport RemoveDeviceSkin(device::DeviceLink& link, const std::string& folder,
                              const std::string& skinName) {
    RemoveReport report;
    if (skinName.find_first_of("/\\") != std::string::npos)
        return report;
    for (const skin::SkinFile& file :
         skin::FilesOnly(skin::DeviceSkinFiles(link, folder, skinName))) {
        const std::optional<std::u16string> path = device::ToDevicePath(folder + file.name);
        const bool deleted = path && link.WilDeleteFile(path->c_str()) != 0;
        (deleted ? report.deleted : report.failed).push_back(file.name);
    }
    return report;
}

platform::Message RemoveFailureMessage(const std::string& skinName, const RemoveReport& report) {
    std::string text =
        "These files of the skin \"" + skinName + "\" could not be deleted from your BE300:";
    for (const std::string& name : report.failed)
        text += "\n" + name;
    return {text, "", platform::MessageButtons::Ok, platform::MessageIcon::Exclamation};
}

void OnRemoveSkin(device::DeviceLink& link, bool nandSelected, platform::ListModel& deviceList,
                  StatusSink& status, platform::Prompter& prompter) {
    const int selection = deviceList.GetCurSel();
    if (selection < 0)
        return;
    const platform::MessageResult answer =
        prompter.Show({kRemoveQuestionText, kRemoveQuestionCaption, platform::MessageButtons::YesNo,
                       platform::MessageIcon::None});
    if (answer != platform::MessageResult::Yes)
        return;
    const std::string folder = DeviceSkinsFolder(nandSelected);
    const std::string skinName = deviceList.GetText(selection);
    status.ShowStatus(kDeletingText);
    if (!EnsureDeviceLink(link, prompter)) {
        status.HideStatus();
        return;
    }
    const RemoveReport report = RemoveDeviceSkin(link, folder, skinName);
    OnUpdateDevice(link, nandSelected, deviceList, status, prompter);
    status.HideStatus();
    if (!report.failed.empty())
        prompter.Show(RemoveFailureMessage(skinName, report));
}

}  // namespace library
