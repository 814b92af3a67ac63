#pragma once
// One lock for every change of an app folder's archive (build, the wizard's finish, import,
// rename, describe, delete) and the recovery at start, in the GUI and the command line alike: the
// lock file temp123.lock beside the staging folder. The system lets it go when its holder ends,
// however it ends, so a killed holder never leaves it taken.
#include <memory>
#include <string>

#include "platform/System.h"

namespace skin {

// The text when another change holds the archive of this app folder.
inline constexpr char kBuildRunningText[] =
    "Another build is running in this app folder. Please try again when it has finished.";

// The lock, taken without waiting; null, with the text to show in problem, when another holds it
// or the lock file cannot be made.
std::unique_ptr<platform::FileLock> LockArchive(const std::string& appDir, std::string& problem);

// The lock of the handheld folders reached from this app folder (device.lock beside the archive),
// held by every transfer and removal and by their recovery.
std::unique_ptr<platform::FileLock> LockDevice(const std::string& appDir, std::string& problem);

}  // namespace skin
