#include "device/StorageCards.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "device/DeviceLink.h"
#include "platform/FileOps.h"
#include "platform/PathResolve.h"
#include "platform/Utf8Path.h"

namespace device {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCardRoots[] = {"/media", "/run/media", "/mnt"};

bool UnderCardRoot(const std::string& mountPoint) {
    return std::any_of(std::begin(kCardRoots), std::end(kCardRoots), [&](std::string root) {
        // The added slash keeps "/mnt" from matching "/mntx", and searching backwards from
        // position 0 tests the beginning only.
        return mountPoint == root || mountPoint.rfind(root + "/", 0) == 0;
    });
}

bool IsMyDocuments(const std::string& name) {
    return platform::EqualIgnoringCase(name, "my documents");
}

// Looks at the top level only; a mount point that cannot be opened counts as not holding the
// folder.
bool HoldsMyDocuments(const std::string& mountPoint) {
    std::error_code ec;
    for (fs::directory_iterator it(platform::PathFromUtf8(mountPoint), ec), end; !ec && it != end;
         it.increment(ec)) {
        if (IsMyDocuments(platform::Utf8FromPath(it->path().filename())) && it->is_directory(ec))
            return true;
    }
    return false;
}

bool SaysOne(const fs::path& file) {
    std::ifstream in(file);
    char c = 0;
    return in.get(c) && c == '1';
}

// A partition's flag sits on its disk, one folder up.
bool IsRemovable(const std::string& majorMinor) {
    std::error_code ec;
    // The entry named by the numbers is a link, so it is resolved first: only the real path of a
    // partition has its disk as parent.
    const fs::path device = fs::canonical(fs::path("/sys/dev/block") / majorMinor, ec);
    return !ec && (SaysOne(device / "removable") || SaysOne(device.parent_path() / "removable"));
}

}  // namespace

CardProbe SystemCardProbe() {
    return {HoldsMyDocuments, IsRemovable};
}

std::vector<std::string> FindStorageCards(const std::vector<MountedVolume>& volumes,
                                          const CardProbe& probe) {
    std::vector<std::string> cards;
    for (const MountedVolume& volume : volumes) {
        // A mount point listed twice is taken once; otherwise a single card would look like
        // several.
        if (!UnderCardRoot(volume.mountPoint) ||
            std::find(cards.begin(), cards.end(), volume.mountPoint) != cards.end())
            continue;
        if (probe.holdsMyDocuments(volume.mountPoint) || probe.isRemovable(volume.majorMinor))
            cards.push_back(volume.mountPoint);
    }
    return cards;
}

std::vector<std::string> FindStorageCards(const std::vector<platform::DriveRoot>& drives,
                                          const CardProbe& probe) {
    std::vector<std::string> cards;
    for (const platform::DriveRoot& drive : drives) {
        // A system drive is passed over even if it holds "my documents".
        if (drive.system || std::find(cards.begin(), cards.end(), drive.root) != cards.end())
            continue;
        if (drive.removable || probe.holdsMyDocuments(drive.root))
            cards.push_back(drive.root);
    }
    return cards;
}

std::vector<std::string> FindStorageCards() {
    if (const auto drives = platform::DriveRoots())
        return FindStorageCards(*drives, SystemCardProbe());
    return FindStorageCards(ReadMountInfo(), SystemCardProbe());
}

CardChoice ChooseStorageCard(const std::string& environment, const std::string& chosen,
                             const std::vector<std::string>& found, const std::string& standIn) {
    // A folder named for this run (--card PATH, a choice in the window) beats the standing one.
    if (!chosen.empty())
        return {CardState::Chosen, chosen, {}};
    if (!environment.empty())
        return {CardState::Chosen, environment, {}};
    if (found.size() == 1)
        return {CardState::Chosen, found.front(), {}};
    if (found.size() > 1)
        return {CardState::SeveralCards, "", found};
    if (!standIn.empty())
        return {CardState::Chosen, standIn, {}, true};
    return {};
}

CardChoice ChooseStorageCard(const std::string& appDir, const std::string& chosen) {
    const char* environment = std::getenv("PALTRUNE_STORAGE_CARD");
    const std::string standIn = platform::ResolvePath(DeviceRootFolder(appDir) + "/storage card");
    return ChooseStorageCard(environment ? environment : "", chosen, FindStorageCards(),
                             platform::IsFolder(standIn) ? standIn : "");
}

}  // namespace device
