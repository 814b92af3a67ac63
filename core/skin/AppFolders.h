#pragma once
// The folders beside the program and the names of the page files in them: every path the
// library, the wizard and the command line build to the archive, the templates or the staging
// folder starts here.
#include <string>
#include <string_view>

namespace skin {

// The folders' own names, without a separator.
inline constexpr std::string_view kArchiveFolderName = "archive";
inline constexpr std::string_view kTemplatesFolderName = "templates";
inline constexpr std::string_view kStagingFolderName = "temp123";

// appDir (ending in '/') + the folder's name + '/'.
std::string ArchiveFolder(const std::string& appDir);
std::string TemplatesFolder(const std::string& appDir);
std::string StagingFolder(const std::string& appDir);

// One page's file: folder + stem + page number + extension. The stem is a skin's name (its
// files in the archive and the staging folder) or "template", "mask" or "text" (a template's).
std::string PageFilePath(const std::string& folder, std::string_view stem,
                         std::string_view pageNumber, std::string_view extension = ".bmp");

}  // namespace skin
