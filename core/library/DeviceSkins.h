#pragma once
// The link check, the choice of the handheld's Skins folder and the "Loaded Skins" list.
#include <functional>
#include <string>
#include <vector>

#include "device/DeviceLink.h"
#include "library/StatusSink.h"
#include "platform/ListModel.h"
#include "platform/Prompter.h"

namespace library {

inline constexpr char kNandSkinsFolder[] = "\\nand disk\\my documents\\skins\\";
inline constexpr char kCardSkinsFolder[] = "\\storage card\\my documents\\skins\\";
inline constexpr char kLinkDownText[] = "Can not establish communications with your BE300";
inline constexpr char kUpdatingText[] = "Updating skin files list...";

// The handheld folder the "Nand" and "CF" buttons choose, ending in '\'.
std::string DeviceSkinsFolder(bool nandSelected);

// True when the link is up or could be brought up; otherwise the application's message
// "Can not establish communications with your BE300" is shown and the result is false.
bool EnsureDeviceLink(device::DeviceLink& link, platform::Prompter& prompter);

// Runs a handheld search (folder + name pattern, UTF-8) and hands every name found to visit, in
// the handheld's order. A pattern too long for the link finds nothing.
void ForEachDeviceName(device::DeviceLink& link, const std::string& pattern,
                       const std::function<void(const std::string& name)>& visit);

// The skins present in a handheld folder (ending in '\'), the folder being created first when it
// is missing. No link check.
std::vector<std::string> FindDeviceSkins(device::DeviceLink& link, const std::string& folder);

// Empties deviceList, then fills it with the skins in folder; with the link down the message of
// EnsureDeviceLink is shown and the list stays empty. "Updating skin files list..." is shown
// meanwhile.
void ListDeviceSkins(const std::string& folder, device::DeviceLink& link,
                     platform::ListModel& deviceList, StatusSink& status,
                     platform::Prompter& prompter);

// "Update", "CF" and "Nand": lists the folder the buttons choose.
void OnUpdateDevice(device::DeviceLink& link, bool nandSelected, platform::ListModel& deviceList,
                    StatusSink& status, platform::Prompter& prompter);

}  // namespace library
