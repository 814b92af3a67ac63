#pragma once
// The handheld folder a device command works on, and the link that reaches it: the Nand disk's
// Skins folder, or with --card the storage card's, "\storage card\" standing for the CF card
// found among the mounted volumes (or the one --card PATH names).
#include <memory>
#include <optional>
#include <string>

#include "device/DeviceLink.h"

namespace cli {

struct CardOption {
    bool given = false;  // --card, with or without a path
    std::string path;    // --card PATH
};

struct DeviceTarget {
    std::unique_ptr<device::DeviceLink> link;
    std::string folder;  // the handheld's Skins folder, ending in '\'
    // A folder link's root and storage card folder (as CreateFolderDeviceLink takes them); empty
    // for the cable.
    std::string root;
    std::string storageCard;
};

// Nothing, after a failure line on stderr, when --card finds no card or several, or names a path
// that is no folder. deviceFolder (--device-folder) names a folder standing for the handheld.
// Where the cable's library is the link (Windows, no folder named), --card alone is the card in
// the handheld, reached through the cable.
std::optional<DeviceTarget> OpenDeviceTarget(const std::string& appDir, const CardOption& card,
                                             const std::string& deviceFolder = {});

}  // namespace cli
