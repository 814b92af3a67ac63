/*
 * Builds folder and page-file paths by plain joining, without touching the disk or adding a
 * separator the caller's folder lacks.
 */
#include "skin/AppFolders.h"

namespace skin {

namespace {

std::string FolderOf(const std::string& appDir, std::string_view name) {
    std::string folder = appDir;
    folder.append(name);
    folder += '/';
    return folder;
}

}  // namespace

std::string ArchiveFolder(const std::string& appDir) {
    return FolderOf(appDir, kArchiveFolderName);
}

std::string TemplatesFolder(const std::string& appDir) {
    return FolderOf(appDir, kTemplatesFolderName);
}

std::string StagingFolder(const std::string& appDir) {
    return FolderOf(appDir, kStagingFolderName);
}

// Folder "app/archive/", stem "Blue", page number "2" and extension ".bmp" give
// "app/archive/Blue2.bmp"; nothing is put between stem and number.
std::string PageFilePath(const std::string& folder, std::string_view stem,
                         std::string_view pageNumber, std::string_view extension) {
    std::string path = folder;
    path.append(stem).append(pageNumber).append(extension);
    return path;
}

}  // namespace skin
