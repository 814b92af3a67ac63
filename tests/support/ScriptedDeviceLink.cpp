/*
 * Plays the device side of a link in memory: a map of files and folders answers the create, write,
 * find, rename and delete calls. Calls are logged before they are checked, so refused ones show up
 * in Ops and CallsTo as well. Tests fill the map with AddFolder and AddFile, and counters compared
 * with the m_fail members make one chosen call of a kind fail. Find and file handles stay valid
 * until they are closed, and the entries themselves are found through Key, which ignores case and
 * trailing backslashes.
 */
#include "ScriptedDeviceLink.h"

#include <algorithm>
#include <cctype>

#include "device/FindData.h"
#include "device/Utf16.h"

namespace testing_support {
namespace {

// Changes no character count except by dropping trailing backslashes, so positions in the key are
// also positions in the path; ParentOf and NameOf rely on this. The root becomes the empty key.
std::string Key(std::string path) {
    while (!path.empty() && path.back() == '\\')
        path.pop_back();
    for (char& c : path)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return path;
}

// Cuts the original spelling at a position found in the key: "\A\B\" has the key "\a\b", whose
// last backslash is at 2, which gives "\A". For "\A" the result is empty, meaning the root.
std::string ParentOf(const std::string& path) {
    const std::size_t cut = Key(path).find_last_of('\\');
    return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

std::string NameOf(const std::string& path) {
    const std::string trimmed = path.substr(0, Key(path).size());
    return trimmed.substr(trimmed.find_last_of('\\') + 1);
}

// Matches without regard to case. A '*' either stands for nothing or takes one character and is
// tried again, so "*.BMP" matches "a.bmp" once the star has taken the "a".
bool Glob(const std::string& name, const std::string& pattern) {
    if (pattern.empty())
        return name.empty();
    if (pattern[0] == '*')
        return Glob(name, pattern.substr(1)) || (!name.empty() && Glob(name.substr(1), pattern));
    if (name.empty())
        return false;
    const bool same = pattern[0] == '?' || std::tolower(static_cast<unsigned char>(pattern[0])) ==
                                               std::tolower(static_cast<unsigned char>(name[0]));
    return same && Glob(name.substr(1), pattern.substr(1));
}

std::string Upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

ScriptedDeviceLink::ScriptedDeviceLink() {
    m_entries.emplace(std::string(), Entry{std::string(), true, {}});  // the root
    AddFolder("\\nand disk\\my documents");
}

// Adds missing parents first, ending at the root. A folder that is already there keeps its entry
// and its spelling.
void ScriptedDeviceLink::AddFolder(const std::string& path) {
    const std::string parent = ParentOf(path);
    if (!parent.empty())
        AddFolder(parent);
    m_entries.try_emplace(Key(path), Entry{path, true, {}});
}

void ScriptedDeviceLink::AddFile(const std::string& path, const std::string& bytes) {
    AddFolder(ParentOf(path));
    m_entries[Key(path)] = Entry{path, false, bytes};
}

ScriptedDeviceLink::Entry* ScriptedDeviceLink::Find(const std::string& path) {
    auto it = m_entries.find(Key(path));
    return it == m_entries.end() ? nullptr : &it->second;
}

const ScriptedDeviceLink::Entry* ScriptedDeviceLink::Find(const std::string& path) const {
    auto it = m_entries.find(Key(path));
    return it == m_entries.end() ? nullptr : &it->second;
}

bool ScriptedDeviceLink::HasFile(const std::string& path) const {
    const Entry* entry = Find(path);
    return entry && !entry->isFolder;
}

bool ScriptedDeviceLink::HasFolder(const std::string& path) const {
    const Entry* entry = Find(path);
    return entry && entry->isFolder;
}

std::optional<std::string> ScriptedDeviceLink::FileBytes(const std::string& path) const {
    const Entry* entry = Find(path);
    if (!entry || entry->isFolder)
        return std::nullopt;
    return entry->bytes;
}

// Lists direct children only, with the spelling they were stored under.
std::vector<std::string> ScriptedDeviceLink::FilesIn(const std::string& folder) const {
    std::vector<std::string> names;
    for (const auto& [key, entry] : m_entries)
        if (!entry.isFolder && Key(ParentOf(entry.path)) == Key(folder))
            names.push_back(NameOf(entry.path));
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> ScriptedDeviceLink::Ops() const {
    std::vector<std::string> ops;
    for (const DeviceCall& call : m_calls)
        ops.push_back(call.op);
    return ops;
}

std::vector<DeviceCall> ScriptedDeviceLink::CallsTo(const std::string& op) const {
    std::vector<DeviceCall> calls;
    std::copy_if(m_calls.begin(), m_calls.end(), std::back_inserter(calls),
                 [&](const DeviceCall& call) { return call.op == op; });
    return calls;
}

// These are the sizes asked for; a write that was cut short or refused still appears with its full
// count.
std::vector<std::uint32_t> ScriptedDeviceLink::WriteCounts() const {
    std::vector<std::uint32_t> counts;
    for (const DeviceCall& call : CallsTo("WilWriteFile"))
        counts.push_back(call.count);
    return counts;
}

void ScriptedDeviceLink::Record(const std::string& op, const std::string& path,
                                device::WilHandle handle, std::uint32_t count) {
    m_calls.push_back({op, path, handle, count});
}

std::int32_t ScriptedDeviceLink::WilRapiChkCeRapi() {
    Record("WilRapiChkCeRapi", {});
    return m_chkResult;
}

std::int32_t ScriptedDeviceLink::WilRapiInit() {
    Record("WilRapiInit", {});
    // A successful init changes what later WilRapiChkCeRapi calls answer.
    if (m_initResult == 0)
        m_chkResult = 1;
    return m_initResult;
}

std::int32_t ScriptedDeviceLink::WilCreateDirectory(const char16_t* path, void*) {
    const std::string folder = device::Utf16ToUtf8(path);
    Record("WilCreateDirectory", folder);
    // Unlike AddFolder this does not create parents: it fails when the parent is absent, or when a
    // file or folder already has the name.
    if (Find(folder) || !HasFolder(ParentOf(folder)))
        return 0;
    m_entries.emplace(Key(folder), Entry{folder, true, {}});
    return 1;
}

device::WilHandle ScriptedDeviceLink::WilFindFirstFile(const char16_t* pattern,
                                                       device::FindData* data) {
    const std::string text = device::Utf16ToUtf8(pattern);
    Record("WilFindFirstFile", text);
    const std::size_t cut = text.find_last_of('\\');
    const std::string folder = text.substr(0, cut), namePattern = text.substr(cut + 1);
    Search search;
    search.folder = folder;
    // The names are collected once, so entries added during the search do not turn up in it. The
    // root must be skipped because its parent is also the empty path, so it would count as its own
    // child.
    for (const auto& [key, entry] : m_entries)
        if (!key.empty() && Key(ParentOf(entry.path)) == Key(folder) &&
            Glob(NameOf(entry.path), namePattern))
            search.names.push_back(NameOf(entry.path));
    // No search is opened in this case, so there is no handle to close.
    if (search.names.empty())
        return device::kInvalidHandle;
    std::sort(search.names.begin(), search.names.end(),
              [](const std::string& a, const std::string& b) { return Upper(a) < Upper(b); });
    FillFound(*data, folder, search.names[0]);
    search.next = 1;
    // Searches and open files draw from one counter, so the two never hold the same handle number
    // at once.
    const device::WilHandle handle = m_nextHandle++;
    m_searches.emplace(handle, std::move(search));
    return handle;
}

void ScriptedDeviceLink::FillFound(device::FindData& data, const std::string& folder,
                                   const std::string& name) const {
    const Entry* entry = Find(folder + "\\" + name);
    const bool isFolder = entry && entry->isFolder;
    device::FillFindData(data, device::Utf8ToUtf16(name),
                         isFolder ? device::kAttributeDirectory : device::kAttributeNormal,
                         entry && !isFolder ? entry->bytes.size() : 0);
    // The find call still reports success; only the start of the record it delivers is blanked.
    if (m_emptyRecords)
        std::fill(data.bytes.begin(), data.bytes.begin() + 40, std::uint8_t{0});
}

std::int32_t ScriptedDeviceLink::WilFindNextFile(device::WilHandle handle, device::FindData* data) {
    Record("WilFindNextFile", {}, handle);
    auto it = m_searches.find(handle);
    // Calls with an unknown handle are not counted. The scripted failure leaves search.next alone,
    // so a further call returns the entry that was held back.
    if (it == m_searches.end() || ++m_findNexts == m_failFindNext)
        return 0;
    Search& search = it->second;
    if (search.next >= search.names.size())
        return 0;
    FillFound(*data, search.folder, search.names[search.next++]);
    return 1;
}

std::int32_t ScriptedDeviceLink::WilFindClose(device::WilHandle handle) {
    Record("WilFindClose", {}, handle);
    return m_searches.erase(handle) ? 1 : 0;
}

device::WilHandle ScriptedDeviceLink::WilCreateFile(const char16_t* path, std::uint32_t access,
                                                    std::uint32_t, void*, std::uint32_t creation,
                                                    std::uint32_t, void*) {
    const std::string file = device::Utf16ToUtf8(path);
    Record("WilCreateFile", file);
    if (access != device::kGenericWrite || creation != device::kCreateAlways)
        return device::kInvalidHandle;
    // The counter is raised first, so creates refused for their folder count towards m_failCreate,
    // while those turned away above for their mode do not.
    if (++m_creates == m_failCreate || !HasFolder(ParentOf(file)) || HasFolder(file))
        return device::kInvalidHandle;
    // Creating over an existing file empties it but keeps its old spelling.
    if (Entry* existing = Find(file))
        existing->bytes.clear();
    else
        m_entries.emplace(Key(file), Entry{file, false, {}});
    const device::WilHandle handle = m_nextHandle++;
    // The handle stands for a path, not an entry. Each write looks the entry up again, so the file
    // must keep that path while it is open.
    m_openFiles.emplace(handle, file);
    return handle;
}

std::int32_t ScriptedDeviceLink::WilWriteFile(device::WilHandle handle, const void* data,
                                              std::uint32_t count, std::uint32_t* written, void*) {
    Record("WilWriteFile", {}, handle, count);
    if (written)
        *written = 0;
    auto it = m_openFiles.find(handle);
    if (it == m_openFiles.end())
        return 0;
    std::uint32_t done = count;
    ++m_writes;
    // Called before any bytes are stored, so the callback sees the file without the current write.
    if (m_onWrite)
        m_onWrite(m_writes);
    if (m_writes == m_failWrite) {
        if (m_writeFault == WriteFault::Error)
            return 0;
        // The bytes arrive in full, yet the caller is told of a failure with 0 written, so the
        // file holds more than was reported.
        if (m_writeFault == WriteFault::FalseAlarm) {
            Find(it->second)->bytes.append(static_cast<const char*>(data), count);
            return 0;
        }
        // A short write reports success: of 7 bytes, 3 are stored and *written is 3.
        done = count / 2;
    }
    Find(it->second)->bytes.append(static_cast<const char*>(data), done);
    if (written)
        *written = done;
    return 1;
}

std::int32_t ScriptedDeviceLink::WilCloseHandle(device::WilHandle handle) {
    Record("WilCloseHandle", {}, handle);
    return m_openFiles.erase(handle) ? 1 : 0;
}

std::int32_t ScriptedDeviceLink::RenameFile(const char16_t* from, const char16_t* to) {
    const std::string source = device::Utf16ToUtf8(from), target = device::Utf16ToUtf8(to);
    Record("RenameFile", source + " -> " + target);
    // Every rename counts, also one that is refused for another reason. An existing target file is
    // no obstacle and is replaced.
    if (++m_renames == m_failRename || !m_canRename || !HasFile(source) || HasFolder(target) ||
        !HasFolder(ParentOf(target)))
        return 0;
    Entry moved = *Find(source);
    // Erasing before inserting matters when only the case changes: "\A.txt" and "\a.txt" share one
    // key, and the other order would delete the renamed file.
    m_entries.erase(Key(source));
    moved.path = target;
    m_entries[Key(target)] = std::move(moved);
    return 1;
}

std::int32_t ScriptedDeviceLink::WilDeleteFile(const char16_t* path) {
    const std::string file = device::Utf16ToUtf8(path);
    Record("WilDeleteFile", file);
    // Folders are refused here, as HasFile is true for files only.
    if (++m_deletes == m_failDelete || !HasFile(file))
        return 0;
    m_entries.erase(Key(file));
    return 1;
}

}  // namespace testing_support
