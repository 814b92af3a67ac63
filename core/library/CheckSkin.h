#pragma once
// The check before a skin goes to the handheld: what would make it fail there, found on the
// desktop first.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "device/DeviceLink.h"
#include "platform/Prompter.h"

namespace library {

// One line for each problem of the archive skin that a transfer to folder (ending in '\') would
// copy, in file order: a page with a text file and no bitmap or the reverse, a bitmap that is not
// 240 × 294 at 16 or 24 bits, a name too long for the handheld's paths, and, when freeBytes is
// known, files larger than the space free. Empty when the skin is sound.
std::vector<std::string> CheckSkin(const std::string& appDir, const std::string& skinName,
                                   const std::string& folder,
                                   std::optional<std::uint64_t> freeBytes);

// The same, with the free space asked of the link.
std::vector<std::string> CheckSkin(const std::string& appDir, const std::string& skinName,
                                   const std::string& folder, const device::DeviceLink& link);

// The question that lists the problems: Yes goes on with the transfer.
platform::Message SkinCheckQuestion(const std::vector<std::string>& problems);

// Before "Transfer": true when the skin is sound or the user chose to go on.
bool ConfirmSkinCheck(const std::vector<std::string>& problems, platform::Prompter& prompter);

}  // namespace library
