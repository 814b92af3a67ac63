#pragma once
// The handheld stood in for by a desktop folder: "\nand disk\my documents\skins\sky00.bmp" is the
// file nand disk/my documents/skins/sky00.bmp under the root. Handheld paths are resolved without
// regard to (ASCII) case and never lead out of the root: "..", "." and drive names are refused,
// and so is a symbolic link whose target lies outside; a refused path fails as the Wil call does
// (-1 or zero). The link is up exactly when the root folder exists.
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "device/DeviceLink.h"

namespace device {

class FolderDeviceLink final : public DeviceLink {
  public:
    // storageCard, when not empty, is the folder "\storage card\" maps to (a mounted CF card).
    explicit FolderDeviceLink(std::filesystem::path root, std::filesystem::path storageCard = {});

    std::int32_t WilRapiChkCeRapi() override;
    std::int32_t WilRapiInit() override;
    std::int32_t WilCreateDirectory(const char16_t* path, void* security) override;
    // The names are taken when the search starts, so files of the folder may be deleted while
    // it goes on. Entries come in the order of their upper-cased names; folders are included. A
    // symbolic link leading out of the folder searched (or to nothing) has kAttributeReparsePoint,
    // an entry that is no file or folder kAttributeDevice (FindData.h).
    WilHandle WilFindFirstFile(const char16_t* pattern, FindData* data) override;
    std::int32_t WilFindNextFile(WilHandle search, FindData* data) override;
    std::int32_t WilFindClose(WilHandle search) override;
    // GENERIC_WRITE with CREATE_ALWAYS: an existing file is replaced by a new, empty one, so a
    // hard link to a file elsewhere is never written through. GENERIC_READ with OPEN_EXISTING:
    // a regular file, for ReadFile; anything else (a FIFO, a device) is never opened.
    WilHandle WilCreateFile(const char16_t* path, std::uint32_t access, std::uint32_t shareMode,
                            void* security, std::uint32_t creation, std::uint32_t flags,
                            void* templateFile) override;
    // Appends; non-zero only when every byte was written, *written tells how many were.
    std::int32_t WilWriteFile(WilHandle file, const void* data, std::uint32_t count,
                              std::uint32_t* written, void* overlapped) override;
    std::int32_t WilCloseHandle(WilHandle file) override;
    std::int32_t WilDeleteFile(const char16_t* path) override;
    bool CanRenameFiles() const override { return true; }
    bool CanReadFiles() const override { return true; }
    std::int32_t ReadFile(WilHandle file, void* data, std::uint32_t count,
                          std::uint32_t* read) override;
    // Both paths inside the root; replaces a file at to in one step, never a folder.
    std::int32_t RenameFile(const char16_t* from, const char16_t* to) override;

    // In the order the folder gives; a folder (or a link to one) is marked. Where the names kept
    // for case-blind lookups are not current, the listing renews them.
    std::optional<std::vector<FolderEntryName>> ListFolder(const char16_t* folder) override;

    // The desktop path a handheld path stands for, or nothing when it is refused.
    std::optional<std::filesystem::path> Resolve(std::u16string_view handheldPath) const;

  private:
    struct FoundName {
        std::u16string name;
        std::uint32_t attributes = 0;
        std::uint64_t size = 0;
    };
    struct Search {
        std::vector<FoundName> names;
        std::size_t next = 0;
    };
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

    WilHandle NewHandle();
    // The entry of folder named like name without regard to case (the first in search order
    // where several are), or empty: from the folder's names as last read, read again only when
    // the folder has changed since by another hand than this link's, so that a transfer's
    // lookups cost the same however many files the folder holds.
    std::filesystem::path FindEntry(const std::filesystem::path& folder,
                                    const std::u16string& part) const;
    std::u16string NameIgnoringCase(const std::filesystem::path& folder,
                                    const std::u16string& name) const;
    struct FolderNames;
    // Reads the folder's names afresh into the names kept for it; each entry also goes to visit.
    template <typename Visit>
    FolderNames* ReadNames(const std::filesystem::path& folder, Visit visit) const;
    // Before this link adds or removes an entry: whether the names kept for its folder are
    // still those on disk. After it: the kept names follow the change, or are dropped.
    bool NamesCurrent(const std::filesystem::path& entry) const;
    void Changed(const std::filesystem::path& entry, bool current, bool added) const;

    struct FolderNames {
        std::filesystem::file_time_type changed;
        // The names as read; sorted into byUpper at the first lookup or change, so a listing
        // whose link looks nothing up costs no more than the reading.
        std::vector<std::u16string> read;
        bool indexed = false;
        std::map<std::u16string, std::vector<std::u16string>> byUpper;
    };
    static std::map<std::u16string, std::vector<std::u16string>>& ByUpper(FolderNames& names);

    std::filesystem::path m_root;
    std::filesystem::path m_storageCard;
    std::map<WilHandle, Search> m_searches;
    std::map<WilHandle, FilePtr> m_files;
    WilHandle m_nextHandle = 1;
    mutable std::map<std::filesystem::path, FolderNames> m_names;
};

}  // namespace device
