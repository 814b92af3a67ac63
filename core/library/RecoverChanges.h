#pragma once
// What the next start does first: settles the changes a kill interrupted, so the archive and the
// handheld hold every skin whole again before anything reads them.
#include <string>
#include <vector>

#include "device/DeviceLink.h"

namespace library {

// Under the archive's lock (nothing is done while another holds it: that change is alive), the
// archive's interrupted change is finished or undone, leftovers of a killed build (the staging
// folder's files, older set-aside names) are cleared, and the unfinished files of writers that
// were killed (platform/ReplaceFile.h: an export, a contact sheet, a composed page, wherever they
// were written) are deleted; from then on this process's writes are noted in appDir. One line per
// thing done, for the status panel or stderr; empty when there was nothing to do.
std::vector<std::string> RecoverArchive(const std::string& appDir);

// The same for both skins folders of the handheld, under the handheld's lock, on a link that can
// rename; also deletes the ".part" files older transfers left there. Over the cable, the transfers
// a kill cut short are taken back from their notes (library/CableJournal.h).
std::vector<std::string> RecoverDevice(const std::string& appDir, device::DeviceLink& link);

// RecoverDevice on the folder standing in for the handheld (PALTRUNE_DEVICE, else device/ in the
// app folder, with PALTRUNE_STORAGE_CARD) when that folder exists; never the cable.
std::vector<std::string> RecoverDeviceFolder(const std::string& appDir);

}  // namespace library
