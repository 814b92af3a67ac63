#pragma once
// The file operations a change of a skin makes in one folder, behind one small interface: a
// desktop folder, a handheld folder reached through a link that can rename, and the tests' fault
// injection stand on it. Names are plain file names in the folder, compared exactly, but for
// SameFile.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "device/DeviceLink.h"
#include "platform/FileOps.h"

namespace skin {

class FolderFiles {
  public:
    virtual ~FolderFiles() = default;

    // Every file name in the folder (folders left out), in no particular order.
    virtual std::vector<std::string> Names() = 0;
    virtual bool Exists(const std::string& name) = 0;
    // A new file holding exactly bytes; never replaces an entry. A failed write leaves nothing.
    [[nodiscard]] virtual platform::FileResult Write(const std::string& name,
                                                     std::span<const std::uint8_t> bytes) = 0;
    // Renames a file, never a folder; never replaces an entry.
    [[nodiscard]] virtual platform::FileResult Rename(const std::string& from,
                                                      const std::string& to) = 0;
    [[nodiscard]] virtual platform::FileResult Remove(const std::string& name) = 0;
    // A new file name holding what the desktop file source holds: source moved there
    // (keepSource false) or given a second name or copied (true). Never replaces an entry.
    [[nodiscard]] virtual platform::FileResult Adopt(const std::string& name,
                                                     const std::string& source,
                                                     bool keepSource) = 0;
    // Where the folder is, for messages.
    virtual std::string Where() const = 0;
    // Whether two names reach one file here: on the handheld and on Windows, names differing only
    // in letter case do.
    virtual bool SameFile(const std::string& a, const std::string& b) const = 0;
};

// A desktop folder (ending in '/'); its path is resolved without regard to case once, the names
// in it are taken exactly.
std::unique_ptr<FolderFiles> DesktopFolderFiles(const std::string& folder);

// A handheld folder (ending in '\') through a link that can rename (DeviceLink::CanRenameFiles).
std::unique_ptr<FolderFiles> LinkFolderFiles(device::DeviceLink& link, const std::string& folder);

}  // namespace skin
