#include <cstdlib>
#include <filesystem>
#include <string>

#include "device/DeviceLink.h"
#include "device/FolderDeviceLink.h"
#ifdef _WIN32
#include "device/PcladpDeviceLink.h"
#endif

namespace device {
namespace {

std::string FromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

}  // namespace

std::string DeviceRootFolder(const std::string& appDir) {
    const std::string root = FromEnvironment("PALTRUNE_DEVICE");
    return root.empty() ? appDir + "device" : root;
}

std::unique_ptr<DeviceLink> CreateDeviceLink(const std::string& appDir) {
    return CreateDeviceLink(appDir, FromEnvironment("PALTRUNE_STORAGE_CARD"));
}

std::unique_ptr<DeviceLink> CreateDeviceLink(const std::string& appDir,
                                             const std::string& storageCard) {
#ifdef _WIN32
    (void)appDir;
    (void)storageCard;
    return std::make_unique<PcladpDeviceLink>();
#else
    return std::make_unique<FolderDeviceLink>(std::filesystem::path(DeviceRootFolder(appDir)),
                                              std::filesystem::path(storageCard));
#endif
}

}  // namespace device
