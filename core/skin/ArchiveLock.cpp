/*
 * Takes one of two lock files in the resolved app folder, one for the archive and one for the
 * handheld transfers. Both go through the same helper, which returns the lock to hold or null with
 * a text for the user.
 */
#include "skin/ArchiveLock.h"

#include "platform/PathResolve.h"
#include "platform/Utf8Path.h"
#include "skin/AppFolders.h"

namespace skin {
namespace {

std::unique_ptr<platform::FileLock> Lock(const std::string& path, const char* busy,
                                         std::string& problem) {
    // Starts as Failed, so only an explicit HeldElsewhere gives the busy text.
    platform::FileLock::Outcome outcome = platform::FileLock::Outcome::Failed;
    auto lock = platform::FileLock::TryLock(platform::PathFromUtf8(path), outcome);
    if (!lock)
        problem = outcome == platform::FileLock::Outcome::HeldElsewhere
                      ? std::string(busy)
                      : "The lock file \"" + path +
                            "\" cannot be made, so nothing in this app folder can be changed.";
    return lock;
}

}  // namespace

std::unique_ptr<platform::FileLock> LockArchive(const std::string& appDir, std::string& problem) {
    // For "/app/" this is "/app/temp123.lock": a sibling of the staging folder, not a file inside
    // it.
    return Lock(platform::ResolvePath(appDir) + std::string(kStagingFolderName) + ".lock",
                kBuildRunningText, problem);
}

std::unique_ptr<platform::FileLock> LockDevice(const std::string& appDir, std::string& problem) {
    return Lock(platform::ResolvePath(appDir) + "device.lock",
                "Another transfer to the BE300 is running. Please try again when it has finished.",
                problem);
}

}  // namespace skin
