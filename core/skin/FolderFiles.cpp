/*
 * Carries out the same small set of file operations on a desktop folder, through the standard file
 * system, and on a handheld folder, through the device link. Both join folder and name with no
 * separator between them, so the folder must already end in one. On the handheld side a search of
 * the folder answers whether a name is taken and whether a write arrived whole, so the checks
 * there have to stay ahead of the calls that change something.
 */
#include "skin/FolderFiles.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

#include "device/FindData.h"
#include "device/Utf16.h"
#include "platform/PathResolve.h"
#include "platform/System.h"
#include "platform/Utf8Path.h"

namespace skin {
namespace {

namespace fs = std::filesystem;
using platform::FileResult;

class Desktop final : public FolderFiles {
  public:
    explicit Desktop(const std::string& folder) : m_folder(platform::ResolvePath(folder)) {}

    std::vector<std::string> Names() override {
        std::vector<std::string> names;
        std::error_code ec;
        fs::directory_iterator it(Path(""), ec);
        // A folder that cannot be opened gives an empty list, and an error midway ends the walk
        // with the names read so far.
        for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
            std::error_code kind;
            // The status is the link's own, so a symbolic link to a folder is listed as a file.
            if (!fs::is_directory(it->symlink_status(kind)))
                names.push_back(platform::Utf8FromPath(it->path().filename()));
        }
        return names;
    }

    bool Exists(const std::string& name) override {
        std::error_code ec;
        // Links are not followed: a dangling one still takes up its name and counts as existing.
        return fs::exists(fs::symlink_status(Path(name), ec));
    }

    FileResult Write(const std::string& name, std::span<const std::uint8_t> bytes) override {
        int err = 0;
        std::FILE* file = platform::CreateNewFile(Path(name), err);
        if (file == nullptr)
            return platform::FileResultOf(std::error_code(err, std::generic_category()));
        // Cleared so that a value left by an earlier call is not taken for this write's reason.
        errno = 0;
        bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        // The flush brings out errors the buffer would hide until the close. It stands before "&&
        // ok" so that it runs even after a short write, as the close below does.
        ok = std::fflush(file) == 0 && ok;
        // Kept before the close and the removal, which may change errno.
        err = errno;
        ok = std::fclose(file) == 0 && ok;
        if (ok)
            return FileResult::Ok;
        std::error_code ignored;
        // Removed only after the close, since Windows may refuse to delete an open file.
        fs::remove(Path(name), ignored);
        // No reason is known when errno stayed 0 or when only the close failed; that gives the
        // plain Failed.
        return err == 0 ? FileResult::Failed
                        : platform::FileResultOf(std::error_code(err, std::generic_category()));
    }

    FileResult Rename(const std::string& from, const std::string& to) override {
        std::error_code ec;
        // A file system rename would move a folder as readily as a file, so folders are turned
        // away first. A missing name passes here and gets its result from the rename.
        if (fs::is_directory(fs::symlink_status(Path(from), ec)))
            return FileResult::IsFolder;
        return platform::FileResultOf(platform::RenameNoReplace(Path(from), Path(to)));
    }

    FileResult Remove(const std::string& name) override {
        std::error_code ec;
        // Asked first because fs::remove reports no error for a missing name and would delete an
        // empty folder.
        const fs::file_status status = fs::symlink_status(Path(name), ec);
        if (!fs::exists(status))
            return FileResult::NotFound;
        if (fs::is_directory(status))
            return FileResult::IsFolder;
        fs::remove(Path(name), ec);
        return platform::FileResultOf(ec);
    }

    FileResult Adopt(const std::string& name, const std::string& source, bool keepSource) override {
        // Needed ahead of the copy below, which would replace an existing file.
        if (Exists(name))
            return FileResult::AlreadyExists;
        const std::string to = m_folder + name;
        if (!keepSource)
            return platform::MoveFileNoReplace(source, to);
        // A second name for the same file costs nothing; where the file system has none, a copy.
        std::error_code ec;
        // Both names then share one content: a later write in place through either shows in both.
        fs::create_hard_link(platform::PathFromUtf8(platform::ResolvePath(source)), Path(name), ec);
        return ec ? platform::CopyFileReplacing(source, to) : FileResult::Ok;
    }

    std::string Where() const override { return m_folder; }
    bool SameFile(const std::string& a, const std::string& b) const override {
        return platform::NamesIgnoreCase() ? platform::EqualIgnoringCase(a, b) : a == b;
    }

  private:
    fs::path Path(const std::string& name) const { return platform::PathFromUtf8(m_folder + name); }
    std::string m_folder;
};

class Link final : public FolderFiles {
  public:
    Link(device::DeviceLink& link, const std::string& folder) : m_link(link), m_folder(folder) {}

    std::vector<std::string> Names() override {
        std::vector<std::string> names;
        const auto wide = device::ToDevicePath(m_folder);
        if (!wide)
            return names;
        if (auto entries = m_link.ListFolder(wide->c_str())) {
            for (const device::FolderEntryName& entry : *entries)
                if (!entry.folder)
                    names.push_back(device::Utf16ToUtf8(entry.name));
            return names;
        }
        Find("*", [&names](const device::FindData& data) {
            if ((device::FindDataAttributes(data) & device::kAttributeDirectory) == 0)
                names.push_back(device::Utf16ToUtf8(device::FindDataName(data)));
            return false;
        });
        return names;
    }

    // An empty file has the listed size 0, which is still a value, so it exists; a folder of that
    // name does not count.
    bool Exists(const std::string& name) override { return Listed(name).has_value(); }

    FileResult Write(const std::string& name, std::span<const std::uint8_t> bytes) override {
        const auto path = device::ToDevicePath(m_folder + name);
        if (!path)
            return FileResult::Failed;
        // Must come before the create call, since kCreateAlways would empty a file already there.
        if (Exists(name))
            return FileResult::AlreadyExists;
        const device::WilHandle file = m_link.WilCreateFile(
            path->c_str(), device::kGenericWrite, 0, nullptr, device::kCreateAlways, 0, nullptr);
        if (file == device::kInvalidHandle)
            return FileResult::Failed;
        std::uint32_t written = 0;
        if (!bytes.empty())
            m_link.WilWriteFile(file, bytes.data(), static_cast<std::uint32_t>(bytes.size()),
                                &written, nullptr);
        // Closed before the folder is asked for the size, so that the listing is read after the
        // write has ended.
        m_link.WilCloseHandle(file);
        // The size the folder lists decides, not the write's own word.
        if (Listed(name) == bytes.size())
            return FileResult::Ok;
        // Any mismatch ends here: with 1000 bytes given and 600 listed, or with the name not
        // listed at all, the remainder is deleted and DiskFull returned.
        m_link.WilDeleteFile(path->c_str());
        return FileResult::DiskFull;
    }

    FileResult Rename(const std::string& from, const std::string& to) override {
        const auto source = device::ToDevicePath(m_folder + from);
        const auto target = device::ToDevicePath(m_folder + to);
        if (!source || !target)
            return FileResult::Failed;
        if (!Exists(from))
            return FileResult::NotFound;
        // The comparison is exact, so a change of case alone, such as "a.bmp" to "A.bmp", is not
        // stopped here by its own source.
        if (Exists(to))
            return FileResult::AlreadyExists;
        return m_link.RenameFile(source->c_str(), target->c_str()) != 0 ? FileResult::Ok
                                                                        : FileResult::Failed;
    }

    FileResult Remove(const std::string& name) override {
        const auto path = device::ToDevicePath(m_folder + name);
        if (!path)
            return FileResult::Failed;
        // The delete is tried first and the folder searched only when it fails, to tell a file
        // that stayed from a name that was not there.
        if (m_link.WilDeleteFile(path->c_str()) != 0)
            return FileResult::Ok;
        return Exists(name) ? FileResult::Failed : FileResult::NotFound;
    }

    FileResult Adopt(const std::string&, const std::string&, bool) override {
        return FileResult::Failed;  // a transfer copies with its own progress
    }

    std::string Where() const override { return m_folder; }
    bool SameFile(const std::string& a, const std::string& b) const override {
        return platform::EqualIgnoringCase(a, b);
    }

  private:
    // Walks the entries the pattern finds until visit returns true.
    template <typename Visit>
    void Find(const std::string& pattern, Visit visit) {
        const auto wide = device::ToDevicePath(m_folder + pattern);
        if (!wide)
            return;
        device::FindData data;
        const device::WilHandle search = m_link.WilFindFirstFile(wide->c_str(), &data);
        if (search == device::kInvalidHandle)
            return;
        // The first entry came with the search handle, so it is visited before the next is asked
        // for; a visit returning true ends the walk without another call to the device.
        while (!visit(data) && m_link.WilFindNextFile(search, &data) != 0) {
        }
        m_link.WilFindClose(search);
    }

    // The listed size of the file of exactly that name (the search may read wildcards in it).
    std::optional<std::uint64_t> Listed(const std::string& name) {
        // A name like "a?.bmp" may also find "ab.bmp", so each hit is compared with the wanted
        // name in UTF-16, case included. Without a match the result stays empty.
        const std::u16string wanted = device::Utf8ToUtf16(name);
        std::optional<std::uint64_t> size;
        Find(name, [&](const device::FindData& data) {
            if (device::FindDataName(data) == wanted &&
                (device::FindDataAttributes(data) & device::kAttributeDirectory) == 0)
                size = device::FindDataSize(data);
            return size.has_value();
        });
        return size;
    }

    // Borrowed, not owned: the link must outlive this object.
    device::DeviceLink& m_link;
    std::string m_folder;
};

}  // namespace

std::unique_ptr<FolderFiles> DesktopFolderFiles(const std::string& folder) {
    return std::make_unique<Desktop>(folder);
}

// The folder is used as given, without the path resolving the desktop one gets.
std::unique_ptr<FolderFiles> LinkFolderFiles(device::DeviceLink& link, const std::string& folder) {
    return std::make_unique<Link>(link, folder);
}

}  // namespace skin
