#include "platform/PathResolve.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/System.h"
#include "platform/Utf8Path.h"
#include "platform/WindowsNames.h"

namespace platform {

namespace {

std::vector<std::string> SplitComponents(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (c == '/') {
            if (!part.empty())
                parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty())
        parts.push_back(part);
    return parts;
}

bool EntryExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(PathFromUtf8(path), ec));
}

// The entry of folder whose name equals component without regard to case, the exact spelling
// first; empty when none.
std::string FindInFolder(const std::string& folder, const std::string& component) {
    bool exact = false;
    std::string found = FirstNameIgnoringCase(std::string_view(component), [&](auto offer) {
        std::error_code ec;
        std::filesystem::directory_iterator it(PathFromUtf8(folder.empty() ? "." : folder), ec);
        for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
            std::string name = Utf8FromPath(it->path().filename());
            exact = exact || name == component;
            offer(std::move(name));
        }
    });
    return exact ? component : found;
}

}  // namespace

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
    return SameNameIgnoringCase(std::string_view(a), std::string_view(b));
}

std::string UpperCased(const std::string& text) {
    return UpperCasedName(std::string_view(text));
}

std::string ResolvePath(const std::string& path) {
    if (path.empty())
        return path;
    const bool absolute = path.front() == '/';
    const bool trailingSlash = path.back() == '/';
    std::vector<std::string> parts = SplitComponents(path);

    std::string resolved = absolute ? "/" : "";
    // A path that exists as spelled exists component by component as spelled, so only the
    // components after the longest prefix that exists as spelled need looking up (mostly none,
    // or the last one of a file about to be made).
    // Where any spelling exists, every component is looked up in its folder's listing.
    std::size_t spelled = NamesIgnoreCase() ? 0 : parts.size();
    for (std::string prefix = path; spelled > 0 && !EntryExists(prefix); --spelled) {
        const std::size_t cut = prefix.find_last_not_of('/');
        const std::size_t slash = cut == std::string::npos ? cut : prefix.rfind('/', cut);
        prefix = slash == std::string::npos ? "." : slash == 0 ? "/" : prefix.substr(0, slash);
    }
    bool matching = spelled < parts.size();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        std::string component = parts[i];
        if (matching && i >= spelled && component != "." && component != "..") {
            std::string candidate = resolved + component;
            if (!EntryExists(candidate)) {
                std::string found = FindInFolder(resolved, component);
                if (found.empty())
                    matching = false;
                else
                    component = found;
            } else if (NamesIgnoreCase()) {
                // The file system finds any spelling; the listing tells the one on disk. A drive
                // name is in no listing and stays as given.
                std::string found = FindInFolder(resolved, component);
                if (!found.empty())
                    component = found;
            }
        }
        resolved += component;
        if (i + 1 < parts.size() || trailingSlash)
            resolved += '/';
    }
    if (parts.empty())
        return path;
    return resolved;
}

bool LinkLeadsOutOf(const std::filesystem::path& folder, const std::filesystem::path& link) {
    std::error_code ec;
    const std::filesystem::path target = std::filesystem::canonical(link, ec);
    if (ec)
        return true;
    const std::filesystem::path base = std::filesystem::canonical(folder, ec);
    if (ec)
        return true;
    auto [b, t] = std::mismatch(base.begin(), base.end(), target.begin(), target.end());
    return b != base.end();
}

}  // namespace platform
