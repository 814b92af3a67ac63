#pragma once
// The CF card in a card reader: which mounted volume "\storage card\" stands for.
#include <functional>
#include <string>
#include <vector>

#include "device/MountInfo.h"
#include "platform/System.h"

namespace device {

// How a mounted volume is looked at; the system's looks at the volume and at /sys/dev/block/.
struct CardProbe {
    std::function<bool(const std::string& mountPoint)> holdsMyDocuments;
    std::function<bool(const std::string& majorMinor)> isRemovable;
};
CardProbe SystemCardProbe();

// The mount points under /media, /run/media or /mnt whose volume holds a "My Documents" folder
// (any case) or is removable, each once, in mount order.
std::vector<std::string> FindStorageCards(const std::vector<MountedVolume>& volumes,
                                          const CardProbe& probe);
// The drives (Windows' letters) other than Windows' own that are removable or hold a
// "My Documents" folder, each once, in letter order.
std::vector<std::string> FindStorageCards(const std::vector<platform::DriveRoot>& drives,
                                          const CardProbe& probe);
// The same over the system's drives where it has letters, else over this process's
// /proc/self/mountinfo; empty where there is neither.
std::vector<std::string> FindStorageCards();

enum class CardState {
    Chosen,        // folder is the card
    NoCard,        // no card anywhere
    SeveralCards,  // candidates holds them; the user chooses
};

struct CardChoice {
    CardState state = CardState::NoCard;
    std::string folder;
    std::vector<std::string> candidates;
    bool standIn = false;  // folder is the stand-in's own: no card is mounted
};

// In order: the folder the user chose, PALTRUNE_STORAGE_CARD's value, the one card found, and
// without any card the stand-in's own "storage card" folder (standIn, empty when it has none).
CardChoice ChooseStorageCard(const std::string& environment, const std::string& chosen,
                             const std::vector<std::string>& found, const std::string& standIn);
// The same for this desktop: PALTRUNE_STORAGE_CARD, the cards mounted now, and the "storage card"
// folder of the handheld's stand-in (DeviceRootFolder).
CardChoice ChooseStorageCard(const std::string& appDir, const std::string& chosen);

}  // namespace device
