#pragma once
// The mounted volumes, as the kernel lists them in /proc/self/mountinfo: read here, parsed here.
#include <string>
#include <string_view>
#include <vector>

namespace device {

struct MountedVolume {
    std::string majorMinor;  // "8:17": the device, for /sys/dev/block/
    std::string mountPoint;  // with the kernel's octal escapes (\040 for a blank) undone
    std::string fsType;
    std::string source;
};

// One volume a well-formed line; lines that do not have the fields and the " - " separator are
// passed over.
std::vector<MountedVolume> ParseMountInfo(std::string_view text);

// This process's mounted volumes, read from /proc/self/mountinfo; none where it cannot be read
// (another system, no /proc).
std::vector<MountedVolume> ReadMountInfo();

}  // namespace device
