#pragma once
// The files of the skin page the wizard is building: m_aPageNumbers[m_nPageIndex].
#include <string>
#include <string_view>

#include "platform/Surface.h"
#include "skin/SkinWorkspace.h"

namespace wizard {

// The two-character page number of the current page; empty when the page index lies outside the
// recorded page numbers, so a run that went past them names no file rather than reading beyond.
std::string CurrentPageNumber(const skin::SkinWorkspace& workspace);

// m_strTemplateDir + kind + pageNumber + ".bmp"; kind is "template" or "mask".
std::string TemplatePagePath(const skin::SkinWorkspace& workspace, std::string_view kind,
                             std::string_view pageNumber);

// The staged page bitmap: the staging folder + m_strSkinName + pageNumber + ".bmp", spelled as
// the staged file of that name is, whatever its letter case.
std::string StagedPagePath(const skin::SkinWorkspace& workspace, std::string_view pageNumber);

// The platform's LoadImage from a file: the bitmap at path (letters matched without regard to
// case) at its own size, or an empty surface when it does not load (missing, unreadable or
// malformed).
platform::Surface LoadBitmapSurface(const std::string& path);

}  // namespace wizard
