#pragma once
// An app folder of a test's own: the built Classic template beside an empty archive, so that a
// build there touches nothing of the build tree's.
#include <filesystem>

#include "support/CliRunner.h"

namespace testing_support {

// False when paltrune-cli or its Classic template was not built; the test then skips.
inline bool MakeClassicAppFolder(const std::filesystem::path& app) {
    namespace fs = std::filesystem;
    if (!CliAvailable())
        return false;
    const fs::path templates = fs::path(PALTRUNE_CLI).parent_path() / "templates" / "Classic";
    if (!fs::is_directory(templates))
        return false;
    fs::create_directories(app / "archive");
    fs::create_directories(app / "templates");
    fs::copy(templates, app / "templates" / "Classic");
    return true;
}

}  // namespace testing_support
