/*
 * Reads the whole folder in the constructor, keeps the entries whose names match, sorts them, and
 * lets Next hand out copies one by one. The folder is not read again after that, so later changes
 * to it do not show.
 */
#include "platform/FileSearch.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/PathResolve.h"
#include "platform/Utf8Path.h"
#include "platform/WindowsNames.h"

namespace platform {

namespace {

// The size costs a stat; the kind mostly comes with the folder's listing.
FoundEntry EntryOf(const std::filesystem::directory_entry& dirEntry, std::string name) {
    // An entry that cannot be examined is still listed, as a file of size 0.
    std::error_code ec;
    FoundEntry entry;
    entry.name = std::move(name);
    entry.isFolder = dirEntry.is_directory(ec);
    if (!entry.isFolder) {
        std::uintmax_t size = dirEntry.file_size(ec);
        entry.size = ec ? 0 : static_cast<std::uint64_t>(size);
    }
    return entry;
}

}  // namespace

FileSearch::FileSearch(const std::string& pattern) {
    const std::size_t slash = pattern.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : pattern.substr(0, slash + 1);
    const std::string namePattern = pattern.substr(slash == std::string::npos ? 0 : slash + 1);

    m_folder = folder.empty() ? "" : ResolvePath(folder);
    if (!m_folder.empty() && m_folder.back() != '/')
        m_folder += '/';

    std::error_code ec;
    // A folder that cannot be opened sets ec, the loop never runs, and the search is simply empty.
    std::filesystem::directory_iterator it(PathFromUtf8(m_folder.empty() ? "." : m_folder), ec);
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        std::string name = Utf8FromPath(it->path().filename());
        if (MatchesPattern(name, namePattern))
            m_entries.push_back(EntryOf(*it, std::move(name)));
    }
    // A directory iterator promises no order of its own.
    std::sort(m_entries.begin(), m_entries.end(), [](const FoundEntry& a, const FoundEntry& b) {
        return PrecedesInSearchOrder(std::string_view(a.name), std::string_view(b.name));
    });
}

// At the end the caller's entry is left as it was.
bool FileSearch::Next(FoundEntry& entry) {
    if (m_next >= m_entries.size())
        return false;
    entry = m_entries[m_next++];
    return true;
}

bool MatchesPattern(const std::string& name, const std::string& pattern) {
    // "*.*" is the platform's way of asking for every entry, names without a dot included.
    return pattern == "*.*" || MatchesWildcards(std::string_view(name), std::string_view(pattern));
}

}  // namespace platform
