#include "device/DeviceFreeSpace.h"

#include <filesystem>
#include <system_error>

#include "device/FolderDeviceLink.h"

namespace device {

std::optional<std::uint64_t> FreeBytesAt(const DeviceLink& link, std::u16string_view folder) {
    const auto* folderLink = dynamic_cast<const FolderDeviceLink*>(&link);
    if (!folderLink)
        return std::nullopt;
    std::optional<std::filesystem::path> path = folderLink->Resolve(folder);
    if (!path)
        return std::nullopt;
    std::error_code ec;
    // The folder may be made only by the transfer: its nearest existing parent holds it.
    while (!std::filesystem::exists(*path, ec) && path->has_relative_path())
        *path = path->parent_path();
    const std::filesystem::space_info space = std::filesystem::space(*path, ec);
    if (ec)
        return std::nullopt;
    return space.available;
}

}  // namespace device
