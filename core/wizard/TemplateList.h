#pragma once
#include <string>

#include "platform/ListModel.h"

namespace wizard {

// Fills the template list with the names of the sub-folders of appDir + "templates/"; files are
// not listed. A missing templates folder leaves the list empty.
void ListTemplates(const std::string& appDir, platform::ListModel& list);

// appDir + "templates/" + name + "/", spelled as the folders are on disk whatever their letter
// case.
std::string TemplateDirOf(const std::string& appDir, const std::string& templateName);

}  // namespace wizard
