/*
 * Chooses how the handheld is reached. A folder named by the caller or by PALTRUNE_DEVICE wins;
 * without one the cable is tried, and a folder under appDir is the last resort.
 */
#include <filesystem>
#include <string>

#include "device/DeviceLink.h"
#include "device/FolderDeviceLink.h"
#include "platform/System.h"
#include "platform/Utf8Path.h"

namespace device {

std::string NamedDeviceFolder(const std::string& named) {
    return named.empty() ? platform::EnvironmentVariable("PALTRUNE_DEVICE").value_or("") : named;
}

std::string DeviceRootFolder(const std::string& appDir, const std::string& named) {
    const std::string root = NamedDeviceFolder(named);
    // The parts are joined without a separator, so appDir must end in one: "/skins/" gives
    // "/skins/device".
    return root.empty() ? appDir + "device" : root;
}

std::string StorageCardStandIn() {
    return platform::EnvironmentVariable("PALTRUNE_STORAGE_CARD").value_or("");
}

std::unique_ptr<DeviceLink> CreateDeviceLink(const std::string& appDir, const std::string& named) {
    // A named folder skips the cable entirely; a null cable link falls through to the folder.
    if (NamedDeviceFolder(named).empty())
        if (std::unique_ptr<DeviceLink> cable = CreateCableLink(platform::ProgramFolder()))
            return cable;
    return CreateFolderDeviceLink(DeviceRootFolder(appDir, named), StorageCardStandIn());
}

std::unique_ptr<DeviceLink> CreateFolderDeviceLink(const std::string& root,
                                                   const std::string& storageCard) {
    return std::make_unique<FolderDeviceLink>(platform::PathFromUtf8(root),
                                              platform::PathFromUtf8(storageCard));
}

}  // namespace device
