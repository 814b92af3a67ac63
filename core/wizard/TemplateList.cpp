#include "wizard/TemplateList.h"

#include "platform/FileOps.h"
#include "platform/FileSearch.h"
#include "platform/PathResolve.h"
#include "skin/AppFolders.h"
#include "skin/SkinFiles.h"

namespace wizard {

void ListTemplates(const std::string& appDir, platform::ListModel& list) {
    list.ResetContent();
    platform::FileSearch search(skin::TemplatesFolder(appDir) + "*.*");
    platform::FoundEntry entry;
    while (search.Next(entry)) {
        if (entry.isFolder)
            list.AddString(entry.name);
    }
}

std::string TemplateDirOf(const std::string& appDir, const std::string& templateName) {
    return platform::ResolvePath(skin::TemplatesFolder(appDir) + templateName + "/");
}

std::optional<std::string> TemplateDescription(const std::string& templateDir) {
    const auto bytes = platform::ReadFileStart(templateDir + "text99.txt", skin::kDescriptionBytes);
    if (!bytes)
        return std::nullopt;
    return skin::DescriptionText(*bytes);
}

}  // namespace wizard
