#pragma once
#include <optional>
#include <string>

#include "platform/ListModel.h"

namespace wizard {

// Fills the template list with the names of the sub-folders of appDir + "templates/"; files are
// not listed. A missing templates folder leaves the list empty.
void ListTemplates(const std::string& appDir, platform::ListModel& list);

// appDir + "templates/" + name + "/", spelled as the folders are on disk whatever their letter
// case.
std::string TemplateDirOf(const std::string& appDir, const std::string& templateName);

// The description a skin of the template starts with: the shown text of its text99.txt; nothing
// when the template has none, so its skins carry no description.
std::optional<std::string> TemplateDescription(const std::string& templateDir);

}  // namespace wizard
