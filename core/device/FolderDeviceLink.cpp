/*
 * Carries out the handheld's file calls on desktop folders. Resolve turns a handheld path into a
 * desktop one, walking it component by component below the root or the storage card and refusing
 * whatever would lead out. Searches and open files live in two maps, under numbers from one
 * counter, until they are closed. m_names remembers the names of folders for case-blind lookups
 * and is relied on only while a folder's modification time is the one noted. A method that adds or
 * removes an entry asks NamesCurrent before touching the disk and calls Changed afterwards, so the
 * remembered names follow without another reading.
 */
#include "device/FolderDeviceLink.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "device/FindData.h"
#include "device/Utf16.h"
#include "platform/PathResolve.h"
#include "platform/System.h"
#include "platform/Utf8Path.h"
#include "platform/WindowsNames.h"

namespace device {
namespace fs = std::filesystem;
namespace {

// Compared without regard to case, and with the first component only: "\Storage Card\a.bmp" is
// a.bmp in the card's folder. While no card folder is set, the same path is an ordinary folder
// under the root.
constexpr std::u16string_view kStorageCard = u"storage card";

std::u16string NameOf(const fs::path& path) {
#ifdef _WIN32
    return Utf8ToUtf16(platform::Utf8FromPath(path.filename()));
#else
    // The bytes after the last '/' are the name, without taking the path apart: a listing of a
    // large folder costs this for every entry.
    const std::string_view native = path.native();
    const std::size_t slash = native.rfind('/');
    return Utf8ToUtf16(slash == std::string_view::npos ? native : native.substr(slash + 1));
#endif
}

fs::path PathOf(const std::u16string& name) {
    return platform::PathFromUtf8(Utf16ToUtf8(name));
}

// Splits at '\' (and '/', which would otherwise make a folder on the desktop). Empty components
// are passed over; ".", ".." and names with a drive colon are refused.
std::optional<std::vector<std::u16string>> SplitHandheldPath(std::u16string_view path) {
    // A path has to start at the handheld's root: "skins\a.bmp" is refused, while "\" alone gives
    // an empty list, which stands for the root itself.
    if (path.empty() || (path[0] != u'\\' && path[0] != u'/'))
        return std::nullopt;
    std::vector<std::u16string> parts;
    std::u16string part;
    // Runs one step past the end so that the last component is closed by the same code as the
    // others: "\a\\b" yields "a" and "b".
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != u'\\' && path[i] != u'/') {
            part.push_back(path[i]);
            continue;
        }
        if (part == u"." || part == u".." || part.find(u':') != std::u16string::npos)
            return std::nullopt;
        if (!part.empty())
            parts.push_back(std::move(part));
        // A moved-from string has no specified content, so it is emptied before the next component
        // is gathered.
        part.clear();
    }
    return parts;
}

// Compares whole components, so "/a/b" contains "/a/b/c" and itself but not "/a/bc". Nothing is
// looked up on disk: both paths must already be canonical, or a link or ".." in them would falsify
// the answer.
bool IsWithin(const fs::path& path, const fs::path& base) {
    auto [b, p] = std::mismatch(base.begin(), base.end(), path.begin(), path.end());
    return b == base.end();
}

// A link is judged by where it finally leads, as the archive's files are: inside the folder it
// is what it names.
std::uint32_t AttributesOf(const fs::directory_entry& entry, const fs::path& folder) {
    std::error_code ec;
    if (entry.is_symlink(ec) && platform::LinkLeadsOutOf(folder, entry.path()))
        return kAttributeReparsePoint;
    // This follows links, which is why the test for a link leading out comes first: an outside
    // target would otherwise be reported by its own type.
    const fs::file_status status = entry.status(ec);
    if (ec)
        return kAttributeReparsePoint;
    if (fs::is_directory(status))
        return kAttributeDirectory;
    return fs::is_regular_file(status) ? kAttributeNormal : kAttributeDevice;
}

}  // namespace

// Moves the names from read into byUpper, once per reading. Each key holds a list because a
// case-sensitive disk can have both "a.bmp" and "A.bmp" in one folder.
std::map<std::u16string, std::vector<std::u16string>>& FolderDeviceLink::ByUpper(
    FolderNames& names) {
    if (!names.indexed) {
        for (std::u16string& name : names.read)
            names.byUpper[platform::UpperCasedName(std::u16string_view(name))].push_back(
                std::move(name));
        names.read.clear();
        names.indexed = true;
    }
    return names.byUpper;
}

// Goes through the folder on disk at every call, handing each name to visit, and returns the names
// kept for it, or null when the folder cannot be read. The pointer leads into m_names and holds
// until that folder's entry is erased.
template <typename Visit>
FolderDeviceLink::FolderNames* FolderDeviceLink::ReadNames(const fs::path& folder,
                                                           Visit visit) const {
    std::error_code ec;
    // Taken before the names: a change while they are read shows at the next look.
    const fs::file_time_type changed = fs::last_write_time(folder, ec);
    if (ec) {
        m_names.erase(folder);
        return nullptr;
    }
    // Names kept since an unchanged folder are those read now: only the visit is needed.
    const auto kept = m_names.find(folder);
    // The iterator is used again after the reading, so visit must do nothing that drops this
    // folder from m_names. Other entries may come and go, since a map keeps its remaining
    // iterators valid.
    const bool current = kept != m_names.end() && kept->second.changed == changed;
    FolderNames names{changed, {}, false, {}};
    const bool read = platform::ReadFolderNames(folder, [&](std::string_view utf8, bool isFolder) {
        std::u16string entry = Utf8ToUtf16(utf8);
        // The visit has to precede the move below, which takes the string's content away.
        visit(entry, isFolder);
        if (!current)
            names.read.push_back(std::move(entry));
    });
    // What visit was given before the failure stands; only the kept names are dropped.
    if (!read) {
        m_names.erase(folder);
        return nullptr;
    }
    if (current)
        return &kept->second;
    return &m_names.insert_or_assign(folder, std::move(names)).first->second;
}

// Answers from the kept names while the folder's time is unchanged and reads the folder otherwise.
// An empty result means no such name or an unreadable folder; FindEntry treats both alike.
std::u16string FolderDeviceLink::NameIgnoringCase(const fs::path& folder,
                                                  const std::u16string& name) const {
    std::error_code ec;
    const fs::file_time_type changed = fs::last_write_time(folder, ec);
    if (ec) {
        m_names.erase(folder);
        return {};
    }
    FolderNames* kept = nullptr;
    if (const auto found = m_names.find(folder);
        found != m_names.end() && found->second.changed == changed)
        kept = &found->second;
    else
        kept = ReadNames(folder, [](const std::u16string&, bool) {});
    if (kept == nullptr)
        return {};
    const auto& byUpper = ByUpper(*kept);
    const auto found = byUpper.find(platform::UpperCasedName(std::u16string_view(name)));
    // A key can outlive its names: Changed takes a removed name out of the list but leaves the
    // key, so finding the key is not enough.
    if (found == byUpper.end() || found->second.empty())
        return {};
    // The order is the one WilFindFirstFile sorts by, so of several spellings a lookup takes the
    // one a search would list first.
    return *std::min_element(found->second.begin(), found->second.end(),
                             [](const std::u16string& a, const std::u16string& b) {
                                 return platform::PrecedesInSearchOrder(std::u16string_view(a),
                                                                        std::u16string_view(b));
                             });
}

// Has to be asked before the disk is changed, because the change itself normally moves the
// folder's time. With nothing kept the answer is false, and Changed then has nothing to update.
bool FolderDeviceLink::NamesCurrent(const fs::path& entry) const {
    const auto kept = m_names.find(entry.parent_path());
    if (kept == m_names.end())
        return false;
    std::error_code ec;
    const fs::file_time_type changed = fs::last_write_time(entry.parent_path(), ec);
    return !ec && changed == kept->second.changed;
}

// Expects in current what NamesCurrent said before the change. Names that were outdated already
// are dropped, since stamping them with the new time would hide what somebody else changed.
void FolderDeviceLink::Changed(const fs::path& entry, bool current, bool added) const {
    const fs::path folder = entry.parent_path();
    std::error_code ec;
    const fs::file_time_type changed = fs::last_write_time(folder, ec);
    auto kept = m_names.find(folder);
    if (!current || ec || kept == m_names.end()) {
        m_names.erase(folder);
        return;
    }
    const std::u16string name = NameOf(entry);
    std::vector<std::u16string>& same =
        ByUpper(kept->second)[platform::UpperCasedName(std::u16string_view(name))];
    // Taken out even when it is about to be added, so that replacing "a.bmp" leaves the name in
    // the list once, not twice.
    std::erase(same, name);
    if (added)
        same.push_back(name);
    // With the time left by this link's own change noted, the next lookup accepts the kept names
    // without reading the folder.
    kept->second.changed = changed;
}

// The entry of folder named like part: the exact name when it is there, otherwise the first one
// equal without regard to case, otherwise the name as given (a file or folder still to be made).
fs::path FolderDeviceLink::FindEntry(const fs::path& folder, const std::u16string& part) const {
    // The check below does not follow links, so a link to nothing counts as present and reaches
    // Resolve, which refuses it.
    fs::path exact = folder / PathOf(part);
    std::error_code ec;
    // Where any spelling is found, only the listing tells the one on disk.
    if (!platform::NamesIgnoreCase() &&
        fs::symlink_status(exact, ec).type() != fs::file_type::not_found)
        return exact;
    const std::u16string found = NameIgnoringCase(folder, part);
    return found.empty() ? exact : folder / PathOf(found);
}

FolderDeviceLink::FolderDeviceLink(fs::path root, fs::path storageCard)
    : m_root(std::move(root)), m_storageCard(std::move(storageCard)) {}

// Components that do not exist are kept as given, so the result may name something still to be
// created; callers check for existence themselves.
std::optional<fs::path> FolderDeviceLink::Resolve(std::u16string_view handheldPath) const {
    auto parts = SplitHandheldPath(handheldPath);
    if (!parts)
        return std::nullopt;
    fs::path base = m_root;
    std::size_t first = 0;
    if (!m_storageCard.empty() && !parts->empty() &&
        platform::SameNameIgnoringCase(std::u16string_view((*parts)[0]), kStorageCard)) {
        base = m_storageCard;
        first = 1;
    }
    std::error_code ec;
    // The weak form also accepts a base that does not exist yet. It serves only for comparing link
    // targets; the returned path starts with base as it was configured.
    const fs::path canonicalBase = fs::weakly_canonical(base, ec);
    if (ec)
        return std::nullopt;
    fs::path current = base;
    for (std::size_t i = first; i < parts->size(); ++i) {
        current = FindEntry(current, (*parts)[i]);
        // With ".." already refused, only a link can lead elsewhere, so other entries skip the
        // costlier canonical lookup. Every component is tested, because a link halfway along would
        // be followed just like one at the end.
        if (fs::symlink_status(current, ec).type() != fs::file_type::symlink)
            continue;
        // A dangling link is refused too: creating through it would land wherever it points.
        const fs::path target = fs::canonical(current, ec);
        if (ec || !IsWithin(target, canonicalBase))
            return std::nullopt;
    }
    // An accepted link stays in the path as the link, not its target. Deleting or replacing the
    // result therefore acts on the link and leaves what it points to alone.
    return current;
}

// A null, refused or unreadable folder gives an empty list; this link never returns nullopt.
std::optional<std::vector<FolderEntryName>> FolderDeviceLink::ListFolder(const char16_t* folder) {
    std::vector<FolderEntryName> entries;
    if (!folder)
        return entries;
    const auto path = Resolve(folder);
    if (!path)
        return entries;
    ReadNames(*path, [&entries](const std::u16string& name, bool isFolder) {
        // As a search: a name the handheld could not hold is not there.
        if (name.size() < kMaxDevicePath)
            entries.push_back({name, isFolder});
    });
    return entries;
}

// Searches and files draw on the same counter. It goes back to 1 on reaching kInvalidHandle, so
// that value is never given out.
WilHandle FolderDeviceLink::NewHandle() {
    WilHandle handle = m_nextHandle++;
    if (m_nextHandle == kInvalidHandle)
        m_nextHandle = 1;
    return handle;
}

std::int32_t FolderDeviceLink::WilRapiChkCeRapi() {
    std::error_code ec;
    return fs::is_directory(m_root, ec) ? 1 : 0;
}

// Zero is success here, the reverse of the check it calls.
std::int32_t FolderDeviceLink::WilRapiInit() {
    return WilRapiChkCeRapi() ? 0 : 1;
}

std::int32_t FolderDeviceLink::WilCreateDirectory(const char16_t* path, void*) {
    if (!path)
        return 0;
    auto folder = Resolve(path);
    if (!folder)
        return 0;
    std::error_code ec;
    // Anything already there fails the call, a file as well as a folder, before the kept names are
    // touched.
    if (fs::symlink_status(*folder, ec).type() != fs::file_type::not_found)
        return 0;
    const bool current = NamesCurrent(*folder);
    // Makes the last folder only; when its parent does not exist the call fails.
    const bool made = fs::create_directory(*folder, ec) && !ec;
    Changed(*folder, current, made);
    return made ? 1 : 0;
}

WilHandle FolderDeviceLink::WilFindFirstFile(const char16_t* pattern, FindData* data) {
    if (!pattern || !data)
        return kInvalidHandle;
    const std::u16string_view text(pattern);
    const std::size_t cut = text.find_last_of(u"\\/");
    if (cut == std::u16string_view::npos)
        return kInvalidHandle;
    // The folder part keeps its separator: "\*.bmp" splits into "\" and "*.bmp". Without it the
    // folder would be an empty path, which SplitHandheldPath refuses.
    const std::u16string_view namePattern = text.substr(cut + 1);
    auto folder = Resolve(text.substr(0, cut + 1));
    if (!folder)
        return kInvalidHandle;
    Search search;
    std::error_code ec;
    // One name without wildcards, there as spelt: asked for alone, so a check of one file costs
    // the same however many the folder holds. Anything else is looked for in the listing.
    if (!namePattern.empty() && namePattern.find_first_of(u"*?") == std::u16string_view::npos &&
        namePattern.size() < kMaxDevicePath && !platform::NamesIgnoreCase()) {
        const fs::path found = FindEntry(*folder, std::u16string(namePattern));
        if (fs::symlink_status(found, ec).type() != fs::file_type::not_found && !ec) {
            const fs::directory_entry entry(found, ec);
            std::error_code sizeError;
            // Folders and other non-files count as size 0. A failing file_size returns the largest
            // possible value, so sizeError is checked before the size is stored.
            const std::uint64_t size =
                entry.is_regular_file(sizeError) ? entry.file_size(sizeError) : 0;
            search.names.push_back(
                {NameOf(found), AttributesOf(entry, *folder), sizeError ? 0 : size});
        }
        // FindEntry has tried the other spellings as well, so a miss is final and the listing
        // below is not needed.
        if (search.names.empty())
            return kInvalidHandle;
        ec.clear();
    }
    // Only a search that needs the listing reads it.
    if (search.names.empty())
        platform::ReadFolderNames(*folder, [&](std::string_view utf8, bool) {
            std::u16string name = Utf8ToUtf16(utf8);
            if (name.size() >= kMaxDevicePath ||
                !platform::MatchesWildcards(std::u16string_view(name), namePattern))
                return;
            // Only a match is looked at more closely, as the one-name search looks at its entry.
            std::error_code entryError;
            const fs::directory_entry entry(*folder / platform::PathFromUtf8(utf8), entryError);
            std::error_code sizeError;
            const std::uint64_t size =
                entry.is_regular_file(sizeError) ? entry.file_size(sizeError) : 0;
            search.names.push_back(
                {std::move(name), AttributesOf(entry, *folder), sizeError ? 0 : size});
        });
    if (search.names.empty())
        return kInvalidHandle;
    std::sort(search.names.begin(), search.names.end(), [](const FoundName& a, const FoundName& b) {
        return platform::PrecedesInSearchOrder(std::u16string_view(a.name),
                                               std::u16string_view(b.name));
    });
    // This refers into search.names, so the record is filled before the search is moved into the
    // map.
    const FoundName& found = search.names[0];
    FillFindData(*data, found.name, found.attributes, found.size);
    search.next = 1;
    const WilHandle handle = NewHandle();
    m_searches.emplace(handle, std::move(search));
    return handle;
}

// Hands out the attributes and size noted when the search began, even if the file has changed
// since. At the end it returns 0 but the search stays in the map until WilFindClose.
std::int32_t FolderDeviceLink::WilFindNextFile(WilHandle handle, FindData* data) {
    auto it = m_searches.find(handle);
    if (it == m_searches.end() || !data)
        return 0;
    Search& search = it->second;
    if (search.next >= search.names.size())
        return 0;
    const FoundName& found = search.names[search.next++];
    FillFindData(*data, found.name, found.attributes, found.size);
    return 1;
}

std::int32_t FolderDeviceLink::WilFindClose(WilHandle handle) {
    return m_searches.erase(handle) ? 1 : 0;
}

WilHandle FolderDeviceLink::WilCreateFile(const char16_t* path, std::uint32_t access, std::uint32_t,
                                          void*, std::uint32_t creation, std::uint32_t, void*) {
    // Just two combinations are served; reading with kCreateAlways, for instance, is refused like
    // any other mix.
    const bool reading = access == kGenericRead && creation == kOpenExisting;
    if (!path || (!reading && (access != kGenericWrite || creation != kCreateAlways)))
        return kInvalidHandle;
    auto file = Resolve(path);
    if (!file)
        return kInvalidHandle;
    if (reading) {
        FilePtr stream(platform::OpenRegularFile(*file));
        if (!stream)
            return kInvalidHandle;
        const WilHandle handle = NewHandle();
        m_files.emplace(handle, std::move(stream));
        return handle;
    }
    std::error_code ec;
    const fs::file_type type = fs::symlink_status(*file, ec).type();
    // The second test follows links, so a link to a folder is refused too rather than replaced by
    // a file.
    if (type == fs::file_type::directory || fs::is_directory(*file, ec))
        return kInvalidHandle;
    // A new file rather than the old one emptied: another name of the old file (a hard link)
    // keeps what it held.
    const bool current = NamesCurrent(*file);
    if (type != fs::file_type::not_found && !fs::remove(*file, ec)) {
        // After a failed removal the state of the folder is uncertain, so passing false drops its
        // kept names.
        Changed(*file, false, false);
        return kInvalidHandle;
    }
    int error = 0;
    FilePtr stream(platform::CreateNewFile(*file, error));
    // Covers the removal and the creation together: if the old file went but no new one could be
    // made, added is false and the name leaves the kept list.
    Changed(*file, current, stream != nullptr);
    if (!stream)
        return kInvalidHandle;
    // Unbuffered, so that a full disk shows in the write that hit it.
    std::setvbuf(stream.get(), nullptr, _IONBF, 0);
    const WilHandle handle = NewHandle();
    m_files.emplace(handle, std::move(stream));
    return handle;
}

std::int32_t FolderDeviceLink::WilWriteFile(WilHandle handle, const void* data, std::uint32_t count,
                                            std::uint32_t* written, void*) {
    if (written)
        *written = 0;
    auto it = m_files.find(handle);
    if (it == m_files.end() || (!data && count > 0))
        return 0;
    // A short write still reports its part: 100 of 400 bytes sets *written to 100 and returns 0. A
    // count of 0 succeeds even with null data.
    const std::size_t done = count ? std::fwrite(data, 1, count, it->second.get()) : 0;
    if (written)
        *written = static_cast<std::uint32_t>(done);
    return done == count ? 1 : 0;
}

std::int32_t FolderDeviceLink::ReadFile(WilHandle handle, void* data, std::uint32_t count,
                                        std::uint32_t* read) {
    if (read)
        *read = 0;
    auto it = m_files.find(handle);
    if (it == m_files.end() || (!data && count > 0))
        return 0;
    const std::size_t got = count ? std::fread(data, 1, count, it->second.get()) : 0;
    if (read)
        *read = static_cast<std::uint32_t>(got);
    // Reaching the end is no failure: with 300 bytes left and 512 asked for, *read is 300 and the
    // result 1, and the next call gives 0 bytes and again 1. Callers recognise the end by *read.
    return std::ferror(it->second.get()) ? 0 : 1;
}

std::int32_t FolderDeviceLink::WilCloseHandle(WilHandle handle) {
    auto it = m_files.find(handle);
    if (it == m_files.end())
        return 0;
    // Released first so that FileCloser does not close the stream a second time. Closing by hand
    // also keeps the result, and the handle is gone even when closing fails.
    const int result = std::fclose(it->second.release());
    m_files.erase(it);
    return result == 0 ? 1 : 0;
}

std::int32_t FolderDeviceLink::RenameFile(const char16_t* from, const char16_t* to) {
    if (!from || !to)
        return 0;
    auto source = Resolve(from), target = Resolve(to);
    if (!source || !target)
        return 0;
    std::error_code ec;
    // Links are not followed: a link as source is refused, while one at the target is itself
    // replaced.
    if (fs::symlink_status(*source, ec).type() != fs::file_type::regular ||
        fs::is_directory(fs::symlink_status(*target, ec)))
        return 0;
    const bool sourceCurrent = NamesCurrent(*source), targetCurrent = NamesCurrent(*target);
    fs::rename(*source, *target, ec);
    // Source before target: within one folder the first call removes the old name and notes the
    // new time, the second adds the new name. If both paths are the same, the reverse order would
    // lose the name. A failed rename drops the kept names of both folders.
    Changed(*source, sourceCurrent && !ec, false);
    Changed(*target, targetCurrent && !ec, true);
    return ec ? 0 : 1;
}

std::int32_t FolderDeviceLink::WilDeleteFile(const char16_t* path) {
    if (!path)
        return 0;
    auto file = Resolve(path);
    if (!file)
        return 0;
    std::error_code ec;
    const fs::file_type type = fs::symlink_status(*file, ec).type();
    // Folders are turned away here because fs::remove would delete an empty one.
    if (type == fs::file_type::not_found || type == fs::file_type::directory)
        return 0;
    const bool current = NamesCurrent(*file);
    const bool removed = fs::remove(*file, ec) && !ec;
    Changed(*file, current && removed, false);
    return removed ? 1 : 0;
}

}  // namespace device
