#include "device/DeviceLink.h"

namespace device {

// PCLADP.dll exists only on Windows; elsewhere the handheld is a folder.
std::unique_ptr<DeviceLink> CreateCableLink(const std::string&) {
    return nullptr;
}

}  // namespace device
