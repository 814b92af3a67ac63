#pragma once
// The handheld's file system, reached only through the Wil operations of the device-link library.
// Arguments and results are those of the library's own calls: UTF-16 paths, a 560-byte find-data
// record with the file name at byte 40, 32-bit handles with -1 for none.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace device {

using WilHandle = std::uint32_t;
inline constexpr WilHandle kInvalidHandle = 0xFFFFFFFFu;

inline constexpr std::uint32_t kGenericWrite = 0x40000000u;
inline constexpr std::uint32_t kGenericRead = 0x80000000u;
inline constexpr std::uint32_t kCreateAlways = 2;
inline constexpr std::uint32_t kOpenExisting = 3;

inline constexpr std::size_t kFindDataSize = 560;
inline constexpr std::size_t kFindDataNameOffset = 40;
inline constexpr std::size_t kMaxDevicePath = 260;  // UTF-16 units including the terminator

struct FindData {
    std::array<std::uint8_t, kFindDataSize> bytes{};
};

// An entry of a folder as a listing without sizes gives it.
struct FolderEntryName {
    std::u16string name;
    bool folder = false;
};

class DeviceLink {
  public:
    virtual ~DeviceLink() = default;

    virtual std::int32_t WilRapiChkCeRapi() = 0;
    virtual std::int32_t WilRapiInit() = 0;
    virtual std::int32_t WilCreateDirectory(const char16_t* path, void* security) = 0;
    virtual WilHandle WilFindFirstFile(const char16_t* pattern, FindData* data) = 0;
    virtual std::int32_t WilFindNextFile(WilHandle search, FindData* data) = 0;
    virtual std::int32_t WilFindClose(WilHandle search) = 0;
    virtual WilHandle WilCreateFile(const char16_t* path, std::uint32_t access,
                                    std::uint32_t shareMode, void* security, std::uint32_t creation,
                                    std::uint32_t flags, void* templateFile) = 0;
    virtual std::int32_t WilWriteFile(WilHandle file, const void* data, std::uint32_t count,
                                      std::uint32_t* written, void* overlapped) = 0;
    virtual std::int32_t WilCloseHandle(WilHandle file) = 0;
    virtual std::int32_t WilDeleteFile(const char16_t* path) = 0;

    // What we know beyond the link message about why the link cannot come up ("PCLADP.dll was
    // not found ..."); empty when nothing is known.
    virtual std::string WhyDown() const { return {}; }

    // Not one of the library's calls: a link that can rename a file in one step (a desktop folder
    // can) lets a transfer write under a temporary name and put the file in place only when it is
    // complete. The library cannot, so by default a link says no and a rename fails (0).
    virtual bool CanRenameFiles() const { return false; }
    // Gives the file `from` the path `to`, replacing a file there; non-zero when done.
    virtual std::int32_t RenameFile(const char16_t* /*from*/, const char16_t* /*to*/) { return 0; }
    // Not one of the library's calls either: every entry of the folder (a path ending in '\'),
    // read in one pass without the sizes a search fills in, where the link can (a desktop folder:
    // a search of "*" reads every file's size as well); nothing where it cannot, and the caller
    // searches. A folder that is missing or refused lists empty.
    virtual std::optional<std::vector<FolderEntryName>> ListFolder(const char16_t* /*folder*/) {
        return std::nullopt;
    }

    // Not one of the library's calls either: the library has no read function, so a skin on the
    // handheld can be copied back only through a link that reads (a folder: the stand-in, a CF
    // card in a card reader). Such a link opens a regular file with WilCreateFile(GENERIC_READ,
    // OPEN_EXISTING) and reads it here.
    virtual bool CanReadFiles() const { return false; }
    // Reads at most count bytes into data; non-zero when the read went, *read 0 at the file's end.
    virtual std::int32_t ReadFile(WilHandle /*file*/, void* /*data*/, std::uint32_t /*count*/,
                                  std::uint32_t* read) {
        if (read)
            *read = 0;
        return 0;
    }
};

// The folder named to stand for the handheld's root: named when not empty, else PALTRUNE_DEVICE;
// empty when neither is.
std::string NamedDeviceFolder(const std::string& named);
// The folder standing in for the handheld's root: the named one, default appDir + "device".
std::string DeviceRootFolder(const std::string& appDir, const std::string& named = {});
// The folder a folder link's "\storage card\" stands for: PALTRUNE_STORAGE_CARD, else empty (the
// root's own "storage card").
std::string StorageCardStandIn();

// The link to talk through: a desktop folder when one is named (named, else PALTRUNE_DEVICE);
// otherwise the cable's PCLADP.dll where the system has it (Windows), else the folder
// appDir + "device". "\storage card\" stands for PALTRUNE_STORAGE_CARD when that is set.
std::unique_ptr<DeviceLink> CreateDeviceLink(const std::string& appDir,
                                             const std::string& named = {});
// A desktop folder standing for the handheld's root, "\storage card\" standing for the folder
// storageCard (a mounted CF card; empty: root's own "storage card").
std::unique_ptr<DeviceLink> CreateFolderDeviceLink(const std::string& root,
                                                   const std::string& storageCard);

// The cable's link through PCLADP.dll where this system has one (Windows), otherwise null.
std::unique_ptr<DeviceLink> CreateCableLink(const std::string& programFolder);

}  // namespace device
