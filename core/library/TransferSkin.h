#pragma once
// "Transfer": copying an archive skin onto the handheld.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "device/DeviceLink.h"
#include "library/StatusSink.h"
#include "platform/ListModel.h"
#include "platform/Prompter.h"

namespace library {

inline constexpr std::size_t kTransferBufferSize = 10'040;
inline constexpr std::size_t kTransferChunkSize = 10'000;
inline constexpr char kTransferringText[] = "Transfering skin files...";
inline constexpr char kTransferringFileText[] = "Transferring file: ";
inline constexpr char kSizesUnreportedText[] =
    "The link does not report file sizes, so whether each file arrived whole could not be "
    "checked.";

enum class [[nodiscard]] CopyResult{
    Copied,
    NotStarted,  // no working buffer, the desktop file did not open or the handheld file failed
    CutShort,    // a read failed: the copy ended there, as at the end of the file
    Broken,      // the handheld did not list the file as long as the bytes sent: deleted
    Stopped,     // a stop was asked for between chunks; the partial file has been deleted
};

// Asked between files and between chunks; true ends the transfer cleanly (a signal, a button).
using StopRequest = std::function<bool()>;

// The progress bar's maximum for a file of size bytes: its low 32 bits / 10,000 + 2, held in 16
// bits.
int TransferProgressMaximum(std::uint64_t size);

// Copies one file in chunks of 10,000 bytes, replacing a handheld file of that name, with the
// progress bar shown and advanced once before every read. Create, write, close, then the file's
// size as the handheld lists it (the find data) must equal the bytes sent, or the file is
// deleted: a write's own result is not trusted either way. A listing whose record is empty but
// for the name cannot judge: the file is kept and *sizeUnreported set.
CopyResult CopyFileToDevice(const std::string& desktopPath, const std::u16string& handheldPath,
                            device::DeviceLink& link, StatusSink& status,
                            const StopRequest& stop = nullptr, bool* sizeUnreported = nullptr);

// What the handheld folder holds of the skin when a transfer ends.
enum class HandheldSkin : std::uint8_t {
    New,    // the skin as the archive has it, whole
    Old,    // the skin it held before, whole
    None,   // no file of the skin
    Mixed,  // a change that could not be finished nor taken back: the next change there settles it
};

struct [[nodiscard]] TransferReport {
    std::vector<std::string> copied;   // file names, in the order copied (empty unless New)
    std::vector<std::string> failed;   // files that did not reach the handheld
    std::vector<std::string> skipped;  // links out of the archive: not read, not sent
    std::vector<std::string> removed;  // deleted again when the cable's transfer was taken back
    std::vector<std::string> stuck;    // Mixed: the files caught between
    bool interrupted = false;          // stopped before the skin was placed
    bool sizesUnreported = false;      // the link listed no sizes: files were kept unchecked
    std::string busy;                  // another transfer holds the handheld: nothing was sent
    HandheldSkin now = HandheldSkin::New;
};

// Copies the archive skin's files, except those whose page number begins with '9', into the
// handheld folder (ending in '\'), which is created first when missing, in place of the skin of
// that name there: the handheld ends with the new skin whole, or after any failure or stop with
// the old one. skinName is taken literally; a name with a path separator copies nothing. Shows
// "Transferring file: " + F for every file. No link check. Where the link can rename, every file
// travels under a private name in one change of the folder (skin/SkinTransaction.h) under the
// handheld's lock, so a kill leaves the old skin or, settled by the next change there, the new
// one. Over the cable, which cannot rename, a failure takes back what was written, and when that
// replaced files of the old skin the rest of it goes too (now says which). Skin files that are
// links out of the archive are skipped, and one that is no regular file (a FIFO, a device) is
// not opened and named in failed; the skin goes without them.
TransferReport TransferSkin(const std::string& appDir, const std::string& skinName,
                            device::DeviceLink& link, const std::string& folder, StatusSink& status,
                            const StopRequest& stop = nullptr);

// "the BE300 keeps its old skin "sky"" ...: what a transfer that did not end New left; empty for
// New.
std::string HandheldSkinText(const TransferReport& report, const std::string& skinName);

// The application's message naming the files that did not reach the handheld.
platform::Message TransferFailureMessage(const std::vector<std::string>& failed);
// The application's message naming the files not sent because they lead out of the archive.
platform::Message TransferSkippedMessage(const std::vector<std::string>& skipped);

// The "Transfer" button: the skin selected in available goes to the folder the buttons choose,
// then deviceList is listed again. Nothing selected: nothing at all happens.
void OnTransfer(const std::string& appDir, device::DeviceLink& link, bool nandSelected,
                const platform::ListModel& available, platform::ListModel& deviceList,
                StatusSink& status, platform::Prompter& prompter);

}  // namespace library
