/*
 * Decides which link and which Skins folder a device command works with. Without --card it takes
 * the default link and the Nand disk's folder. With --card it tries the cable where that is
 * possible, and otherwise settles on one card folder and builds a folder link around it. Failures
 * are reported here, so the caller only has to test for an empty result.
 */
#include "cli/DeviceTarget.h"

#include "cli/CliContext.h"
#include "device/StorageCards.h"
#include "library/DeviceSkins.h"
#include "platform/FileOps.h"
#include "platform/System.h"

namespace cli {

std::optional<DeviceTarget> OpenDeviceTarget(const std::string& appDir, const CardOption& card,
                                             const std::string& deviceFolder) {
    if (!card.given) {
        DeviceTarget target{device::CreateDeviceLink(appDir, deviceFolder),
                            library::DeviceSkinsFolder(true),
                            {},
                            {}};
        // For a link that cannot rename, both folders stay empty, and callers read an empty root
        // as "no folder link".
        if (target.link->CanRenameFiles()) {  // as CreateDeviceLink chose the folder link
            target.root = device::DeviceRootFolder(appDir, deviceFolder);
            target.storageCard = device::StorageCardStandIn();
        }
        return target;
    }
    // The cable is tried only when neither a card path nor a device folder is named. If no cable
    // link comes back, the search goes on among the mounted cards.
    if (card.path.empty() && device::NamedDeviceFolder(deviceFolder).empty())
        if (auto cable = device::CreateCableLink(platform::ProgramFolder()))
            return DeviceTarget{std::move(cable), library::DeviceSkinsFolder(false), {}, {}};
    // Checked ahead of the choice so that a mistyped path gets its own message.
    if (!card.path.empty() && !platform::IsFolder(card.path)) {
        ReportFailure(card.path, "--card: no such folder");
        return std::nullopt;
    }
    const device::CardChoice choice = device::ChooseStorageCard(appDir, card.path);
    switch (choice.state) {
        case device::CardState::Chosen: {
            // The link still needs the handheld's root; the chosen folder only takes the place of
            // the storage card.
            const std::string root = device::DeviceRootFolder(appDir, deviceFolder);
            return DeviceTarget{device::CreateFolderDeviceLink(root, choice.folder),
                                library::DeviceSkinsFolder(false), root, choice.folder};
        }
        case device::CardState::NoCard:
            ReportFailure(
                "no CF card found: put it in a card reader, or name its folder with "
                "--card PATH");
            return std::nullopt;
        case device::CardState::SeveralCards:
            // Leaves the switch for the code below, which names the candidates so that the user
            // can pick one.
            break;
    }
    std::string cards;
    for (const std::string& folder : choice.candidates)
        cards += (cards.empty() ? "" : ", ") + folder;
    ReportFailure("several CF cards are mounted (" + cards + "): choose one with --card PATH");
    return std::nullopt;
}

}  // namespace cli
