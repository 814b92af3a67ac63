/*
 * Finds the skins in one of two handheld folders and shows them in a list. OnUpdateDevice turns
 * the button state into a folder, ListDeviceSkins checks the link and refills the list, and
 * FindDeviceSkins collects the names through ForEachDeviceName. Neither of those last two checks
 * the link, so a caller that uses them directly must have called EnsureDeviceLink first.
 */
#include "library/DeviceSkins.h"

#include <optional>

#include "device/FindData.h"
#include "device/Utf16.h"
#include "skin/SkinFiles.h"

namespace library {

std::string DeviceSkinsFolder(bool nandSelected) {
    return nandSelected ? kNandSkinsFolder : kCardSkinsFolder;
}

bool EnsureDeviceLink(device::DeviceLink& link, platform::Prompter& prompter) {
    // The two calls report in opposite senses: nonzero here means the link is already up, while
    // zero from WilRapiInit means it was brought up.
    if (link.WilRapiChkCeRapi() != 0)
        return true;
    if (link.WilRapiInit() == 0)
        return true;
    prompter.Show(
        {kLinkDownText, "", platform::MessageButtons::Ok, platform::MessageIcon::Exclamation});
    return false;
}

void ForEachDeviceName(device::DeviceLink& link, const std::string& pattern,
                       const std::function<void(const std::string& name)>& visit) {
    const std::optional<std::u16string> wide = device::ToDevicePath(pattern);
    if (!wide)
        return;
    device::FindData data;
    const device::WilHandle search = link.WilFindFirstFile(wide->c_str(), &data);
    if (search != device::kInvalidHandle) {
        // The first find has already filled data, so that name is visited before the next one is
        // asked for.
        do {
            visit(device::Utf16ToUtf8(device::FindDataName(data)));
        } while (link.WilFindNextFile(search, &data) != 0);
    }
    // The link accepts -1 here as well.
    link.WilFindClose(search);
}

std::vector<std::string> FindDeviceSkins(device::DeviceLink& link, const std::string& folder) {
    // Cuts the closing backslash, as the folder is created by its bare name. The result is
    // ignored, so a failed creation does not stop the search.
    const std::string withoutSlash = folder.substr(0, folder.find_last_of('\\'));
    if (auto wide = device::ToDevicePath(withoutSlash))
        link.WilCreateDirectory(wide->c_str(), nullptr);
    std::vector<std::string> skins;
    ForEachDeviceName(link, folder + "*00.bmp", [&](const std::string& name) {
        // The pattern makes the last six characters "00.bmp", one byte each.
        skins.push_back(skin::SkinNameFromPageFile(name));
    });
    return skins;
}

void ListDeviceSkins(const std::string& folder, device::DeviceLink& link,
                     platform::ListModel& deviceList, StatusSink& status,
                     platform::Prompter& prompter) {
    // Emptied before the link check, so that a link that is down leaves no names from an earlier
    // listing.
    deviceList.ResetContent();
    status.ShowStatus(kUpdatingText);
    if (EnsureDeviceLink(link, prompter)) {
        for (const std::string& skin : FindDeviceSkins(link, folder))
            deviceList.AddString(skin);
    }
    status.HideStatus();
}

void OnUpdateDevice(device::DeviceLink& link, bool nandSelected, platform::ListModel& deviceList,
                    StatusSink& status, platform::Prompter& prompter) {
    ListDeviceSkins(DeviceSkinsFolder(nandSelected), link, deviceList, status, prompter);
}

}  // namespace library
