#pragma once
// The staging folder in which the wizard assembles a skin before it moves it into the archive.
#include <string>

namespace wizard {

// appDir + "temp123/"
std::string StagingFolder(const std::string& appDir);

}  // namespace wizard
