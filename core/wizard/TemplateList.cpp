/*
 * Lists skin templates from two roots, appDir and an optional sharedDir, and turns a name back
 * into a folder by the same precedence, the appDir one winning. An empty sharedDir switches the
 * second root off in both. The folder TemplateDirOf returns has the trailing slash that
 * TemplateDescription relies on.
 */
#include "wizard/TemplateList.h"

#include <algorithm>
#include <vector>

#include "platform/FileOps.h"
#include "platform/FileSearch.h"
#include "platform/PathResolve.h"
#include "skin/AppFolders.h"
#include "skin/SkinFiles.h"

namespace wizard {

namespace {

std::vector<std::string> TemplateFolderNames(const std::string& root) {
    std::vector<std::string> names;
    platform::FileSearch search(skin::TemplatesFolder(root) + "*.*");
    for (platform::FoundEntry entry; search.Next(entry);) {
        if (entry.isFolder)
            names.push_back(entry.name);
    }
    return names;
}

}  // namespace

void ListTemplates(const std::string& appDir, platform::ListModel& list,
                   const std::string& sharedDir) {
    list.ResetContent();
    // Kept for the comparison below: with "Blue" here and "blue" in the shared root, the list
    // shows "Blue" alone.
    const std::vector<std::string> own = TemplateFolderNames(appDir);
    for (const std::string& name : own)
        list.AddString(name);
    if (sharedDir.empty())
        return;
    for (const std::string& name : TemplateFolderNames(sharedDir)) {
        const bool shadowed = std::any_of(own.begin(), own.end(), [&](const std::string& mine) {
            return platform::EqualIgnoringCase(mine, name);
        });
        if (!shadowed)
            list.AddString(name);
    }
}

std::string TemplateDirOf(const std::string& appDir, const std::string& templateName,
                          const std::string& sharedDir) {
    const std::string own =
        platform::ResolvePath(skin::TemplatesFolder(appDir) + templateName + "/");
    // The test drops the last character, the slash appended above. When neither root has the
    // folder, the result is still the path under appDir, so a caller can receive a folder that
    // does not exist.
    if (sharedDir.empty() || platform::IsFolder(own.substr(0, own.size() - 1)))
        return own;
    const std::string shared =
        platform::ResolvePath(skin::TemplatesFolder(sharedDir) + templateName + "/");
    return platform::IsFolder(shared.substr(0, shared.size() - 1)) ? shared : own;
}

std::optional<std::string> TemplateDescription(const std::string& templateDir) {
    const auto bytes = platform::ReadFileStart(templateDir + "text99.txt", skin::kDescriptionBytes);
    if (!bytes)
        return std::nullopt;
    return skin::DescriptionText(*bytes);
}

}  // namespace wizard
