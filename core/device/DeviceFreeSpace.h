#pragma once
// Free space on the handheld, where the link can tell.
#include <cstdint>
#include <optional>
#include <string_view>

#include "device/DeviceLink.h"

namespace device {

// The bytes free for the user at a handheld folder (it need not exist yet) on a folder link, from
// the file system that holds it; nothing on a link that cannot tell or for a refused path.
std::optional<std::uint64_t> FreeBytesAt(const DeviceLink& link, std::u16string_view folder);

}  // namespace device
