#pragma once
#include <optional>
#include <string>

#include "platform/ListModel.h"

namespace wizard {

// Fills the template list with the names of the sub-folders of appDir + "templates/", then with
// those of sharedDir + "templates/" (an installed program's) that the first has no folder of
// that name for; files are not listed. Missing templates folders leave the list empty.
void ListTemplates(const std::string& appDir, platform::ListModel& list,
                   const std::string& sharedDir = "");

// appDir + "templates/" + name + "/", spelled as the folders are on disk whatever their letter
// case; sharedDir's folder of that name when only it has one (the user's come first).
std::string TemplateDirOf(const std::string& appDir, const std::string& templateName,
                          const std::string& sharedDir = "");

// The description a skin of the template starts with: the shown text of its text99.txt; nothing
// when the template has none, so its skins carry no description.
std::optional<std::string> TemplateDescription(const std::string& templateDir);

}  // namespace wizard
