/*
 * Finds the files of a skin page from the workspace and loads their bitmaps, answering a page or
 * bitmap it cannot get with an empty value instead of an error.
 */
#include "wizard/PageFiles.h"

#include "imaging/decoders/BmpReader.h"
#include "platform/PathResolve.h"
#include "skin/AppFolders.h"

namespace wizard {

std::string CurrentPageNumber(const skin::SkinWorkspace& workspace) {
    const int index = workspace.m_nPageIndex;
    // The negative test must come before the cast below, which would turn -1 into a huge index.
    if (index < 0 || index >= static_cast<int>(workspace.m_aPageNumbers.size()))
        return {};
    return workspace.m_aPageNumbers[static_cast<std::size_t>(index)];
}

std::string TemplatePagePath(const skin::SkinWorkspace& workspace, std::string_view kind,
                             std::string_view pageNumber) {
    // Returned unresolved; LoadBitmapSurface resolves the path when it reads the file.
    return skin::PageFilePath(workspace.m_strTemplateDir, kind, pageNumber);
}

std::string StagedPagePath(const skin::SkinWorkspace& workspace, std::string_view pageNumber) {
    // The page replaces the staged layout image, which keeps its template's letter case.
    return platform::ResolvePath(skin::PageFilePath(skin::StagingFolder(workspace.m_strAppDir),
                                                    workspace.m_strSkinName, pageNumber));
}

platform::Surface LoadBitmapSurface(const std::string& path) {
    imaging::DecodeResult result = imaging::ReadBmpFile(platform::ResolvePath(path));
    // The reason is dropped here, so callers test IsEmpty(), as LoadBlendSources does for the
    // template.
    if (!result.ok())
        return {};
    return std::move(result.image.pixels);
}

}  // namespace wizard
