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

std::unique_ptr<DeviceLink> CreateDeviceLink(const std::string& appDir) {
#ifdef _WIN32
    (void)appDir;
    return std::make_unique<PcladpDeviceLink>();
#else
    std::string root = FromEnvironment("PALTRUNE_DEVICE");
    if (root.empty())
        root = appDir + "device";
    return std::make_unique<FolderDeviceLink>(
        std::filesystem::path(root),
        std::filesystem::path(FromEnvironment("PALTRUNE_STORAGE_CARD")));
#endif
}

}  // namespace device
