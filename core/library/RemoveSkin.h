#pragma once
// "Remove": deleting a skin from the handheld.
#include <string>
#include <vector>

#include "device/DeviceLink.h"
#include "library/StatusSink.h"
#include "platform/ListModel.h"
#include "platform/Prompter.h"

namespace library {

inline constexpr char kRemoveQuestionText[] =
    "The delete skin will no longer be available on your BE.\n\nDo you wish to continue?";
inline constexpr char kRemoveQuestionCaption[] = "Delete Skin";
inline constexpr char kDeletingText[] = "Deleting skin...";

struct [[nodiscard]] RemoveReport {
    std::vector<std::string> deleted;
    std::vector<std::string> failed;  // deletions the handheld refused
    bool kept = false;                // a link that renames: none of the skin's files went
    bool interrupted = false;         // the user asked to stop before anything went
    std::string busy;                 // another change holds the handheld: nothing was done
};

// Deletes every file of the skin in the handheld folder (ending in '\'), page 9x files included.
// skinName is taken literally: wildcards in it never widen the removal, and a name with a path
// separator removes nothing. No link check. On a link that renames the skin goes whole or stays
// whole (skin/SkinTransaction.h, under the handheld's lock of appDir); the cable deletes file by
// file and names what it refused.
RemoveReport RemoveDeviceSkin(const std::string& appDir, device::DeviceLink& link,
                              const std::string& folder, const std::string& skinName);

// The message naming the files of the skin the handheld would not delete.
platform::Message RemoveFailureMessage(const std::string& skinName, const RemoveReport& report);

// The removal question for the skin selected in deviceList: true when one is and the user said
// Yes. Nothing selected: nothing is asked.
bool AskRemoveSkin(const platform::ListModel& deviceList, platform::Prompter& prompter);
// What "Remove" does once the user said Yes: removes the skin selected in deviceList from the
// folder the buttons choose and lists the folder again, then names the files that would not go.
void RemoveSelectedSkin(const std::string& appDir, device::DeviceLink& link, bool nandSelected,
                        platform::ListModel& deviceList, StatusSink& status,
                        platform::Prompter& prompter);

// The "Remove" button: asks, then removes the skin selected in deviceList from the folder the
// buttons choose and lists the folder again, then names the files that would not go. Nothing
// selected: nothing at all happens; No: the handheld is not contacted.
void OnRemoveSkin(const std::string& appDir, device::DeviceLink& link, bool nandSelected,
                  platform::ListModel& deviceList, StatusSink& status,
                  platform::Prompter& prompter);

}  // namespace library
