#include "wizard/TemplateList.h"

#include "platform/FileSearch.h"
#include "platform/PathResolve.h"
#include "skin/AppFolders.h"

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

}  // namespace wizard
